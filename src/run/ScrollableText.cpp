/*
 * Shows a story text on a canvas of its own, typed out piece by piece, with pictures that fade
 * from one page to the next. CreateText builds the panel and publishes it in the static textObj,
 * which allows one open panel at a time and which the other methods test to see whether they still
 * belong to it. Update types, fades and closes; presses seen by Update or OnGUI go through Skip,
 * which finishes a page, moves to the next or ends the text. ForceClose clears textObj before
 * destroying the canvas, so the panel counts as closed at once.
 */
#include "run/ScrollableText.h"

#include "core/ScreenLayers.h"
#include "engine/gui/Stacking.h"

#include "engine/gui/GuiEvent.h"
#include "port/frontend/ZQPreGenInput.h"

#include <algorithm>

#include "core/KeyBinds.h"
#include "core/Locale.h"
#include "core/UIUtil.h"
#include "core/ZQInput.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/Statics.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiImage.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiRectTransform.h"
#include "engine/ui/UiText.h"
#include "player/GlobalDark.h"
#include "port/frontend/ZQKoreanFontBootstrap.h"
#include "port/frontend/ZQPortLocaleV106.h"
#include "world/WorldGeneration.h"

eng::GameObject* ScrollableText::textObj = nullptr;
// Keeps its value from one panel to the next: CreateText and ForceClose do not touch it, so
// whoever needs another way of closing has to set it.
ScrollableText::TextCloseType ScrollableText::closeType = ScrollableText::TextCloseType::Instant;
// The frame of the last ForceClose; -1 matches no real frame.
int64_t ScrollableText::closedFrame = -1;

namespace {

namespace ui = eng::ui;

constexpr const char* kBlipClip = "Sounds/storytype";

ui::RectTransform* Stretch(eng::GameObject* go) {
  auto* rt = UIUtil::PlaceRect(go, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  return rt;
}

// False when there is no world, as in the menu.
bool CutsceneRuns() { return WorldGeneration::world && WorldGeneration::world->cutsceneActive; }

eng::Color Toward(eng::Color v, eng::Color t, float k) {
  // The clamp prevents overshooting: Update passes up to 4 for the fading picture, which then
  // simply lands on the target.
  k = std::clamp(k, 0.0f, 1.0f);
  return {v.r + (t.r - v.r) * k, v.g + (t.g - v.g) * k, v.b + (t.b - v.b) * k, v.a + (t.a - v.a) * k};
}

// Children: 0 the cover, 1 and 2 the picture slots, 3 the text box.
eng::GameObject* BuildPanel(const eng::TemplateContext& ctx) {
  auto* root = eng::GameObject::Create("ClickableText", ctx.parent);
  Stretch(root);
  // The cover has to be created first: CreateText switches it on as children()[0], and the
  // pictures and text created later lie over it.
  auto* cover = eng::GameObject::Create("Cover", root);
  Stretch(cover);
  auto* coverImg = cover->AddComponent<ui::Image>();
  coverImg->color = {0, 0, 0, 1};
  cover->SetActive(false);
  auto* panel = root->AddComponent<ScrollableText>();
  for (int i = 0; i < 2; ++i) {
    auto* slot = eng::GameObject::Create(i == 0 ? "Picture0" : "Picture1", root);
    UIUtil::PlaceRect(slot, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -70}, {ScrollableText::kPictureWidth, 432});
    auto* img = slot->AddComponent<ui::Image>();
    // Both slots start transparent; Update fades them in once there are sprites, so a text without
    // pictures shows none.
    img->color = {0, 0, 0, 0};
    img->raycastTarget = false;
    img->preserveAspect = true;
    panel->imgs[i] = img;
  }
  auto* box = eng::GameObject::Create("Text", root);
  UIUtil::PlaceRect(box, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 90}, {ScrollableText::kTextWidth, 420});
  auto* t = box->AddComponent<ui::Text>();
  t->fontSize = 34;
  t->alignment = eng::TextAnchor::UpperLeft;
  t->raycastTarget = false;
  panel->text = t;
  auto* src = root->AddComponent<eng::AudioSource>();
  src->playOnAwake = false;
  src->volume = 0.35f;
  src->clip = eng::AudioClip::Load(kBlipClip);
  return root;
}

}  // namespace

