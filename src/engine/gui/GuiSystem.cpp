/*
 * Runs the immediate-mode GUI: once per frame GUI() collects queued and polled events and calls
 * OnGUI on the enabled components for each of them, a layout event going first each time and a
 * repaint closing the pass. RunEvent decides order and modal covering, CallOnGUI sets up and tears
 * down the context for one component. That context, ctx_, is what the coordinate, clip, control id
 * and recording helpers read, so they describe the component being called. Controls recorded
 * during repaint become the list that FindControl and ClickControl search after the pass.
 */
#include "engine/gui/GuiSystem.h"

#include <algorithm>
#include <exception>
#include <typeindex>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/text/Font.h"
#include "engine/core/GameObject.h"
#include "engine/gui/GuiLayoutCache.h"
#include "engine/gui/Stacking.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/core/Log.h"
#include "engine/render/DrawnOwners.h"
#include "engine/render/RenderDraw.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"

namespace eng {

namespace {
// The most recently constructed system; not owned.
GuiSystem* gActive = nullptr;
}

GuiSystem::GuiSystem() {
  if (!gActive) {
    Statics::RegisterReset("GuiSystem::active", [] { gActive = nullptr; });
  }
  gActive = this;
}

GuiSystem::~GuiSystem() {
  // A system that has already been replaced must not clear its successor. Destroying the current
  // one does not bring back an earlier one.
  if (gActive == this) gActive = nullptr;
}

GuiSystem* GuiSystem::active() { return gActive; }

// An override counts only if both sides are positive. The fixed size at the end gives layout
// something to work with when there is no screen.
Vector2 GuiSystem::screenSize() const {
  if (screenOverride_.x > 0 && screenOverride_.y > 0) return screenOverride_;
  Vector2 s = Screen::size();
  if (s.x > 0 && s.y > 0) return s;
  return {1920, 1080};
}

void GuiSystem::QueueEvent(const Event& e) {
  // Positions are taken as GUI coordinates with y pointing down; unlike polled input they are not
  // flipped. The absolute position is kept separately because mousePosition is rewritten for each
  // component, group and matrix.
  Event copy = e;
  copy.rawType_ = e.type;
  copy.absolutePosition_ = e.mousePosition;
  queued_.push_back(copy);
}

// Both halves run in the same GUI() call, each after its own layout event, so a control can
// capture the press and see the release.
void GuiSystem::QueueClick(Vector2 p, int button) {
  QueueEvent(Event::Mouse(EventType::MouseDown, p, button));
  QueueEvent(Event::Mouse(EventType::MouseUp, p, button));
}

void GuiSystem::QueueText(std::string_view utf8) {
  size_t i = 0;
  while (i < utf8.size()) {
    // NextCodePoint moves i forward. Each character becomes a key press with key code 0, the same
    // form PollInput gives to typed text.
    char32_t cp = NextCodePoint(utf8, i);
    QueueEvent(Event::Key(EventType::KeyDown, 0, cp));
  }
}

const GuiControlRecord* GuiSystem::FindControl(std::string_view kind, std::string_view text) const {
  // Searches backwards, so among controls with equal kind and text the one drawn last wins. The
  // records are those of the last completed pass; look a control up again after the next GUI().
  for (auto it = records_.rbegin(); it != records_.rend(); ++it)
    if (it->kind == kind && it->text == text) return &*it;
  return nullptr;
}

std::vector<const GuiControlRecord*> GuiSystem::FindControls(std::string_view kind) const {
  std::vector<const GuiControlRecord*> out;
  for (auto& r : records_)
    if (r.kind == kind) out.push_back(&r);
  return out;
}

bool GuiSystem::ClickControl(std::string_view kind, std::string_view text) {
  // Only queues the click at the centre of the control's screen rectangle. True means that a
  // record was found, not that the control reacted; clipping, covering and the enabled flag are
  // not consulted.
  const GuiControlRecord* r = FindControl(kind, text);
  if (!r) return false;
  QueueClick(r->screenRect.center());
  return true;
}

int GuiSystem::DepthOf(const Component* c) const {
  auto it = depths_.find(c->instanceId());
  return it == depths_.end() ? 0 : it->second;
}

GuiLayoutCache* GuiSystem::EnsureLayout() {
  Context& k = ctx_;
  // Creates layout state the first time a component asks for automatic layout. Later events find
  // the cache in CallOnGUI, which begins it before OnGUI; here it has to begin in the middle of
  // the call. Outside a component call there is nothing to attach it to and the result is null.
  if (k.layout || !k.component || !k.event) return k.layout;
  auto& slot = layouts_[k.component->instanceId()];
  if (!slot) slot = std::make_unique<GuiLayoutCache>();
  Vector2 screen = passScreen_;
  slot->Begin(k.event->type == EventType::Layout, {0, 0, screen.x, screen.y});
  k.layout = slot.get();
  return k.layout;
}

void GuiSystem::SetDepthOf(const Component* c, int depth) { depths_[c->instanceId()] = depth; }

void GuiSystem::OnSceneUnloading() {
  // Capture, keyboard focus and text editing refer to control ids, which derive from component
  // instance ids, so they are dropped along with the scene.
  hotControl = 0;
  keyboardControl = 0;
  editControl = 0;
}

// --- Coordinates ------------------------------------------------------------------

Vector2 GuiSystem::LocalToAbsolute(Vector2 p) const {
  // A group's origin is already absolute, so the innermost group alone is enough.
  Vector2 o = ctx_.groups.empty() ? Vector2{} : ctx_.groups.back().origin;
  return p + o;
}

Rect GuiSystem::LocalToAbsolute(const Rect& r) const {
  Vector2 p = LocalToAbsolute(Vector2{r.x, r.y});
  return {p.x, p.y, r.width, r.height};
}

Vector2 GuiSystem::MouseAbsolute() const {
  if (!ctx_.event) return {};
  // Events carry screen positions while controls are laid out before the matrix is applied, hence
  // the inverse. With a scale of 2, a pointer at 200 is over the control coordinate 100.
  Vector2 s = ctx_.event->absolutePosition_;
  if (ctx_.matrixIdentity) return s;
  return ctx_.matrix.Inverse().Apply(Vector3{s.x, s.y, 0});
}

void GuiSystem::RefreshMousePosition() {
  // mousePosition is relative to the innermost group, so it has to be recomputed whenever the
  // matrix or the group stack changes.
  if (!ctx_.event) return;
  Vector2 o = ctx_.groups.empty() ? Vector2{} : ctx_.groups.back().origin;
  ctx_.event->mousePosition = MouseAbsolute() - o;
}

void GuiSystem::ApplyMatrix() {
  // The flag must be set before RefreshMousePosition, which reads it through MouseAbsolute. The
  // comparison is exact: a matrix that is nearly the identity just takes the general path.
  ctx_.matrixIdentity = ctx_.matrix.a == 1 && ctx_.matrix.b == 0 && ctx_.matrix.c == 0 &&
                        ctx_.matrix.d == 1 && ctx_.matrix.tx == 0 && ctx_.matrix.ty == 0;
  if (Draw::Ready()) Draw::SetMatrix(ctx_.matrix);
  RefreshMousePosition();
}

Rect GuiSystem::ToScreen(const Rect& a) const {
  if (ctx_.matrixIdentity) return a;
  // Returns the upright box around the four transformed corners. Under rotation it is larger than
  // the shape itself: a 10x10 square turned by 45 degrees gives a box about 14.1 wide.
  Vector2 pts[4] = {{a.x, a.y}, {a.xMax(), a.y}, {a.x, a.yMax()}, {a.xMax(), a.yMax()}};
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (auto p : pts) {
    Vector2 q = ctx_.matrix.Apply(Vector3{p.x, p.y, 0});
    x0 = std::min(x0, q.x);
    y0 = std::min(y0, q.y);
    x1 = std::max(x1, q.x);
    y1 = std::max(y1, q.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

void GuiSystem::PushClip(const Rect& absolute) {
  if (Draw::Ready()) Draw::PushClip(ToScreen(absolute));
}

void GuiSystem::PopClip() {
  if (Draw::Ready()) Draw::PopClip();
}

int GuiSystem::NewControlId(FocusType) {
  // Ids come from the component and the position of the control in its OnGUI, so OnGUI must create
  // the same controls in the same order for every event. The first control of component 5 gets 5 *
  // 4096 + 1 = 20481. The largest value, 399999 * 4096 + 4095 = 1638399999, fits an int. Within
  // one component, ids stay distinct for up to 4096 controls.
  ++ctx_.controlCounter;
  int id = static_cast<int>((ctx_.componentKey % 400000) * 4096 + static_cast<uint64_t>(ctx_.controlCounter % 4096));
  // A name applies to the next control only. A focus request waits until a control with that name
  // turns up, possibly in a later pass, and is then used up.
  if (!ctx_.nextControlName.empty()) {
    namedControls[ctx_.nextControlName] = id;
    controlNames[id] = ctx_.nextControlName;
    if (focusRequest == ctx_.nextControlName) {
      keyboardControl = id;
      focusRequest.clear();
    }
    ctx_.nextControlName.clear();
  }
  return id;
}

void GuiSystem::Record(std::string_view kind, const Rect& local, std::string_view text, int id, bool hover,
                       bool active, bool on, bool focused, float value, std::string_view tooltip) {
  // Recording only on repaint gives one entry per drawn control, however many events the frame
  // had.
  if (!Repainting()) return;
  GuiControlRecord r;
  r.kind = std::string(kind);
  r.rect = LocalToAbsolute(local);
  r.screenRect = ToScreen(r.rect);
  // Outside any group the control's own rectangle serves as its clip, so nothing counts as cut
  // off.
  r.clip = ToScreen(ctx_.groups.empty() ? r.rect : ctx_.groups.back().clip);
  r.covered = coveredCall_;
  r.text = std::string(text);
  r.tooltip = std::string(tooltip);
  r.hover = hover;
  r.active = active;
  r.on = on;
  r.focused = focused;
  r.enabled = ctx_.enabled;
  r.value = value;
  r.depth = ctx_.component ? DepthOf(ctx_.component) : 0;
  r.controlId = id;
  if (ctx_.component && ctx_.component->gameObject()) r.owner = ctx_.component->gameObject()->name();
  building_.push_back(std::move(r));
}

// --- The pass -----------------------------------------------------------------------

std::vector<Component*> GuiSystem::CollectComponents() const {
  std::vector<Component*> out;
  Engine* e = Engine::currentOrNull();
  if (!e) return out;
  // The engine keeps them registered in hierarchy order: no walk over every object.
  for (Component* c : e->GuiComponentsInOrder())
    if (!c->pendingDestroy() && !c->gameObject()->pendingDestroy() && c->isActiveAndEnabled()) out.push_back(c);
  return out;
}

void GuiSystem::PollInput(std::vector<Event>& out) {
  InputSystem* in = InputSystem::currentOrNull();
  // Reads input only if it was polled in this very frame; otherwise the events of an older frame
  // would be delivered again.
  if (!in || Input::polledFrame() != Time::frameCount()) return;
  float h = screenSize().y;
  // Input has y pointing up, the GUI has it pointing down: on a screen 1080 high, y = 1000 becomes
  // 80. The deltas below change sign for the same reason.
  auto gui = [h](Vector2 p) { return Vector2{p.x, h - p.y}; };
  bool touchSeen = false;
  for (const InputEvent& ie : Input::frameEvents()) {
    Event e;
    switch (ie.type) {
      case InputEvent::Type::MouseDown:
      case InputEvent::Type::MouseUp:
        if (ie.button < 0 || ie.button > 6) continue;
        e = Event::Mouse(ie.type == InputEvent::Type::MouseDown ? EventType::MouseDown : EventType::MouseUp,
                         gui(ie.position), ie.button);
        if (ie.button < 3) mouseDown_[ie.button] = ie.type == InputEvent::Type::MouseDown;
        break;
      case InputEvent::Type::MouseMove: {
        // Moves become drags while one of the three tracked buttons is held, so mouseDown_ has to
        // follow the events in their order.
        bool dragging = mouseDown_[0] || mouseDown_[1] || mouseDown_[2];
        e = Event::Mouse(dragging ? EventType::MouseDrag : EventType::MouseMove, gui(ie.position),
                         mouseDown_[0] ? 0 : (mouseDown_[1] ? 1 : 2));
        e.delta = {ie.delta.x, -ie.delta.y};
        break;
      }
      case InputEvent::Type::Wheel:
        e = Event::Mouse(EventType::ScrollWheel, lastMouse_, 0);
        // Wheel steps away from the user scroll content up.
        e.delta = {ie.delta.x, -ie.delta.y};
        break;
      case InputEvent::Type::KeyDown:
      case InputEvent::Type::KeyUp:
        e = Event::Key(ie.type == InputEvent::Type::KeyDown ? EventType::KeyDown : EventType::KeyUp, ie.keyCode, 0,
                       ie.modifiers);
        break;
      case InputEvent::Type::Text:
        e = Event::Key(EventType::KeyDown, 0, ie.character, ie.modifiers);
        break;
      case InputEvent::Type::TouchBegan:
      case InputEvent::Type::TouchMoved:
      case InputEvent::Type::TouchEnded:
      case InputEvent::Type::TouchCanceled: {
        touchSeen = true;
        if (Input::simulateMouseWithTouches()) continue;  // the input layer makes the mouse events
        bool began = ie.type == InputEvent::Type::TouchBegan;
        // The first finger down acts as the mouse and keeps that role until it lifts; other
        // fingers are ignored meanwhile.
        if (began && touchFinger_ < 0) touchFinger_ = ie.fingerId;
        if (ie.fingerId != touchFinger_) continue;
        touchPosition_ = ie.position;
        if (began) {
          e = Event::Mouse(EventType::MouseDown, gui(ie.position), 0);
          mouseDown_[0] = true;
        } else if (ie.type == InputEvent::Type::TouchMoved) {
          e = Event::Mouse(EventType::MouseDrag, gui(ie.position), 0);
          e.delta = {ie.delta.x, -ie.delta.y};
        } else {
          // A cancelled touch counts as a release too, so neither the button state nor the finger
          // stays stuck.
          e = Event::Mouse(EventType::MouseUp, gui(ie.position), 0);
          mouseDown_[0] = false;
          touchFinger_ = -1;
        }
        e.fromTouch = true;
        break;
      }
      default:
        continue;
    }
    // The input layer turns the first touch into the left button after the touch events.
    if (touchSeen && e.isMouse() && e.button == 0) e.fromTouch = true;
    e.rawType_ = e.type;
    e.absolutePosition_ = e.mousePosition;
    if (e.type == EventType::ScrollWheel) e.absolutePosition_ = lastMouse_;
    out.push_back(e);
  }
  // The resting pointer for this frame's repaint. The tracked finger takes precedence over the
  // mouse; with neither, the last known position stays in use.
  if (touchFinger_ >= 0) {
    pollMouse_ = gui(touchPosition_);
    hasPollMouse_ = true;
  } else if (Input::mousePresent() || Input::touchCount() > 0) {
    Vector3 m = Input::mousePosition();
    pollMouse_ = gui({m.x, m.y});
    hasPollMouse_ = true;
  }
}

void GuiSystem::GUI() {
  // The queue is emptied into a local list first, so events queued from inside OnGUI wait for the
  // next GUI().
  std::vector<Event> events;
  while (!queued_.empty()) {
    events.push_back(queued_.front());
    queued_.pop_front();
  }
  hasPollMouse_ = false;
  if (readInput) PollInput(events);

  // Screen size and drawing readiness are read once, so layout and repaint of the same pass agree
  // on them.
  passScreen_ = screenSize();
  passDrawing_ = Draw::Ready();
  lastEvents_.clear();
  building_.clear();
  // NewControlId fills both maps again as the controls are created.
  namedControls.clear();
  controlNames.clear();

  auto order = CollectComponents();
  // Forget state of components that are gone.
  if (depths_.size() > order.size() * 2 + 64) {
    std::unordered_map<uint64_t, int> kept;
    for (auto* c : order)
      if (auto it = depths_.find(c->instanceId()); it != depths_.end()) kept.insert(*it);
    depths_.swap(kept);
  }
  // Rebuilding only above this limit avoids the work in most frames: with 10 components it happens
  // from 75 entries on. Components outside this pass lose their layout state, which EnsureLayout
  // creates again on demand.
  if (layouts_.size() > order.size() + 64) {
    std::unordered_map<uint64_t, std::unique_ptr<GuiLayoutCache>> kept;
    for (auto* c : order)
      if (auto it = layouts_.find(c->instanceId()); it != layouts_.end()) kept.emplace(it->first, std::move(it->second));
    layouts_.swap(kept);
  }

  // Layout goes before every event, because the later event takes its rectangles from the tree
  // that layout built. One click event therefore calls OnGUI four times per component: layout,
  // click, layout, repaint.
  auto run = [&](Event e) {
    Event layout;
    layout.type = layout.rawType_ = EventType::Layout;
    // Layout sees the same pointer position as the event it prepares.
    layout.absolutePosition_ = e.absolutePosition_;
    if (e.type == EventType::Layout || e.type == EventType::Repaint) layout.absolutePosition_ = lastMouse_;
    RunEvent(layout, order);
    // Mouse events move the known pointer; others, such as keys, carry no position and borrow the
    // last one.
    if (e.isMouse() || e.type == EventType::ScrollWheel) lastMouse_ = e.absolutePosition_;
    else e.absolutePosition_ = lastMouse_;
    RunEvent(e, order);
  };
  for (auto& e : events) {
    bool release = e.type == EventType::MouseUp;
    run(e);
    // No control stays captured once the button is up (its owner may have stopped drawing it).
    if (release) hotControl = 0;
  }
  // Applied after the events, so each of them keeps the position it happened at while the repaint
  // shows hover at the latest one.
  if (hasPollMouse_) lastMouse_ = pollMouse_;
  Event repaint;
  repaint.type = repaint.rawType_ = EventType::Repaint;
  repaint.absolutePosition_ = lastMouse_;
  run(repaint);
  // Published in one step at the end; lookups made during the pass still see the complete list of
  // the previous one.
  records_.swap(building_);
}

void GuiSystem::RunEvent(Event& e, const std::vector<Component*>& order) {
  lastEvents_.push_back(e.type);
  // Depths are read once per event; a component's change applies from the next event.
  std::vector<std::pair<int, Component*>> sorted;
  sorted.reserve(order.size());
  bool mixed = false;
  for (Component* c : order) {
    int d = depths_.empty() ? 0 : DepthOf(c);
    // Comparing with the first entry is enough to notice different depths. When all are equal,
    // hierarchy order stands and the sort is skipped.
    if (!sorted.empty() && d != sorted.front().first) mixed = true;
    sorted.emplace_back(d, c);
  }
  bool repaint = e.type == EventType::Repaint;
  if (mixed)
    std::stable_sort(sorted.begin(), sorted.end(), [&](const auto& a, const auto& b) {
      // Lower depths are on top. With depths 0 and 10, repaint calls 10 and then 0, so 0 paints
      // over it, while a click reaches 0 first and it can use the event. The stable sort keeps
      // hierarchy order among equal depths.
      return repaint ? a.first > b.first : a.first < b.first;
    });
  const Stacking::Modal* top = Stacking::Top();
  if (!top) {
    for (auto& [d, c] : sorted) {
      // Checked again for each event, because an OnGUI call earlier in the pass may have destroyed
      // or disabled this component.
      if (c->pendingDestroy() || !c->isActiveAndEnabled()) continue;
      CallOnGUI(c, e);
    }
  } else {
    // Beneath an open modal: no input, no hover, drawn first (under everything
    // uncovered), and not at all under a retained modal, which lies below this pass.
    const bool layout = e.type == EventType::Layout;
    // Covering is settled before the first call, so a modal opened or closed inside OnGUI takes
    // effect from the next event.
    const bool hide = top->hidesGui;
    std::vector<char> covered(sorted.size());
    for (size_t i = 0; i < sorted.size(); ++i) covered[i] = Stacking::Covered(sorted[i].second);
    auto call = [&](Component* c, bool beneath) {
      if (c->pendingDestroy() || !c->isActiveAndEnabled()) return;
      if (!beneath) {
        CallOnGUI(c, e);
        return;
      }
      // Covered components still get layout events, since their repaint needs the layout tree.
      if (!layout && !repaint) return;
      if (repaint && hide) return;
      // A copy with the pointer far off screen, so no control beneath the modal shows hover and
      // the event for the other components keeps its position.
      Event away = e;
      away.absolutePosition_ = {-100000, -100000};
      // Record copies this flag into the control records. CallOnGUI catches exceptions thrown by
      // OnGUI, so the reset below is reached.
      coveredCall_ = true;
      CallOnGUI(c, away);
      coveredCall_ = false;
    };
    // Repaint runs twice over the list: covered components first, then the uncovered ones over
    // them.
    if (repaint)
      for (size_t i = 0; i < sorted.size(); ++i)
        if (covered[i]) call(sorted[i].second, true);
    for (size_t i = 0; i < sorted.size(); ++i)
      if (!repaint || !covered[i]) call(sorted[i].second, covered[i]);
  }
  // The event belongs to the caller and will go away; with null pointers, MouseAbsolute and
  // EnsureLayout know that no call is running.
  ctx_.event = nullptr;
  ctx_.component = nullptr;
}

void GuiSystem::CallOnGUI(Component* c, Event& e) {
  Context& k = ctx_;
  k.event = &e;
  k.component = c;
  k.componentKey = c->instanceId();
  // Restarting at zero for each event is what makes a control's id the same in layout, input and
  // repaint.
  k.controlCounter = 0;
  // Tint, enabled flag, matrix and skin return to their defaults, so nothing one component sets
  // leaks into the next.
  k.color = k.backgroundColor = k.contentColor = Color::white();
  k.enabled = true;
  k.changed = false;
  k.matrix = Affine2D{};
  k.matrixIdentity = true;
  k.skin = nullptr;
  k.tooltip.clear();
  k.groups.clear();
  Vector2 screen = passScreen_;
  // The root group covers the screen and has no clip pushed for it. clipDepth is read after this,
  // so the cleanup loop leaves it in place.
  k.groups.push_back({{0, 0, screen.x, screen.y}, {0, 0}, {0, 0, screen.x, screen.y}});
  k.scrolls.clear();
  k.windows.clear();
  k.nextControlName.clear();
  // Layout state exists only for components that use the automatic layout.
  auto lit = layouts_.find(c->instanceId());
  GuiLayoutCache* layout = lit == layouts_.end() ? nullptr : lit->second.get();
  if (layout) layout->Begin(e.type == EventType::Layout, {0, 0, screen.x, screen.y});
  k.layout = layout;
  if (passDrawing_) Draw::SetMatrix(Affine2D{});
  // The previous component's groups or matrix may have left the position in its own coordinates.
  e.mousePosition = e.absolutePosition_;
  size_t clipDepth = k.groups.size();
  drawn_owner::Set(c->gameObject());
  // An exception ends only this component's call; the cleanup below still runs and the other
  // components get their turn.
  try {
    c->OnGUI();
  } catch (const std::exception& ex) {
    Log::Exception(std::string("[GUI] OnGUI of ") + c->name() + " threw: " + ex.what());
  } catch (...) {
    Log::Exception(std::string("[GUI] OnGUI of ") + c->name() + " threw");
  }
  drawn_owner::Set(nullptr);
  // Unbalanced groups are closed so the next component starts clean.
  while (k.groups.size() > clipDepth) {
    // Each group left open is taken to have pushed one clip, so both stacks shrink together.
    k.groups.pop_back();
    PopClip();
  }
  // Tests k.layout instead of the local pointer, because EnsureLayout may have begun a cache
  // during OnGUI.
  if (k.layout) k.layout->End();
  if (passDrawing_ && !k.matrixIdentity) Draw::SetMatrix(Affine2D{});
  e.mousePosition = e.absolutePosition_;
  k.layout = nullptr;
}

}  // namespace eng
