#pragma once
// The sandbox terminal: using it opens the developer console with a welcome
// line, so the player can try commands where nothing is lost.
#include "engine/core/Component.h"

namespace eng {
class GameObject;
struct TemplateContext;
}  // namespace eng

class TerminalScript : public eng::Component {
 public:
  static constexpr const char* kTemplate = "terminal";
  static constexpr const char* kWelcomeCommand =
      "log Welcome to the console! You can safely use any command in the sandbox. Press (~) to exit.";

  void OnUse();
  void Awake() override;
  // The terminal object: a world object the player uses, resting on the ground.
  static eng::GameObject* Build(const eng::TemplateContext& ctx);
};
