/*
 * Registers the animator mode's start-up steps with the engine; nothing is installed until the
 * engine runs the callbacks. State and session are cleared in the registration phase, while the
 * bootstrap, controller, studio world and menu entry are set up after the first scene.
 */
#include "animator/AnimatorInstallers.h"

#include "animator/ZQAnimatorModeBootstrap.h"
#include "animator/ZQAnimatorModeController.h"
#include "animator/ZQAnimatorModeMenuEntry.h"
#include "animator/ZQAnimatorModeState.h"
#include "animator/ZQAnimatorModeStudioWorld.h"
#include "engine/core/Engine.h"
#include "engine/core/Statics.h"

void RegisterAnimatorInstallers() {
  using eng::Engine;
  using eng::InstallerPhase;
  // The same pair is cleared on a statics reset as in the registration phase, so both lists must
  // change together or one path would keep old data.
  eng::Statics::RegisterReset("ZQAnimatorModeState", [] {
    ZQAnimatorModeState::Reset();
    ZQAnimatorModeSession::Reset();
  });
  Engine::AddInstaller(InstallerPhase::Registration, "ZQAnimatorModeState.Reset", [] {
    ZQAnimatorModeState::Reset();
    ZQAnimatorModeSession::Reset();
  });
  Engine::AddInstaller(InstallerPhase::AfterFirstScene, "ZQAnimatorModeBootstrap.Install",
                       [] { ZQAnimatorModeBootstrap::Install(); });
  Engine::AddInstaller(InstallerPhase::AfterFirstScene, "ZQAnimatorModeController.Bootstrap",
                       [] { ZQAnimatorModeController::Bootstrap(); });
  Engine::AddInstaller(InstallerPhase::AfterFirstScene, "ZQAnimatorModeStudioWorld.Install",
                       [] { ZQAnimatorModeStudioWorld::Install(); });
  Engine::AddInstaller(InstallerPhase::AfterFirstScene, "ZQAnimatorModeMenuEntry.Install",
                       [] { ZQAnimatorModeMenuEntry::Install(); });
}
