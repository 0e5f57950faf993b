#pragma once
// The game's start-up wiring (core, language and front-end installers, the
// world's scene) booted into the menu scene, with the GUI at 1920 by 1080.
#include <string>

#include "core/CoreInstallers.h"
#include "core/LocaleInstallers.h"
#include "core/ZQPlatformPaths.h"
#include "core/ZQPrefs.h"
#include "engine/core/Files.h"
#include "engine/gui/GuiSystem.h"
#include "port/frontend/FrontendInstallers.h"
#include "port/frontend/ZQPostSplashIntro.h"
#include "port/frontend/ZQModernPreGenUI.h"
#include "run/PreRunScript.h"
#include "run/SaveSystem.h"
#include "support/EngineFixture.h"
#include "run/ScrollableText.h"

namespace menutest {

class MenuTest : public test::EngineTest {
 protected:
  eng::GuiSystem* gui = nullptr;

  // Preferences and a save set up before the boot, as a previous session left them.
  void SetPref(const std::string& key, int v) {
    ZQPrefs::SetInt(key, v);
    ZQPrefs::Save();
  }
  void WriteSave(const std::string& json) {
    ZQPlatformPaths::EnsureDirectories();
    eng::Files::WriteAtomic(ZQPlatformPaths::SaveFilePath(), SaveSystem::Zip(json));
  }

  void Boot() {
    gui = engine().AddOwnedSystem<eng::GuiSystem>();
    gui->SetScreenSizeOverride({1920, 1080});
    RegisterCoreInstallers();
    RegisterLocaleInstallers();
    RegisterFrontendInstallers();
    ZQPostSplashIntro::playedThisLaunch = true;  // this launch's intro has played
    engine().Boot("PreGen");
    for (int i = 0; i < 10 && !(ui() && ui()->initialized); ++i) step();
    step(70);  // the fade clears and the buttons slide in
  }

  ZQModernPreGenUI* ui() const { return ZQModernPreGenUI::currentMenu; }
  std::string scene() { return engine().activeScene() ? engine().activeScene()->name() : ""; }

  // The last drawn button whose label begins with `prefix` (action buttons carry a second line).
  const eng::GuiControlRecord* Button(const std::string& prefix) const {
    const eng::GuiControlRecord* found = nullptr;
    for (auto* r : gui->FindControls("button"))
      if (r->text.compare(0, prefix.size(), prefix) == 0) found = r;
    return found;
  }
  // Clicks that button and lets the click and its effect run.
  bool Click(const std::string& prefix, int frames = 2) {
    auto* r = Button(prefix);
    if (!r) return false;
    gui->QueueClick(r->screenRect.center());
    step(frames);
    step(15);  // past the repeat filter
    return true;
  }
  bool HasLabel(const std::string& text) const { return gui->FindControl("label", text) != nullptr; }
  void PassWarning() {
    gui->QueueClick({960, 540});
    step(70);
    // The opening story follows the warning once per process; the player skips it.
    if (ScrollableText::textExists()) {
      ScrollableText::ForceClose();
      step(30);  // taps stay held back for a moment after it closes
    }
  }
};

}  // namespace menutest
