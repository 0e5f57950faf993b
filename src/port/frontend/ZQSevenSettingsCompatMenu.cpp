/*
 * Draws the settings window in immediate mode and feeds it from mouse and touch. Open resets the
 * state and OnGUI draws the frame, the tabs and a scroll area whose rows DrawTab supplies. Update
 * follows the fingers, telling a tap from a drag and scrolling the content. A tap is found in the
 * repaint pass, kept as a control number and reported as a click in a later layout pass, so
 * controls must be drawn in the same order in both. A single instance backs the static methods.
 */
#include "port/frontend/ZQSevenSettingsCompatMenu.h"

#include "core/ScreenLayers.h"
#include "engine/gui/Stacking.h"

#include <algorithm>
#include <cmath>

#include "core/ZQGameplayUiInputGuard.h"
#include "core/ZQInput.h"
#include "core/ZQLanguageRuntime.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Time.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiSkin.h"
#include "engine/gui/GuiSystem.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/render/Screen.h"
#include "port/frontend/ZQCleanSlider.h"
#include "port/frontend/ZQKoreanFontBootstrap.h"
#include "port/frontend/ZQPortLocaleV106.h"
#include "port/frontend/ZQRecoveredUiTheme.h"
#include "port/touch/ZQUnifiedTouchModeManager.h"

ZQSevenSettingsCompatMenu* ZQSevenSettingsCompatMenu::instance = nullptr;

namespace {
const bool kReset = [] {
  eng::Statics::RegisterReset("ZQSevenSettingsCompatMenu", [] { ZQSevenSettingsCompatMenu::instance = nullptr; });
  return true;
}();

// Window size in GUI units where a GUI system is active, else the screen's own size.
eng::Vector2 GuiScreen() {
  auto* gui = eng::GuiSystem::active();
  return gui ? gui->screenSize() : eng::Screen::size();
}

bool IsLayoutEvent() {
  const eng::Event* e = eng::Event::current();
  return e && e->type == eng::EventType::Layout;
}

// Left and top edges count as inside, right and bottom ones do not, so touching rectangles never
// both claim a point.
bool InRect(const eng::Rect& r, float x, float y) { return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height; }

int Round(float v) { return static_cast<int>(eng::RoundHalfEven(static_cast<double>(v))); }

// Lets go of every touch-held virtual key and axis.
void ReleaseVirtualInput() { ZQUnifiedTouchModeManager::ReleaseEverything(); }
}  // namespace

std::string ZQSevenSettingsCompatMenu::T(const std::string& ko, const std::string& en, const std::string& zh,
                                         const std::string& ja) {
  return ZQPortLocaleV106::L4(ko, en, zh, ja);
}

void ZQSevenSettingsCompatMenu::Install() {
  (void)kReset;
  if (instance) return;
  eng::GameObject::Create(kObjectName)->AddComponent<ZQSevenSettingsCompatMenu>();
}

void ZQSevenSettingsCompatMenu::Awake() {
  // A second copy destroys itself before registering anything.
  if (instance && instance != this) {
    eng::Engine::Destroy(gameObject());
    return;
  }
  instance = this;
  eng::Engine::current().DontDestroyOnLoad(gameObject());
  ZQGameplayUiInputGuard::overlays.settingsWindowOpen = [] { return IsOpen(); };
  eng::Stacking::AddModal({"ZQ Settings Window", ScreenLayers::kSettingsWindow, [] { return IsOpen(); }, this, {}});
}

void ZQSevenSettingsCompatMenu::OnDestroy() {
  // Keeps a destroyed duplicate from removing the hooks and the modal entry that belong to the
  // live instance.
  if (instance != this) return;
  ZQGameplayUiInputGuard::overlays.settingsWindowOpen = nullptr;
  eng::Stacking::Remove("ZQ Settings Window");
  instance = nullptr;
}

