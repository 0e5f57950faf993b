#pragma once
// The sandbox: no lesson. It moves the player out of the facility into the
// free area below it, drops a terminal there and leaves the player alone with
// no keep-alive and no escape check. It never ends by itself and records no
// completion; the way out is the pause menu.
#include "tutorial/TutorialCourse.h"

class SandboxCourse : public TutorialCourse {
 public:
  static constexpr const char* kTypeName = "SandboxCourse";
  static constexpr int kCourseIndex = 4;
  static constexpr const char* kTerminal = "terminal";
  inline static const eng::Vector2 kArrival{0, -106};
  inline static const eng::Vector2 kTerminalDrop{-4, -107.5f};

  // The free area below the facility, stamped into the grid while the screen is black.
  static constexpr const char* kAreaTemplate = "Special/TutorialSandbox";

  eng::Routine Sequence() override;
  std::string LocaleName() const override { return "sandbox"; }
  static void BuildArea();
};
