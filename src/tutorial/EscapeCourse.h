#pragma once
// The facility's answer to a break-out: two lines, the claw's blocks removed,
// the claw hunts the body down and carries it off, the door swings, the body
// is wounded and knocked out, and the scene returns to the menu.
#include "tutorial/TutorialCourse.h"

class EscapeCourse : public TutorialCourse {
 public:
  static constexpr const char* kTypeName = "EscapeCourse";
  eng::Routine Sequence() override;
  std::string LocaleName() const override { return "escapecourse"; }
};
