// What the main-menu front-end draws in each GUI event: pages, dialogs,
// widgets and styles. Sizes are design pixels times the UI scale s.
#include <algorithm>
#include <cmath>
#include <regex>

#include "core/Locale.h"
#include "core/ZQInput.h"
#include "core/ZQPrefs.h"
#include "engine/core/Random.h"
#include "engine/noise/Noise.h"
#include "multiplayer/online/ZQOriginalMultiplayerPage.h"
#include "port/frontend/ZQMenuBackgroundArt.h"
#include "run/PreRunScript.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Time.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiSystem.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "port/frontend/ZQ101RunSettingsOverlay.h"
#include "port/frontend/ZQModernModalBackdrop.h"
#include "port/frontend/ZQSevenSettingsRouter.h"
#include "port/frontend/ZQLanguageV106.h"
#include "port/frontend/ZQModernPreGenUI.h"
#include "port/frontend/ZQPostSplashIntro.h"
#include "multiplayer/online/ZQOriginalMultiplayerPage.h"
#include "port/frontend/ZQPortLocaleV106.h"
#include "port/frontend/ZQRecoveredUiTheme.h"
#include "port/runtime/ZQGraphicsQuality.h"
#include "run/SaveSystem.h"
#include "run/ScrollableText.h"
#include "tutorial/TutorialHandler.h"

using eng::Color;
using eng::GUI;
using eng::Rect;

namespace {
// Draws the main menu's pages and dialogs in immediate mode, so the whole picture and its list of
// touch regions are built again in every GUI event. OnGUI is the entry: it sets the screen size
// and scale that the other methods read, refreshes font and styles, then draws background, page,
// blurred backdrop, dialog, toast and fade in that order. Buttons both draw themselves and
// register a touch region, and a click or tap ends in an action for Execute. The background is
// composed on the CPU into a small picture, which is redrawn only when its key changes and also
// feeds the blur.
float Now() { return eng::Time::unscaledTime(); }

// A single pixel is enough for a flat colour, since the style stretches its background over the
// whole widget. The style that receives the texture shares ownership of it.
eng::TexturePtr MakeTint(Color c) {
  auto t = eng::Texture::Create(1, 1, c);
  t->name = "ZQ Modern Menu Tint";
  return t;
}

// Rounds half to even and never returns less than 10: 12.5 becomes 12, and 15 at scale 0.56 is
// 8.4, which becomes 10. The button padding goes through it too, so that has the same floor.
int FontSize(float n) { return std::max(10, static_cast<int>(eng::RoundHalfEven(n))); }

// One text in four languages. A null `en` marks a name that comes from the game's own locale table
// instead.
struct CourseText {
  const char *ko, *en, *zh, *ja;
};
// Indexed by the position of a course in TutorialHandler::availableCourses(), as is
// kCourseDescriptions. The order of all three has to agree, and a new course needs a row in both
// tables. The fourth row is null on purpose: DrawTutorialConfirm then asks Locale for
// "movementcourse".
const CourseText kCourseNames[] = {
    {"기초 훈련", "Basic Training", "基础训练", "基礎訓練"},
    {"응급처치 코스", "First Aid Course", "急救课程", "応急処置コース"},
    {"제작 코스", "Crafting Course", "制作课程", "クラフトコース"},
    {nullptr, nullptr, nullptr, nullptr},
    {"샌드박스", "Sandbox", "沙盒", "サンドボックス"},
};
// Unlike the names, each row here is filled in, because the drawing code passes these texts on
// without a null check.
const CourseText kCourseDescriptions[] = {
    {"이동, 점프, 아이템, 인벤토리, 기본 치료, 제작과 능력치를 익힙니다.",
     "Learn movement, jumping, items, inventory, basic treatment, crafting and skills.",
     "学习移动、跳跃、物品、背包、基础治疗、制作和能力值。",
     "移動、ジャンプ、アイテム、インベントリ、基本治療、クラフト、能力値を学びます。"},
    {"혈액량, 혈압, 심박, 호흡, ECG, 부정맥과 응급처치를 자세히 배웁니다.",
     "Learn blood volume, blood pressure, heart rate, breathing, ECG, arrhythmia and emergency care.",
     "详细学习血容量、血压、心率、呼吸、ECG、心律失常和急救。",
     "血液量、血圧、心拍、呼吸、ECG、不整脈、救急処置を詳しく学びます。"},
    {"재료 수집, 레시피, 고정, 즐겨찾기, 지능 요구치와 고급 제작을 연습합니다.",
     "Practice gathering, recipes, pinning, favourites, INT requirements and advanced crafting.",
     "练习收集材料、配方、固定、收藏、智力需求和高级制作。",
     "素材収集、レシピ、ピン留め、お気に入り、INT要件、高度なクラフトを練習します。"},
    {"장애물을 통과하며 이동 기술을 연습합니다.", "Practice movement through an obstacle course.",
     "通过障碍练习移动。", "障害物を越えて移動を練習します。"},
    {"훈련 구역을 자유롭게 사용합니다. 사망 방지와 무제한 연습을 제공합니다.",
     "Use the training area freely with death prevention and unrestricted practice.",
     "自由使用训练区域，并提供死亡防护与无限练习。",
     "訓練エリアを自由に使用できます。死亡防止と無制限の練習が有効です。"},
};
}  // namespace

// Centred on the full GUI screen, not on the safe area that DrawWarning uses.
Rect ZQModernPreGenUI::CenteredRect(float w, float h) const {
  return {(screen_.x - w) / 2, (screen_.y - h) / 2, w, h};
}

// Starts from a copy of the skin's label, or of the default skin when none is set, so whatever is
// not overridden here is inherited. The current uiFont and a size in real pixels are baked in,
// which is why a change of font or screen needs new styles.
eng::GUIStyle ZQModernPreGenUI::NewStyle(float size, eng::FontStyle style, eng::TextAnchor anchor, Color color) const {
  eng::GUIStyle st = GUI::skin() ? GUI::skin()->label : eng::GUISkin::Default().label;
  st.font = uiFont;
  st.fontSize = FontSize(size);
  st.fontStyle = style;
  st.alignment = anchor;
  st.normal.textColor = color;
  return st;
}

