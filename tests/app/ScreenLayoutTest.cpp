// The layout check over the menu's screens at every supported size in the five
// languages, on the game's whole wiring. Every collision found is listed.
#include <gtest/gtest.h>

#include <functional>

#include "app/BootedGame.h"
#include "app/LayoutCheck.h"
#include "mods/ZQModManagerUI.h"
#include "port/frontend/ZQ101RunSettingsOverlay.h"
#include "port/frontend/ZQSevenSettingsCompatMenu.h"
#include "port/frontend/ZQSevenSettingsRouter.h"
#include "port/runtime/ZQDesktopFileChooser.h"
#include "run/PreRunScript.h"

namespace apptest {
namespace {

using Action = ZQModernPreGenUI::UiAction;

struct Size {
  int w, h;
};
constexpr Size kSizes[] = {{800, 600}, {960, 540}, {1280, 720}, {1920, 1080}, {2400, 1080}};
constexpr struct {
  const char* name;
  Action action;
} kLanguages[] = {{"English", Action::LanguageEnglish},   {"Korean", Action::LanguageKorean},
                  {"Chinese", Action::LanguageChinese},   {"Japanese", Action::LanguageJapanese},
                  {"Spanish", Action::LanguageSpanish}};

struct Screen {
  const char* name;
  std::function<void()> open, close;
};

class ScreenLayoutTest : public BootedGame, public ::testing::WithParamInterface<Size> {};

TEST_P(ScreenLayoutTest, MenuScreensInEveryLanguage) {
  const Size size = GetParam();
  BootMenu(size.w, size.h);
  ZQModernPreGenUI* ui = ZQModernPreGenUI::currentMenu;
  ASSERT_NE(ui, nullptr);
  const Screen screens[] = {
      {"main page", [] {}, [] {}},
      {"settings window", [] { ZQSevenSettingsCompatMenu::Open(ZQSettingsCaller::MainMenu); },
       [] { ZQSevenSettingsCompatMenu::Close(); }},
      {"run settings", [] { ZQ101RunSettingsOverlay::Open(PreRunScript::instance); },
       [] { if (ZQ101RunSettingsOverlay::instance) ZQ101RunSettingsOverlay::instance->Close(); }},
      {"tutorial picker", [ui] { ui->Execute(Action::Tutorial); }, [ui] { ui->Execute(Action::TutorialBack); }},
      {"mod manager", [] { ZQModManagerUI::Open(); }, [] { ZQModManagerUI::Close(); }},
      {"file chooser", [] { ZQDesktopFileChooser::instance->Pick("audio/*"); },
       [] { ZQDesktopFileChooser::instance->Cancel(); }},
  };
  std::string report;
  for (const auto& lang : kLanguages) {
    ui->Execute(lang.action);
    step(40);
    for (const Screen& s : screens) {
      s.open();
      step(30);
      auto found = CheckLayout(gui->drawnControls(), gui->screenSize());
      if (!found.empty())
        report += std::to_string(size.w) + "x" + std::to_string(size.h) + " " + lang.name + ", " + s.name + ":\n" +
                  Join(found);
      s.close();
      step(20);
    }
  }
  EXPECT_TRUE(report.empty()) << report;
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScreenLayoutTest, ::testing::ValuesIn(kSizes),
                         [](const auto& info) { return std::to_string(info.param.w) + "x" + std::to_string(info.param.h); });

}  // namespace
}  // namespace apptest
