/*
 * Hands the engine the touch layer's start-up steps as named callbacks, so nothing is set up at
 * the moment of registration. The parity runtime, touch mouse and minigame input belong to the
 * phase before the first scene; the mode manager, controls and zoom controller to the one after
 * it.
 */
#include "port/touch/TouchInstallers.h"

#include "engine/core/Engine.h"
#include "port/touch/ZQ484ApkParityRuntime.h"
#include "port/touch/ZQMobileControls.h"
#include "port/touch/ZQMobileMinigameInput.h"
#include "port/touch/ZQMobileTouchMouse.h"
#include "port/touch/ZQMobileZoomController.h"
#include "port/touch/ZQUnifiedTouchModeManager.h"

void RegisterTouchInstallers() {
  using eng::Engine;
  using eng::InstallerPhase;
  // This belongs to the earlier phase because the object it creates mends the stored movement and
  // pointer choices.
  Engine::AddInstaller(InstallerPhase::BeforeFirstScene, "ZQ484ApkParityRuntime.Bootstrap",
                       [] { ZQ484ApkParityRuntime::Bootstrap(); });
  Engine::AddInstaller(InstallerPhase::BeforeFirstScene, "ZQMobileTouchMouse.Install", [] { ZQMobileTouchMouse::Install(); });
  Engine::AddInstaller(InstallerPhase::BeforeFirstScene, "ZQMobileMinigameInput.Install",
                       [] { ZQMobileMinigameInput::Install(); });
  Engine::AddInstaller(InstallerPhase::AfterFirstScene, "ZQUnifiedTouchModeManager.Bootstrap",
                       [] { ZQUnifiedTouchModeManager::Bootstrap(); });
  Engine::AddInstaller(InstallerPhase::AfterFirstScene, "ZQMobileControls.Bootstrap", [] { ZQMobileControls::Bootstrap(); });
  Engine::AddInstaller(InstallerPhase::AfterFirstScene, "ZQMobileZoomController.Install",
                       [] { ZQMobileZoomController::Install(); });
}
