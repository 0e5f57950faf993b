/*
 * Hands the engine seven named lambdas for the phase before the first scene; no service starts
 * inside this function, since each lambda makes its service's one static call only when it is
 * invoked.
 */
#include "core/CoreInstallers.h"

#include "core/ConsoleScript.h"
#include "core/ZQConsoleLogSink.h"
#include "core/ZQInput.h"
#include "core/ZQLLMDisabledRuntimeCleanup.h"
#include "core/ZQPlatformPaths.h"
#include "core/ZQPortDiagnostics.h"
#include "core/ZQRotatingConsoleLog.h"
#include "engine/core/Engine.h"

void RegisterCoreInstallers() {
  using eng::Engine;
  using eng::InstallerPhase;
  // The lambdas capture nothing, so they can be called long after this function has returned. The
  // name is a separate string that is not derived from the call, so renaming a service means
  // editing both.
  Engine::AddInstaller(InstallerPhase::BeforeFirstScene, "ZQPlatformPaths.EnsureDirectories",
                       [] { ZQPlatformPaths::EnsureDirectories(); });
  Engine::AddInstaller(InstallerPhase::BeforeFirstScene, "ZQRotatingConsoleLog.Install",
                       [] { ZQRotatingConsoleLog::Install(); });
  Engine::AddInstaller(InstallerPhase::BeforeFirstScene, "ZQPortDiagnostics.Bootstrap",
                       [] { ZQPortDiagnostics::Bootstrap(); });
  Engine::AddInstaller(InstallerPhase::BeforeFirstScene, "ConsoleScript.RegisterTemplate",
                       [] { ConsoleScript::RegisterTemplate(); });
  Engine::AddInstaller(InstallerPhase::BeforeFirstScene, "ZQConsoleLogSink.Install",
                       [] { ZQConsoleLogSink::Install(); });
  Engine::AddInstaller(InstallerPhase::BeforeFirstScene, "ZQInput.Bootstrap", [] { ZQInput::Bootstrap(); });
  Engine::AddInstaller(InstallerPhase::BeforeFirstScene, "ZQLLMDisabledRuntimeCleanup.Cleanup",
                       [] { ZQLLMDisabledRuntimeCleanup::Cleanup(); });
}
