#pragma once
// The main menu's way into the exploration world: a button "EXPLORATION (n)"
// under the plaza button and the nickname dialog whose PLAY starts the
// exploration client. Its own persistent object "ZQ Exploration Menu Entry".
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class ZQExplorationMenuEntry : public eng::Component {
 public:
  static constexpr const char* ObjectName = "ZQ Exploration Menu Entry";
  static constexpr const char* FieldName = "ZQ_EXPLORATION_NICKNAME";
  static constexpr int GuiDepth = -32758;
  static constexpr float ReenableSeconds = 3;

  static bool IsNicknameDialogOpen;
  static ZQExplorationMenuEntry* instance;

  bool nicknameOpen = false;
  bool connecting = false;
  float reenableAt = 0;
  std::string nicknameDraft;

  static void RegisterInstallers();
  // The main page shows with nothing over it and no online session runs.
  static bool ShouldShowBase();
  // The button in GUI coordinates: under the plaza button, as wide and high.
  static eng::Rect ButtonRect();
  static std::string LabelText(int count);

  void OpenDialog();
  void CloseDialog();
  void PlayExploration();

  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void OnGUI() override;
};
