#include "animator/ZQAnimatorModeMenuEntry.h"

#include "engine/gui/Stacking.h"

#include <algorithm>

#include "animator/ZQAnimatorModeController.h"
#include "animator/ZQAnimatorModeState.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiSystem.h"
#include "engine/render/Screen.h"
#include "port/frontend/ZQModernPreGenUI.h"
#include "port/frontend/ZQRecoveredUiTheme.h"
#include "run/PreRunScript.h"

void ZQAnimatorModeMenuEntry::Install() {
  if (instance) return;
  eng::GameObject::Create(kObjectName)->AddComponent<ZQAnimatorModeMenuEntry>();
}

void ZQAnimatorModeMenuEntry::Awake() {
  if (!eng::ClaimSingleton(instance, this)) return;
  eng::Engine::current().DontDestroyOnLoad(gameObject());
}

void ZQAnimatorModeMenuEntry::OnDestroy() { eng::ReleaseSingleton(instance, this); }

std::string ZQAnimatorModeMenuEntry::Label() {
  return ZQAnimatorModeController::L("애니메이터", "Animator", "动画师", "アニメーター");
}

eng::Rect ZQAnimatorModeMenuEntry::ButtonRect(eng::Vector2 screen) {
  // The menu's bottom row: its story button at x0, its music button 204 points on.
  const float s = ZQModernPreGenUI::UiScale(screen);
  const float x0 = std::max(48 * s, 0.055f * screen.x);
  return {x0 + 398 * s, screen.y - 82 * s, 180 * s, 48 * s};
}

void ZQAnimatorModeMenuEntry::Launch() {
  if (ZQAnimatorModeSession::BeginFromMainMenu() && instance) ++instance->launches;
}

void ZQAnimatorModeMenuEntry::OnGUI() {
  // Part of the main page: hidden with it behind any window open in front.
  if (!PreRunScript::instance || !ZQModernPreGenUI::IsMainPage() || eng::Stacking::Covered(this)) return;
  const PreRunScript& menu = *PreRunScript::instance;
  if (ZQAnimatorModeSession::Launching || menu.startedLoading) return;
  if ((menu.tutorialWarning && menu.tutorialWarning->activeInHierarchy()) ||
      (menu.runSettingsScreen && menu.runSettingsScreen->activeInHierarchy()))
    return;
  auto* gui = eng::GuiSystem::active();
  const eng::Vector2 screen = gui ? gui->screenSize() : eng::Screen::size();
  eng::GUI::SetDepth(kGuiDepth);
  eng::GUIStyle st = ZQRecoveredUiTheme::ButtonStyle();
  st.alignment = eng::TextAnchor::MiddleCenter;
  st.fontStyle = eng::FontStyle::Bold;
  st.fontSize = std::max(10, static_cast<int>(19 * ZQModernPreGenUI::UiScale(screen)));
  if (eng::GUI::Button(ButtonRect(screen), Label(), st)) Launch();
}
