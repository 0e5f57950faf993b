/*
 * Queues the haptic start-up steps with the engine under two phases: the driver is made ready
 * before the first scene, while the gameplay monitor and the settings UI are registered for after
 * it.
 */
#include "port/touch/HapticsInstallers.h"

#include "engine/core/Engine.h"
#include "port/touch/ZQHapticsDriver.h"
#include "port/touch/ZQHapticsGameplayMonitor.h"
#include "port/touch/ZQHapticsSettingsUI.h"

void RegisterHapticsInstallers() {
  using eng::Engine;
  using eng::InstallerPhase;
  Engine::AddInstaller(InstallerPhase::BeforeFirstScene, "ZQHaptics.Bootstrap", [] { ZQHapticsDriver::EnsureReady(); });
  Engine::AddInstaller(InstallerPhase::AfterFirstScene, "ZQHapticsGameplayMonitor.Bootstrap",
                       [] { ZQHapticsGameplayMonitor::Bootstrap(); });
  Engine::AddInstaller(InstallerPhase::AfterFirstScene, "ZQHapticsSettingsUI.Install",
                       [] { ZQHapticsSettingsUI::Install(); });
}
