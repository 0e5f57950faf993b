#include "core/LocaleInstallers.h"

#include "core/LanguageBootstrap.h"
#include "core/LanguageSelect.h"
#include "core/Locale.h"
#include "engine/Engine.h"

void RegisterLocaleInstallers() {
  // The menu's warning shows when the selected language is missing.
  Locale::SetLoadErrorHandler([] { LanguageSelect::LoadLanguageError(); });
  eng::Engine::AddInstaller(eng::InstallerPhase::BeforeFirstScene, "ZQSevenLocalizationBootstrap.Install",
                            [] { ZQSevenLocalizationBootstrap::Install(); });
  eng::Engine::AddInstaller(eng::InstallerPhase::AfterFirstScene, "ZQEnglishFallbackGuard.Bootstrap",
                            [] { ZQEnglishFallbackGuard::Bootstrap(); });
}