void ZQModernPreGenUI::EnsureStyles() {
  // The styles are kept between events, and a null titleStyle_ stands for the whole set: resetting
  // that one pointer is enough to have all of them rebuilt.
  if (titleStyle_ && styleScreenHeight == static_cast<int>(screen_.y)) return;
  const float s = s_;
  using eng::FontStyle;
  using eng::TextAnchor;
  titleStyle_ = std::make_unique<eng::GUIStyle>(NewStyle(52 * s, FontStyle::Bold, TextAnchor::MiddleLeft, Color::white()));
  bodyStyle_ = std::make_unique<eng::GUIStyle>(NewStyle(25 * s, FontStyle::Normal, TextAnchor::MiddleCenter, Color::white()));
  bodyStyle_->wordWrap = true;
  smallStyle_ = std::make_unique<eng::GUIStyle>(
      NewStyle(16 * s, FontStyle::Normal, TextAnchor::MiddleLeft, Color(0.78f, 0.8f, 0.9f, 1)));
  smallStyle_->wordWrap = true;
  buttonStyle_ = std::make_unique<eng::GUIStyle>(NewStyle(25 * s, FontStyle::Bold, TextAnchor::MiddleLeft, Color::white()));
  // Left and right padding scale with the screen; the left one also keeps the caption clear of the
  // 5-unit accent bar that DrawActionButton paints over the edge.
  buttonStyle_->padding = {FontSize(26 * s), FontSize(18 * s), 0, 0};
  buttonStyle_->wordWrap = true;
  buttonStyle_->normal.background = MakeTint(Color(0.055f, 0.045f, 0.11f, 0.9f));
  buttonStyle_->hover.background = MakeTint(Color(0.16f, 0.09f, 0.28f, 0.96f));
  buttonStyle_->active.background = MakeTint(Color(0.28f, 0.13f, 0.45f, 0.98f));
  // Focus shares the hover texture, so a focused button looks the same as a hovered one.
  buttonStyle_->focused.background = buttonStyle_->hover.background;
  buttonStyle_->hover.textColor = buttonStyle_->active.textColor = buttonStyle_->focused.textColor = Color::white();
  // Copied before the block texture is applied below, so disabled buttons keep a flat tint and no
  // border even when the block art is available. Moving this copy further down would change their
  // look.
  disabledButtonStyle_ = std::make_unique<eng::GUIStyle>(*buttonStyle_);
  for (auto* st : {&disabledButtonStyle_->normal, &disabledButtonStyle_->hover, &disabledButtonStyle_->active,
                   &disabledButtonStyle_->focused})
    st->textColor = Color(0.45f, 0.45f, 0.52f, 1);
  disabledButtonStyle_->normal.background = MakeTint(Color(0.04f, 0.04f, 0.07f, 0.72f));
  // All four states share one texture, so a disabled button does not react to the pointer.
  disabledButtonStyle_->hover.background = disabledButtonStyle_->active.background =
      disabledButtonStyle_->focused.background = disabledButtonStyle_->normal.background;
  // When the game's block texture can be had, it replaces the tints made above; otherwise those
  // tints stay as the fallback.
  if (auto block = ZQRecoveredUiTheme::UiBlockSmall()) {
    for (auto* st : {&buttonStyle_->normal, &buttonStyle_->hover, &buttonStyle_->active, &buttonStyle_->focused})
      st->background = block;
    // The outer 3 pixels of the block keep their size while the middle stretches, so the frame is
    // not smeared over wide buttons.
    buttonStyle_->border = {3, 3, 3, 3};
  }
  badgeStyle_ = std::make_unique<eng::GUIStyle>(
      NewStyle(15 * s, FontStyle::Bold, TextAnchor::MiddleCenter, Color(0.86f, 0.78f, 1, 1)));
  badgeStyle_->normal.background = MakeTint(Color(0.16f, 0.08f, 0.28f, 0.92f));
  // Recorded last, as the size this set was built for; the test at the top compares against it.
  styleScreenHeight = static_cast<int>(screen_.y);
}

// The one-pixel texture takes its colour from the tint argument. The built-in white texture stands
// in until `pixel` exists.
void ZQModernPreGenUI::DrawSolid(const Rect& r, Color c) {
  GUI::DrawTexture(r, pixel ? pixel : eng::Texture::White(), eng::ScaleMode::StretchToFill, true, 0, c);
}

// Body first, then the edges over it. `alpha` applies to the body only; the bright top line is
// twice as thick as the other three edges.
void ZQModernPreGenUI::DrawGlassPanel(const Rect& r, float alpha) {
  const float s = s_;
  DrawSolid(r, Color(0.018f, 0.012f, 0.045f, alpha));
  DrawSolid({r.x, r.y, r.width, 2 * s}, Color(0.62f, 0.36f, 0.95f, 0.9f));
  Color edge(0.44f, 0.28f, 0.72f, 0.55f);
  DrawSolid({r.x, r.y + r.height - s, r.width, s}, edge);
  DrawSolid({r.x, r.y, s, r.height}, edge);
  DrawSolid({r.x + r.width - s, r.y, s, r.height}, edge);
}

// Works on a copy of the shared style, because the centring, padding and shrunken font below
// belong to this one caption.
void ZQModernPreGenUI::DrawCompactButton(const Rect& r, const std::string& label, UiAction a, bool enabled) {
  eng::GUIStyle st = enabled ? *buttonStyle_ : *disabledButtonStyle_;
  st.alignment = eng::TextAnchor::MiddleCenter;
  st.fontSize = FontSize(19 * s_);
  // Fixed pixels that do not scale, replacing the wide padding of the action buttons so that short
  // captions fit.
  st.padding = {8, 8, 0, 0};
  // A caption wider than its button (Spanish, small screens) is set smaller, never cut.
  while (st.fontSize > 9 && st.CalcSize(eng::GUIContent(label)).x > r.width) --st.fontSize;
  // The earlier enabled state is put back rather than set to true, since OnGUI may have switched
  // the whole menu off around this call.
  bool was = GUI::enabled();
  if (!enabled) GUI::SetEnabled(false);
  bool clicked = GUI::Button(r, label, st);
  GUI::SetEnabled(was);
  // Registered even when disabled, with the flag passed along, so the touch path knows of the
  // button too.
  RegisterTouch(r, a, enabled);
  // While a finger is down, taps come through the region path only.
  if (clicked && enabled && eng::Input::touchCount() == 0) Execute(a);
}

