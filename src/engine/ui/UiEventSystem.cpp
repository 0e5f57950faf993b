/*
 * Turns pointer and key input into UI events. Each frame the current event system updates the
 * canvases and runs its input module, which gathers hardware and scripted samples and handles them
 * one after another. Each sample raycasts the layers, takes the topmost hit as the object under
 * the pointer, and from it derives press, release, hover, drag and scroll events. What a pointer
 * pressed, entered or drags is kept per pointer id between samples, as handles, because event
 * handlers may destroy objects. Keys go last, to the object selected after the pointers have run.
 */
#include "engine/ui/UiEventSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/text/Font.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/gui/Stacking.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiCanvasGroup.h"
#include "engine/ui/UiExecuteEvents.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiKinds.h"
#include "engine/ui/UiMask.h"
#include "engine/ui/UiRectTransform.h"

namespace eng::ui {

namespace {

EventSystem* gCurrent = nullptr;
// The reset is registered by the first OnEnable only, so several event systems do not register it
// again.
bool gResetRegistered = false;

// Collects the hits of one canvas layer in drawing order, parents before children. `blocks`
// carries the canvas groups' verdict down the tree, and `depth` is shared by the whole walk, so a
// larger depth means drawn later.
void Walk(GameObject* go, Canvas* layer, Vector2 p, bool blocks, int& depth, std::vector<RaycastResult>& out) {
  if (!go->activeSelf() || go->pendingDestroy()) return;
  RectTransform* rt = nullptr;
  bool clip = false, graphics = false;
  for (auto& c : go->components()) {
    Component* comp = c.get();
    uint32_t k = KindsOf(comp);
    if (!k || comp->pendingDestroy()) continue;
    if (k & kUiCanvas) {
      auto* cv = static_cast<Canvas*>(comp);
      // A nested canvas that draws its own layer is left out with its subtree, since RaycastAll
      // walks it separately; otherwise its graphics would be hit twice and in the wrong order.
      if (go != layer->gameObject() && cv->enabled() && cv->drawsOwnLayer()) return;
    }
    if (k & kUiCanvasGroup) {
      auto* cg = static_cast<CanvasGroup*>(comp);
      // A group that ignores its parents replaces the inherited verdict: beneath a group that
      // blocks nothing, such a group with blocksRaycasts set makes its subtree hittable again.
      if (cg->enabled()) blocks = cg->ignoreParentGroups ? cg->blocksRaycasts : (blocks && cg->blocksRaycasts);
    }
    if (k & kUiRectTransform) rt = static_cast<RectTransform*>(comp);
    if ((k & (kUiMask | kUiRectMask)) && comp->enabled()) clip = true;
    if (k & kUiGraphic) graphics = true;
  }
  // Walked top-down, so only this level needs placing.
  if (rt) rt->ApplyOwn();
  if (graphics)
    for (auto& c : go->components()) {
      if (!(KindsOf(c.get()) & kUiGraphic)) continue;
      auto* g = static_cast<Graphic*>(c.get());
      if (g->pendingDestroy() || !g->enabled()) continue;
      // Every enabled graphic takes a number, even one that cannot be hit.
      int d = depth++;
      if (!blocks || !g->raycastTarget || !rt) continue;
      if (!rt->ContainsWorldPointApplied(p) || !g->IsRaycastLocationValid(p)) continue;
      RaycastResult r;
      r.gameObject = go;
      r.graphic = g;
      r.canvas = layer;
      r.sortingOrder = layer->effectiveSortingOrder();
      r.depth = d;
      r.screenPosition = p;
      r.tag = go->tag();
      r.layer = go->layer();
      out.push_back(r);
    }
  // A mask hides its children from points outside its rectangle. The object's own graphics were
  // tested above and are not affected by it.
  if (clip && rt && !rt->ContainsWorldPointApplied(p)) return;
  for (size_t i = 0; i < go->children().size(); ++i) Walk(go->children()[i].get(), layer, p, blocks, depth, out);
}

}  // namespace

// --- EventSystem ----------------------------------------------------------------

EventSystem* EventSystem::current() {
  // Forgets a current system that was disabled or is being destroyed, but looks for no
  // replacement; OnDisable and OnEnable choose the next one.
  if (gCurrent && (gCurrent->pendingDestroy() || !gCurrent->isActiveAndEnabled())) gCurrent = nullptr;
  return gCurrent;
}

void EventSystem::OnEnable() {
  if (!gResetRegistered) {
    gResetRegistered = true;
    Statics::RegisterReset("ui::EventSystem::current", [] { gCurrent = nullptr; });
  }
  if (!current()) gCurrent = this;
}

void EventSystem::OnDisable() {
  if (gCurrent != this) return;
  gCurrent = nullptr;
  // Hands the role to the first other active system found, so input goes on when one of several is
  // disabled.
  for (EventSystem* e : Engine::FindObjectsOfType<EventSystem>())
    if (e != this && e->isActiveAndEnabled() && !e->pendingDestroy()) {
      gCurrent = e;
      break;
    }
}

StandaloneInputModule* EventSystem::currentInputModule() const {
  auto* m = GetComponent<StandaloneInputModule>();
  return m && m->enabled() ? m : nullptr;
}

void EventSystem::Update() {
  // Only the current system processes input; with two running, each click would be sent twice.
  if (current() != this) return;
  Canvas::ForceUpdateCanvases();
  if (auto* m = currentInputModule()) m->Process();
}

void EventSystem::RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) const {
  results.clear();
  Canvas::UpdateCanvasesOnce();
  auto layers = Canvas::Layers();
  // Topmost layer first: higher sort order, and among equals the one drawn later.
  for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
    Canvas* c = *it;
    auto* gr = c->GetComponent<GraphicRaycaster>();
    if (!gr || !gr->enabled() || !c->gameObject()->activeInHierarchy()) continue;
    std::vector<RaycastResult> hits;
    int depth = 0;
    GameObject* parent = c->gameObject()->parent();
    // The walk places only the canvas and what lies beneath it, so the rects above it must be
    // placed first.
    if (auto* rt = c->GetComponent<RectTransform>(); rt && rt->parentRect()) rt->parentRect()->Apply();
    // The walk starts at the canvas, so groups above it are combined here; a canvas without a
    // parent starts as hittable.
    Walk(c->gameObject(), c, data.position, CanvasGroup::AllowsRaycasts(parent), depth, hits);
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastResult& a, const RaycastResult& b) { return a.depth > b.depth; });
    // Beneath an open modal nothing is hit.
    if (Stacking::Top()) std::erase_if(hits, [](const RaycastResult& h) { return Stacking::Covered(h.gameObject); });
    results.insert(results.end(), hits.begin(), hits.end());
  }
  // The sort is stable, so layers of equal order keep the sequence of the loop above, the one
  // drawn later first.
  std::stable_sort(results.begin(), results.end(),
                   [](const RaycastResult& a, const RaycastResult& b) { return a.sortingOrder > b.sortingOrder; });
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPoint) const {
  PointerEventData d;
  d.position = screenPoint;
  std::vector<RaycastResult> out;
  RaycastAll(d, out);
  return out;
}

