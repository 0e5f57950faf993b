/*
 * Advances a fade and a hover tooltip in Update and paints the stored result in OnGUI. Each frame
 * the fade moves toward its target, then the tooltip's text is chosen, garbled, measured and
 * placed. The text is cleared afterwards, so whoever wants a tooltip must set it again for every
 * frame. Positions are kept with y up and flipped when drawn. Garbling takes its samples from
 * seeds made of letter positions, so the same text looks the same from frame to frame while the
 * brain's health holds.
 */
#include "player/GlobalDark.h"

#include "core/ScreenLayers.h"
#include "engine/gui/Stacking.h"

#include "run/MenuWidgets.h"

#include "additions/SteamManager.h"
#include "minigames/MinigameBase.h"
#include "player/RichTextIcons.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "body/Body.h"
#include "core/UIUtil.h"
#include "core/ZQInput.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiEvent.h"
#include "engine/render/RenderDraw.h"
#include "engine/render/Screen.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRectTransform.h"
#include "core/SettingsMenu.h"
#include "port/frontend/ZQSevenSettingsCompatMenu.h"
#include "player/PlayerCamera.h"
#include "world/WorldGeneration.h"

GlobalDark* GlobalDark::main = nullptr;

namespace {
// The subtractive generator (Knuth) in its seeded form with a 56-entry table.
double FirstSample(int seed) {
  constexpr int32_t kBig = 2147483647, kSeed = 161803398;
  int32_t table[56] = {};
  // The smallest int has no positive counterpart, so taking its absolute value would overflow.
  int32_t t = seed == std::numeric_limits<int32_t>::min() ? kBig : std::abs(seed);
  int32_t mj = kSeed - t, mk = 1;
  table[55] = mj;
  for (int i = 1; i < 55; ++i) {
    // 21 and 55 share no factor, so the steps reach each slot from 1 to 54 once: 21, 42, 8 and so
    // on. Slot 0 stays unused.
    int ii = (21 * i) % 55;
    table[ii] = mk;
    mk = mj - mk;
    if (mk < 0) mk += kBig;
    mj = table[ii];
  }
  for (int k = 1; k < 5; ++k)
    for (int i = 1; i < 56; ++i) {
      table[i] -= table[1 + (i + 30) % 55];
      if (table[i] < 0) table[i] += kBig;
    }
  int next = 1, nextp = 22;  // both cursors moved one step from 0 and 21
  int32_t v = table[next] - table[nextp];
  // These two steps bring the difference into 0 to kBig - 1, which keeps the returned double below
  // 1.
  if (v == kBig) --v;
  if (v < 0) v += kBig;
  return v * (1.0 / kBig);
}

eng::TextStyle TooltipStyle() {
  eng::TextStyle s;
  s.size = GlobalDark::kTextSize;
  s.richText = true;
  s.sprites = rich_text_icons::Sheet();
  return s;
}
void KeepClearOfAlert(GlobalDark& d) {
  // A shown alert stays readable: the layer's title card stands at the centre, where the
  // hovered body is, so the tooltip goes under the plate, or over it where the screen ends.
  PlayerCamera* pc = PlayerCamera::main;
  if (!pc || !pc->alertBack || !pc->alertBack->gameObject()->activeInHierarchy() || pc->alertAlpha() <= 0.05f) return;
  auto* rt = pc->alertBack->GetComponent<eng::ui::RectTransform>();
  if (!rt) return;
  const eng::Rect plate = rt->worldRect();  // screen pixels, y up
  const float k = GlobalDark::uiScale();
  const float width = std::max(d.nameBackgroundSize.x, d.descriptionBackgroundSize.x) * k + 8;
  const float height = GlobalDark::kNameHeight * k + (d.shownDescription.empty() ? 0 : d.descriptionBackgroundSize.y * k + 8);
  // The tooltip's position is its top left corner, while a rectangle with y up starts at its
  // bottom, hence the height taken off.
  const eng::Rect tip{d.tooltipPosition.x, d.tooltipPosition.y - height, width, height};
  if (!tip.Overlaps(plate)) return;
  const float gap = 6 * k, m = 30 * k;
  // At scale 1 a name alone is 34 high: over a plate whose bottom is at 100 the tooltip would end
  // at 60, above the margin of 30, so it goes under, with its top at 94. With the plate's bottom
  // at 60 it would end at 20, so it goes over the plate.
  if (plate.y - gap - height >= m) d.tooltipPosition.y = plate.y - gap;
  else d.tooltipPosition.y = plate.yMax() + gap + height;
}
}  // namespace

float GlobalDark::uiScale() { return static_cast<float>(eng::Screen::height()) / 1080.0f; }