// Both lines are one rich-text caption, so the button's own style aligns them together. The second
// line sets its size and colour by tags, which means its colour stays the same when the button is
// disabled.
void ZQModernPreGenUI::DrawActionButton(const Rect& r, const std::string& primary, const std::string& secondary,
                                        UiAction a, bool enabled) {
  const float s = s_;
  std::string label = primary + "\n<size=" + std::to_string(FontSize(15 * s)) + "><color=#B7AED5>" + secondary +
                      "</color></size>";
  bool was = GUI::enabled();
  if (!enabled) GUI::SetEnabled(false);
  bool clicked = GUI::Button(r, label, enabled ? *buttonStyle_ : *disabledButtonStyle_);
  GUI::SetEnabled(was);
  // Drawn after the button, or the button's background would cover the bar.
  DrawSolid({r.x, r.y, 5 * s, r.height}, enabled ? Color(0.62f, 0.35f, 0.92f, 0.95f) : Color(0.25f, 0.25f, 0.3f, 0.7f));
  RegisterTouch(r, a, enabled);
  // Same rule as in DrawCompactButton: with a finger down the click is ignored here, so one tap
  // cannot run the action by both paths.
  if (clicked && enabled && eng::Input::touchCount() == 0) Execute(a);
}

// The side that would fall short is matched and the other overflows evenly. For 16:9 art, a 2400
// by 1080 screen gives {0, -135, 2400, 1350}, and a 1440 by 1080 screen gives {-240, 0, 1920,
// 1080}.
eng::Rect ZQModernPreGenUI::CoverRect(float aspect, eng::Vector2 screen) {
  const float W = screen.x, H = screen.y;
  if (aspect < W / std::max(H, 1.f)) return {0, (H - W / aspect) / 2, W, W / aspect};
  return {(W - H * aspect) / 2, 0, H * aspect, H};
}

// Advances all background motion by one step: pointer followers, character crossfade and blink. It
// runs only on the first call in a frame, because GUI code can be called several times per frame
// and would otherwise speed the motion up.
void ZQModernPreGenUI::UpdateParallaxMotion() {
  const int64_t frame = eng::Time::frameCount();
  if (parallaxFrame == frame) return;
  parallaxFrame = frame;
  // The pointer and the centre in the same screen pixels.
  const eng::Vector3 p = ZQInput::mousePosition();
  const eng::Vector2 scr = eng::Screen::size();
  // A quarter of the pointer's distance from the centre, limited to a length of 225 (50625 is its
  // square). The limit is reached 900 pixels from the centre, and scaling both axes by the same
  // factor keeps the direction.
  eng::Vector2 d{(p.x - scr.x / 2) * 0.25f, (p.y - scr.y / 2) * 0.25f};
  const float len2 = d.x * d.x + d.y * d.y;
  if (len2 > 50625) {
    const float k = 225 / std::sqrt(len2);
    d = {d.x * k, d.y * k};
  }
  // The cap keeps a long frame from making the followers, the fade or the blink jump.
  const float dt = std::min(eng::Time::unscaledDeltaTime(), 0.1f);
  // Share of the remaining distance covered in this step. At 60 frames a second `a` is about 0.05,
  // and with the time cap it cannot pass 0.3.
  const float a = std::clamp(3 * dt, 0.f, 1.f), b = std::clamp(2.9f * dt, 0.f, 1.f);
  // The first follower heads for the negated offset, so the scene moves against the pointer. The
  // second chases the first, which softens the start and stop of the motion; only the second is
  // used for drawing.
  parallaxFirst = {parallaxFirst.x + (-d.x - parallaxFirst.x) * a, parallaxFirst.y + (-d.y - parallaxFirst.y) * a};
  parallaxLast = {parallaxLast.x + (parallaxFirst.x - parallaxLast.x) * b,
                  parallaxLast.y + (parallaxFirst.y - parallaxLast.y) * b};
  const int sel = PreRunScript::characterSelected;
  // On the first step the character comes from the saved "lastchar", and the present selection is
  // only noted. Without that note the next step would take it for a change and start a crossfade.
  if (shownCharacter < 0) {
    shownCharacter = std::clamp(ZQPrefs::GetInt("lastchar", 0), 0, 2);
    seenSelected = sel;
  } else if (sel != seenSelected) {
    // Selections are compared unclamped but shown clamped, so going from 2 to an out-of-range 3 is
    // noted without fading a character into itself.
    seenSelected = sel;
    const int c = std::clamp(sel, 0, 2);
    if (c != shownCharacter) {
      previousCharacter = shownCharacter;
      shownCharacter = c;
      // Restarts the crossfade, which at 4 per second takes a quarter of a second. If one was
      // still running, the character that was fading out is dropped at once.
      characterFade = 0;
    }
  }
  characterFade = std::min(1.f, characterFade + 4 * dt);
  blinkTime -= dt;
  // The blink lasts while the timer is between 0 and -0.15; past that, a new random pause begins.
  // Character 2 has a shorter minimum pause than the others.
  if (blinkTime < -0.15f) blinkTime = shownCharacter == 2 ? eng::Random::Range(0.5f, 6.f) : eng::Random::Range(2.f, 8.f);
}

// Adds a slow drift to the pointer motion, so the scene still moves when the pointer rests. Noise
// around 0.5 gives about 50 units either way, and swapping the arguments makes the two axes drift
// independently.
eng::Vector2 ZQModernPreGenUI::ParallaxOffset() const {
  const float t = eng::Time::unscaledTime();
  return {parallaxLast.x + (eng::PerlinNoise(0.25f * t, 0) - 0.5f) * 100,
          parallaxLast.y + (eng::PerlinNoise(0, 0.25f * t) - 0.5f) * 100};
}

