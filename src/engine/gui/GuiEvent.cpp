/*
 * Builds GUI events, tests their kind and marks them as handled by overwriting type, while a
 * private raw type keeps the original. Code run by the active GuiSystem reaches the event through
 * Event::current(); a control that reacts calls Use() on it, so type tests in later code no longer
 * match.
 */
#include "engine/gui/GuiEvent.h"

#include "engine/gui/GuiSystem.h"

namespace eng {

const char* EventTypeName(EventType t) {
  switch (t) {
    case EventType::MouseDown: return "MouseDown";
    case EventType::MouseUp: return "MouseUp";
    case EventType::MouseMove: return "MouseMove";
    case EventType::MouseDrag: return "MouseDrag";
    case EventType::KeyDown: return "KeyDown";
    case EventType::KeyUp: return "KeyUp";
    case EventType::ScrollWheel: return "ScrollWheel";
    case EventType::Repaint: return "Repaint";
    case EventType::Layout: return "Layout";
    case EventType::Used: return "Used";
    case EventType::Ignore: return "Ignore";
  }
  return "Ignore";
}

bool Event::isMouse() const {
  return type == EventType::MouseDown || type == EventType::MouseUp || type == EventType::MouseMove ||
         type == EventType::MouseDrag;
}

void Event::Use() {
  // Layout and repaint belong to every control; they cannot be used up.
  if (type == EventType::Repaint || type == EventType::Layout) return;
  // rawType_ stays unchanged, so rawType() still tells what kind of event was used up.
  type = EventType::Used;
}

Event* Event::current() {
  GuiSystem* g = GuiSystem::active();
  return g ? g->ctx().event : nullptr;
}

Event Event::Mouse(EventType t, Vector2 guiPosition, int button) {
  Event e;
  e.type = e.rawType_ = t;
  e.mousePosition = e.absolutePosition_ = guiPosition;
  e.button = button;
  // Only a press or a release counts as a click; other mouse events made here carry 0.
  e.clickCount = (t == EventType::MouseDown || t == EventType::MouseUp) ? 1 : 0;
  return e;
}

Event Event::Key(EventType t, int keyCode, char32_t character, unsigned modifiers) {
  Event e;
  e.type = e.rawType_ = t;
  e.keyCode = keyCode;
  e.character = character;
  e.modifiers = modifiers;
  return e;
}

}  // namespace eng
