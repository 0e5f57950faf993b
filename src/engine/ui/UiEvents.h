#pragma once
// Event plumbing of the retained UI: listener lists (button clicks, value
// changes), pointer event data and the handler interfaces a component
// implements to receive pointer, drag, scroll and selection events.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace eng {
class GameObject;
}

namespace eng::ui {

class Graphic;
class Canvas;

// A list of listeners invoked in the order they were added.
template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;
  int AddListener(Listener l) {
    listeners_.push_back({nextId_, std::move(l)});
    return nextId_++;
  }
  void RemoveListener(int id) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
      if (it->first == id) {
        listeners_.erase(it);
        return;
      }
  }
  void RemoveAllListeners() { listeners_.clear(); }
  int listenerCount() const { return static_cast<int>(listeners_.size()); }
  void Invoke(Args... args) const {
    // A copy, so listeners may add or remove listeners while running.
    auto copy = listeners_;
    for (auto& [id, l] : copy)
      if (l) l(args...);
  }

 private:
  std::vector<std::pair<int, Listener>> listeners_;
  int nextId_ = 1;
};

struct RaycastResult {
  GameObject* gameObject = nullptr;
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;
  int sortingOrder = 0;
  int depth = 0;          // drawing order within the canvas: higher is on top
  Vector2 screenPosition; // pixels from the bottom-left
  std::string tag;        // the object's tag and layer at the time of the cast
  int layer = 0;
  bool isValid() const { return gameObject != nullptr; }
};

enum class PointerButton { Left, Right, Middle };

struct PointerEventData {
  int pointerId = -1;  // -1 left mouse, -2 right, -3 middle; touches use their finger id
  PointerButton button = PointerButton::Left;
  Vector2 position;       // pixels from the bottom-left
  Vector2 delta;
  Vector2 pressPosition;
  Vector2 scrollDelta;
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  GameObject* pointerEnter = nullptr;
  GameObject* pointerPress = nullptr;     // the object that received the press
  GameObject* rawPointerPress = nullptr;  // what was under the press
  GameObject* pointerDrag = nullptr;
  std::vector<GameObject*> hovered;
  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;
  bool isTouch = false;
  int clickCount = 0;
  float clickTime = 0;
  bool used = false;
  void Use() { used = true; }
  bool IsPointerMoving() const { return delta.sqrMagnitude() > 0; }
};

// Keys and characters typed this frame, for the selected object.
struct KeyInput {
  int keyCode = 0;
  char32_t character = 0;
  unsigned modifiers = 0;
};

struct BaseEventData {
  std::vector<KeyInput> keys;
  bool used = false;
  void Use() { used = true; }
};

struct IPointerEnterHandler { virtual ~IPointerEnterHandler() = default; virtual void OnPointerEnter(PointerEventData&) = 0; };
struct IPointerExitHandler { virtual ~IPointerExitHandler() = default; virtual void OnPointerExit(PointerEventData&) = 0; };
struct IPointerDownHandler { virtual ~IPointerDownHandler() = default; virtual void OnPointerDown(PointerEventData&) = 0; };
struct IPointerUpHandler { virtual ~IPointerUpHandler() = default; virtual void OnPointerUp(PointerEventData&) = 0; };
struct IPointerClickHandler { virtual ~IPointerClickHandler() = default; virtual void OnPointerClick(PointerEventData&) = 0; };
struct IInitializePotentialDragHandler {
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData&) = 0;
};
struct IBeginDragHandler { virtual ~IBeginDragHandler() = default; virtual void OnBeginDrag(PointerEventData&) = 0; };
struct IDragHandler { virtual ~IDragHandler() = default; virtual void OnDrag(PointerEventData&) = 0; };
struct IEndDragHandler { virtual ~IEndDragHandler() = default; virtual void OnEndDrag(PointerEventData&) = 0; };
struct IScrollHandler { virtual ~IScrollHandler() = default; virtual void OnScroll(PointerEventData&) = 0; };
// A pointer that stops without a release (its touch was cancelled or its
// object disappeared).
struct IPointerCancelHandler { virtual ~IPointerCancelHandler() = default; virtual void OnPointerCancel(PointerEventData&) = 0; };
struct ISelectHandler { virtual ~ISelectHandler() = default; virtual void OnSelect(BaseEventData&) = 0; };
struct IDeselectHandler { virtual ~IDeselectHandler() = default; virtual void OnDeselect(BaseEventData&) = 0; };
struct IUpdateSelectedHandler { virtual ~IUpdateSelectedHandler() = default; virtual void OnUpdateSelected(BaseEventData&) = 0; };
struct ISubmitHandler { virtual ~ISubmitHandler() = default; virtual void OnSubmit(BaseEventData&) = 0; };

}  // namespace eng::ui
