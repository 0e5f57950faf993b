#pragma once
// The "MODS" button of the menu scene's main page, directly above the plaza
// button's place on the right edge; it opens the mod manager window.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/gui/GuiStyle.h"
#include "engine/sprite/Texture.h"

class ZQModManagerMenuEntry : public eng::Component {
 public:
  static constexpr const char* kObjectName = "ZQ Mod Menu Entry";
  static constexpr int kGuiDepth = -32757;

  static void Install();
  // Whether the button may be drawn now: only on the menu's main page with no
  // dialog, overlay, settings or loading in front.
  static bool ShouldShow();
  // The plaza button's rectangle (GUI coordinates) the button sits above.
  static eng::Rect ResolvePlazaRect();
  static eng::Rect ResolvePlazaRect(eng::Vector2 screen, eng::Rect safeArea);
  // The button's rectangle and font size for an anchor on a screen of height H.
  static eng::Rect ButtonRect(eng::Rect anchor, float screenHeight);
  static int FontSize(float screenHeight);

  void OnGUI() override;

 private:
  std::unique_ptr<eng::GUIStyle> style;
  eng::TexturePtr tex;
};
