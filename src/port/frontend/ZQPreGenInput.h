#pragma once
// One press, one step: the menu scene's story text asks for a press both in
// its frame update and in its GUI pass, and whichever sees a press first
// takes the frame, so a single tap, click or key advances it once.
namespace eng {
class Component;
class Event;
}

class ZQPreGenInput {
 public:
  static int consumedFrame;  // the frame whose press was taken; -1 at start

  // A touch began, or the left button or Space, Return, keypad Enter or
  // Escape went down, and no press was taken this frame yet.
  // `reader`: the component the press is read for (keys follow the stacking rule; none: the world).
  static bool PressedThisFrame(const eng::Component* reader = nullptr);
  // The GUI event is a left mouse-down or a key-down of Return, Escape, Space
  // or keypad Enter, and no press was taken this frame yet; uses up the event.
  static bool IsOnGuiPress(eng::Event* e);
};
