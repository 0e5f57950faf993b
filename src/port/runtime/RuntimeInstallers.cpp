/*
 * Hands the engine a list of named callbacks that start the port's graphics services, the document
 * picker and the file chooser. RegisterRuntimeInstallers starts none of them itself: an entry
 * carries a phase, a label and a small lambda, and the service comes up when the engine runs that
 * lambda. The callbacks of ZQ535GraphicsBridge and ZQ535ApkGraphicsRuntime each create one
 * persistent object, which then follows later scene loads on its own.
 */
#include "port/runtime/RuntimeInstallers.h"

#include "engine/core/Engine.h"
#include "port/runtime/ZQ535ApkGraphicsRuntime.h"
#include "port/runtime/ZQ535GraphicsBridge.h"
#include "port/runtime/ZQ701CoreBootstrap.h"
#include "port/runtime/ZQ701MedicalFillLayoutAudit.h"
#include "port/runtime/ZQAndroidDocumentPicker.h"
#include "port/runtime/ZQDesktopFileChooser.h"
#include "port/runtime/ZQGraphicsQuality.h"
#include "port/runtime/ZQLegacyTargetRuntimeGuard.h"
#include "port/runtime/ZQLowEndFallbacks.h"
#include "port/runtime/ZQGraphicsSettingsUI.h"
#include "port/runtime/ZQSevenGraphicsGuard.h"
#include "port/runtime/ZQShaderRuntimeGuard.h"
#include "port/runtime/ZQVisualEnhancement.h"
#include "port/runtime/ZQVisualPerformanceBudget.h"
#include "port/runtime/ZQWorldVisualRecovery.h"

// Has to be called before the engine reaches its BeforeFirstScene phase, since that is the phase
// of the earliest entries.
void RegisterRuntimeInstallers() {
  using eng::Engine;
  using eng::InstallerPhase;
  Engine::AddInstaller(InstallerPhase::BeforeFirstScene, "ZQVuzGraphicsProfile.Install", [] { ZQVuzGraphicsProfile::Install(); });
  Engine::AddInstaller(InstallerPhase::BeforeFirstScene, "ZQGraphicsQuality.Install", [] { ZQGraphicsQuality::Install(); });
  // Goes before the first scene so that the listener added in the bridge's Awake can already catch
  // that scene's load.
  Engine::AddInstaller(InstallerPhase::BeforeFirstScene, "ZQ535GraphicsBridge.Install", [] { ZQ535GraphicsBridge::Install(); });
  Engine::AddInstaller(InstallerPhase::BeforeFirstScene, "ZQ535ApkGraphicsRuntime.Install",
                       [] { ZQ535ApkGraphicsRuntime::Install(); });
  // The phase argument sets when an entry is due; this one sits among BeforeFirstScene entries but
  // belongs to the later phase.
  Engine::AddInstaller(InstallerPhase::AfterFirstScene, "ZQGraphicsSettingsUI.Install",
                       [] { ZQGraphicsSettingsUI::Install(); });
  Engine::AddInstaller(InstallerPhase::BeforeFirstScene, "ZQWorldVisualRecovery.Install",
                       [] { ZQWorldVisualRecovery::Install(); });
  Engine::AddInstaller(InstallerPhase::BeforeFirstScene, "ZQVisualEnhancement.Install", [] { ZQVisualEnhancement::Install(); });
  Engine::AddInstaller(InstallerPhase::BeforeFirstScene, "ZQVisualPerformanceBudget.Install",
                       [] { ZQVisualPerformanceBudget::Install(); });
  // The two optional low-spec stand-ins exist only when their preference is set.
  Engine::AddInstaller(InstallerPhase::BeforeFirstScene, "ZQMobileColorRecovery.Install",
                       [] { ZQMobileColorRecovery::Install(); });
  Engine::AddInstaller(InstallerPhase::BeforeFirstScene, "ZQStableScreenEffects.Install",
                       [] { ZQStableScreenEffects::Install(); });
  Engine::AddInstaller(InstallerPhase::BeforeFirstScene, "ZQShaderRuntimeGuard.Install", [] { ZQShaderRuntimeGuard::Install(); });
  Engine::AddInstaller(InstallerPhase::BeforeFirstScene, "ZQLegacyTargetRuntimeGuard.Install",
                       [] { ZQLegacyTargetRuntimeGuard::Install(); });
  Engine::AddInstaller(InstallerPhase::BeforeFirstScene, "ZQ701CoreBootstrap.Install", [] { ZQ701CoreBootstrap::Install(); });
  Engine::AddInstaller(InstallerPhase::BeforeFirstScene, "ZQAndroidDocumentPicker.Ensure",
                       [] { ZQAndroidDocumentPicker::Ensure(); });
  // This platform's picker screen: the file chooser over the import folder.
  Engine::AddInstaller(InstallerPhase::BeforeFirstScene, "ZQDesktopFileChooser.Install", [] { ZQDesktopFileChooser::Install(); });
  Engine::AddInstaller(InstallerPhase::AfterFirstScene, "ZQSevenGraphicsGuard.Install", [] { ZQSevenGraphicsGuard::Install(); });
  Engine::AddInstaller(InstallerPhase::AfterFirstScene, "ZQ701MedicalFillLayoutAudit.Bootstrap",
                       [] { ZQ701MedicalFillLayoutAudit::Bootstrap(); });
  // The label names another class than the one called: the work is done by ZQGraphicsQuality,
  // whose Install is registered above for the earlier phase.
  Engine::AddInstaller(InstallerPhase::AfterFirstScene, "ZQAndroidGraphicsCompatibility.ApplyQuality",
                       [] { ZQGraphicsQuality::ApplySoon(); });
}
