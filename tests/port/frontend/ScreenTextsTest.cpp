// Every screen of the menu and of the game scene, in each of the five
// languages: every text shown (GUI controls and interface texts) has its
// glyphs in the font that draws it, and none of them is a raw locale key.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/LocaleResources.h"
#include "core/ZQLanguageRuntime.h"
#include "engine/core/Json.h"
#include "engine/core/TextUtil.h"
#include "engine/ui/UiText.h"
#include "player/DeathScreen.h"
#include "port/frontend/GameSceneFixture.h"
#include "port/frontend/MenuFixture.h"
#include "port/frontend/ZQ101RunSettingsOverlay.h"
#include "port/frontend/ZQKoreanFontBootstrap.h"
#include "port/frontend/ZQLanguageV106.h"
#include "port/frontend/ZQSevenSettingsCompatMenu.h"
#include "port/frontend/ZQSevenSettingsRouter.h"

namespace {

// Opens the menu's and the game scene's screens one after another in each language and passes
// every one to CheckScreen. That function gathers the drawn GUI controls and the active interface
// texts, strips their markup, and checks each against the font that draws it and against the set
// of locale keys. It sees only what is on screen at that moment, so a test must set the language,
// open a screen and step the engine before calling it.
const char* const kLanguages[] = {"EN", "ko-KR", "zh-CN", "ja-JP", "es-ES"};

// Removes markup tags: "<b>Hi</b>" gives "Hi". A '<' that is never closed drops the rest of the
// text. Going byte by byte is fine for UTF-8, whose multi-byte characters never contain these two
// ASCII signs.
std::string Plain(const std::string& s) {
  std::string out;
  bool tag = false;
  for (char c : s) {
    if (c == '<') tag = true;
    else if (c == '>') tag = false;
    else if (!tag) out += c;
  }
  return out;
}

// The keys of the English tables whose text is not the key itself.
const std::set<std::string>& LocaleKeys() {
  // Built on the first call and kept, so the tables are parsed once per process.
  static const std::set<std::string> keys = [] {
    std::set<std::string> k;
    auto text = LocaleResources::Text("Lang101/EN");
    // If the resource cannot be read, the set stays empty, and the size check in CheckScreen
    // reports it.
    eng::json root = eng::ParseJson(text.value_or("{}"));
    for (const char* table : {"main", "buildings", "moodles", "other"})
      if (auto it = root.find(table); it != root.end() && it->is_object())
        for (auto m = it->begin(); m != it->end(); ++m)
          if (m.value().is_string() && m.value().get<std::string>() != m.key()) k.insert(m.key());
    return k;
  }();
  return keys;
}

// Checks what is on screen now: the GUI's drawn controls and the shown interface texts.
void CheckScreen(eng::GuiSystem* gui, const std::string& where) {
  SCOPED_TRACE(where);
  // With too few keys the raw key check below would pass without testing anything.
  ASSERT_GT(LocaleKeys().size(), 1000u);
  // The GUI font follows the language in use. The fallback matters because check calls the font
  // without testing it for null.
  eng::FontPtr guiFont = ZQKoreanFontBootstrap::GetLegacyFontForLocale(ZQLanguageRuntime::CurrentCode());
  if (!guiFont) guiFont = eng::Font::Default();
  auto check = [&](const std::string& raw, const eng::FontPtr& font, const char* kind) {
    const std::string text = Plain(raw);
    if (eng::Trim(text).empty()) return;
    std::vector<char32_t> missing;
    EXPECT_TRUE(font->HasCharacters(text, &missing)) << kind << " \"" << text << "\" misses a glyph";
    // Compares the whole trimmed text, so a padded key is caught while a sentence that merely
    // contains a key passes.
    EXPECT_EQ(LocaleKeys().count(eng::Trim(text)), 0u) << kind << " shows the raw key \"" << text << "\"";
  };
  for (const auto& r : gui->drawnControls()) {
    check(r.text, guiFont, "GUI text");
    check(r.tooltip, guiFont, "GUI tooltip");
  }
  // These texts carry their own font, unlike the GUI controls, so each is checked against that
  // one.
  for (auto* t : eng::Engine::FindObjectsOfType<eng::ui::Text>())
    if (t->enabled() && t->gameObject()->activeInHierarchy())
      check(t->text(), t->font ? t->font : eng::Font::Default(), "interface text");
}

// A failed ASSERT returns from this helper only, and the calling test goes on to its next line.
void SetLanguage(const std::string& code) {
  std::string err;
  ASSERT_TRUE(ZQLanguageV106::Apply(code, err)) << err;
}

}  // namespace

