// The settings window in a language that overrides the port's English texts
// from its language file (Spanish): drawn in English and then in Spanish with
// the same rows showing, no tab may draw an English text again unless it reads
// the same in Spanish.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "core/Locale.h"
#include "engine/core/TextUtil.h"
#include "mods/ZQQoLMobileRuntime.h"
#include "port/frontend/MenuFixture.h"
#include "port/frontend/ZQLanguageV106.h"
#include "port/frontend/ZQSevenSettingsCompatMenu.h"
#include "port/frontend/ZQSevenSettingsRouter.h"
#include "port/touch/ZQMobileZoomConfig.h"
#include "port/touch/ZQTouchModeConfig.h"

namespace menutest {
namespace {

using Tab = ZQSevenSettingsCompatMenu::Tab;

// Row states that between them show every optional row of the window.
struct RowState {
  ZQMovementMode movement;
  ZQPointerMode pointer;
  bool zoom;
  int zoomStyle;
};
const RowState kStates[] = {{ZQMovementMode::ZQDPad, ZQPointerMode::Trackpad, true, 0},
                            {ZQMovementMode::Joystick, ZQPointerMode::ClassicTouch, true, 1},
                            {ZQMovementMode::None, ZQPointerMode::Trackpad, false, 0}};

std::string Unmarked(std::string s) {
  for (const char* mark : {"● ", "○ "})
    if (s.rfind(mark, 0) == 0) s.erase(0, std::string(mark).size());
  return s;
}

class SettingsWindowLanguageTest : public MenuTest {
 protected:
  // Every text the window draws on each tab, over all the row states.
  std::map<int, std::set<std::string>> DrawnByTab() {
    std::map<int, std::set<std::string>> drawn;
    for (const RowState& s : kStates) {
      ZQTouchModeConfig::SetMovement(s.movement);
      ZQTouchModeConfig::SetPointer(s.pointer);
      ZQMobileZoomConfig::SetEnabled(s.zoom);
      ZQMobileZoomConfig::SetStyle(s.zoomStyle);
      for (int tab = 0; tab <= static_cast<int>(Tab::Language); ++tab) {
        ZQSevenSettingsCompatMenu::instance->tab = static_cast<Tab>(tab);
        step(3);
        for (const auto& r : gui->drawnControls())
          if (r.owner == ZQSevenSettingsCompatMenu::kObjectName && !eng::Trim(r.text).empty()) drawn[tab].insert(r.text);
      }
    }
    return drawn;
  }
};

TEST_F(SettingsWindowLanguageTest, NoTabDrawsAnEnglishTextInSpanish) {
  SetPref("skipintro", 1);
  Boot();
  PassWarning();
  gui->SetScreenSizeOverride({1920, 2600});  // a tall screen: every row inside the content
  ZQQoLMobileAdapter::Configure(true);
  ASSERT_TRUE(ZQSevenSettingsRouter::OpenFromMain());
  const auto english = DrawnByTab();
  std::string err;
  ASSERT_TRUE(ZQLanguageV106::Apply("es-ES", err)) << err;
  const auto spanish = DrawnByTab();

  // Words Spanish writes as English does, and the language list's own names.
  std::set<std::string> same = {"X", "−", "+", "AUDIO", "ZOOM", "LLM"};
  for (const auto& lang : Locale::GetAllLanguages()) same.insert(lang.name.empty() ? lang.reference : lang.name);
  for (int tab = 0; tab <= static_cast<int>(Tab::Language); ++tab) {
    SCOPED_TRACE("tab " + std::to_string(tab));
    ASSERT_GT(english.at(tab).size(), 8u);
    ASSERT_GT(spanish.at(tab).size(), 8u);
    for (const auto& text : spanish.at(tab))
      if (english.at(tab).count(text) && !same.count(Unmarked(text))) ADD_FAILURE() << "still English: \"" << text << "\"";
  }
  // The Spanish rows themselves, spot-checked across the tabs.
  EXPECT_TRUE(spanish.at(0).count("AJUSTES"));
  EXPECT_TRUE(spanish.at(4).count("● JUEGO"));
  ZQSevenSettingsRouter::MarkClosed();
}

}  // namespace
}  // namespace menutest
