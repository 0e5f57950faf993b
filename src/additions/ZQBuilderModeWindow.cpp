// Builder mode's visible side: the BUILDER and FLY buttons, the catalogue
// window with its tabs, search and list, Ctrl+B, and the touch handling that
// keeps presses on them (and on placed objects to delete) away from the game.
#include <algorithm>
#include <cmath>

#include "additions/ZQBuilderBlockPainter.h"
#include "additions/ZQBuilderMode.h"
#include "additions/ZQBuilderPlaced.h"
#include "core/ZQInput.h"
#include "core/ZQVuzEnvironment.h"
#include "engine/core/GameObject.h"
#include "engine/core/TextUtil.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiEvent.h"
#include "engine/gui/GuiSkin.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "multiplayer/sync/ZQFlyController.h"
#include "multiplayer/sync/ZQMultiplayerExtensions.h"
#include "port/frontend/ZQPortLocaleV106.h"

using eng::Color;
using eng::GUI;
using eng::Rect;
using T = ZQPortLocaleV106;
using X = ZQMultiplayerExtensions;

namespace {
float ScreenH() { return static_cast<float>(eng::Screen::height()); }
const char* const kCategories[8] = {"ALL",      "BLOCKS",   "ITEMS",     "WEAPONS",
                                    "LIFE/NPC", "ELEMENTS", "NEW ITEMS", "NEW ELEMENTS"};
// Half-open containment, [x, x + w) × [y, y + h).
bool InRect(const Rect& r, eng::Vector2 p) {
  return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
}
}  // namespace

// Works the layout out afresh from the screen on every call, so OnGUI and ShouldBlockScreenPoint
// agree without sharing state. Sizes are written for a height of 1080 and scaled by s: 1.33 at
// 1440, but held at 0.72 for 720 (0.67 unclamped) and at 1.4 for 2160.
ZQBuilderMode::Layout ZQBuilderMode::ComputeLayout() {
  Layout l{};
  const float h = ScreenH(), w = static_cast<float>(eng::Screen::width());
  const float s = std::clamp(h / 1080.0f, 0.72f, 1.4f);
  const Rect safe = eng::Screen::safeArea();
  const float top = h - (safe.y + safe.height);
  const float right = safe.x + safe.width - 12 * s;
  const bool k = ZQVuzEnvironment::ShowKeyboardOverlay();
  const float bw = (k ? 104 : 112) * s, bh = (k ? 38 : 42) * s, bg = (k ? 6 : 8) * s;
  const float ww = std::min(440 * s, w / 2), wh = std::min(690 * s, safe.height - 130 * s);
  l.s = s;
  l.bw = bw;
  l.bh = bh;
  // With the overlay the buttons sit side by side and the window hangs below them; without it they
  // stack and the window opens to their left. On a full 1920 × 1080 area the second case puts the
  // buttons at x 1796, y 334.8 and 384.8, and the window at x 1344, y 195.
  if (k) {
    l.build = {right - 2 * bw - bg, top + 92 * s, bw, bh};
    l.fly = {right - bw, top + 92 * s, bw, bh};
    l.window = {std::max(safe.x + 10 * s, right - ww), l.build.y + bh + 10 * s, ww, wh};
  } else {
    l.build = {right - bw, std::max(top + 150 * s, 0.31f * h), bw, bh};
    l.fly = {right - bw, l.build.y + bh + bg, bw, bh};
    l.window = {std::max(safe.x + 10 * s, l.build.x - ww - 12 * s), std::max(top + 62 * s, (h - wh) / 2), ww, wh};
  }
  return l;
}

// Takes a screen point counted from the bottom, flips it to GUI coordinates and recomputes the
// rectangles, so the answer doesn't depend on OnGUI having run. IsPointerOverBuilderGui instead
// expects a flipped point and reads what OnGUI stored.
bool ZQBuilderMode::ShouldBlockScreenPoint(eng::Vector2 p) {
  if (!Allowed()) return false;
  const Layout l = ComputeLayout();
  const eng::Vector2 g{p.x, ScreenH() - p.y};
  return InRect(l.build, g) || InRect(l.fly, g) || (Active() && InRect(l.window, g));
}

bool ZQBuilderMode::IsPointerOverBuilderGui(eng::Vector2 g) {
  if (!instance) return false;
  return instance->touchBuildRect.Contains(g) || instance->touchFlyRect.Contains(g) ||
         (instance->active && instance->touchPanelRect.Contains(g));
}

