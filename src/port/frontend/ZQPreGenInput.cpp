/*
 * Shares one press per frame between the per-frame reader and the GUI-event reader. Both compare
 * consumedFrame with the current frame number and store it when they accept a press: one taken in
 * frame 120 makes either reader answer false until frame 121.
 */
#include "port/frontend/ZQPreGenInput.h"

#include "core/ZQInput.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/gui/GuiEvent.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"

int ZQPreGenInput::consumedFrame = -1;

namespace {
const bool kReset = [] {
  eng::Statics::RegisterReset("ZQPreGenInput", [] { ZQPreGenInput::consumedFrame = -1; });
  return true;
}();

bool Taken() { return ZQPreGenInput::consumedFrame == static_cast<int>(eng::Time::frameCount()); }
void Take() { ZQPreGenInput::consumedFrame = static_cast<int>(eng::Time::frameCount()); }

bool IsPressKey(int code) {
  using K = eng::KeyCode;
  return code == eng::ToInt(K::Space) || code == eng::ToInt(K::Return) || code == eng::ToInt(K::KeypadEnter) ||
         code == eng::ToInt(K::Escape);
}
}  // namespace

// Touches are looked at first and the loop stops at the first one that began; mouse and keys are
// read only without one. An exception while reading counts as no press and leaves the frame free
// for the GUI pass.
bool ZQPreGenInput::PressedThisFrame(const eng::Component* reader) {
  (void)kReset;
  if (Taken()) return false;
  try {
    bool pressed = false;
    for (int i = 0, n = eng::Input::touchCount(); i < n && !pressed; ++i)
      pressed = eng::Input::GetTouch(i).phase == eng::TouchPhase::Began;
    using K = eng::KeyCode;
    if (!pressed)
      pressed = ZQInput::GetMouseButtonDown(0) || ZQInput::GetKeyDown(K::Space, reader) ||
                ZQInput::GetKeyDown(K::Return, reader) || ZQInput::GetKeyDown(K::KeypadEnter, reader) ||
                ZQInput::GetKeyDown(K::Escape, reader);
    if (pressed) Take();
    return pressed;
  } catch (...) {
    return false;
  }
}

// A null event is no press.
bool ZQPreGenInput::IsOnGuiPress(eng::Event* e) {
  if (!e || Taken()) return false;
  const bool press = (e->type == eng::EventType::MouseDown && e->button == 0) ||
                     (e->type == eng::EventType::KeyDown && IsPressKey(e->keyCode));
  if (!press) return false;
  Take();
  e->Use();
  return true;
}