void ScrollableText::RegisterTemplate() {
  // The static initializer registers the reset handler once per process, while the template is
  // checked on each call and registered again if it is gone.
  static const bool reset = [] {
    eng::Statics::RegisterReset("ScrollableText", [] {
      textObj = nullptr;
      closeType = TextCloseType::Instant;
      closedFrame = -1;
    });
    return true;
  }();
  (void)reset;
  if (!eng::Templates::Exists(kTemplate)) eng::Templates::Register(kTemplate, BuildPanel);
}

ScrollableText* ScrollableText::Current() { return textObj ? textObj->GetComponent<ScrollableText>() : nullptr; }

// Stays true for the rest of the frame in which the text closed, so the press that closed it is
// not also taken as game input. Closed in frame 500, it gives true in 500 and false in 501.
bool ScrollableText::HeldInputThisFrame() { return textObj || closedFrame == eng::Time::frameCount(); }

bool ScrollableText::onLastPanel() {
  ScrollableText* s = Current();
  return s && s->_onLastPanel();
}

void ScrollableText::CreateText(const std::string& str, bool cover, const std::vector<eng::SpritePtr>* list,
                                eng::FontPtr font) {
  // A request made while a text is open is dropped, not queued.
  if (textObj) return;
  RegisterTemplate();
  // A canvas of its own, over the game's interface (and in the menu, where no
  // player controller exists, over everything).
  auto* canvasObj = eng::GameObject::Create(kCanvasName);
  canvasObj->SetLayer(eng::LayerMask::NameToLayer(UIUtil::kUiLayerName));
  canvasObj->AddComponent<ui::Canvas>()->SetSortingOrder(kSortingOrder);
  auto* scaler = canvasObj->AddComponent<ui::CanvasScaler>();
  scaler->uiScaleMode = ui::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1920, 1080};
  // 1 scales by height alone: a screen 2160 high gives a factor of 2 whatever its width.
  // FitToScreen handles narrow screens.
  scaler->matchWidthOrHeight = 1;
  UIUtil::PlaceRect(canvasObj, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {1920, 1080});
  eng::GameObject* go = eng::Templates::Instantiate(kTemplate, {}, 0, canvasObj);
  auto* panel = go ? go->GetComponent<ScrollableText>() : nullptr;
  if (!panel) {
    eng::Engine::Destroy(canvasObj);
    return;
  }
  panel->storyCanvas = canvasObj;
  if (panel->text) {
    // The locale's font is the default; a font passed by the caller replaces it, after the locale
    // fallback has been attached to it.
    if (auto f = ZQKoreanFontBootstrap::GetTmpFontForLocale(ZQPortLocaleV106::CurrentCode())) panel->text->font = f;
    if (font) {
      ZQKoreanFontBootstrap::AttachLocaleFallback(font);
      panel->text->font = font;
    }
    panel->text->transform().SetAsLastSibling();
  }
  panel->SetStoryText(str);
  if (cover) go->children()[0]->SetActive(true);
  if (list) panel->sprites = *list;
  // Published only now, when the panel is complete. The modal's predicate below reads textObj, so
  // setting it to null also ends the modal.
  textObj = go;
  UIUtil::PutOnUiLayer(canvasObj);
  eng::Stacking::Modal modal{kCanvasName, ScreenLayers::kStory, [] { return textObj != nullptr; }, {}, canvasObj};
  modal.hidesGui = cover;
  eng::Stacking::AddModal(std::move(modal));
}

void ScrollableText::ForceClose() {
  if (!textObj) return;
  // The canvas must be fetched before textObj is cleared, because Current goes through textObj.
  ScrollableText* s = Current();
  eng::GameObject* canvas = s ? s->storyCanvas : nullptr;
  eng::GameObject* obj = textObj;
  textObj = nullptr;
  closedFrame = eng::Time::frameCount();
  eng::Engine::Destroy(canvas ? canvas : obj);
}

