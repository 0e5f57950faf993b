#include "port/touch/ZQVirtualJoystickControl.h"

#include "engine/core/Engine.h"
#include "port/touch/ZQEntryJoystick.h"

bool ZQVirtualJoystickControl::ContainsScreenPoint(eng::Vector2 p) { return ZQEntryJoystick::ContainsScreenPoint(p); }

void ZQVirtualJoystickControl::OnDisable() {
  if (!stick) stick = eng::Engine::FindObjectOfType<ZQEntryJoystick>(true);
  if (ZQEntryJoystick* j = stick.get()) j->Release();
}