int ZQModernPreGenUI::ExperimentFrame(int c) const {
  c = std::clamp(c, 0, 2);
  // Only the shown character blinks; the one fading out keeps face 0, as does everyone while the
  // timer is not negative.
  if (c != shownCharacter || blinkTime >= 0) return 0;
  // Character 2 goes through the 0.15 seconds in two halves, face 1 then face 2. The others go 1,
  // 2, 1 in steps of 0.05.
  if (c == 2) return blinkTime < -0.075f ? 2 : 1;
  if (blinkTime < -0.1f) return 1;
  if (blinkTime < -0.05f) return 2;
  return 1;
}

// Works in three stages: collect the layers with their whole-pixel shifts, compare a key of
// everything visible with the last one, and only on a difference blend the layers, veil and shade
// in software. Anything new that affects the picture must also enter the key, or the old picture
// will stay on screen.
void ZQModernPreGenUI::ComposeBackground() {
  const float W = screen_.x, H = screen_.y;
  // The width is fixed and the height follows the screen: 1920 by 1080 gives 480 by 270. The clamp
  // bounds the work on odd shapes; a 1080 by 1920 screen would want 853 rows and gets 480.
  const int cw = 480, ch = std::clamp(static_cast<int>(std::lround(480 * H / std::max(W, 1.f))), 120, 480);
  UpdateParallaxMotion();
  // Moving layers use `frame`, which is the cover rectangle enlarged by 8 percent about its
  // centre, so they have spare art at the edges to shift into. At 1920 by 1080 it starts at -76.8,
  // -43.2 and measures 2073.6 by 1166.4. The overlay does not move and uses the cover itself.
  const Rect c = CoverRect(1.7777778f, screen_);
  const Rect frame{c.x + c.width / 2 - 0.54f * c.width, c.y + c.height / 2 - 0.54f * c.height, 1.08f * c.width,
                   1.08f * c.height};
  // Screen pixels per unit of parallax offset, taken from a frame 1080 units high.
  const float k = frame.height / 1080;
  const eng::Vector2 o = ParallaxOffset();
  // Pages other than the menu get a darker veil, so a page change alters the key and recomposes
  // the picture.
  const float veil = page == Page::Menu ? 0.18f : 0.52f;
  // Width in screen pixels of the shade on the left: 980 at 1920 by 1080 with a scale of 1, since
  // 55 percent of the width would be 1056.
  const float b = std::min(0.55f * W, 980 * s_);
  // The layers to draw: each moves by whole pixels of its art (a picture pixel is about one art
  // pixel), so the picture stays the same until one of them has moved a whole pixel.
  struct Draw {
    const menu_art::Layer* layer;
    int a8, dx, dy;
    bool onCover;
  };
  // Order is depth: the first entry is painted first and ends up at the back.
  std::vector<Draw> draws;
  auto add = [&](const menu_art::Layer& l, float factor, float alpha, bool onCover) {
    if (l.Empty() || alpha <= 0) return;
    // Converts the offset from parallax units to screen pixels and then to art pixels. The
    // vertical one is negated because the picture's rows count downwards.
    const float ox = onCover ? 0 : o.x * factor * k * menu_art::kWidth / frame.width;
    const float oy = onCover ? 0 : -o.y * factor * k * menu_art::kHeight / frame.height;
    // Opacity runs to 256, not 255, so that full opacity leaves a layer's own alpha unchanged: 255
    // * 256 >> 8 is 255. With 255 it would come out as 254 and miss the opaque shortcut in the
    // blend. The stored pointer refers into the art set, which has to stay in place while `draws`
    // is used.
    draws.push_back({&l, static_cast<int>(alpha * 256), static_cast<int>(std::lround(ox)),
                     static_cast<int>(std::lround(oy)), onCover});
  };
  const menu_art::Set& art = menu_art::Get();
  for (size_t i = 0; i < art.scenery.size(); ++i) add(art.scenery[i], menu_art::kSceneryFactor[i], 1, false);
  // Called twice, for the body and for its shine, so that the glow lies between them. During a
  // crossfade the outgoing character goes in first and the new one over it, their opacities adding
  // up to 1.
  auto character = [&](bool shine) {
    const float factor = shine ? menu_art::kShineFactor : menu_art::kCharacterFactor;
    auto layer = [&](int ch2) -> const menu_art::Layer& {
      const size_t ci = static_cast<size_t>(std::clamp(ch2, 0, 2));
      return shine ? art.shine[ci] : art.character[ci][static_cast<size_t>(ExperimentFrame(ch2))];
    };
    const int cur = std::clamp(shownCharacter, 0, 2);
    if (characterFade < 1 && previousCharacter >= 0) add(layer(previousCharacter), factor, 1 - characterFade, false);
    add(layer(cur), factor, characterFade, false);
  };
  character(false);
  add(art.glow, menu_art::kGlowFactor, 1, false);
  character(true);
  add(art.overlay, 0, 1, true);

  // Fractions are scaled before they become integers, so changes too small to matter do not force
  // a new picture. A change of face needs no entry of its own, because each face is a separate
  // layer with its own address.
  std::vector<int64_t> key = {static_cast<int64_t>(std::lround(W)), static_cast<int64_t>(std::lround(H)), ch,
                              static_cast<int64_t>(veil * 1000), static_cast<int64_t>(std::lround(b * 16))};
  for (const Draw& d : draws)
    key.insert(key.end(), {static_cast<int64_t>(reinterpret_cast<intptr_t>(d.layer)), d.a8, d.dx, d.dy, d.onCover});
  // The size is checked on the texture itself, so a missing picture is made even when the key
  // matches.
  const bool same = backgroundPicture && backgroundPicture->width() == cw && backgroundPicture->height() == ch;
  if (same && key == backgroundKey) return;
  backgroundKey = std::move(key);
  if (!same) {
    backgroundPicture = eng::Texture::Create(cw, ch);
    // Point filtering keeps the pixels of the small picture square when it is stretched to the
    // screen.
    backgroundPicture->filterMode = eng::FilterMode::Point;
    backgroundPicture->name = "ZQ Menu Background";
  }
  // The art pixel under each picture pixel (before a layer's move), for the frame and the cover.
  std::vector<int> colF(static_cast<size_t>(cw)), rowF(static_cast<size_t>(ch)), colC(static_cast<size_t>(cw)),
      rowC(static_cast<size_t>(ch));
  for (int x = 0; x < cw; ++x) {
    // Samples at the centre of each picture pixel. At 1920 wide, one picture pixel covers 4 screen
    // pixels, so column 0 looks at 2. Working the columns and rows out once spares a division for
    // each pixel of each layer.
    const float sx = (static_cast<float>(x) + 0.5f) * W / cw;
    colF[static_cast<size_t>(x)] = static_cast<int>(std::floor((sx - frame.x) / frame.width * menu_art::kWidth));
    colC[static_cast<size_t>(x)] = static_cast<int>(std::floor((sx - c.x) / c.width * menu_art::kWidth));
  }
  for (int y = 0; y < ch; ++y) {
    const float sy = (static_cast<float>(y) + 0.5f) * H / ch;
    rowF[static_cast<size_t>(y)] = static_cast<int>(std::floor((sy - frame.y) / frame.height * menu_art::kHeight));
    rowC[static_cast<size_t>(y)] = static_cast<int>(std::floor((sy - c.y) / c.height * menu_art::kHeight));
  }
  auto& px = backgroundPicture->mutablePixels();
  // Starts from opaque black. The later steps write only the three colour bytes, so alpha stays
  // 255 throughout.
  for (size_t i = 0; i < px.size(); i += 4) {
    px[i] = px[i + 1] = px[i + 2] = 0;
    px[i + 3] = 255;
  }
  for (const Draw& dr : draws) {
    const menu_art::Layer& l = *dr.layer;
    // The column and row tables must match the rectangle the layer was placed with, or the overlay
    // would be enlarged along with the moving layers.
    const auto& cols = dr.onCover ? colC : colF;
    const auto& rows = dr.onCover ? rowC : rowF;
    // The picture's columns that fall inside the layer's bounds: a run, since the columns only grow.
    int xa = 0, xb = cw;
    while (xa < cw && cols[static_cast<size_t>(xa)] - dr.dx < l.x0) ++xa;
    while (xb > xa && cols[static_cast<size_t>(xb - 1)] - dr.dx >= l.x1) --xb;
    for (int y = 0; y < ch; ++y) {
      const int ly = rows[static_cast<size_t>(y)] - dr.dy;
      // Together with the column run found above, this keeps reads inside the layer's bounds. Rows
      // that a shift pushes past the art leave what is below them visible.
      if (ly < l.y0 || ly >= l.y1) continue;
      uint8_t* d = &px[(static_cast<size_t>(y) * cw + static_cast<size_t>(xa)) * 4];
      const uint8_t* srcRow = &l.rgba[static_cast<size_t>(ly) * menu_art::kWidth * 4];
      for (int x = xa; x < xb; ++x, d += 4) {
        const uint8_t* s = srcRow + (cols[static_cast<size_t>(x)] - dr.dx) * 4;
        const int a = (s[3] * dr.a8) >> 8;
        if (a == 0) continue;
        if (a == 255) {
          d[0] = s[0];
          d[1] = s[1];
          d[2] = s[2];
          continue;
        }
        // The two weights add up to 255, so the result cannot exceed a byte.
        for (int q = 0; q < 3; ++q) d[q] = static_cast<uint8_t>((s[q] * a + d[q] * (255 - a)) / 255);
      }
    }
  }
  // The veil and the shade on the left keep the menu readable.
  const int vr = static_cast<int>(0.01f * 255), vg = static_cast<int>(0.005f * 255), vb = static_cast<int>(0.035f * 255);
  const int sr = static_cast<int>(0.015f * 255), sg = static_cast<int>(0.008f * 255), sb = static_cast<int>(0.045f * 255);
  std::vector<int> shade(static_cast<size_t>(cw), 0);
  // The shade falls in 12 flat bands instead of a smooth slope. With `b` at 980, column 110 lies
  // at 442 screen pixels, which is band 5 and an opacity of 108; band 0 has 198 and band 11 has 0.
  // A zero `b` gives band 12, so there is no shade and no division by zero.
  for (int x = 0; x < cw; ++x) {
    const float sx = (static_cast<float>(x) + 0.5f) * W / cw;
    const int strip = b > 0 ? static_cast<int>(sx * 12 / b) : 12;
    if (strip <= 11) shade[static_cast<size_t>(x)] = static_cast<int>(0.78f * (1 - std::min(strip / 11.f, 1.f)) * 255);
  }
  const int va = static_cast<int>(veil * 255);
  for (int y = 0; y < ch; ++y) {
    uint8_t* d = &px[static_cast<size_t>(y) * cw * 4];
    for (int x = 0; x < cw; ++x, d += 4) {
      // The veil covers each pixel, and the shade then goes over the result. With the menu's
      // opacity of 45, a red value of 200 becomes (2 * 45 + 200 * 210) / 255 = 165.
      d[0] = static_cast<uint8_t>((vr * va + d[0] * (255 - va)) / 255);
      d[1] = static_cast<uint8_t>((vg * va + d[1] * (255 - va)) / 255);
      d[2] = static_cast<uint8_t>((vb * va + d[2] * (255 - va)) / 255);
      const int a = shade[static_cast<size_t>(x)];
      if (a) {
        d[0] = static_cast<uint8_t>((sr * a + d[0] * (255 - a)) / 255);
        d[1] = static_cast<uint8_t>((sg * a + d[1] * (255 - a)) / 255);
        d[2] = static_cast<uint8_t>((sb * a + d[2] * (255 - a)) / 255);
      }
    }
  }
}