// Splits the text into pages at each "<>" and records where each page ends. The marker becomes two
// spaces, so the length and the recorded offsets stay right: "Hi<>Bye" turns into "Hi  Bye" with
// positions 2 and 7. The text's end is added as well, so even an empty text has one stop, at 0.
void ScrollableText::SetStoryText(const std::string& s) {
  positions.clear();
  desiredText = s;
  for (size_t at = desiredText.find("<>"); at != std::string::npos; at = desiredText.find("<>", at + 2)) {
    positions.push_back(static_cast<int>(at));
    desiredText.replace(at, 2, "  ");
  }
  positions.push_back(static_cast<int>(desiredText.size()));
}

void ScrollableText::Awake() { lastSkipFrame = -1; }

void ScrollableText::Start() {
  // Presses are ignored for a short while, so the one that opened the text does not skip it too.
  // Unscaled time keeps this and the typing going while game time stands still.
  inputAllowedAt = eng::Time::unscaledTime() + kInputDelay;
  lastCheckTime = eng::Time::unscaledTime();
  if (!src) src = GetComponent<eng::AudioSource>();
  if (!startString.empty()) SetStoryText(Locale::GetOther(startString));
}

// Shows everything from the start of the text up to progress, so earlier pages stay visible. The
// prompt to continue appears only at a page's end: for stops 2 and 7, progress 2 on page 0 has it,
// progress 3 on page 1 does not.
std::string ScrollableText::ShownText() const {
  if (positions.empty()) return {};
  const int stop = positions[static_cast<size_t>(std::clamp(posIndex, 0, int(positions.size()) - 1))];
  std::string s = desiredText.substr(0, static_cast<size_t>(std::clamp(progress, 0, int(desiredText.size()))));
  if (progress == stop)
    s += "\n<alpha=#44><align=\"center\">" + Locale::GetOther(CutsceneRuns() ? kContinueCutsceneKey : kContinueKey);
  return s;
}

void ScrollableText::Skip() {
  const int64_t frame = eng::Time::frameCount();
  // Update and OnGUI can both report the same press; the frame check makes it count once.
  if (frame == lastSkipFrame || eng::Time::unscaledTime() < inputAllowedAt || positions.empty()) return;
  lastSkipFrame = frame;
  posIndex = std::clamp(posIndex, 0, int(positions.size()) - 1);
  const int stop = positions[static_cast<size_t>(posIndex)];
  if (progress != stop) {
    progress = stop;
    return;
  }
  if (posIndex + 1 < int(positions.size())) {
    // Only the page changes; Update goes on typing from the old stop. With stops 2 and 7, one
    // press jumps to 2, the next starts page 1, a third jumps to 7 and a fourth closes.
    ++posIndex;
    return;
  }
  if (closeType == TextCloseType::Instant) {
    ForceClose();
  } else if (!toClose) {
    // Closing is left to Update, which waits for the darkening to finish. The flag keeps further
    // presses from starting it again.
    toClose = true;
    GlobalDark::CheckForDark();
    if (GlobalDark::main) GlobalDark::main->Darken();
  }
}

void ScrollableText::FitToScreen() {
  // The canvas matches the screen's height, so a screen narrower than the box's width (a square
  // or upright window) would start the text off its left edge: the box keeps a margin inside.
  ui::Canvas* canvas = GetComponentInParent<ui::Canvas>();
  if (!canvas || !canvas->rootCanvas()) return;
  ui::Canvas::UpdateCanvasesOnce();  // the scaler's factor for the screen as it is now
  const float width = canvas->rootCanvas()->canvasSize().x;  // in the canvas's units
  if (!(width > 0)) return;
  // The lower limit of 1 keeps the width positive in a window narrower than the two margins.
  const float fit = std::clamp(width - 2 * kScreenMargin, 1.0f, kTextWidth);
  if (text)
    if (auto* rt = text->gameObject()->GetComponent<ui::RectTransform>(); rt && rt->sizeDelta().x != fit)
      rt->SetSizeDelta({fit, rt->sizeDelta().y});
  for (ui::Image* img : imgs)
    if (auto* rt = img ? img->gameObject()->GetComponent<ui::RectTransform>() : nullptr)
      if (const float w = std::min(kPictureWidth, fit); rt->sizeDelta().x != w)
        rt->SetSizeDelta({w, rt->sizeDelta().y});
}

