#pragma once
// An on/off switch with a caption and a status text that a port service adds
// to the menu's run-settings screen: a retained-UI toggle and two texts under
// the screen object (each reused when an object of that name is there), which
// the screen draws in its switch row. The service owns what they mean.
#include <string>

namespace eng {
class GameObject;
namespace ui {
class Text;
class Toggle;
}  // namespace ui
}  // namespace eng

struct ZQRunScreenSwitch {
  eng::ui::Toggle* toggle = nullptr;
  eng::ui::Text* label = nullptr;
  eng::ui::Text* status = nullptr;

  // Takes or makes the three objects under `screen`; the toggle's listeners are
  // dropped, so the caller's handler is its only one.
  static ZQRunScreenSwitch Build(eng::GameObject* screen, const char* toggleName, const char* labelName,
                                 const char* statusName);
};