// Each opening starts on the graphics tab, scrolled to the top, with no tap or tab change left
// over from the last one. Clearing `initialized` makes the next OnGUI rebuild the styles. Returns
// false only when no instance could be set up.
bool ZQSevenSettingsCompatMenu::Open(ZQSettingsCaller c) {
  Install();
  if (!instance) return false;
  auto* m = instance;
  m->caller = c;
  m->gestureDragged = false;
  m->initialized = false;
  m->open = true;
  m->pendingTouchControl = -1;
  m->scrollFinger = -1;
  m->scroll = {0, 0};
  m->tab = Tab::Graphics;
  m->pendingTab = -1;
  // Virtual keys held by a finger at this moment would otherwise stay down behind the window.
  ReleaseVirtualInput();
  return true;
}

void ZQSevenSettingsCompatMenu::Close() {
  if (!instance) return;
  instance->open = false;
  instance->pendingTouchControl = -1;
  instance->scrollFinger = -1;
  ReleaseVirtualInput();
  ZQSevenSettingsRouter::MarkClosedFromCompat();
}

bool ZQSevenSettingsCompatMenu::IsOpen() { return instance && instance->open; }

// Takes GUI coordinates, y down. A closed window sets no limit, so the answer is then true.
bool ZQSevenSettingsCompatMenu::AcceptsContentTouch(float x, float y) {
  if (!instance || !instance->open) return true;
  return InRect(instance->contentTouchRect, x, y);
}

// Rebuilds styles and panel only when the size or the language has changed, or after Open; OnGUI
// calls it in every pass.
void ZQSevenSettingsCompatMenu::InitStyles() {
  const eng::Vector2 size = GuiScreen();
  const std::string code = ZQLanguageRuntime::CurrentCode();
  const float dx = size.x - styleSize.x, dy = size.y - styleSize.y;
  if (initialized && dx * dx + dy * dy < 1e-10f && code == styleLocale) return;
  styleSize = size;
  styleLocale = code;
  initialized = true;
  // The tighter screen direction sets the scale. 1280 x 720 gives 0.667, so the title is
  // Round(22.67) = 23; 800 x 360 gives 0.333, raised to 0.48 to stay readable.
  const float s = std::clamp(std::min(size.x / 1920.0f, size.y / 1080.0f), 0.48f, 1.35f);
  eng::FontPtr font;
  try {
    font = ZQKoreanFontBootstrap::GetPreferredLegacyFont();
  } catch (...) {
    font = nullptr;
  }
  const eng::GUISkin* skin = eng::GUI::skin();
  title = skin->label;
  title.alignment = eng::TextAnchor::MiddleLeft;
  title.fontStyle = eng::FontStyle::Bold;
  title.fontSize = Round(34 * s);
  tabStyle = ZQRecoveredUiTheme::ButtonStyle();
  tabStyle.alignment = eng::TextAnchor::MiddleCenter;
  tabStyle.fontSize = Round(17 * s);
  tabStyle.wordWrap = true;
  label = skin->label;
  label.fontSize = Round(19 * s);
  label.wordWrap = true;
  button = ZQRecoveredUiTheme::ButtonStyle();
  button.fontSize = Round(18 * s);
  button.wordWrap = true;
  box = ZQRecoveredUiTheme::BoxStyle();
  // A failed font lookup leaves null here for all five styles.
  for (eng::GUIStyle* st : {&title, &tabStyle, &label, &button, &box}) st->font = font;
  // Labels keep their descenders: the text is not cut at the row's edge, and the
  // row leaves room below the line for what hangs under the baseline.
  for (eng::GUIStyle* st : {&title, &label}) {
    st->clipping = eng::TextClipping::Overflow;
    // Added to copies taken afresh from the skin above, so the padding does not grow with each
    // rebuild.
    st->padding.bottom += Round(4 * s);
  }
  // The frame: centred in the safe area (GUI y runs down from the top).
  eng::Rect safe = eng::Screen::safeArea();
  // The safe area is in screen units; where the GUI has another size it would not fit, and the
  // whole GUI area is used.
  if (eng::Screen::size().x != size.x || eng::Screen::size().y != size.y) safe = {0, 0, size.x, size.y};
  // At least 720 wide where the screen has it: under the smallest scale the tabs and the
  // three graphics buttons keep their captions on one line at a readable size.
  const float w = std::min(safe.width * 0.91f, std::max(1120 * s, 720.0f)), h = std::min(safe.height * 0.9f, 790 * s);
  // The safe area counts y from the bottom, hence the flip: on a 1080 high screen with y 100 and
  // height 980, the centre is 590 from the bottom and so 490 from the top. A full 1920 x 1080
  // gives a panel of 1120 x 790 at (400, 145).
  const float cx = safe.x + safe.width * 0.5f, cy = size.y - (safe.y + safe.height * 0.5f);
  panel = {cx - w * 0.5f, cy - h * 0.5f, w, h};
}

