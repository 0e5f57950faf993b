/*
 * Puts a button over a running story that force-closes the story's text. Install adds the
 * component to the menu scene unless one exists, and OnGUI then draws the button in the GUI passes
 * where a text exists, placing it by the screen's size.
 */
#include "port/frontend/ZQStorySkipButton.h"

#include "core/ScreenLayers.h"
#include "engine/gui/Stacking.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/TextUtil.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiSystem.h"
#include "engine/render/Screen.h"
#include "port/frontend/ZQPortLocaleV106.h"
#include "run/ScrollableText.h"

void ZQStorySkipButton::Install() {
  eng::Scene* scene = eng::Engine::current().activeScene();
  if (!scene || !eng::EqualsIgnoreCase(scene->name(), "PreGen")) return;
  if (!eng::Engine::FindObjectsOfType<ZQStorySkipButton>(true).empty()) return;
  eng::GameObject::Create(kObjectName)->AddComponent<ZQStorySkipButton>();
}

eng::Rect ZQStorySkipButton::ButtonRect(eng::Vector2 screen) {
  // At 1920 by 1080 the scale is 1: x 1590, y 34, 290 by 66, which leaves 40 units to the right
  // edge. At 1280 by 720 the ratio 0.667 is raised to 0.75, so x is 1032.5 and the width 217.5.
  const float s = std::clamp(screen.y / 1080, 0.75f, 1.35f);
  return {screen.x - 330 * s, 34 * s, 290 * s, 66 * s};
}

int ZQStorySkipButton::FontSizeFor(float screenHeight) {
  // Height 1080 gives 30.24 and so 30; 720 gives 20.16 and so 20.
  return std::clamp(static_cast<int>(eng::RoundHalfEven(screenHeight * 0.028)), 20, 34);
}

void ZQStorySkipButton::OnGUI() {
  eng::Stacking::SetLayer(this, ScreenLayers::kStorySkip);  // it stays on the story it skips
  if (!ScrollableText::textExists()) return;
  auto* gui = eng::GuiSystem::active();
  const eng::Vector2 scr = gui ? gui->screenSize() : eng::Screen::size();
  if (!buttonStyle) {
    // A copy, so that bold and white stay off the skin's own button style.
    buttonStyle = std::make_unique<eng::GUIStyle>(eng::GUI::skin()->button);
    buttonStyle->fontStyle = eng::FontStyle::Bold;
    buttonStyle->normal.textColor = eng::Color::white();
    buttonStyle->fontSize = FontSizeFor(scr.y);
  }
  eng::GUI::SetDepth(kGuiDepth);
  if (eng::GUI::Button(ButtonRect(scr),
                       ZQPortLocaleV106::L4("스토리 건너뛰기", "Skip story", "跳过剧情", "ストーリーをスキップ"),
                       *buttonStyle))
    ScrollableText::ForceClose();
}
