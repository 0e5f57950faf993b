#pragma once
// Adapts the game's pause menu to the port: a settings button under the pause
// panel opens the port's settings window, and the give-up flow can close every
// pause screen at once before the self-destruct sequence starts.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace eng { class GameObject; }
namespace eng::ui { class Button; }

// Marks a settings button that already opens the port's settings window.
class ZQSevenPauseSettingsMarker : public eng::Component {};

class ZQPauseMenuFix : public eng::Component {
 public:
  static constexpr const char* kObjectName = "ZQ Pause Menu Compatibility";

  eng::Handle<eng::GameObject> lastPanel;  // the panel last repaired

  // Load-time installer (after the first scene).
  static void Bootstrap();
  // Closes every pause screen, resumes time at scale 1 and releases held touch input.
  static void CloseForSelfDestruct(bool closeSettings);
  // The game's pause panel: the pause handler's container, else the brightness panel.
  static eng::GameObject* FindPanel();
  // Redirects the panel's settings buttons to the port's settings window.
  static void RouteSettingsButton(eng::GameObject* panel);
  static std::string ReadButtonText(eng::ui::Button* button);
  // Whether a trimmed, lower-cased label names a settings button.
  static bool IsSettingsLabel(const std::string& label);
  // Lays "ZQ Pause Touch Shield" over the panel, unless it carries a touch shield already,
  // so that fingers on the pause panel never reach gameplay.
  static void EnsureTouchShield(eng::GameObject* panel);
  static constexpr const char* kShieldName = "ZQ Pause Touch Shield";

  void Update() override;
};
