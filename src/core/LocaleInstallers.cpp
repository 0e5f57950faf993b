#include "core/LocaleInstallers.h"

#include "core/LanguageBootstrap.h"
#include "engine/Engine.h"

void RegisterLocaleInstallers() {
  eng::Engine::AddInstaller(eng::InstallerPhase::BeforeFirstScene, "ZQSevenLocalizationBootstrap.Install",
                            [] { ZQSevenLocalizationBootstrap::Install(); });
  eng::Engine::AddInstaller(eng::InstallerPhase::AfterFirstScene, "ZQEnglishFallbackGuard.Bootstrap",
                            [] { ZQEnglishFallbackGuard::Bootstrap(); });
}