// parallaxFrame doubles as the mark that this frame's picture is done, because ComposeBackground
// sets it through UpdateParallaxMotion. Calling that method earlier in the frame would therefore
// skip the compose. A missing picture is composed in any event type, since the draw call below
// needs one.
void ZQModernPreGenUI::DrawAnimatedBackground() {
  const eng::Event* ev = eng::Event::current();
  // Composed on repaints, at most once a frame; every GUI event draws the same picture.
  if (!backgroundPicture || (ev && ev->type == eng::EventType::Repaint && parallaxFrame != eng::Time::frameCount()))
    ComposeBackground();
  GUI::DrawTexture({0, 0, screen_.x, screen_.y}, backgroundPicture, eng::ScaleMode::StretchToFill, false);
}

// Call it after DrawAnimatedBackground, so that the blur is made from this frame's picture. On
// low-spec quality no live blur is rendered.
void ZQModernPreGenUI::RefreshBackdrop() {
  const eng::Event* ev = eng::Event::current();
  if (!ev || ev->type != eng::EventType::Repaint || ZQGraphicsQuality::LowSpec()) return;
  if (ZQModernModalBackdrop::lastRenderFrame == eng::Time::frameCount()) return;
  // The blur is taken from the composed picture itself: no screen read-back.
  if (backgroundPicture) ZQModernModalBackdrop::RenderLive(backgroundPicture.get());
}

