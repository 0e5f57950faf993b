#pragma once
// The run-settings screen of a new game, in front of the port's menu: the
// presets, the character and the start. The choices go to the menu
// controller, whose own StartRun begins the run with them.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class PreRunScript;

class ZQ101RunSettingsOverlay : public eng::Component {
 public:
  static constexpr const char* kHostName = "ZQ 1.0.1 Original Run Settings Host";
  static constexpr int kGuiDepth = -10500;  // in front of the main menu

  static ZQ101RunSettingsOverlay* instance;
  static void Open(PreRunScript* menu);
  static bool IsOpen() { return instance && instance->open; }

  PreRunScript* menu = nullptr;
  bool open = false;

  void Close();
  void StartRun();

  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void OnGUI() override;
};
