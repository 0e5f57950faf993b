// The compact speed control of the on-screen controls and the hiding of the
// game's own speed widgets (ZQMobileControls' speed half).
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRectTransform.h"
#include "engine/ui/UiText.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "port/touch/ZQControlVisual.h"
#include "port/touch/ZQEntryPauseView.h"
#include "port/touch/ZQMobileControls.h"
#include "port/touch/ZQSpeedControls.h"
#include "port/touch/ZQUnifiedTouchModeManager.h"
#include "world/WorldGeneration.h"

namespace {
// Anchor and pivot both sit at the top centre, so a negative y hangs the element below its
// parent's top edge. The toggle covers 0 to -54 and the options start at -60, which leaves a gap
// of 6.
void TopCentre(eng::ui::RectTransform* rt, eng::Vector2 size, eng::Vector2 position) {
  rt->SetAnchors({0.5f, 1}, {0.5f, 1});
  rt->SetPivot({0.5f, 1});
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(position);
}
}  // namespace

eng::GameObject* ZQMobileControls::CreateCompactSpeedChoice(eng::GameObject* parent, const std::string& label,
                                                           PlayerCamera::SpeedType speed, float x) {
  eng::GameObject* shell = CreateButtonShell("Speed " + label, parent, {82, 46});
  auto* rt = shell->GetComponent<eng::ui::RectTransform>();
  rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rt->SetPivot({0.5f, 0.5f});
  rt->SetAnchoredPosition({x, 0});
  auto* b = shell->AddComponent<ZQSpeedTouchButton>();
  b->speed = speed;
  b->visual = shell->GetComponent<ZQControlVisual>();
  // The toggle must exist before the choices are made, or they would be given a null owner.
  b->owner = speedToggle;
  // Both languages get the same text, so a label refresh leaves the multiplier as it is.
  CreateLabel(shell, label, label, 22);
  return shell;
}

void ZQMobileControls::CreateCompactSpeedControl() {
  // A second call changes nothing, and without the gameplay panel there is no parent to build
  // under.
  if (speedControlRoot || !gameplayPanel) return;
  speedControlRoot = eng::GameObject::Create("Compact Speed Control", gameplayPanel);
  TopCentre(speedControlRoot->AddComponent<eng::ui::RectTransform>(), {310, 120}, {0, -24});

  eng::GameObject* toggleGo = CreateButtonShell("Speed Toggle", speedControlRoot, {82, 54});
  TopCentre(toggleGo->GetComponent<eng::ui::RectTransform>(), {82, 54}, {0, 0});
  speedToggle = toggleGo->AddComponent<ZQSpeedMenuToggle>();
  speedToggle->visual = toggleGo->GetComponent<ZQControlVisual>();
  speedToggle->label = CreateLabel(toggleGo, "1\u00D7", "1\u00D7", 25);

  speedOptionsPanel = eng::GameObject::Create("Speed Options", speedControlRoot);
  TopCentre(speedOptionsPanel->AddComponent<eng::ui::RectTransform>(), {276, 56}, {0, -60});
  auto* bg = speedOptionsPanel->AddComponent<eng::ui::Image>();
  bg->color = {0.01f, 0.02f, 0.04f, 0.7f};
  bg->raycastTarget = true;
  speedToggle->optionsPanel = speedOptionsPanel;
  // The choices are 82 wide and 92 apart, so 10 lies between neighbours. The outer edges reach 92
  // + 41 = 133 from the centre, inside the panel's half width of 138.
  CreateCompactSpeedChoice(speedOptionsPanel, "1\u00D7", PlayerCamera::SpeedType::Normal, -92);
  CreateCompactSpeedChoice(speedOptionsPanel, "5\u00D7", PlayerCamera::SpeedType::Fast, 0);
  CreateCompactSpeedChoice(speedOptionsPanel, "20\u00D7", PlayerCamera::SpeedType::SuperFast, 92);
  speedOptionsPanel->SetActive(false);
}

void ZQMobileControls::AddSpeedUiObject(eng::GameObject* go) {
  // The first state seen is the one kept. Recording an object again after it was hidden would
  // replace its original state with false.
  if (go && !speedUiOriginalActive.count(go)) speedUiOriginalActive[go] = go->activeSelf();
}

void ZQMobileControls::CaptureStockSpeedObjects(PlayerCamera* pc) {
  if (!pc) return;
  if (pc->timescaleText) AddSpeedUiObject(pc->timescaleText->gameObject());
  for (eng::ui::Image* img : pc->speedImages) {
    if (!img) continue;
    AddSpeedUiObject(img->gameObject());
    // The image may be just the picture on a button, so the button around it is captured too.
    // Images that share a button add it once.
    if (auto* button = img->gameObject()->GetComponentInParent<eng::ui::Button>()) AddSpeedUiObject(button->gameObject());
  }
}

void ZQMobileControls::UpdateStockSpeedControls() {
  PlayerCamera* pc = PlayerCamera::main;
  auto setActive = [](eng::GameObject* go, bool on) {
    if (go && go->activeSelf() != on) go->SetActive(on);
  };
  if (!pc) {
    setActive(speedControlRoot, false);
    return;
  }
  // A new camera brings its own widgets. The map holds raw pointers to the old camera's objects,
  // so it is emptied before the new ones are captured and before the loop below uses it.
  if (speedUiOwner.get() != pc) {
    speedUiOwner = eng::Handle<PlayerCamera>(pc);
    speedUiOriginalActive.clear();
    CaptureStockSpeedObjects(pc);
  }
  // Only a touch screen swaps the game's widgets for the compact control.
  if (gameplayPanel && gameplayPanel->activeInHierarchy())
    for (auto& [go, wasActive] : speedUiOriginalActive) setActive(go, false);
  eng::Scene* scene = eng::Engine::current().activeScene();
  // An open panel or minigame hides the speed control through entryHideMode, as it does most entry
  // keys.
  bool shown = scene && scene->name() == WorldGeneration::kGameScene && gameplayPanel &&
               gameplayPanel->activeInHierarchy() && !ZQMultiplayerState::Enabled && !ZQEntryPauseView::Visible &&
               entryHideMode == kNone && !ZQUnifiedTouchModeManager::EndingActive();
  setActive(speedControlRoot, shown);
  // From here on the code is for multiplayer, where speed is held at normal: the menu is closed
  // and any other speed is undone each frame.
  if (!ZQMultiplayerState::Enabled) return;
  if (speedToggle) speedToggle->Collapse();
  // Either sign is enough, the camera's chosen speed or the engine's actual scale. A scale of 0
  // differs from 1 by more than 0.001 and is undone as well.
  if (pc->curTimeScale != PlayerCamera::SpeedType::Normal || std::abs(eng::Time::timeScale() - 1) > 0.001f) {
    try {
      pc->SetTimeScale(PlayerCamera::SpeedType::Normal, false, false);
    } catch (...) {
      // If the camera's own call throws, the engine's scale is set directly, so the frame still
      // ends at normal speed.
      eng::Time::SetTimeScale(1);
    }
  }
}