bool GlobalDark::forceDisable() const {
  if (MinigameBase::main && MinigameBase::main->running()) return true;
  if (WorldGeneration::world && WorldGeneration::world->cutsceneActive) return true;
  if (PlayerCamera::main && PlayerCamera::main->body && !PlayerCamera::main->body->alive()) return true;
  return false;
}

float GlobalDark::distortionAmount() const {
  // The open settings menu suppresses it, so its texts stay readable.
  PlayerCamera* pc = PlayerCamera::main;
  if (SettingsMenu::instance || !pc || !pc->body || !pc->body->alive()) return 0;
  // Health 50 gives 0.45, so a bit under half of the letters are garbled. Above 95 the amount is
  // negative and nothing changes.
  return 0.95f - 0.01f * pc->body->brainHealth;
}

eng::GameObject* GlobalDark::Build() {
  eng::GameObject* go = eng::GameObject::Create(kObjectName);
  go->AddComponent<GlobalDark>();
  return go;
}

void GlobalDark::CheckForDark() {
  if (main) return;
  if (eng::Templates::Exists(kTemplate)) eng::Templates::Instantiate(kTemplate, {}, 0);
  else Build();
}

void GlobalDark::Awake() {
  // An instance that fails to claim `main` stops here, so just the claiming one is kept across
  // scene loads.
  if (!eng::ClaimSingleton(main, this)) return;
  eng::Engine::current().DontDestroyOnLoad(gameObject());
  SteamManager::CheckInstance();
  RPCManager::CheckInstance();
}

void GlobalDark::OnDestroy() { eng::ReleaseSingleton(main, this); }

// Ends a fade at once, in either direction. The speed and `stayDark` keep their values, so a later
// Darken still follows them.
void GlobalDark::ForceClear() {
  transform().SetLocalScale({1, 1, 1});
  darkening = false;
  darkProgress = 0;
  imageAlpha = 0;
}

void GlobalDark::Update() {
  const float target = darkening ? 1.0f : 0.0f;
  // Unscaled time keeps the fade moving while the game is paused. At speed 1 a full fade takes
  // about 0.67 seconds, and the cap limits a long frame, such as one after loading, to a step of
  // 0.15.
  const float stepBy = speedMult * std::min(eng::Time::unscaledDeltaTime(), 0.1f) * 1.5f;
  if (darkProgress < target) darkProgress = std::min(target, darkProgress + stepBy);
  else if (darkProgress > target) darkProgress = std::max(target, darkProgress - stepBy);
  // Reaching full black turns the fade around by itself; with `stayDark` set it holds until that
  // flag is cleared.
  if (darkProgress >= 1 && !stayDark) darkening = false;
  imageAlpha = darkProgress;
  HandleTooltip();
  // Cleared only after HandleTooltip has used it, so a text not set again is gone in the next
  // frame.
  tooltipText = {"", ""};
}

void GlobalDark::HandleTooltip() {
  eng::Vector3 mouse = ZQInput::mousePosition();
  tooltipPosition = {mouse.x, mouse.y};
  auto ui = UIUtil::GetUITooltip(UIUtil::GetEventSystemRaycastResults());
  // A tooltip of the interface under the pointer replaces a text set through SetTooltip.
  if (!ui.first.empty()) tooltipText = ui;
  // An open modal hides the hover tooltip of what lies behind it (the raycast
  // already leaves out what it covers, so a tooltip of its own still shows).
  const bool covered = eng::Stacking::Top() && ui.first.empty();
  tooltipActive = showTooltip() && !covered && !ZQSevenSettingsCompatMenu::IsOpen() && !SettingsMenu::instance;
  if (!tooltipActive) {
    // Starting small again makes the next tooltip grow into place.
    tooltipScale = 0.1f;
    return;
  }
  const float k = uiScale();
  // At 60 frames a second this covers 0.4 of the remaining distance per frame; the limit of 1
  // prevents overshooting on slow frames.
  tooltipScale += (k - tooltipScale) * std::min(1.0f, 24 * eng::Time::unscaledDeltaTime());
  std::string name = tooltipText.first, desc = tooltipText.second;
  // Garbling comes before measuring, so the boxes fit the letters that are drawn.
  if (distortionAmount() > 0) {
    name = DistortStr(name);
    desc = DistortStr(desc);
  }
  shownName = name;
  shownDescription = desc;
  const eng::TextStyle style = TooltipStyle();
  eng::Vector2 namePref = eng::TextLayout::Measure(name, style);
  eng::Vector2 descPref = eng::TextLayout::Measure(desc, style);
  nameBackgroundSize = {namePref.x, kNameHeight};
  float descWidth = std::min(descPref.x, kDescriptionWidth);
  descriptionBackgroundSize = {descWidth, eng::TextLayout::Height(desc, style, kDescriptionWidth)};
  // Keep it on screen: the name line's left-top corner is the tooltip's position,
  // the description's sits right under the name.
  const float W = static_cast<float>(eng::Screen::width()), H = static_cast<float>(eng::Screen::height());
  const float m = 30 * k;
  eng::Vector2 namePos = tooltipPosition;
  eng::Vector2 descPos{tooltipPosition.x, tooltipPosition.y - kNameHeight * k};
  float r = std::max(namePos.x + nameBackgroundSize.x * k, descPos.x + descriptionBackgroundSize.x * k);
  float b = std::min(descPos.y, namePos.y - descriptionBackgroundSize.y * k);
  // On a screen 1920 wide at scale 1, a right edge at 2000 is pulled back to 1890, moving the
  // tooltip 110 to the left. The inner max keeps the upper bound from falling below the lower one
  // on a tiny screen, which clamp does not allow.
  float r2 = std::clamp(r, m, std::max(m, W - m)), b2 = std::clamp(b, m, std::max(m, H - m));
  float dx = r2 - r, dy = b2 - b;
  if (dx * dx + dy * dy >= 1e-10f) tooltipPosition = tooltipPosition + eng::Vector2{dx, dy};
  // Comes last because it needs the final sizes and the position already moved onto the screen.
  KeepClearOfAlert(*this);
}


