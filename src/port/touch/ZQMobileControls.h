#pragma once
// The one overlay canvas of the on-screen controls: the d-pad arrows inside
// the screen's safe area, and the node the entry controls hang under, whose
// children are hidden while a game panel or a minigame is open. Built once,
// kept across scene loads; the gameplay panel is shown only in the game scene
// on a device with a touch screen, so a mouse and keyboard see none of it.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "player/PlayerCamera.h"

namespace eng {
class GameObject;
namespace ui {
class CanvasGroup;
class RectTransform;
class Text;
}  // namespace ui
}  // namespace eng
class ZQEntryPauseView;
class ZQSpeedMenuToggle;

class ZQMobileControls : public eng::Component {
 public:
  static constexpr const char* kObjectName = "ZQ Mobile Controls";
  static constexpr int kSortOrder = 32000;
  enum PanelMode { kNone = 0, kHealth = 1, kTrade = 2, kCrafting = 3, kMinigame = 4 };

  struct LocalizedLabel {
    eng::ui::Text* text = nullptr;
    std::string english, korean;
  };

  eng::ui::RectTransform* safeAreaRect = nullptr;
  eng::GameObject* gameplayPanel = nullptr;
  eng::Rect lastSafeArea{};
  int lastScreenWidth = 0, lastScreenHeight = 0;
  std::string lastLocale;
  std::vector<LocalizedLabel> localizedLabels;
  eng::Handle<PlayerCamera> speedUiOwner;
  std::map<eng::GameObject*, bool> speedUiOriginalActive;
  eng::GameObject* speedControlRoot = nullptr;
  eng::GameObject* speedOptionsPanel = nullptr;
  ZQSpeedMenuToggle* speedToggle = nullptr;
  eng::ui::CanvasGroup* gameplayGroup = nullptr;
  eng::GameObject* entryGameplay = nullptr;      // "Entry Gameplay Controls"
  eng::GameObject* entryJoystickZone = nullptr;  // its "Joystick Zone", once built
  ZQEntryPauseView* entryPause = nullptr;
  int entryHideMode = kNone;
  bool lastGameScene = false;

  static ZQMobileControls* instance;
  static void Bootstrap();
  // Whether the entry key of that name is on screen now.
  static bool EntryKeyShown(const std::string& name);

  eng::GameObject* CreateButton(const std::string& english, const std::string& korean, int key, eng::Vector2 anchor,
                                eng::Vector2 position, eng::Vector2 size, float fontSize, bool dpad);
  static eng::GameObject* CreateButtonShell(const std::string& name, eng::GameObject* parent, eng::Vector2 size);
  eng::ui::Text* CreateLabel(eng::GameObject* parent, const std::string& english, const std::string& korean,
                             float fontSize);
  static std::string LocalizeControl(const std::string& english, const std::string& korean, const std::string& locale);
  static void ConfigureRect(eng::ui::RectTransform* rect, eng::Vector2 anchor, eng::Vector2 position,
                            eng::Vector2 size);
  // Which entry controls stay while a panel is open.
  static bool KeepEntryControl(const std::string& name, int mode);
  // The open game panel the entry controls make room for.
  static int CurrentPanelMode();
  void ApplySafeArea(bool force);
  void RefreshLabels(bool force);
  void UpdateEntryControls();
  // The compact speed control, replacing the game's own speed widgets.
  void CreateCompactSpeedControl();
  eng::GameObject* CreateCompactSpeedChoice(eng::GameObject* parent, const std::string& label,
                                            PlayerCamera::SpeedType speed, float x);
  void UpdateStockSpeedControls();
  void CaptureStockSpeedObjects(PlayerCamera* controller);
  void AddSpeedUiObject(eng::GameObject* go);
  void OnSceneLoaded(const std::string& scene);

  // Before the UI event system, so that the first touch a device reports
  // already finds the controls it shows.
  int ExecutionOrder() const override { return -1100; }
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  int sceneListener_ = -1;
  void BuildCanvas();
  void UpdateGameplayPanel();
};