void ZQModernPreGenUI::DrawLanguageToggle(float s, float y) {
  const float W = screen_.x;
  // Right-aligned with a margin of 36, and five buttons share the width left by four gaps of 6. At
  // 1920 wide and scale 1, the row is 650 wide, starts at 1234, and each button is 125.2.
  float rw = std::min(W - 72 * s, 650 * s), x = W - rw - 36 * s, bw = (rw - 24 * s) / 5;
  struct Lang {
    const char* label;
    UiAction action;
    const char* code;
  };
  const Lang langs[] = {{"한국어", UiAction::LanguageKorean, ZQLanguageV106::Korean},
                        {"English", UiAction::LanguageEnglish, ZQLanguageV106::English},
                        {"简体中文", UiAction::LanguageChinese, ZQLanguageV106::ChineseSimplified},
                        {"日本語", UiAction::LanguageJapanese, ZQLanguageV106::Japanese},
                        {"Español", UiAction::LanguageSpanish, ZQLanguageV106::Spanish}};
  // The current language's button is drawn disabled, which both marks it and keeps it from being
  // chosen again.
  std::string current = ZQLanguageV106::CurrentCode();
  for (int i = 0; i < 5; ++i)
    DrawCompactButton({x + static_cast<float>(i) * (bw + 6 * s), y, bw, 46 * s}, langs[i].label, langs[i].action,
                      !eng::EqualsIgnoreCase(current, langs[i].code));
}

void ZQModernPreGenUI::DrawWarning() {
  const float s = s_, W = screen_.x, H = screen_.y;
  DrawSolid({0, 0, W, H}, Color(0, 0, 0, 1));
  std::string text = WarningText();
  Rect safe = eng::Screen::safeArea();
  if (safe.width <= 0 || safe.height <= 0) safe = {0, 0, W, H};
  // The safe area is measured from the bottom of the screen and the GUI from the top, so `t` flips
  // it: the distance from the top edge down to the safe area.
  float x = safe.x, w = safe.width, h = safe.height, t = H - (safe.y + h);
  float c = std::min(0.05f * w, 42 * s), tw = w - 2 * c;
  // Keeps a band at the bottom clear of text. At 1920 by 1080 with the full screen safe, it is
  // 264.6 high and starts at 788.4.
  float lh = std::min(0.245f * h, 0.6f * tw), ly = t + h - lh - 0.025f * h;
  eng::GUIStyle body = *bodyStyle_;
  float th = body.CalcHeight(text, tw);
  // The text gets its own height, or less when the room above the band is smaller; the floor of 1
  // keeps the rectangle valid on tiny screens.
  float e = std::min(std::max(ly - t - c, 1.0f), th);
  // Centred when it fits, otherwise moved up to stay a margin above the band. A text 200 high at
  // 1920 by 1080 sits at 440, as the band would allow down to 546.4.
  float top = std::min(t + h / 2 - e / 2, ly - c - e);
  GUI::Label({x + c, top, tw, e}, text, body);
  // The whole screen is the button: this region serves fingers, and the mouse release below serves
  // the pointer.
  RegisterTouch({0, 0, W, H}, UiAction::WarningContinue, true);
  if (auto* ev = eng::Event::current(); ev && ev->type == eng::EventType::MouseUp) Execute(UiAction::WarningContinue);
}