// Answers from the pointer's last processed sample without a new raycast. A touch is forgotten
// once lifted, so its id then gives false.
bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  auto* m = currentInputModule();
  const PointerEventData* d = m ? m->GetPointerData(pointerId) : nullptr;
  return d && d->pointerEnter != nullptr;
}

// During OnDeselect the old object still counts as selected, and during OnSelect the new one does.
// The guard drops any selection the handlers try to make meanwhile. Null clears the selection.
void EventSystem::SetSelectedGameObject(GameObject* go) {
  if (selecting_) return;  // a select handler selecting again
  if (go == selected_.get()) return;
  selecting_ = true;
  BaseEventData data;
  if (GameObject* old = selected_.get())
    Execute<IDeselectHandler>(old, [&](IDeselectHandler& h) { h.OnDeselect(data); });
  selected_ = Handle<GameObject>(go);
  if (go) Execute<ISelectHandler>(go, [&](ISelectHandler& h) { h.OnSelect(data); });
  selecting_ = false;
}

// --- Input module --------------------------------------------------------------------

void StandaloneInputModule::PointerState::Load() {
  // The event data holds raw pointers, which would dangle if an object went away between samples.
  // Refilling them from handles turns destroyed objects into null, so Load must run before the
  // data is used and Store after it changes.
  data.pointerEnter = enter.get();
  data.pointerPress = press.get();
  data.rawPointerPress = rawPress.get();
  data.pointerDrag = drag.get();
  data.hovered.clear();
  for (auto& h : hovered)
    if (h) data.hovered.push_back(h.get());
  // The raycast result has no handle of its own, so it is dropped when no entered object is left
  // to vouch for it.
  if (data.pointerCurrentRaycast.gameObject && !data.pointerEnter) data.pointerCurrentRaycast = {};
}

