#pragma once
// The menu's panel asking the player to do the basic course before a run:
// shown by PreRunScript when a run is started without it.
#include "engine/core/Component.h"

class PreRunTutorialWarning : public eng::Component {
 public:
  static constexpr int kGuiDepth = -10600;  // in front of the menu and the run settings
  void OnGUI() override;
};