void GlobalDark::OnGUI() {
  eng::GUI::SetDepth(kGuiDepth);
  eng::Stacking::SetLayer(this, ScreenLayers::kScreenFade);
  eng::Event* e = eng::Event::current();
  if (!e || e->type != eng::EventType::Repaint || !eng::Draw::Ready()) return;
  const float W = static_cast<float>(eng::Screen::width()), H = static_cast<float>(eng::Screen::height());
  if (tooltipActive) {
    const float k = tooltipScale;
    const eng::TextStyle style = TooltipStyle();
    // Screen y is up here and down in drawing.
    eng::Rect nameBox{tooltipPosition.x, H - tooltipPosition.y, nameBackgroundSize.x * k + 8, kNameHeight * k};
    eng::Draw::FillRect(nameBox, {0, 0, 0, 0.85f});
    eng::TextStyle s = style;
    s.size = kTextSize * k;
    eng::Draw::Text({nameBox.x + 4, nameBox.y + 4 * k, nameBox.width, nameBox.height}, shownName, s, false);
    if (!shownDescription.empty()) {
      eng::Rect descBox{tooltipPosition.x, nameBox.y + nameBox.height, descriptionBackgroundSize.x * k + 8,
                        descriptionBackgroundSize.y * k + 8};
      eng::Draw::FillRect(descBox, {0.05f, 0.05f, 0.05f, 0.8f});
      // Wraps at the full description width, as in measuring, even when the box behind is
      // narrower; another width could break lines differently from the measured height.
      eng::Draw::Text({descBox.x + 4, descBox.y + 4, kDescriptionWidth * k, descBox.height}, shownDescription, s, true);
    }
  }
  // Painted last so that the fade also covers the tooltip.
  if (imageAlpha > 0) eng::Draw::FillRect({0, 0, W, H}, {0, 0, 0, std::min(imageAlpha, 1.0f)});
}

float GlobalDark::GetDeterministicRandom(int seed) { return static_cast<float>(FirstSample(seed)); }

char GlobalDark::GetDeterministicRandomChar(const std::string& text, int seed) {
  if (text.empty()) return ' ';
  double s = FirstSample(seed);
  // With six characters a sample of 0.5 picks index 3. The min guards the last index.
  size_t i = std::min(text.size() - 1, static_cast<size_t>(s * static_cast<double>(text.size())));
  return text[i];
}

// Both brackets count as inside: in "<b>a" only the last character is outside. This keeps rich
// text tags intact, and after an unclosed bracket the rest counts as inside too.
bool GlobalDark::IsCharOutsideAngleBrackets(const std::string& text, size_t index) {
  bool outside = true;
  for (size_t i = 0; i <= index && i < text.size(); ++i) {
    if (text[i] == '<') outside = false;
    else if (text[i] == '>') outside = i != index;
  }
  return outside;
}

std::string GlobalDark::DistortStr(const std::string& s) const {
  std::string out = s;
  const float amount = distortionAmount();
  for (size_t i = 0; i < s.size(); ++i) {
    // Bytes of a multi-byte character are left alone: a replacement would split it.
    if (static_cast<unsigned char>(s[i]) >= 0x80) continue;
    // The byte index is the seed, so a falling health adds garbled letters while those already
    // garbled stay as they are. The offset of 128 gives the choice of character a sample of its
    // own.
    if (GetDeterministicRandom(static_cast<int>(i)) < amount && IsCharOutsideAngleBrackets(s, i))
      out[i] = GetDeterministicRandomChar(distortionChars, static_cast<int>(i) + 128);
  }
  return out;
}
