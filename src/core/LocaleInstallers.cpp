#include "core/LocaleInstallers.h"

#include "core/KeyBinds.h"
#include "core/LanguageBootstrap.h"
#include "core/LanguageSelect.h"
#include "core/Locale.h"
#include "core/Settings.h"
#include "engine/core/Engine.h"

void LocaleInstallBeforeFirstScene() {
  // The menu's warning shows when the selected language is missing.
  Locale::SetLoadErrorHandler([] { LanguageSelect::LoadLanguageError(); });
  ZQSevenLocalizationBootstrap::Install();
}

void LocaleInstallAfterFirstScene() {
  ZQEnglishFallbackGuard::Bootstrap();
  // The settings and key binds are there from the first scene on (a first
  // start writes both files), as the menu expects when it starts.
  Settings::EnsureLoaded();
  if (!KeyBinds::Loaded()) KeyBinds::LoadBindsFromFile();
}

void RegisterLocaleInstallers() {
  eng::Engine::AddInstaller(eng::InstallerPhase::BeforeFirstScene, "ZQSevenLocalizationBootstrap.Install",
                            [] { LocaleInstallBeforeFirstScene(); });
  eng::Engine::AddInstaller(eng::InstallerPhase::AfterFirstScene, "ZQEnglishFallbackGuard.Bootstrap",
                            [] { LocaleInstallAfterFirstScene(); });
}