namespace menutest {
namespace {

class MenuTextsTest : public MenuTest, public testing::WithParamInterface<const char*> {};

TEST_P(MenuTextsTest, EveryMenuScreenShowsEveryText) {
  // Set before Boot so that the preference is already there when the menu starts.
  SetPref("skipintro", 1);
  Boot();
  PassWarning();
  {
    const char* code = GetParam();
    SetLanguage(code);
    step(40);
    CheckScreen(gui, "main menu");
    ui()->Execute(ZQModernPreGenUI::UiAction::Tutorial);
    step(3);
    CheckScreen(gui, "training picker");
    ui()->Execute(ZQModernPreGenUI::UiAction::TutorialBack);
    step(20);
    ZQ101RunSettingsOverlay::Open(PreRunScript::instance);
    step(3);
    CheckScreen(gui, "run settings");
    // Closed and stepped before the next screen opens, so that its texts are not checked again
    // under the wrong name.
    ZQ101RunSettingsOverlay::instance->Close();
    step(20);
    ASSERT_TRUE(ZQSevenSettingsRouter::OpenFromMain());
    // Sets the tab on the window directly, without a click, and gives it three steps to be drawn.
    for (int tab = 0; tab <= 6; ++tab) {
      ZQSevenSettingsCompatMenu::instance->tab = static_cast<ZQSevenSettingsCompatMenu::Tab>(tab);
      step(3);
      CheckScreen(gui, "settings tab " + std::to_string(tab));
    }
    ZQSevenSettingsRouter::MarkClosed();
    step(20);
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, MenuTextsTest, testing::ValuesIn(kLanguages));

}  // namespace
}  // namespace menutest

namespace gamescenetest {
namespace {

class GameTextsTest : public GameSceneTest, public testing::WithParamInterface<const char*> {};

TEST_P(GameTextsTest, EveryGameScreenShowsEveryText) {
  Boot();
  stepReal(0.5f);
  {
    SetLanguage(GetParam());
    step(10);
    CheckScreen(gui, "game view");
    cam->ToggleWoundView(false);
    step(10);
    ASSERT_TRUE(cam->HealthPanelOpen());
    CheckScreen(gui, "health panel");
    // The same call that opened the panel is made again to put it away before crafting opens. The
    // crafting screen is handled likewise.
    cam->ToggleWoundView(false);
    step(10);
    cam->OpenCraftScreen();
    step(10);
    ASSERT_TRUE(cam->craftingPanel && cam->craftingPanel->activeSelf());
    CheckScreen(gui, "crafting panel");
    cam->OpenCraftScreen();
    step(10);
    OpenPause();
    step(3);
    ASSERT_TRUE(PauseOpen());
    CheckScreen(gui, "pause");
    ASSERT_TRUE(ZQSevenSettingsRouter::OpenFromPause());
    for (int tab = 0; tab <= 6; ++tab) {
      ZQSevenSettingsCompatMenu::instance->tab = static_cast<ZQSevenSettingsCompatMenu::Tab>(tab);
      step(3);
      CheckScreen(gui, "pause settings tab " + std::to_string(tab));
    }
    ZQSevenSettingsRouter::MarkClosed();
    step(2);
    // The pause freezes time once it is fully open, so it is toggled off and given a second before
    // the end screen is brought on.
    PauseHandler::TogglePause();
    stepReal(1);
  }
  // The end screen closes the run.
  body->brainHealth = 0;
  // Done last, because the end screen finishes the run and the other screens need a living body.
  body->consciousness = 0;
  body->SetEnabled(true);
  stepReal(3);
  // Without this, the check below could pass on the plain game view.
  ASSERT_TRUE(cam->didDeathScreen);
  CheckScreen(gui, "end screen");
}

INSTANTIATE_TEST_SUITE_P(Languages, GameTextsTest, testing::ValuesIn(kLanguages));

}  // namespace
}  // namespace gamescenetest
