#pragma once
// The facility's exit door: swings open when told to play its swing.
#include <string>

#include "engine/core/Component.h"

class TutorialDoor : public eng::Component {
 public:
  static constexpr const char* kSwingState = "TutorialDoorSwing";
  static constexpr float kSwingSeconds = 2;
  std::string state;  // the state last played
  float progress = 0;  // 0 shut, 1 open

  void Play(const std::string& stateName) {
    state = stateName;
    progress = 0;
  }
  void Update() override;
};