void StandaloneInputModule::PointerState::Store() {
  enter = Handle<GameObject>(data.pointerEnter);
  press = Handle<GameObject>(data.pointerPress);
  rawPress = Handle<GameObject>(data.rawPointerPress);
  drag = Handle<GameObject>(data.pointerDrag);
  hovered.clear();
  for (GameObject* g : data.hovered) hovered.emplace_back(g);
}

void StandaloneInputModule::QueuePointer(const PointerSample& s) { queued_.push_back(s); }

// Both samples are processed in the same frame, the press first. Ids from 0 up act as touches,
// negative ones as mouse buttons.
void StandaloneInputModule::QueueClick(Vector2 p, int id) {
  PointerSample s;
  s.pointerId = id;
  s.position = p;
  s.isTouch = id >= 0;
  s.down = true;
  queued_.push_back(s);
  s.down = false;
  queued_.push_back(s);
}

void StandaloneInputModule::QueueKey(int keyCode, char32_t ch, unsigned mods) { queuedKeys_.push_back({keyCode, ch, mods}); }

void StandaloneInputModule::QueueText(std::string_view utf8) {
  // Each code point becomes one key entry with key code 0, the same form in which typed text
  // arrives from the input layer.
  size_t i = 0;
  while (i < utf8.size()) queuedKeys_.push_back({0, NextCodePoint(utf8, i), 0});
}

const PointerEventData* StandaloneInputModule::GetPointerData(int id) const {
  auto it = pointers_.find(id);
  if (it == pointers_.end()) return nullptr;
  // Objects may have gone since the pointer last moved.
  auto& p = const_cast<PointerState&>(it->second);
  p.Load();
  return &p.data;
}

void StandaloneInputModule::CancelPointer(int id) {
  auto it = pointers_.find(id);
  // Does nothing for a pointer that is unknown or not held. Otherwise the cancelled sample is
  // handled immediately, not queued, at the pointer's last position.
  if (it == pointers_.end() || !it->second.down) return;
  PointerSample s;
  s.pointerId = id;
  s.position = it->second.data.position;
  s.isTouch = it->second.data.isTouch;
  s.cancelled = true;
  ProcessSample(s);
}