// Records a finished tap on the control just drawn, and itself returns false in every case;
// SettingsButton turns the record into a click later. Only one tap is taken per frame, and none
// after a drag.
bool ZQSevenSettingsCompatMenu::TouchClicked(const eng::Rect& r) {
  const eng::Event* ev = eng::Event::current();
  if (!ev || ev->type != eng::EventType::Repaint) return false;
  if (lastTouchClickFrame == eng::Time::frameCount() || gestureDragged) return false;
  const eng::Rect sr = eng::GUIUtility::GUIToScreenRect(r);
  // Touch positions run up from the bottom, GUI rectangles down from the top.
  const float H = GuiScreen().y;
  for (const auto& t : eng::Input::touches()) {
    if (t.phase != eng::TouchPhase::Ended) continue;
    const float x = t.position.x, y = H - t.position.y;
    if (!InRect(sr, x, y)) continue;
    // A row scrolled partly out of view must not react to a tap on the tabs or the frame over it.
    if (drawContent && !InRect(contentTouchRect, x, y)) continue;
    lastTouchClickFrame = eng::Time::frameCount();
    // SettingsButton has already raised the counter, so this control's own number is one less.
    pendingTouchControl = touchControlIndex - 1;
    return false;
  }
  return false;
}

namespace {
// A caption keeps to its box on one line: a smaller font where the language's words are longer.
eng::GUIStyle FittedToWidth(const eng::GUIStyle& style, const std::string& text, float width) {
  eng::GUIStyle fitted = style;
  const eng::GUIContent c(text);
  while (fitted.fontSize > 9 && fitted.CalcSize(c).x > width) --fitted.fontSize;
  return fitted;
}
// And a label to its height (the taller glyphs of some scripts).
eng::GUIStyle FittedToHeight(const eng::GUIStyle& style, const std::string& text, eng::Rect r) {
  eng::GUIStyle fitted = style;
  const eng::GUIContent c(text);
  while (fitted.fontSize > 9 && fitted.CalcHeight(c, r.width) > r.height) --fitted.fontSize;
  return fitted;
}
}  // namespace

// The number is taken before any early return, so disabled buttons count too and those after them
// keep theirs. The X is 0 and the tabs are 1 to 7: a tap on the third tab stores 3 in the repaint
// pass, and the next layout pass returns true for control 3.
bool ZQSevenSettingsCompatMenu::SettingsButton(const eng::Rect& r, const std::string& text, const eng::GUIStyle& style) {
  const int index = touchControlIndex++;
  const bool wasEnabled = eng::GUI::enabled();
  // While fingers are down the plain button is switched off, leaving the touch path as the only
  // source of clicks, so one tap cannot count twice.
  if (eng::Input::touchCount() > 0) eng::GUI::SetEnabled(false);
  const bool clicked = eng::GUI::Button(r, text, FittedToWidth(style, text, r.width));
  eng::GUI::SetEnabled(wasEnabled);
  if (!wasEnabled) return clicked;
  const eng::Event* ev = eng::Event::current();
  if (ev && ev->type == eng::EventType::Layout && index == pendingTouchControl) {
    pendingTouchControl = -1;
    return true;
  }
  TouchClicked(r);
  return clicked;
}