void ZQModernPreGenUI::DrawMainMenu() {
  const float s = s_, W = screen_.x, H = screen_.y, e = Now() - pageEnteredAt;
  float x0 = std::max(48 * s, 0.055f * W), y0 = std::max(66 * s, 0.075f * H), cw = std::min(660 * s, 0.46f * W);
  // Our logo is the game's name in the title style.
  float lh = std::min(std::min(160 * s, 0.23f * H), 110 * s);
  GUI::Label({x0, y0, cw, lh}, "VESSRIN: DRIFT", *titleStyle_);
  float y = y0 + std::max(132 * s, 12 * s + lh);
  // The height left between the title and the bottom rows, less five gaps of 8, is shared by six
  // buttons and kept within 42 to 84. At 1920 by 1080 and scale 1, the share would be 120.7, so
  // each gets 84.
  float bh = std::clamp((std::max(H - 103 * s - y, 0.0f) - 40 * s) / 6, 42 * s, 84 * s);
  struct Entry {
    float delay;
    std::string title, second;
    UiAction action;
  };
  // Built anew in each event, so a language change or a new save shows at once. Without a save,
  // Continue changes only its second line and stays clickable, so its action reaches Execute
  // either way.
  const Entry entries[] = {
      {0.05f, L("새 게임", "New Game"), L("새 탐험을 시작합니다", "Begin a new exploration"), UiAction::NewGame},
      {0.11f, L("이어하기", "Continue"),
       SaveSystem::HasSave() ? L("저장된 탐험을 이어갑니다", "Resume the saved exploration")
                             : L("저장된 탐험이 없습니다", "No saved exploration"),
       UiAction::Continue},
      {0.17f, L("멀티플레이어", "Multiplayer"), L("방을 만들거나 서버에 참가합니다", "Create a room or join a server"),
       UiAction::Multiplayer},
      {0.23f, L("튜토리얼", "Tutorial"), L("조작과 생존 방법을 연습합니다", "Practice controls and survival"),
       UiAction::Tutorial},
      {0.29f, L("설정", "Settings"), L("설정을 엽니다", "Open settings"), UiAction::Settings},
      {0.35f, L("나가기", "Exit"), L("게임을 종료합니다", "Close the game"), UiAction::Quit},
  };
  for (int i = 0; i < 6; ++i) {
    // Each entry slides in from 90 units to the left over 0.48 seconds, later ones starting later;
    // the last arrives 0.83 seconds after the page opened. The cube makes it slow down at the end:
    // halfway through, only 11.25 units remain. Before its delay has passed, an entry waits at the
    // full distance, already visible.
    float tt = (e - entries[i].delay) / 0.48f;
    float p = tt >= 0 ? 1 - std::min(tt, 1.0f) : 1.0f;
    Rect r{x0 - 90 * s * p * p * p, y + static_cast<float>(i) * (bh + 8 * s), cw, bh};
    DrawActionButton(r, entries[i].title, entries[i].second, entries[i].action, true);
  }
  DrawLanguageToggle(s, 30 * s);
  DrawCompactButton({x0, H - 82 * s, 190 * s, 48 * s}, L("스토리 다시보기", "Replay story"), UiAction::StoryReplay, true);
  DrawCompactButton({x0 + 204 * s, H - 82 * s, 180 * s, 48 * s}, L("사용자 음악", "Custom music"), UiAction::Music, true);
  GUI::Label({W - 285 * s, H - 76 * s, 240 * s, 42 * s},
             ZQMultiplayerState::Enabled ? L("멀티플레이어 켜짐", "MULTIPLAYER ON") : L("싱글플레이어", "SINGLEPLAYER"),
             *badgeStyle_);
  eng::GUIStyle version = *smallStyle_;
  version.alignment = eng::TextAnchor::MiddleRight;
  GUI::Label({W - 380 * s, H - 126 * s, 335 * s, 36 * s}, kVersionText, version);
}

void ZQModernPreGenUI::DrawMultiplayer() {
  // The page draws itself and gets only a font, null when none was loaded, and a way back. The
  // callback holds `this`, so it must not be kept beyond the life of this component.
  ZQOriginalMultiplayerPage::DrawModern(hasUiFont ? uiFont : nullptr, [this] { BeginTransition(Page::Menu); });
}

void ZQModernPreGenUI::DrawTutorialConfirm() {
  const float s = s_, W = screen_.x, H = screen_.y;
  // A region without an action covers the screen beneath the dialog. It goes in before the
  // buttons, whose regions overlap it; keep that order.
  RegisterTouch({0, 0, W, H}, UiAction::None, true);
  DrawSolid({0, 0, W, H}, Color(0, 0, 0, 0.72f));
  Rect pr = CenteredRect(std::min(W - 40 * s, 820 * s), 560 * s);
  const float px = pr.x, py = pr.y, pw = pr.width, ph = pr.height;
  DrawGlassPanel(pr, 0.985f);
  eng::GUIStyle title = *titleStyle_;
  title.alignment = eng::TextAnchor::MiddleCenter;
  title.fontSize = FontSize(38 * s);
  const Rect titleRect{px + 30 * s, py + 24 * s, pw - 60 * s, 64 * s};
  const std::string titleText = L("훈련 코스 선택", "SELECT A TRAINING COURSE");
  // On one line within its place (Spanish is longer): set smaller rather than wrapped and cut.
  while (title.fontSize > 10 && (title.wordWrap ? title.CalcHeight(eng::GUIContent(titleText), titleRect.width) > titleRect.height
                                                : title.CalcSize(eng::GUIContent(titleText)).x > titleRect.width))
    --title.fontSize;
  GUI::Label(titleRect, titleText, title);
  const auto& courses = TutorialHandler::availableCourses();
  // The index is stored between events and changed elsewhere, so it is brought into range here
  // before it is used for the course list and both text tables.
  selectedTutorialCourse = std::clamp(selectedTutorialCourse, 0, static_cast<int>(courses.size()) - 1);
  const size_t i = static_cast<size_t>(selectedTutorialCourse);
  // Locked while the deepest layer reached is below the course's requirement. Locked courses can
  // still be browsed; only the start button is disabled.
  bool locked = ZQPrefs::GetInt("deepestlayer") < courses[i].requiredLayer;
  const CourseText& n = kCourseNames[i];
  std::string name = n.en ? ZQPortLocaleV106::L4(n.ko, n.en, n.zh, n.ja) : Locale::GetOther("movementcourse");
  if (locked) name += L("  [잠김]", "  [LOCKED]");
  eng::GUIStyle body = *bodyStyle_;
  body.fontSize = FontSize(28 * s);
  // Between the arrows (px + 42 .. 116 and their mirror), and the description under them.
  GUI::Label({px + 124 * s, py + 116 * s, pw - 248 * s, 60 * s}, name, body);
  const CourseText& d = kCourseDescriptions[i];
  body.fontSize = FontSize(20 * s);
  GUI::Label({px + 86 * s, py + 200 * s, pw - 172 * s, 116 * s}, ZQPortLocaleV106::L4(d.ko, d.en, d.zh, d.ja), body);
  // At a panel width of 820, the arrows span 42 to 116 and 704 to 778, and the name lies between
  // them with 8 units to spare on each side. The description is wider than that gap, so only its
  // lower start, 200 against the arrows' end at 196, keeps them apart.
  DrawCompactButton({px + 42 * s, py + 132 * s, 74 * s, 64 * s}, "◀", UiAction::TutorialPrev, true);
  DrawCompactButton({px + pw - 116 * s, py + 132 * s, 74 * s, 64 * s}, "▶", UiAction::TutorialNext, true);
  eng::GUIStyle note = *smallStyle_;
  note.alignment = eng::TextAnchor::MiddleCenter;
  GUI::Label({px + 70 * s, py + 320 * s, pw - 140 * s, 78 * s},
             locked ? Locale::GetOther(courses[i].key + "unlock")
                    : L("New 방식의 코스 진행과 설명을 사용합니다.", "Uses the New-style course flow and instructions."),
             note);
  DrawCompactButton({px + 48 * s, py + ph - 90 * s, 190 * s, 54 * s}, L("뒤로", "Back"), UiAction::TutorialBack, true);
  DrawCompactButton({px + pw - 318 * s, py + ph - 90 * s, 270 * s, 54 * s}, L("훈련 시작", "Start training"),
                    UiAction::TutorialStart, !locked);
}

