#pragma once
// The port's pause overlay over the brightness panel (the game's pause panel)
// in the game scene: title, quote, a brightness stepper and the Return,
// Settings and Exit buttons, the exit turning into the give-up confirmation
// of a living single player. Taps count as GUI clicks and as raw touches on
// the drawn buttons, once each. After every load of the game scene the same
// service switches the gameplay canvases back on.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/gui/GuiStyle.h"
#include "engine/sprite/Texture.h"
#include "engine/text/Font.h"

class PlayerCamera;

class ZQGameplayUIRecovery : public eng::Component {
 public:
  static constexpr const char* kObjectName = "ZQ Gameplay UI Recovery";
  static constexpr int kGuiDepth = -20000;
  static constexpr float kDebounce = 0.22f;
  static constexpr float kInputBlock = 0.35f;
  static constexpr float kGammaStep = 0.05f;
  static constexpr const char* kGammaPref = "gamma";

  enum class PauseAction : int { None = 0, Resume = 1, GammaMinus = 2, GammaPlus = 3, Settings = 4, MainMenu = 5 };
  struct TouchRegion {
    eng::Rect rect;
    PauseAction action = PauseAction::None;
  };
  // One row of the exit button by presses, in the give-up context.
  struct ExitLook {
    std::string label, description;
    eng::Color color;
  };

  static ZQGameplayUIRecovery* instance;

  std::vector<TouchRegion> touchRegions;
  eng::TexturePtr pixel;
  eng::FontPtr uiFont;
  std::string uiFontLocale;
  std::unique_ptr<eng::GUIStyle> titleStyle, bodyStyle, buttonStyle, smallStyle;
  int styleHeight = -1;
  PlayerCamera* player = nullptr;
  float nextRepair = 0;
  PauseAction lastAction = PauseAction::None;
  float lastActionAt = -10;
  int quitPressCount = 0;
  bool wasPauseOpen = false;
  bool lastBodyAlive = true;
  float inputBlockedUntil = 0;
  bool waitForPointerRelease = false;

  // Load-time installer (before the first scene).
  static void Install();
  // True while this service draws the pause menu over the brightness panel of
  // the game scene (the game's own overlay then stays hidden).
  static bool DrawsPauseOverlay();

  static std::string LocalizedOther(const std::string& key, const std::string& fallback);
  static std::string PauseSettingsDescription();
  static bool IsGiveUpContext();
  // Texts and colour of the exit button for a number of presses.
  static ExitLook ExitButtonLook(bool giveUp, int presses);
  // The brightness shown and stepped: the preference "gamma".
  static float Gamma();
  static void SetGamma(float step);

  bool PauseShown() const;
  bool PauseInputReady();
  void Execute(PauseAction action);
  void HandleMainMenuPress();
  void HandleTouchInput();
  void RepairGraphics();
  void EnsureGameplayCanvases();
  void OnSceneLoaded(const std::string& name);
  void RefreshUiFont(bool force);

  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void OnGUI() override;

 private:
  void FindPlayer();
  void EnsureStyles(eng::Vector2 screen);
  void DrawPauseButton(const eng::Rect& r, const std::string& label, PauseAction action, const ExitLook& exit);
  eng::Routine RepairAfterLoad();
  int sceneListener_ = -1;
};
