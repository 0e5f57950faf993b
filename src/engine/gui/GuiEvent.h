#pragma once
// Events of the immediate-mode GUI. Each frame the GUI pass runs every
// OnGUI once per event: a layout event before each, then the input events of
// the frame (mouse, keys, wheel) and finally a repaint. A control that reacts
// to an input event uses it, and every later control sees it as used.
#include <cstdint>
#include <string>

#include "engine/core/Math.h"

namespace eng {

enum class EventType {
  MouseDown, MouseUp, MouseMove, MouseDrag, KeyDown, KeyUp, ScrollWheel, Repaint, Layout,
  Used, Ignore
};

enum EventModifiers : unsigned {
  kModNone = 0, kModShift = 1, kModControl = 2, kModAlt = 4, kModCommand = 8
};

const char* EventTypeName(EventType t);

class Event {
 public:
  EventType type = EventType::Ignore;
  // Position in GUI coordinates (pixels, origin top-left, y down) of the
  // current group; the GUI keeps it local while groups and matrices change.
  Vector2 mousePosition;
  Vector2 delta;       // mouse movement, or wheel steps for ScrollWheel
  int button = 0;      // 0 left, 1 right, 2 middle
  int clickCount = 0;
  int keyCode = 0;     // the input layer's key code (0 for a typed character alone)
  char32_t character = 0;
  unsigned modifiers = kModNone;
  bool fromTouch = false;  // emulated from a touch
  int fingerId = -1;

  EventType rawType() const { return rawType_; }
  bool isMouse() const;
  bool isKey() const { return type == EventType::KeyDown || type == EventType::KeyUp; }
  bool shift() const { return modifiers & kModShift; }
  bool control() const { return modifiers & kModControl; }
  // Marks the event as handled: later controls and components see Used.
  void Use();

  // The event being processed; nullptr outside the GUI pass.
  static Event* current();

  static Event Mouse(EventType t, Vector2 guiPosition, int button = 0);
  static Event Key(EventType t, int keyCode, char32_t character = 0, unsigned modifiers = kModNone);

 private:
  friend class GuiSystem;
  EventType rawType_ = EventType::Ignore;
  Vector2 absolutePosition_;  // before matrix and groups
};

}  // namespace eng