void ZQModernPreGenUI::DrawTutorialWarning() {
  const float s = s_, W = screen_.x, H = screen_.y;
  RegisterTouch({0, 0, W, H}, UiAction::None, true);
  DrawSolid({0, 0, W, H}, Color(0, 0, 0, 0.78f));
  Rect pr = CenteredRect(std::min(W - 42 * s, 780 * s), 500 * s);
  const float px = pr.x, py = pr.y, pw = pr.width, ph = pr.height;
  DrawGlassPanel(pr, 0.99f);
  eng::GUIStyle title = *titleStyle_;
  title.alignment = eng::TextAnchor::MiddleCenter;
  title.fontSize = FontSize(34 * s);
  GUI::Label({px + 35 * s, py + 26 * s, pw - 70 * s, 58 * s}, L("시작하기 전에…", "Before you go…"), title);
  std::string body;
  // The game's text carries rich-text tags, which are removed so that the dialog's style decides
  // the look: "<b>Hi</b>" becomes "Hi". If the lookup or the replacement throws, the built-in
  // sentence is shown instead of the exception leaving the GUI event.
  try {
    body = std::regex_replace(Locale::GetOther("tutorialwarning"), std::regex("<[^>]+>"), "");
  } catch (...) {
    body = L("아직 기초 훈련을 완료하지 않았습니다. 아무것도 모른 채 시작하시겠습니까?",
             "You have not completed the basic training yet. Start completely blind?");
  }
  eng::GUIStyle bs = *bodyStyle_;
  bs.fontSize = FontSize(21 * s);
  GUI::Label({px + 65 * s, py + 102 * s, pw - 130 * s, 230 * s}, body, bs);
  DrawCompactButton({px + 45 * s, py + ph - 82 * s, 285 * s, 52 * s}, L("기초 훈련 받기", "Do the basic training"),
                    UiAction::TutorialWarningTrain, true);
  DrawCompactButton({px + pw - 330 * s, py + ph - 82 * s, 285 * s, 52 * s}, L("알아서 할 수 있어요!", "I know what I'm doing!"),
                    UiAction::TutorialWarningSkip, true);
}

// Registers no touch region, so a toast does not take taps away from what lies under it.
void ZQModernPreGenUI::DrawToast() {
  const float s = s_, W = screen_.x, H = screen_.y;
  // Clear of the bottom row of buttons (story, music, animator) at H - 82.
  Rect r{W / 2 - 310 * s, H - 150 * s, 620 * s, 58 * s};
  DrawSolid(r, Color(0.035f, 0.02f, 0.075f, 0.96f));
  eng::GUIStyle st = *smallStyle_;
  st.alignment = eng::TextAnchor::MiddleCenter;
  st.fontStyle = eng::FontStyle::Bold;
  st.fontSize = FontSize(18 * s);
  GUI::Label(r, toast, st);
}

void ZQModernPreGenUI::OnGUI() {
  // Nothing is drawn or registered until start-up has finished and the intro has ended.
  if (!initialized || ZQPostSplashIntro::IsPlaying) return;
  auto* gui = eng::GuiSystem::active();
  // Both values are set before any drawing, because the other methods read screen_ and s_ instead
  // of asking for the size again.
  screen_ = gui ? gui->screenSize() : eng::Screen::size();
  s_ = UiScale(screen_);
  GUI::SetDepth(kGuiDepth);
  if (ZQ101RunSettingsOverlay::IsOpen()) {
    // Old regions must go before this early return, or taps would still reach menu buttons that
    // are no longer drawn.
    touchRegions.clear();
    DrawAnimatedBackground();  // the overlay's backdrop: the menu's background without the menu
    RefreshBackdrop();
    return;
  }
  // Has to come before EnsureStyles, since the styles copy the font when they are built.
  RefreshUiFont(false);
  if (ScrollableText::textExists()) {
    // The story panel shows alone; taps stay held back a moment after it closes.
    touchRegions.clear();
    // Renewed in each event while the panel is open, so the 0.35 seconds count from the last one,
    // and the tap that closes the story does not press a button behind it.
    suppressTapsUntil = Now() + 0.35f;
    return;
  }
  EnsureStyles();
  // The page and dialog drawn below register their regions again, so the list matches what this
  // event shows.
  touchRegions.clear();
  DrawAnimatedBackground();
  // The settings window (drawn in front) leaves the menu behind it inert.
  bool inert = OtherOverlayOpen() || ZQSevenSettingsRouter::IsSettingsOpen();
  switch (page) {
    case Page::Warning: DrawWarning(); break;
    case Page::Multiplayer: DrawMultiplayer(); break;
    case Page::Menu:
      // With a dialog open the menu is not drawn at all, so its buttons cannot be clicked or
      // tapped behind it.
      if (modal == Modal::None) {
        bool was = GUI::enabled();
        if (inert) GUI::SetEnabled(false);
        DrawMainMenu();
        GUI::SetEnabled(was);
      }
      break;
  }
  if (inert || modal != Modal::None) {
    // The blur must be refreshed before it is drawn, and it goes over the page but under the
    // dialog.
    RefreshBackdrop();
    ZQModernModalBackdrop::Draw(pixel ? pixel : eng::Texture::White());
  }
  if (modal == Modal::TutorialWarning) DrawTutorialWarning();
  else if (modal == Modal::TutorialConfirm) DrawTutorialConfirm();
  if (!toast.empty() && Now() < toastUntil) DrawToast();
  // Last, so the fade covers page, dialog and toast alike. Below the small threshold the
  // full-screen draw is skipped.
  if (fade > 0.001f) DrawSolid({0, 0, screen_.x, screen_.y}, Color(0, 0, 0, fade));
}