// The category must match exactly, then the search may be found in the name or the key in any
// letter case. A search of blanks alone filters nothing.
bool ZQBuilderMode::Matches(const Entry& e) const {
  if (category != "ALL" && category != e.Category) return false;
  if (eng::Trim(search).empty()) return true;
  const std::string q = eng::ToLower(search);
  return eng::ToLower(e.Name).find(q) != std::string::npos || eng::ToLower(e.Key).find(q) != std::string::npos;
}

int ZQBuilderMode::CountVisible() const {
  return static_cast<int>(std::count_if(entries.begin(), entries.end(), [&](const Entry& e) { return Matches(e); }));
}

// Pairs each BeginUiPointer still open with its EndUiPointer before the ids are forgotten; an id
// dropped without that would leave its finger held by the UI.
void ZQBuilderMode::ReleaseUiTouches() {
  for (int id : uiTouchIds) ZQInput::EndUiPointer(id);
  uiTouchIds.clear();
}

// ---------------------------------------------------------------------------
// Each frame

void ZQBuilderMode::UpdateWindowInput() {
  if (ZQInput::GetKeyDown(eng::KeyCode::B) &&
      (ZQInput::GetKey(eng::KeyCode::LeftControl) || ZQInput::GetKey(eng::KeyCode::RightControl)) &&
      X::LocalIsAdmin())
    Toggle();
  UpdateTouchCapture();
  UpdateListDrag();
  UpdateDeletePresses();
}

// A finger is claimed by where it lands, not where it goes: one that starts on a button or the
// open panel stays in uiTouchIds until it lifts, even after sliding off, and one that starts
// elsewhere isn't claimed by sliding on.
void ZQBuilderMode::UpdateTouchCapture() {
  if (!Allowed()) {
    ReleaseUiTouches();
    return;
  }
  const auto& touches = eng::Input::touches();
  if (touches.empty()) {
    if (!uiTouchIds.empty()) ReleaseUiTouches();
    return;
  }
  for (const eng::Touch& t : touches) {
    const eng::Vector2 g{t.position.x, ScreenH() - t.position.y};
    if (t.phase == eng::TouchPhase::Began &&
        (touchBuildRect.Contains(g) || touchFlyRect.Contains(g) || (active && touchPanelRect.Contains(g)))) {
      if (uiTouchIds.insert(t.fingerId).second) ZQInput::BeginUiPointer(t.fingerId);
    } else if (t.phase == eng::TouchPhase::Ended || t.phase == eng::TouchPhase::Canceled) {
      if (uiTouchIds.erase(t.fingerId)) ZQInput::EndUiPointer(t.fingerId);
    }
  }
}

// Scrolls the list with one finger and tells DrawWindow, through touchScrolled, that the press was
// a drag. The flag stays set when the finger lifts, so the row under it isn't used on release; a
// new press on the list or a frame without touches clears it.
void ZQBuilderMode::UpdateListDrag() {
  const auto& touches = eng::Input::touches();
  if (!active || touches.empty() || touchScrollRect.width <= 1) {
    touchScrollFinger = -1;
    touchScrolled = false;
    return;
  }
  for (const eng::Touch& t : touches) {
    const eng::Vector2 g{t.position.x, ScreenH() - t.position.y};
    if (t.phase == eng::TouchPhase::Began && touchScrollRect.Contains(g)) {
      touchScrollFinger = t.fingerId;
      touchScrolled = false;
    }
    if (t.fingerId != touchScrollFinger) continue;
    if (t.phase == eng::TouchPhase::Moved) {
      // Moving a finger up gives a positive delta, which must raise scroll.y to carry the rows
      // along: 10 pixels add 11.2. Steps of 1.5 pixels or less in a frame still scroll but don't
      // turn a tap into a drag.
      if (std::abs(t.deltaPosition.y) > 1.5f) touchScrolled = true;
      scroll.y = std::max(0.0f, scroll.y + 1.12f * t.deltaPosition.y);
    } else if (t.phase == eng::TouchPhase::Ended || t.phase == eng::TouchPhase::Canceled) {
      touchScrollFinger = -1;
    }
  }
}

