#pragma once
// The haptics switch on the menu's run-settings screen: "HAPTIC FEEDBACK" with
// where vibration goes now ("OFF", "PHONE", "CONTROLLER", "CONTROLLER (NO
// RUMBLE)"). It follows the haptics preference however it is changed and
// looks again every 0.35 s, so a controller plugged in shows up.
#include <string>

#include "engine/core/Component.h"
#include "port/touch/ZQHaptics.h"

namespace eng {
class GameObject;
namespace ui {
class Text;
class Toggle;
}  // namespace ui
}  // namespace eng

class ZQHapticsSettingsUI : public eng::Component {
 public:
  static constexpr const char* kObjectName = "ZQ Haptics Settings UI";
  static constexpr const char* kToggleName = "ZQ Haptics Toggle";
  static constexpr const char* kLabelName = "ZQ Haptics Label";
  static constexpr const char* kStatusName = "ZQ Haptics Status";
  static constexpr int kMaxBuildTries = 180;
  static constexpr float kRefreshInterval = 0.35f;
  static ZQHapticsSettingsUI* instance;

  eng::ui::Toggle* hapticsToggle = nullptr;
  eng::ui::Text* label = nullptr;
  eng::ui::Text* status = nullptr;
  eng::GameObject* attachedScreen = nullptr;
  float nextRefresh = 0;

  static void Install();
  static std::string StatusText(ZQHaptics::OutputTarget output);
  bool TryBuild();
  void Refresh();
  void OnToggleChanged(bool enabled);

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnSceneLoaded(const std::string& name);
  eng::Routine BuildSoon();
  int sceneListener_ = 0, settingListener_ = 0;
};
