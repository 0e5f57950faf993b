#pragma once
// The touch mode manager's joystick fallback: on in joystick movement mode
// during gameplay; switching it off lets go of the entry joystick.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

class ZQEntryJoystick;

class ZQVirtualJoystickControl : public eng::Component {
 public:
  eng::Handle<ZQEntryJoystick> stick;
  // Whether a screen point (pixels, origin bottom left) lies in the active entry joystick's zone.
  static bool ContainsScreenPoint(eng::Vector2 screenPoint);
  void OnDisable() override;
};