// A press on a placed object's collider while the window is open reaches its
// hit proxy (the engine has no pointer events on colliders of its own).
void ZQBuilderMode::UpdateDeletePresses() {
  if (!active || !Allowed() || ZQBuilderBlockPainter::DrawingMenuOpen()) return;
  eng::Camera* cam = eng::Camera::main();
  if (!cam) return;
  std::vector<eng::Vector2> presses;
  for (const eng::Touch& t : eng::Input::touches())
    if (t.phase == eng::TouchPhase::Began) presses.push_back(t.position);
  // The mouse counts only when there are no touches, so a touch also reported as a mouse press
  // can't act twice.
  if (eng::Input::touches().empty() && eng::Input::GetMouseButtonDown(0)) {
    const eng::Vector3 m = eng::Input::mousePosition();
    presses.push_back({m.x, m.y});
  }
  // Depth is measured from the camera, so its distance from z = 0 puts the converted point on the
  // plane of the 2D objects.
  const float z = std::abs(cam->transform().position().z);
  for (const eng::Vector2& p : presses) {
    // The window may cover placed objects; without this a tap on a row would also delete what lies
    // behind it.
    if (IsPointerOverBuilderGui({p.x, ScreenH() - p.y})) continue;
    const eng::Vector3 w = cam->ScreenToWorldPoint({p.x, p.y, z});
    for (eng::Collider2D* c : eng::Physics2D::OverlapPointAll({w.x, w.y})) {
      auto* proxy = c->gameObject()->GetComponent<ZQBuilderPlacedHitProxy>();
      if (!proxy) continue;
      proxy->OnPointerPressed();
      // One press reaches at most one proxy, even where several objects overlap.
      break;
    }
  }
}

// ---------------------------------------------------------------------------
// Drawing

void ZQBuilderMode::EnsureStyles() {
  // The skin's styles are copied once and changed as copies. At a height of 1080 the font is 15
  // and the side padding 4; at 720 they are 12 (10 before clamping) and 3.
  if (stylesMade) return;
  stylesMade = true;
  const eng::GUISkin& skin = *GUI::skin();
  const int f = static_cast<int>(eng::RoundHalfEvenF(std::clamp(ScreenH() / 72.0f, 12.0f, 20.0f)));
  small = skin.button;
  small.fontSize = f;
  small.alignment = eng::TextAnchor::MiddleLeft;
  small.wordWrap = false;
  small.padding.left = small.padding.right = static_cast<int>(std::lround(4 * std::clamp(ScreenH() / 1080.0f, 0.72f, 1.4f)));
  buttons = small;
  buttons.alignment = eng::TextAnchor::MiddleCenter;
  tip = skin.label;
  tip.fontSize = std::max(f - 1, 11);
  tip.wordWrap = true;
  tip.alignment = eng::TextAnchor::UpperLeft;
  tip.normal.textColor = Color(0.92f, 0.95f, 1, 1);
  title = skin.label;
  title.fontSize = f + 2;
  title.fontStyle = eng::FontStyle::Bold;
  title.alignment = eng::TextAnchor::MiddleCenter;
  title.normal.textColor = Color::white();
}

namespace {
// A caption wider than its button (a longer word in another language) is drawn smaller
// rather than cut off at both edges.
eng::GUIStyle FittedTo(const eng::GUIStyle& style, const eng::Rect& r, const std::string& caption) {
  // CalcSize includes the padding, so it is taken off before comparing text with room. A caption
  // 130 wide at size 15, in a button 112 wide with padding 4 + 4, has room 104 and shrinks to 15 ×
  // 104 / 130 = 12; 6 is the floor.
  eng::GUIStyle fitted = style;
  const float room = r.width - static_cast<float>(style.padding.left + style.padding.right);
  const float wide = style.CalcSize(eng::GUIContent(caption)).x - static_cast<float>(style.padding.left + style.padding.right);
  if (room > 0 && wide > room)
    fitted.fontSize = std::max(6, static_cast<int>(std::floor(style.effectiveFontSize() * room / wide)));
  return fitted;
}
}  // namespace

void ZQBuilderMode::OnGUI() {
  if (!Allowed()) return;
  EnsureStyles();
  const Layout l = ComputeLayout();
  touchBuildRect = l.build;
  touchFlyRect = l.fly;
  const Color old = GUI::color();
  GUI::SetColor(Color(1, 1, 1, active ? 0.96f : 0.42f));
  const std::string buildCaption = active ? T::L4("빌더 켜짐", "BUILDER ON", "建造开启", "ビルダー ON")
                                          : T::L4("빌더", "BUILDER", "建造", "ビルダー");
  if (GUI::Button(l.build, buildCaption, FittedTo(buttons, l.build, buildCaption))) Toggle();
  const bool fly = ZQFlyController::FlyEnabled();
  GUI::SetColor(Color(1, 1, 1, fly ? 0.96f : 0.42f));
  const std::string flyCaption = fly ? T::L4("비행 켜짐", "FLY ON", "飞行开启", "飛行 ON") : T::L4("비행", "FLY", "飞行", "飛行");
  if (GUI::Button(l.fly, flyCaption, FittedTo(buttons, l.fly, flyCaption))) ZQFlyController::ToggleFly();
  GUI::SetColor(old);
  if (!active) {
    // Emptied so the closed window can't claim touches, and so the zero width ends a list drag.
    touchPanelRect = {};
    touchScrollRect = {};
    return;
  }
  touchPanelRect = l.window;
  EnsureCatalog();
  DrawWindow(l);
}

