#pragma once
// The run-settings screen of a new game, in front of the port's menu: the
// presets, the sliding panel with a row per run setting, the share code, the
// character and the start. The choices go to the menu controller, whose own
// StartRun begins the run with them.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class PreRunScript;
namespace eng {
class GameObject;
}

class ZQ101RunSettingsOverlay : public eng::Component {
 public:
  static constexpr const char* kHostName = "ZQ 1.0.1 Original Run Settings Host";
  static constexpr int kGuiDepth = -10500;  // in front of the main menu

  static ZQ101RunSettingsOverlay* instance;
  static void Open(PreRunScript* menu);
  static bool IsOpen();

  PreRunScript* menu = nullptr;
  bool open = false;
  eng::GameObject* screen = nullptr;   // the menu's runSettingsScreen while this host lives
  eng::GameObject* content = nullptr;  // the menu's customSettingContent
  eng::Vector2 scroll;
  std::string status;  // the last share-code result line
  float statusUntil = 0;

  void Close();
  void StartRun();

  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void OnGUI() override;
};
