#pragma once
// The low-spec switch on the menu's run-settings screen: "LOW-SPEC MODE" with
// "PERFORMANCE" or "PC GRAPHICS". It follows the low-spec mode however it is
// changed, and a flip of the switch stores and saves the mode.
#include "engine/core/Component.h"

namespace eng {
class GameObject;
namespace ui {
class Text;
class Toggle;
}  // namespace ui
}  // namespace eng

class ZQGraphicsSettingsUI : public eng::Component {
 public:
  static constexpr const char* kObjectName = "ZQ Graphics Settings UI";
  static constexpr const char* kToggleName = "ZQ Low Spec Toggle";
  static constexpr const char* kLabelName = "ZQ Graphics Label";
  static constexpr const char* kStatusName = "ZQ Graphics Status";
  static constexpr int kMaxBuildTries = 180;
  static ZQGraphicsSettingsUI* instance;

  eng::ui::Toggle* lowSpecToggle = nullptr;
  eng::ui::Text* label = nullptr;
  eng::ui::Text* status = nullptr;
  eng::GameObject* attachedScreen = nullptr;

  static void Install();
  bool TryBuild();
  void Refresh();
  void OnChanged(bool lowSpec);

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnSceneLoaded(const std::string& name);
  eng::Routine BuildSoon();
  int sceneListener_ = 0, settingListener_ = 0;
};