void ZQBuilderMode::DrawWindow(const Layout& l) {
  const float s = l.s;
  const Rect win = l.window;
  const Color old = GUI::color();
  GUI::SetColor(Color(0.06f, 0.08f, 0.12f, 0.94f));
  GUI::Box(win, "");
  GUI::SetColor(old);
  const float x0 = win.x + 12 * s, w = win.width - 24 * s;
  GUI::Label({x0, win.y + 10 * s, w, 30 * s},
             "BUILDER MODE · " + std::to_string(entries.size()) + " RESOURCES", title);
  search = GUI::TextField({x0, win.y + 44 * s, w, 34 * s}, search, 64);
  for (int i = 0; i < 8; ++i) {
    // Four tabs to a line: i = 5 lands in column 1 of the second line, at x0 + w / 4 and 115 * s
    // below the window's top.
    const Rect r{x0 + (i % 4) * w / 4, win.y + 84 * s + (i / 4) * 31 * s, w / 4 - 3 * s, 28 * s};
    const Color c = GUI::color();
    if (category != kCategories[i]) GUI::SetColor(Color(c.r, c.g, c.b, 0.62f));
    const std::string name = CategoryName(kCategories[i]);
    const bool pressed = GUI::Button(r, name, FittedTo(small, r, name));
    GUI::SetColor(c);
    if (pressed) category = kCategories[i];
  }
  const Rect view{x0, win.y + 150 * s, w, win.height - 208 * s};
  touchScrollRect = view;
  const int shown = CountVisible();
  // Rows are 34 high with a gap of 4. At s = 1 a window 690 high has a view of 482, so 12 rows
  // (456) fit and 13 (494) scroll.
  const Rect content{0, 0, w - 22 * s, std::max(view.height, 38 * s * shown)};
  // The pointer in GUI points, and in the list's content.
  const eng::Vector3 m3 = eng::Input::mousePosition();
  const eng::Vector2 pointer{m3.x, ScreenH() - m3.y};
  const bool overList = view.Contains(pointer);
  scroll = GUI::BeginScrollView(view, scroll, content, false, true);
  std::string hoverDescription;
  const eng::Vector2 mouse{pointer.x - view.x + scroll.x, pointer.y - view.y + scroll.y};
  // A click is only remembered in the loop; UseEntry runs after the scroll view is closed, so
  // nothing it does can upset the walk over entries.
  const Entry* used = nullptr;
  int row = 0;
  for (const Entry& e : entries) {
    if (!Matches(e)) continue;
    const Rect r{0, 38 * s * row++, w - 22 * s, 34 * s};
    // Rows scrolled out of view still have rectangles above or below the list, so the pointer must
    // be inside the view as well.
    if (overList && r.Contains(mouse)) hoverDescription = e.Description;
    if (GUI::Button(r, eng::GUIContent("[" + CategoryName(e.Category) + "]  " + e.Name, e.Description), small) &&
        !touchScrolled)
      used = &e;
  }
  GUI::EndScrollView();
  if (used) UseEntry(used);
  if (hoverDescription.empty()) hoverDescription = GUI::tooltip();
  if (!eng::Trim(hoverDescription).empty()) {
    const eng::Vector2 m = pointer;
    const float tw = std::min(380 * s, win.width - 20 * s), th = 96 * s;
    float tx = m.x + 14 * s, ty = m.y + 16 * s;
    // std::clamp needs its lower bound no higher than the upper; tw leaves at least 4 * s between
    // them. With s = 1, a window 440 wide and tw 380, tx stays between 8 and 52 from the window's
    // left edge.
    tx = std::clamp(tx, win.x + 8 * s, win.x + win.width - 8 * s - tw);
    ty = std::clamp(ty, win.y + 8 * s, win.y + win.height - 8 * s - th);
    const Color c = GUI::color();
    GUI::SetColor(Color(0.02f, 0.03f, 0.05f, 0.97f));
    GUI::Box({tx, ty, tw, th}, "");
    GUI::SetColor(c);
    GUI::Label({tx + 8 * s, ty + 6 * s, tw - 16 * s, th - 12 * s}, hoverDescription, tip);
  }
  const Rect clear{x0, win.y + win.height - 46 * s, w, 34 * s};
  const std::string clearCaption = T::L4("BUILDER 요소 전부 삭제", "REMOVE ALL BUILDER OBJECTS", "删除所有 BUILDER 对象",
                                         "BUILDERオブジェクトをすべて削除");
  if (GUI::Button(clear, clearCaption, FittedTo(GUI::skin()->button, clear, clearCaption))) X::RequestBuilderClear();
}