// Moves the hover from the entered object to the target; a null target leaves everything.
// Ancestors count as hovered too, so `hovered` holds the entered object and its parents.
void StandaloneInputModule::HandleEnterExit(PointerState& p, GameObject* target) {
  PointerEventData& d = p.data;
  if (!target || !d.pointerEnter) {
    // Iterates over a copy, because the handlers receive the same event data and may change the
    // list.
    for (GameObject* g : std::vector<GameObject*>(d.hovered))
      Execute<IPointerExitHandler>(g, [&](IPointerExitHandler& h) { h.OnPointerExit(d); });
    d.hovered.clear();
    d.pointerEnter = nullptr;
    if (!target) return;
  }
  if (d.pointerEnter == target) return;
  // The lowest common ancestor stays hovered.
  GameObject* common = nullptr;
  // Moving from an icon in button A to button B of the same panel finds the panel: the icon and A
  // get exit, B gets enter, the panel gets neither. If the target is itself an ancestor of the old
  // object, only exits are sent.
  for (GameObject* a = d.pointerEnter; a && !common; a = a->parent())
    for (GameObject* b = target; b; b = b->parent())
      if (a == b) {
        common = a;
        break;
      }
  for (GameObject* g = d.pointerEnter; g && g != common; g = g->parent()) {
    Execute<IPointerExitHandler>(g, [&](IPointerExitHandler& h) { h.OnPointerExit(d); });
    d.hovered.erase(std::remove(d.hovered.begin(), d.hovered.end(), g), d.hovered.end());
  }
  // Exit handlers still see the old pointerEnter, enter handlers already the new one.
  d.pointerEnter = target;
  for (GameObject* g = target; g && g != common; g = g->parent()) {
    Execute<IPointerEnterHandler>(g, [&](IPointerEnterHandler& h) { h.OnPointerEnter(d); });
    d.hovered.push_back(g);
  }
}