// Reserves the rectangle itself and hands it to SettingsButton, so layout buttons share the same
// numbering and tap handling.
bool ZQSevenSettingsCompatMenu::LayoutButton(const std::string& text, const eng::GUIStyle& style, eng::GUILayoutOptions o) {
  const eng::Rect r = eng::GUILayoutUtility::GetRect(eng::GUIContent(text), style, o);
  return SettingsButton(r, text, style);
}

// Returns the value to keep: the opposite one on a click, else the value passed in. Without
// options the row is at least 40 high and at most rowWidth wide.
bool ZQSevenSettingsCompatMenu::LayoutToggle(bool value, const std::string& text, eng::GUILayoutOptions o) {
  if (o.size() == 0)
    return LayoutButton((value ? "● " : "○ ") + text, button,
                        {eng::GUILayout::MinHeight(40), eng::GUILayout::MaxWidth(rowWidth)})
               ? !value
               : value;
  return LayoutButton((value ? "● " : "○ ") + text, button, o) ? !value : value;
}

void ZQSevenSettingsCompatMenu::Heading(const std::string& ko, const std::string& en, const std::string& zh,
                                        const std::string& ja) {
  eng::GUILayout::Space(8);
  eng::GUILayout::Label(T(ko, en, zh, ja), title);
  eng::GUILayout::Space(8);
}

void ZQSevenSettingsCompatMenu::Update() {
  if (!open) return;
  // Under a file chooser opened from here, Escape is the chooser's.
  if (eng::Input::GetKeyDown(eng::KeyCode::Escape) && !ZQInput::KeysHeldBack(this)) {
    Close();
    return;
  }
  const float H = GuiScreen().y;
  for (const auto& t : eng::Input::touches()) {
    const float x = t.position.x, y = H - t.position.y;
    // A new finger takes the gesture over. It may scroll only if it began inside the content area.
    if (t.phase == eng::TouchPhase::Began) {
      gestureStart = t.position;
      gestureDragged = false;
      scrollFinger = InRect(contentTouchRect, x, y) ? t.fingerId : -1;
    }
    if (t.fingerId != scrollFinger) continue;
    const bool over = t.phase == eng::TouchPhase::Ended || t.phase == eng::TouchPhase::Canceled;
    if (!gestureDragged) {
      const float dx = t.position.x - gestureStart.x, dy = t.position.y - gestureStart.y;
      // Movement up to 16 units from the start still counts as a tap: (10, 10) gives 200 against
      // 256, while (12, 12) gives 288 and becomes a drag. Once set, the flag stays until the next
      // touch begins, so moving back does not make it a tap again.
      if (dx * dx + dy * dy > 16.0f * 16.0f) gestureDragged = true;
      else if (over) {
        scrollFinger = -1;
        continue;
      }
    }
    // A slider being dragged keeps the content still. An upward finger raises scroll.y, moving the
    // content up with it; only the top is limited here, and the lower end comes from the scroll
    // view in OnGUI.
    if (gestureDragged && !ZQCleanSlider::Dragging() && (t.deltaPosition.x != 0 || t.deltaPosition.y != 0))
      scroll.y = std::max(0.0f, scroll.y + t.deltaPosition.y);
    if (over) scrollFinger = -1;
  }
}

