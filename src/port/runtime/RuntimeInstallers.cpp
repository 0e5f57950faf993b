#include "port/runtime/RuntimeInstallers.h"

#include "engine/core/Engine.h"
#include "port/runtime/ZQ701MedicalFillLayoutAudit.h"
#include "port/runtime/ZQAndroidDocumentPicker.h"
#include "port/runtime/ZQDesktopFileChooser.h"
#include "port/runtime/ZQGraphicsQuality.h"
#include "port/runtime/ZQGraphicsSettingsUI.h"
#include "port/runtime/ZQSevenGraphicsGuard.h"
#include "port/runtime/ZQWorldVisualRecovery.h"

void RegisterRuntimeInstallers() {
  using eng::Engine;
  using eng::InstallerPhase;
  Engine::AddInstaller(InstallerPhase::BeforeFirstScene, "ZQVuzGraphicsProfile.Install", [] { ZQVuzGraphicsProfile::Install(); });
  Engine::AddInstaller(InstallerPhase::BeforeFirstScene, "ZQGraphicsQuality.Install", [] { ZQGraphicsQuality::Install(); });
  Engine::AddInstaller(InstallerPhase::AfterFirstScene, "ZQGraphicsSettingsUI.Install",
                       [] { ZQGraphicsSettingsUI::Install(); });
  Engine::AddInstaller(InstallerPhase::BeforeFirstScene, "ZQWorldVisualRecovery.Install",
                       [] { ZQWorldVisualRecovery::Install(); });
  Engine::AddInstaller(InstallerPhase::BeforeFirstScene, "ZQAndroidDocumentPicker.Ensure",
                       [] { ZQAndroidDocumentPicker::Ensure(); });
  // This platform's picker screen: the file chooser over the import folder.
  Engine::AddInstaller(InstallerPhase::BeforeFirstScene, "ZQDesktopFileChooser.Install", [] { ZQDesktopFileChooser::Install(); });
  Engine::AddInstaller(InstallerPhase::AfterFirstScene, "ZQSevenGraphicsGuard.Install", [] { ZQSevenGraphicsGuard::Install(); });
  Engine::AddInstaller(InstallerPhase::AfterFirstScene, "ZQ701MedicalFillLayoutAudit.Bootstrap",
                       [] { ZQ701MedicalFillLayoutAudit::Bootstrap(); });
  Engine::AddInstaller(InstallerPhase::AfterFirstScene, "ZQAndroidGraphicsCompatibility.ApplyQuality",
                       [] { ZQGraphicsQuality::ApplySoon(); });
}