// Ends a press. The order is up, then click or cancel, then end of drag, and the press fields are
// cleared only afterwards so that the handlers can still read them.
void StandaloneInputModule::Release(PointerState& p, GameObject* current, bool cancelled) {
  PointerEventData& d = p.data;
  Execute<IPointerUpHandler>(d.pointerPress, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
  // A click needs the release to resolve to the object that took the press: pressing one button
  // and letting go over another clicks neither.
  GameObject* clickHandler = GetEventHandler<IPointerClickHandler>(current);
  if (!cancelled && d.pointerPress && d.pointerPress == clickHandler && d.eligibleForClick)
    Execute<IPointerClickHandler>(d.pointerPress, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
  if (cancelled) {
    GameObject* target = d.pointerPress ? d.pointerPress : d.rawPointerPress;
    ExecuteHierarchy<IPointerCancelHandler>(target, [&](IPointerCancelHandler& h) { h.OnPointerCancel(d); });
  }
  // Remembered for counting repeated clicks. It is null when a drag took the press away, so the
  // next press counts from 1.
  p.lastPress = Handle<GameObject>(d.pointerPress);
  if (d.pointerDrag && d.dragging)
    Execute<IEndDragHandler>(d.pointerDrag, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
  d.eligibleForClick = false;
  d.pointerPress = nullptr;
  d.rawPointerPress = nullptr;
  d.dragging = false;
  d.pointerDrag = nullptr;
  // A lifted finger hovers over nothing, while a mouse stays over whatever is beneath it now.
  if (d.isTouch) HandleEnterExit(p, nullptr);
  else if (current != d.pointerEnter) HandleEnterExit(p, current);
}

void StandaloneInputModule::ProcessSample(const PointerSample& s) {
  EventSystem* es = GetComponent<EventSystem>();
  if (!es) return;
  bool fresh = pointers_.find(s.pointerId) == pointers_.end();
  // References into a std::map survive insertions, so p stays valid if other pointers are added
  // while handlers run.
  PointerState& p = pointers_[s.pointerId];
  p.Load();
  PointerEventData& d = p.data;
  d.pointerId = s.pointerId;
  d.isTouch = s.isTouch;
  d.button = s.pointerId == -2 ? PointerButton::Right : (s.pointerId == -3 ? PointerButton::Middle : PointerButton::Left);
  // Presses and releases are edges against the held state of the previous sample. A cancelled
  // sample never presses, and it releases even if it says down.
  bool pressed = s.down && !p.down && !s.cancelled;
  bool released = (!s.down || s.cancelled) && p.down;
  // A pointer seen for the first time, or just pressed, has no meaningful previous position, so
  // its delta is zero; otherwise moving from x 100 to 130 gives 30.
  d.delta = (fresh || pressed) ? Vector2{} : s.position - d.position;
  d.position = s.position;
  d.scrollDelta = s.scroll;
  d.used = false;

  std::vector<RaycastResult> hits;
  es->RaycastAll(d, hits);
  d.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
  GameObject* current = d.pointerCurrentRaycast.gameObject;
  // The right and middle buttons share the mouse's position, so only the left one sends hover
  // events as the mouse moves.
  bool tracksHover = s.pointerId == -1 || s.isTouch;

  if (pressed) {
    d.eligibleForClick = true;
    d.delta = {};
    d.dragging = false;
    d.useDragThreshold = true;
    d.pressPosition = d.position;
    d.pointerPressRaycast = d.pointerCurrentRaycast;
    GameObject* selectable = GetEventHandler<ISelectHandler>(current);
    // Pressing anything other than the selected object clears the selection first, before
    // OnPointerDown, so a down handler can then select its own object.
    if (selectable != es->currentSelectedGameObject()) es->SetSelectedGameObject(nullptr);
    if (s.isTouch) HandleEnterExit(p, current);
    GameObject* newPressed = ExecuteHierarchy<IPointerDownHandler>(current, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    // When nothing takes the down event, the nearest click handler becomes the pressed object, so
    // objects that handle only clicks still get them.
    if (!newPressed) newPressed = GetEventHandler<IPointerClickHandler>(current);
    float now = Time::unscaledTime();
    // The time is measured from the previous press: with 0.3 seconds, presses at 1.0, 1.2 and 1.45
    // on one object count 1, 2 and 3.
    if (newPressed && newPressed == p.lastPress.get() && now - d.clickTime < doubleClickTime) ++d.clickCount;
    else d.clickCount = 1;
    d.clickTime = now;
    d.pointerPress = newPressed;
    d.rawPointerPress = current;
    d.pointerDrag = GetEventHandler<IDragHandler>(current);
    // Sent after useDragThreshold was set to true, so the handler can switch it off and have the
    // drag begin without a minimum distance.
    if (d.pointerDrag)
      Execute<IInitializePotentialDragHandler>(d.pointerDrag, [&](IInitializePotentialDragHandler& h) {
        h.OnInitializePotentialDrag(d);
      });
  }
  if (released) Release(p, current, s.cancelled);
  // Release has already ended a lifted touch's hover, and the check on `down` keeps it from
  // entering again.
  if (tracksHover && (!s.isTouch || (s.down && !s.cancelled))) HandleEnterExit(p, current);

  if (s.down && !s.cancelled && d.pointerDrag) {
    float threshold = static_cast<float>(es->pixelDragThreshold);
    // Compares squares to avoid a root: with a threshold of 10, a move of (6, 8) gives 100 and
    // begins the drag. The first OnDrag follows in the same sample.
    if (!d.dragging && (!d.useDragThreshold || (d.position - d.pressPosition).sqrMagnitude() >= threshold * threshold)) {
      Execute<IBeginDragHandler>(d.pointerDrag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
      d.dragging = true;
    }
    if (d.dragging) {
      // When the drag belongs to another object, such as a scroll view around a button, the
      // pressed object gets its up event now and loses the click. An object dragging itself keeps
      // its press.
      if (d.pointerPress != d.pointerDrag) {
        Execute<IPointerUpHandler>(d.pointerPress, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
        d.eligibleForClick = false;
        d.pointerPress = nullptr;
        d.rawPointerPress = nullptr;
      }
      if (d.pointerDrag) Execute<IDragHandler>(d.pointerDrag, [&](IDragHandler& h) { h.OnDrag(d); });
    }
  }
  // The wheel goes to the object under the pointer, or to its nearest ancestor that handles
  // scrolling.
  if (s.scroll.x != 0 || s.scroll.y != 0)
    ExecuteHierarchy<IScrollHandler>(current, [&](IScrollHandler& h) { h.OnScroll(d); });

  p.down = s.down && !s.cancelled;
  p.Store();
  // A finger id may be reused, so the next touch with it must start fresh. Mouse pointers stay,
  // and with them their click count.
  if (released && s.isTouch) pointers_.erase(s.pointerId);
}

void StandaloneInputModule::Process() {
  std::vector<PointerSample> samples;
  std::vector<KeyInput> keys;
  // Hardware input counts only if it was polled in this very frame, so an old frame's events are
  // not handled again.
  if (readInput && InputSystem::currentOrNull() && Input::polledFrame() == Time::frameCount()) {
    bool anyTouch = false;
    for (const Touch& t : Input::touches()) {
      anyTouch = true;
      PointerSample s;
      s.pointerId = t.fingerId;
      s.position = t.position;
      s.isTouch = true;
      s.cancelled = t.phase == TouchPhase::Canceled;
      s.down = t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
      if (t.phase == TouchPhase::Began || !s.down) {
        // A touch that began and ended within one frame still presses.
        if (t.phase != TouchPhase::Began && pointers_.find(t.fingerId) == pointers_.end() && !s.cancelled) {
          PointerSample down = s;
          down.down = true;
          samples.push_back(down);
        }
      }
      samples.push_back(s);
    }
    // With touches the mouse is their copy; it is read only without them.
    if (!anyTouch && Input::mousePresent()) {
      Vector3 m = Input::mousePosition();
      for (int b = 0; b < 3; ++b) {
        PointerSample s;
        s.pointerId = -1 - b;
        s.position = {m.x, m.y};
        bool held = Input::GetMouseButton(b);
        if (b == 0) s.scroll = Input::mouseScrollDelta();
        // Right and middle are skipped until first used; once known, they are sampled every frame.
        if (b > 0 && !held && !Input::GetMouseButtonUp(b) && !Input::GetMouseButtonDown(b) &&
            pointers_.find(s.pointerId) == pointers_.end())
          continue;
        // A button pressed and let go within one frame reads as not held, so a press sample is put
        // before the release. Its scroll is cleared, or the wheel step would be sent twice.
        if (Input::GetMouseButtonDown(b) && !held) {
          PointerSample down = s;
          down.down = true;
          down.scroll = {};
          samples.push_back(down);
        }
        s.down = held;
        samples.push_back(s);
      }
      mouseWasPresent_ = true;
    }
    for (const InputEvent& e : Input::frameEvents()) {
      if (e.type == InputEvent::Type::KeyDown) keys.push_back({e.keyCode, 0, e.modifiers});
      else if (e.type == InputEvent::Type::Text) keys.push_back({0, e.character, e.modifiers});
    }
  }
  // Scripted samples follow the hardware ones. The queues are emptied before any event is sent, so
  // whatever a handler queues waits for the next frame.
  samples.insert(samples.end(), queued_.begin(), queued_.end());
  queued_.clear();
  keys.insert(keys.end(), queuedKeys_.begin(), queuedKeys_.end());
  queuedKeys_.clear();
  for (const auto& s : samples) ProcessSample(s);

  // Read after the pointers ran, so a field selected by a press in this frame already gets this
  // frame's keys.
  EventSystem* es = GetComponent<EventSystem>();
  GameObject* sel = es ? es->currentSelectedGameObject() : nullptr;
  if (sel) {
    BaseEventData data;
    data.keys = keys;
    // Sent every frame, even without keys. A handler that uses the event keeps its keys from also
    // submitting.
    Execute<IUpdateSelectedHandler>(sel, [&](IUpdateSelectedHandler& h) { h.OnUpdateSelected(data); });
    if (!data.used && es->sendNavigationEvents)
      for (const KeyInput& k : keys)
        if (k.keyCode == 13 || k.keyCode == 271) {
          BaseEventData submit;
          // Asks for the selection again, as the update handler may have changed it, and submits
          // at most once per frame.
          Execute<ISubmitHandler>(es->currentSelectedGameObject(), [&](ISubmitHandler& h) { h.OnSubmit(submit); });
          break;
        }
  }
}

}  // namespace eng::ui
