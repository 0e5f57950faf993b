#pragma once
// The UI event system: raycasts the canvases' graphics under a screen point
// (topmost first), keeps the selected object and, through its input module,
// turns mouse and touch pointers into enter, exit, down, up, click, drag and
// scroll events.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/UiEvents.h"

namespace eng::ui {

class StandaloneInputModule;

class EventSystem : public Component {
 public:
  // The active event system (the first enabled one); nullptr when none.
  static EventSystem* current();

  int pixelDragThreshold = 10;
  bool sendNavigationEvents = true;

  // Every raycast-target graphic under the point, topmost first.
  void RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) const;
  std::vector<RaycastResult> RaycastAll(Vector2 screenPoint) const;

  // Whether the pointer (-1 the mouse; a finger id for touches) is over a UI object.
  bool IsPointerOverGameObject(int pointerId = -1) const;

  GameObject* currentSelectedGameObject() const { return selected_.get(); }
  void SetSelectedGameObject(GameObject* go);
  bool alreadySelecting() const { return selecting_; }

  StandaloneInputModule* currentInputModule() const;

  // Runs before other components, so their frame sees this frame's pointers.
  int ExecutionOrder() const override { return -1000; }
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  Handle<GameObject> selected_;
  bool selecting_ = false;
};

// Mouse (pointer -1, -2, -3 for left, right, middle) and touches (finger ids)
// read from the input layer each frame, plus scripted pointer samples.
class StandaloneInputModule : public Component {
 public:
  struct PointerSample {
    int pointerId = -1;
    Vector2 position;      // pixels from the bottom-left
    bool down = false;     // held after this sample
    bool isTouch = false;
    bool cancelled = false;
    Vector2 scroll;        // wheel steps
  };
  // Whether the hardware mouse and touches are read (scripted samples always are).
  bool readInput = true;
  // Seconds between two presses that count as a double click.
  float doubleClickTime = 0.3f;

  // Scripted pointer states, processed in order on the next frame.
  void QueuePointer(const PointerSample& s);
  // A press and release at a screen point on the next frame.
  void QueueClick(Vector2 screenPoint, int pointerId = -1);
  // Keys for the selected object (an input field) on the next frame.
  void QueueKey(int keyCode, char32_t character = 0, unsigned modifiers = 0);
  void QueueText(std::string_view utf8);

  // Pointer data by id (nullptr when the pointer is unknown).
  const PointerEventData* GetPointerData(int pointerId) const;
  // Releases a pointer as if lifted, cancelling its press (virtual pointers).
  void CancelPointer(int pointerId);

  // One frame of processing (the event system calls it).
  void Process();

 private:
  struct PointerState {
    PointerEventData data;
    Handle<GameObject> enter, press, rawPress, drag, lastPress;
    std::vector<Handle<GameObject>> hovered;
    bool down = false;
    void Load();   // handles into data
    void Store();  // data into handles
  };
  void ProcessSample(const PointerSample& s);
  void HandleEnterExit(PointerState& p, GameObject* target);
  void Release(PointerState& p, GameObject* current, bool cancelled);

  std::map<int, PointerState> pointers_;
  std::vector<PointerSample> queued_;
  std::vector<KeyInput> queuedKeys_;
  bool mouseWasPresent_ = false;
};

}  // namespace eng::ui
