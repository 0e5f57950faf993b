#pragma once
// The bottom-of-layer panel: the player has reached the bottom edge and
// chooses to go on to the next layer now or to save the run and return to the
// menu. A retained-interface canvas of the game scene, built the first time
// it is shown.
#include "engine/core/Component.h"

namespace eng::ui {
class Button;
}

class LayerFinishPanel : public eng::Component {
 public:
  static constexpr const char* kObjectName = "SavePanel";
  static constexpr const char* kTitleKey = "savepaneltitle";
  static constexpr const char* kContinueKey = "savepanelcontinue";
  static constexpr const char* kSaveExitKey = "savepanelsaveexit";
  static LayerFinishPanel* main;

  eng::ui::Button* continueButton = nullptr;
  eng::ui::Button* saveExitButton = nullptr;
  eng::GameObject* panel = nullptr;  // the shown part (the canvas itself stays)

  // Shows or hides the panel, building it in the current scene when needed.
  static void Show(bool shown);
  static bool IsShown();
  static LayerFinishPanel* Build();

  void OnDestroy() override;
};
