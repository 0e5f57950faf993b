#pragma once
// The training courses of the tutorial facility, in their fixed order; the
// position in the list is the course index used everywhere. The facility
// itself (course runner, selection screen) is its own subsystem's work.
#include <string>
#include <vector>

struct TutorialCourseEntry {
  std::string key;        // locale key of the course name
  int requiredLayer = 0;  // deepest layer ("deepestlayer") needed to unlock it
  std::string type;       // the course class that runs it
};

class TutorialHandler {
 public:
  static const std::vector<TutorialCourseEntry>& availableCourses() {
    static const std::vector<TutorialCourseEntry> c = {
        {"basicscourse", 0, "BasicCourse"},
        {"firstaidcourse", 1, "FirstAidCourse"},
        {"craftingcourse", 2, "CraftingCourse"},
        {"movementcourse", 2, "MovementCourse"},
        {"sandbox", 0, "SandboxCourse"},
    };
    return c;
  }
};
