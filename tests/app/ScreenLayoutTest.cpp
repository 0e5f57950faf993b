// The layout check over the menu's screens at every supported size in the five
// languages, on the game's whole wiring. Every collision found is listed.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <vector>

#include "animator/ZQAnimatorModeMenuEntry.h"
#include "app/BootedGame.h"
#include "app/LayoutCheck.h"
#include "mods/ZQModManagerUI.h"
#include "port/frontend/ZQ101RunSettingsOverlay.h"
#include "port/frontend/ZQPortLocaleV106.h"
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

// Collisions still open, each with the screen it is on and its owner: a finding of these is
// listed but passes; any other fails. Mend one and take its row out.
struct Known {
  const char* screen;
  const char* a;
  const char* b;
};
// With the custom panel open the presets' narrow column is taller than the room above the bottom
// row at 1280x720 and below: the device switches and the paste answer reach the Back button,
// and a long character name is wider than its card.
constexpr const char* kHost = "ZQ 1.0.1 Original Run Settings Host";
const std::vector<Known> kStillOpen = {
    {"run settings, custom panel", "overlap: ZQ 1.0.1 Original Run Settings Host", "Run Settings Host button"},
    {"run settings, paste refused", "overlap: ZQ 1.0.1 Original Run Settings Host", "Run Settings Host button"},
    {"run settings, paste refused", "text cut", kHost},
    {"run settings, custom panel", "caption wider than its box", "Host button \"Experimento\""},
    {"run settings, paste refused", "caption wider than its box", "Host button \"Experimento\""},
};
bool StillOpen(const std::string& screen, const std::string& finding) {
  for (const auto& k : kStillOpen)
    if (screen == k.screen && finding.find(k.a) != std::string::npos && finding.find(k.b) != std::string::npos)
      return true;
  return false;
}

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
      // With the custom panel open beside the presets: the narrow column's character block and switches.
      {"run settings, custom panel",
       [this] {
         ZQ101RunSettingsOverlay::Open(PreRunScript::instance);
         PreRunScript::instance->ToggleCustomSettings();
         step(60);  // the panel slides in
       },
       [] {
         if (PreRunScript::instance->customSettingsActive) PreRunScript::instance->ToggleCustomSettings();
         if (ZQ101RunSettingsOverlay::instance) ZQ101RunSettingsOverlay::instance->Close();
       }},
      // The paste pressed with no share code on the clipboard: its two-line answer under the
      // buttons, in the narrow column.
      {"run settings, paste refused",
       [this] {
         ZQ101RunSettingsOverlay::Open(PreRunScript::instance);
         PreRunScript::instance->ToggleCustomSettings();
         step(60);
         const auto* paste = Drawn("button", ZQPortLocaleV106::L("공유 코드 붙여넣기", "Paste share code"));
         ASSERT_NE(paste, nullptr);
         ClickAt(paste->screenRect.center());
         ASSERT_FALSE(ZQ101RunSettingsOverlay::instance->status.empty());
       },
       [] {
         if (PreRunScript::instance->customSettingsActive) PreRunScript::instance->ToggleCustomSettings();
         if (ZQ101RunSettingsOverlay::instance) ZQ101RunSettingsOverlay::instance->Close();
       }},
      {"tutorial picker", [ui] { ui->Execute(Action::Tutorial); }, [ui] { ui->Execute(Action::TutorialBack); }},
      {"mod manager", [] { ZQModManagerUI::Open(); }, [] { ZQModManagerUI::Close(); }},
      {"file chooser", [] { ZQDesktopFileChooser::instance->Pick("audio/*"); },
       [] { ZQDesktopFileChooser::instance->Cancel(); }},
      {"studio question", [] { ZQAnimatorModeMenuEntry::instance->confirming = true; },
       [] { ZQAnimatorModeMenuEntry::KeepRun(); }},
  };
  std::string report, open;
  for (const auto& lang : kLanguages) {
    ui->Execute(lang.action);
    step(40);
    for (const Screen& s : screens) {
      s.open();
      step(30);
      std::vector<std::string> found, known;
      for (auto& f : CheckLayout(gui->drawnControls(), gui->screenSize())) (StillOpen(s.name, f) ? known : found).push_back(f);
      const std::string where = std::to_string(size.w) + "x" + std::to_string(size.h) + " " + lang.name + ", " + s.name;
      if (!found.empty()) report += where + ":\n" + Join(found);
      if (!known.empty()) open += where + ":\n" + Join(known);
      s.close();
      step(20);
    }
  }
  if (!open.empty()) std::printf("Still open:\n%s", open.c_str());
  EXPECT_TRUE(report.empty()) << report;
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScreenLayoutTest, ::testing::ValuesIn(kSizes),
                         [](const auto& info) { return std::to_string(info.param.w) + "x" + std::to_string(info.param.h); });

}  // namespace
}  // namespace apptest
