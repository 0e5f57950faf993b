#pragma once
// Runs the immediate-mode GUI pass: gathers the frame's input (mouse, keys,
// wheel, touches emulated as the mouse), then calls OnGUI of every active
// component once per event, ordered by GUI depth (lower depth first for
// input, last for repaint, so it ends on top). Every control drawn in the
// repaint event is recorded, which is how headless runs and tests see the GUI.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiEvent.h"

namespace eng {

class Component;
class GuiLayoutCache;

struct GuiControlRecord {
  std::string kind;   // "box", "label", "button", "repeatbutton", "toggle", "textfield",
                      // "slider", "scrollbar", "scrollview", "window", "texture", "group"
  Rect rect;          // GUI coordinates of the screen (groups applied, before the matrix)
  Rect screenRect;    // after the GUI matrix (bounding box), pixels from the top-left
  std::string text;
  std::string tooltip;
  bool hover = false, active = false, on = false, focused = false, enabled = true;
  float value = 0;    // sliders and scrollbars
  int depth = 0;
  int controlId = 0;
  std::string owner;  // name of the drawing component's object
  float textWidth = 0;   // buttons and labels on one line: the width their text needs, padding included
  float textHeight = 0;  // wrapped labels: the height their text needs at their width
  Rect clip;             // the group or scroll view clipping it, like screenRect
  bool covered = false;  // drawn beneath an open modal (eng::Stacking)
};

class GuiSystem : public EngineSystem {
 public:
  GuiSystem();
  ~GuiSystem() override;
  // The system of the running engine (nullptr when none).
  static GuiSystem* active();

  void GUI() override;
  void OnSceneUnloading() override;
  int SystemOrder() const override { return 100; }

  // --- Scripted input (consumed by the next GUI pass, in order) -----------------
  void QueueEvent(const Event& e);
  // A mouse-down and mouse-up at a GUI position (pixels from the top-left).
  void QueueClick(Vector2 guiPosition, int button = 0);
  // Clicks the centre of the last-drawn control of that kind and text; false if none.
  bool ClickControl(std::string_view kind, std::string_view text);
  // Typed text: one key event per character.
  void QueueText(std::string_view utf8);
  // Whether the GUI reads the input layer (mouse, keys, touches) each pass.
  bool readInput = true;

  // --- What the last repaint drew -------------------------------------------------
  const std::vector<GuiControlRecord>& drawnControls() const { return records_; }
  const GuiControlRecord* FindControl(std::string_view kind, std::string_view text) const;
  std::vector<const GuiControlRecord*> FindControls(std::string_view kind) const;
  // Events processed by the last pass (layout and repaint included).
  const std::vector<EventType>& lastEvents() const { return lastEvents_; }
  int DepthOf(const Component* c) const;
  void SetDepthOf(const Component* c, int depth);

  // Screen size in pixels used for GUI coordinates; (0, 0) follows Screen.
  void SetScreenSizeOverride(Vector2 size) { screenOverride_ = size; }
  Vector2 screenSize() const;

  // --- Internal state shared with the controls (engine use) -----------------------
  struct Group {
    Rect rect;      // absolute GUI rect
    Vector2 origin; // absolute position of the local origin
    Rect clip;      // absolute clip
  };
  struct ScrollState {
    int id = 0;
    Rect position, clip, view;
    Vector2 scroll;
  };
  struct WindowState {
    int id = 0;
    Rect* rect = nullptr;
  };
  struct PendingScroll {
    Vector2 value;
    int64_t frame = 0;
  };
  struct Context {
    Event* event = nullptr;
    Component* component = nullptr;
    uint64_t componentKey = 0;
    int controlCounter = 0;
    Color color = Color::white(), backgroundColor = Color::white(), contentColor = Color::white();
    bool enabled = true, changed = false;
    Affine2D matrix;
    bool matrixIdentity = true;
    GUISkin* skin = nullptr;
    std::string tooltip;
    std::vector<Group> groups;
    std::vector<ScrollState> scrolls;
    std::vector<WindowState> windows;
    std::string nextControlName;
    GuiLayoutCache* layout = nullptr;
  };
  Context& ctx() { return ctx_; }
  int hotControl = 0;
  int keyboardControl = 0;
  // Text editing of the focused field.
  int editControl = 0;
  size_t caret = 0;
  float editScroll = 0;  // horizontal scroll of the focused field's text
  double caretBlinkStart = 0;
  std::unordered_map<int, PendingScroll> pendingScrolls;
  std::unordered_map<std::string, int> namedControls;  // names of the last pass
  std::unordered_map<int, std::string> controlNames;
  std::string focusRequest;
  Vector2 windowDragLast;
  float dragOffset = 0;  // grab point inside a scrollbar thumb
  int repeatFrameControl = 0;
  int64_t repeatFrame = -1;

  // Absolute GUI point of a local one, and back.
  Vector2 LocalToAbsolute(Vector2 p) const;
  Rect LocalToAbsolute(const Rect& r) const;
  Vector2 MouseAbsolute() const;  // absolute GUI position of the event's mouse
  void RefreshMousePosition();    // event.mousePosition in the current group's space
  void ApplyMatrix();
  void PushClip(const Rect& absolute);
  void PopClip();
  Rect ToScreen(const Rect& absolute) const;
  void Record(std::string_view kind, const Rect& local, std::string_view text, int id, bool hover,
              bool active, bool on, bool focused, float value = 0, std::string_view tooltip = {});
  // Completes the control just recorded with the width its text needs.
  void NoteTextWidth(float width) {
    if (Repainting() && !building_.empty()) building_.back().textWidth = width;
  }
  void NoteTextHeight(float height) {
    if (Repainting() && !building_.empty()) building_.back().textHeight = height;
  }
  bool Repainting() const { return ctx_.event && ctx_.event->type == EventType::Repaint; }
  int NewControlId(FocusType focus);
  // The calling component's layout state, made on first use in a pass.
  GuiLayoutCache* EnsureLayout();

 private:
  void PollInput(std::vector<Event>& out);
  void RunEvent(Event& e, const std::vector<Component*>& order);
  void CallOnGUI(Component* c, Event& e);
  std::vector<Component*> CollectComponents() const;

  Context ctx_;
  std::deque<Event> queued_;
  std::vector<GuiControlRecord> records_;
  std::vector<GuiControlRecord> building_;
  std::vector<EventType> lastEvents_;
  std::unordered_map<uint64_t, int> depths_;   // by component instance id
  std::unordered_map<uint64_t, std::unique_ptr<GuiLayoutCache>> layouts_;
  Vector2 screenOverride_;
  Vector2 lastMouse_;
  Vector2 passScreen_{1920, 1080};
  bool passDrawing_ = false;
  bool coveredCall_ = false;  // the component being called lies beneath an open modal
  Vector2 pollMouse_;
  bool hasPollMouse_ = false;
  bool mouseDown_[3] = {false, false, false};
  // While the input layer does not make the mouse of touches, the GUI takes the
  // first finger as its left button itself (as on a phone's screen).
  int touchFinger_ = -1;
  Vector2 touchPosition_;
};

}  // namespace eng
