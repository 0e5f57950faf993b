/*
 * Hands the engine the front-end's start-up hooks, each with a phase, a label and a lambda that
 * forwards to one static function. The phase decides whether a hook belongs to registration, to
 * the time before the first scene or to the time after it. The work itself is in the forwarded
 * functions, so this list is the place to add a hook or move it to another phase.
 */
#include "port/frontend/FrontendInstallers.h"

#include "core/ZQLanguageRuntime.h"
#include "engine/core/Engine.h"
#include "port/frontend/ZQCjkPatchedUiTranslator.h"
#include "port/frontend/ZQCompactFpsCounter.h"
#include "port/frontend/ZQGameplayUIRecovery.h"
#include "port/frontend/ZQNativePauseState.h"
#include "port/frontend/ZQPauseMenuFix.h"
#include "port/frontend/ZQPostSplashIntro.h"
#include "port/frontend/ZQSevenPauseQuotes.h"
#include "port/frontend/ZQKoreanFontBootstrap.h"
#include "port/frontend/ZQLanguageV106.h"
#include "port/frontend/ZQModernPreGenUI.h"
#include "port/frontend/ZQSevenSettingsCompatMenu.h"
#include "port/frontend/ZQModeFadeGuard.h"
#include "port/frontend/ZQMobileMenuLayout.h"
#include "port/frontend/ZQStorySkipButton.h"
#include "port/frontend/ZQVersionServices.h"
#include "port/frontend/ZQWorldLoadingRecovery.h"
#include "run/PreGenScene.h"

// Has no guard of its own against a second call, which would hand over the whole list again. The
// lambdas capture nothing, so they depend on no object's lifetime.
void RegisterFrontendInstallers() {
  using eng::Engine;
  using eng::InstallerPhase;
  // The one entry of the Registration phase, which makes the scene known apart from the hooks that
  // wait for a scene.
  Engine::AddInstaller(InstallerPhase::Registration, "PreGen scene", [] { pregen::RegisterScene(); });
  // Listed ahead of the language runtime and the font bootstrap; keep the three in this order when
  // adding entries.
  Engine::AddInstaller(InstallerPhase::BeforeFirstScene, "ZQLanguageV106.SeedBundledLanguages",
                       [] { ZQLanguageV106::SeedBundledLanguages(); });
  Engine::AddInstaller(InstallerPhase::BeforeFirstScene, "ZQLanguageRuntime.Install", [] { ZQLanguageRuntime::Install(); });
  // The run settings overlay asks this same class for the font of the current locale.
  Engine::AddInstaller(InstallerPhase::BeforeFirstScene, "ZQKoreanFontBootstrap.Bootstrap",
                       [] { ZQKoreanFontBootstrap::Bootstrap(); });
  Engine::AddInstaller(InstallerPhase::BeforeFirstScene, "ZQSevenSettingsCompatMenu.Install",
                       [] { ZQSevenSettingsCompatMenu::Install(); });
  Engine::AddInstaller(InstallerPhase::BeforeFirstScene, "ZQCompactFpsCounter.Install",
                       [] { ZQCompactFpsCounter::Install(); });
  Engine::AddInstaller(InstallerPhase::BeforeFirstScene, "ZQVersionRuntimeAuthority.Install",
                       [] { ZQVersionRuntimeAuthority::Install(); });
  // A separate class from the entry above despite the similar name, so each needs its own hook.
  Engine::AddInstaller(InstallerPhase::BeforeFirstScene, "ZQ701RuntimeVersionAuthority.Install",
                       [] { ZQ701RuntimeVersionAuthority::Install(); });
  Engine::AddInstaller(InstallerPhase::BeforeFirstScene, "ZQPostSplashIntro.Install",
                       [] { ZQPostSplashIntro::Install(); });
  Engine::AddInstaller(InstallerPhase::BeforeFirstScene, "ZQSpecialModeFadeGuard.Install",
                       [] { ZQSpecialModeFadeGuard::Install(); });
  Engine::AddInstaller(InstallerPhase::BeforeFirstScene, "ZQWorldLoadingRecovery.Install",
                       [] { ZQWorldLoadingRecovery::Install(); });
  Engine::AddInstaller(InstallerPhase::BeforeFirstScene, "ZQCjkPatchedUiTranslator.Install",
                       [] { ZQCjkPatchedUiTranslator::Install(); });
  Engine::AddInstaller(InstallerPhase::BeforeFirstScene, "ZQNativePauseState.Install",
                       [] { ZQNativePauseState::Install(); });
  Engine::AddInstaller(InstallerPhase::BeforeFirstScene, "ZQGameplayUIRecovery.Install",
                       [] { ZQGameplayUIRecovery::Install(); });
  // From here on the hooks belong to the phase after the first scene; moving one up would run it
  // before that scene.
  Engine::AddInstaller(InstallerPhase::AfterFirstScene, "ZQPauseMenuFix.Bootstrap", [] { ZQPauseMenuFix::Bootstrap(); });
  Engine::AddInstaller(InstallerPhase::AfterFirstScene, "ZQSevenPauseQuotes.Install",
                       [] { ZQSevenPauseQuotes::Install(); });
  Engine::AddInstaller(InstallerPhase::AfterFirstScene, "ZQStorySkipButton.Install",
                       [] { ZQStorySkipButton::Install(); });
  Engine::AddInstaller(InstallerPhase::AfterFirstScene, "ZQMobileMenuLayout.RemoveLegacyFrames",
                       [] { ZQMobileMenuLayout::RemoveLegacyFrames(); });
  // The entry point differs from the usual Install, and the label repeats the function's name. The
  // run settings overlay takes its scale from this class.
  Engine::AddInstaller(InstallerPhase::AfterFirstScene, "ZQModernPreGenUI.InstallAfterLoad",
                       [] { ZQModernPreGenUI::InstallAfterLoad(); });
}