void ZQSevenSettingsCompatMenu::OnGUI() {
  if (!open) return;
  // Numbering starts over in each pass, which is what lets a number from the repaint pass name the
  // same control in the layout pass.
  touchControlIndex = 0;
  drawContent = false;
  // Switching only at a layout event keeps layout and repaint on the same set of rows; the new tab
  // starts at the top.
  if (pendingTab >= 0 && IsLayoutEvent()) {
    tab = static_cast<Tab>(pendingTab);
    pendingTab = -1;
    scroll = {0, 0};
  }
  InitStyles();
  eng::GUI::SetDepth(kGuiDepth);
  const float x = panel.x, y = panel.y, w = panel.width, h = panel.height;
  eng::Event* ev = eng::Event::current();
  // A press beside the panel is used up here, so it does not go on to GUI code that handles the
  // event later.
  if (ev && ev->type == eng::EventType::MouseDown && !InRect(panel, ev->mousePosition.x, ev->mousePosition.y)) ev->Use();
  eng::GUI::Box(panel, "", box);
  const std::string heading = T("설정", "SETTINGS", "设置", "設定");
  const eng::Rect headingRect{x + 22, y + 12, w - 44 - 70, 60};  // above the tabs at y + 72, beside the X
  eng::GUI::Label(headingRect, heading, FittedToHeight(title, heading, headingRect));
  if (SettingsButton({x + w - 82, y + 12, 62, 48}, "X", button)) {
    Close();
    // Returns before any layout group is opened, so none is left unclosed.
    return;
  }
  // The row number is cast to Tab and back, so the order here must follow the enum's values.
  static const char* const kTabs[7][4] = {
      {"그래픽", "GRAPHICS", "图形", "グラフィック"}, {"오디오", "AUDIO", "音频", "オーディオ"},
      {"조작", "CONTROLS", "操作", "操作"},         {"줌", "ZOOM", "缩放", "ズーム"},
      {"게임플레이", "GAMEPLAY", "游戏玩法", "ゲームプレイ"}, {"LLM", "LLM", "LLM", "LLM"},
      {"언어", "LANGUAGE", "语言", "言語"}};
  const float tw = (w - 44 - 25) / 7;
  for (int i = 0; i < 7; ++i) {
    std::string text = T(kTabs[i][0], kTabs[i][1], kTabs[i][2], kTabs[i][3]);
    if (static_cast<int>(tab) == i) text = "● " + text;
    // Taken at the next layout event, so this pass keeps the layout it began with.
    if (SettingsButton({x + 22 + i * (tw + 5), y + 72, tw, 48}, text, tabStyle)) pendingTab = i;
  }
  // Starts below the tabs and ends 30 above the panel's bottom: a 790 high panel leaves 790 - 162
  // = 628. Update and TouchClicked test fingers against this same rectangle.
  contentTouchRect = {x + 22, y + 72 + 60, w - 44, h - 162};
  rowWidth = contentTouchRect.width - 44;
  // From here until it is cleared, TouchClicked also asks that a tap lie inside the content area.
  drawContent = true;
  eng::GUILayout::BeginArea(contentTouchRect);
  // The vertical bar shows when the content overflows (the layout gives it room only then).
  // The layout event does not know the content's size yet: its clamped answer is not kept.
  const eng::Vector2 shown = eng::GUILayout::BeginScrollView(scroll, false, false);
  if (!IsLayoutEvent()) scroll = shown;
  eng::GUILayout::BeginVertical({eng::GUILayout::Width(rowWidth), eng::GUILayout::MaxWidth(rowWidth)});
  DrawTab();
  eng::GUILayout::EndVertical();
  eng::GUILayout::EndScrollView();
  eng::GUILayout::EndArea();
  drawContent = false;
}

// Runs inside the scroll view OnGUI has opened; a value without a case of its own shows the
// language tab.
void ZQSevenSettingsCompatMenu::DrawTab() {
  switch (tab) {
    case Tab::Graphics: DrawGraphics(); break;
    case Tab::Audio: DrawAudio(); break;
    case Tab::Controls: DrawControls(); break;
    case Tab::Zoom: DrawZoom(); break;
    case Tab::Gameplay: DrawGameplay(); break;
    case Tab::LLM: DrawLLM(); break;
    default: DrawLanguage(); break;
  }
}
