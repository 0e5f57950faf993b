#pragma once
// The game booted in this process on its whole wiring (the executable's
// installers) into the menu, headless at a chosen screen size, as a player who
// has done the basic course and seen the opening story.
#include <string>

#include "app/AppOptions.h"
#include "app/GameSetup.h"
#include "core/ZQPlatformPaths.h"
#include "core/ZQPrefs.h"
#include "engine/gui/GuiSystem.h"
#include "engine/render/Screen.h"
#include "port/frontend/ZQModernPreGenUI.h"
#include "port/frontend/ZQPostSplashIntro.h"
#include "run/ScrollableText.h"
#include "support/EngineFixture.h"

namespace apptest {

class BootedGame : public test::EngineTest {
 protected:
  eng::GuiSystem* gui = nullptr;

  void BootMenu(int width = 1280, int height = 720) {
    ZQPrefs::SetInt("didbasiccourse", 1);
    ZQPrefs::SetInt("ZQSevenTutorialBasicDone", 1);
    ZQPrefs::SetInt("skipintro", 1);
    ZQPrefs::Save();
    ZQPostSplashIntro::playedThisLaunch = true;  // this launch's intro has played
    app::AppOptions opts;
    opts.headless = true;
    opts.width = width;
    opts.height = height;
    int status = 0;
    ASSERT_NE(app::InstallGame(engine(), opts, &status), nullptr) << status;
    gui = eng::GuiSystem::active();
    ASSERT_NE(gui, nullptr);
    for (int i = 0; i < 20 && !(ZQModernPreGenUI::currentMenu && ZQModernPreGenUI::currentMenu->initialized); ++i) step();
    step(90);  // the fade clears and the buttons slide in
    if (ScrollableText::textExists()) {
      ScrollableText::ForceClose();
      step(30);
    }
  }

  // The last drawn control of a kind whose text begins with `prefix`.
  const eng::GuiControlRecord* Drawn(const std::string& kind, const std::string& prefix) const {
    const eng::GuiControlRecord* found = nullptr;
    for (auto* r : gui->FindControls(kind))
      if (r->text.compare(0, prefix.size(), prefix) == 0) found = r;
    return found;
  }
  // Index in the last repaint's drawing order (-1: not drawn).
  int DrawnIndex(const eng::GuiControlRecord* r) const {
    if (!r) return -1;
    return static_cast<int>(r - gui->drawnControls().data());
  }
  void ClickAt(eng::Vector2 guiPoint) {
    gui->QueueClick(guiPoint);
    step(3);
  }
};

}  // namespace apptest
