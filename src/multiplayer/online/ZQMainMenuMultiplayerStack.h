#pragma once
// The plaza button of the main menu: at the right edge of the safe area,
// labelled with the plaza's population; a press opens the plaza nickname
// dialog. A retained-canvas button takes the presses and an immediate-mode
// copy over the same rectangle paints it. A module of the runtime object.
#include <climits>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

class ZQPlazaDiscovery;
namespace eng::ui {
class Button;
class Text;
}  // namespace eng::ui

class ZQMainMenuMultiplayerStack : public eng::Component {
 public:
  static constexpr const char* CanvasName = "ZQ Main Menu Plaza";
  static constexpr int GuiDepth = -32760;

  static bool IsActiveOnMainMenu;
  static constexpr bool IsUsingExistingMultiplayerAnchor = false;

  eng::Handle<eng::GameObject> canvas;
  eng::ui::Button* plazaButton = nullptr;
  eng::ui::Text* plazaLabel = nullptr;
  int lastCount = INT_MIN;
  std::string lastLanguageCode;

  // Whether the replacement menu shows its main page with nothing over it.
  // With ignoreDialogs the plaza and exploration nickname dialogs do not count.
  static bool IsBaseMainMenuVisible(bool ignoreDialogs = false);
  // The button in GUI coordinates (y downward).
  static eng::Rect GetScreenRect();
  static float Scale();
  static int FontSize();
  // "PLAZA (n)" in the interface language.
  static std::string LabelText(int count);
  void JoinPlaza();

  void Start() override;
  void Update() override;
  void OnGUI() override;
  void OnDestroy() override;

 private:
  bool OnRuntimeObject() const;
  ZQPlazaDiscovery* Discovery() const;
  void BuildCanvas();
  void RefreshVisibility();
  void ApplyLayout();
  void UpdateLabel();
};
