#pragma once
// Builds the entry controls once into the on-screen controls' canvas: the
// floating joystick, the throw button, the eight action buttons and the
// pause button ("Entry Gameplay Controls"), and the entry pause view.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {
class GameObject;
namespace ui {
class RectTransform;
}
}  // namespace eng
class ZQEntryPauseView;

class ZQEntryControlsBuilder {
 public:
  struct Spec {
    std::string name, art, action;
    int key = 0;
    float x = 0, y = 0;
    eng::Vector2 size{};
    float pressed = 0.5f;
  };
  static const std::vector<Spec> Gameplay;

  static eng::GameObject* BuildGameplay(eng::GameObject* parent, eng::ui::RectTransform* guideParent);
  static ZQEntryPauseView* BuildPause(eng::GameObject* parent);
  static eng::GameObject* Shell(const std::string& name, eng::GameObject* parent, const std::string& art, float x,
                                float y, eng::Vector2 sizeUnits, float pressed);
  static void Stretch(eng::ui::RectTransform* rect);
  // Re-places the keys whose place depends on the screen's width to height (the Throw key).
  static void FitToScreen(eng::GameObject* gameplay, float aspect);

  static constexpr float kThrowX = -130, kThrowY = 20;
  static inline const eng::Vector2 kThrowSize{38.4f, 38.4f};

 private:
  static void BuildJoystick(eng::GameObject* parent);
  static eng::GameObject* PauseButton(eng::GameObject* parent, const std::string& name, const std::string& art,
                                      float x, float y, void (*click)());
};