// Makes room for more lines: a box 420 high at height 90 becomes 620 high at 190. Update calls
// this at most once per frame, so a long text may take several frames to fit.
void ScrollableText::ScrollDown() {
  if (!text) return;
  if (auto* rt = text->gameObject()->GetComponent<ui::RectTransform>()) {
    rt->SetSizeDelta(rt->sizeDelta() + eng::Vector2{0, 200});
    rt->SetAnchoredPosition(rt->anchoredPosition() + eng::Vector2{0, 100});
  }
}

void ScrollableText::Update() {
  // A panel that was closed but still receives updates must do nothing more.
  if (textObj != gameObject()) return;
  const float now = eng::Time::unscaledTime();
  if (now >= inputAllowedAt && ZQPreGenInput::PressedThisFrame(this)) Skip();
  if (textObj != gameObject()) return;  // closed by the click
  FitToScreen();
  if (!positions.empty() && text) {
    posIndex = std::clamp(posIndex, 0, int(positions.size()) - 1);
    const int stop = positions[static_cast<size_t>(posIndex)];
    if (now - lastCheckTime > kTypeInterval) {
      // Takes the current time instead of adding the interval, so a long frame types one character
      // and does not catch up.
      lastCheckTime = now;
      ++progress;
      // At the stop, progress is raised and set back at each interval, so the typing sound stays
      // silent while the page waits.
      if (progress >= stop) {
        progress = stop;
      } else if (src) {
        src->Stop();
        src->Play();
      }
    }
    text->SetText(ShownText());
    if (text->IsTruncated()) ScrollDown();
  }
  const float k = std::min(eng::Time::unscaledDeltaTime(), 1.0f);
  // When there are more pages than sprites, the slots stay as they were once the sprites run out.
  if (!sprites.empty() && imgs[0] && imgs[1] && posIndex < int(sprites.size())) {
    // Even pages use slot 0 and odd pages slot 1, so the old picture can fade out while the new
    // one fades in. After a frame of 0.02 s the new one moves 2% towards full and the old one 8%
    // towards clear.
    ui::Image* on = imgs[posIndex % 2];
    ui::Image* off = imgs[(posIndex + 1) % 2];
    on->sprite = sprites[static_cast<size_t>(posIndex)];
    on->color = Toward(on->color, {1, 1, 1, 1}, k);
    off->color = Toward(off->color, {0, 0, 0, 0}, 4 * k);
  }
  // The pause key closes at once, whatever closeType says, but cannot cut a cutscene's text short.
  if (!CutsceneRuns() && ZQInput::GetKeyDown(KeyBinds::GetBind("pause"), this)) {
    ForceClose();
    return;
  }
  // Without a GlobalDark there is nothing to wait for, and the text closes right away.
  if (toClose && !(GlobalDark::main && GlobalDark::main->IsDarkening())) ForceClose();
}

// A press that the frame update did not see (the GUI's own events) advances the text too, once.
void ScrollableText::OnGUI() {
  if (textObj != gameObject() || eng::Time::unscaledTime() < inputAllowedAt) return;
  if (ZQPreGenInput::IsOnGuiPress(eng::Event::current())) Skip();
}

void ScrollableText::OnDestroy() {
  // Covers a panel destroyed without ForceClose. The comparison keeps an old panel's late
  // destruction from clearing the pointer to a newer one.
  if (textObj == gameObject()) textObj = nullptr;
}
