// Texts in the player's language, on the game's whole wiring: they follow a language change
// at once, and the fonts draw every glyph of them.
#include <gtest/gtest.h>

#include <set>

#include "app/BootedGame.h"
#include "core/Locale.h"
#include "engine/text/Font.h"
#include "port/frontend/ZQKoreanFontBootstrap.h"
#include "run/PreRunScript.h"

namespace apptest {
namespace {

using Action = ZQModernPreGenUI::UiAction;

class LanguageTextsTest : public BootedGame {};

// The chosen character's name, notes and quirks are in the new language without a character
// being clicked again, on the menu and on the run settings drawn from them.
TEST_F(LanguageTextsTest, TheCharactersTextsFollowALanguageChange) {
  BootMenu();
  ZQModernPreGenUI* ui = ZQModernPreGenUI::currentMenu;
  PreRunScript* menu = PreRunScript::instance;
  ASSERT_NE(menu, nullptr);
  ui->Execute(Action::LanguageEnglish);
  step(40);
  const std::string english = menu->charSelectName;
  ASSERT_EQ(english, "Experiment");
  const struct {
    Action action;
    const char* name;
  } languages[] = {{Action::LanguageSpanish, "Spanish"},
                   {Action::LanguageJapanese, "Japanese"},
                   {Action::LanguageKorean, "Korean"},
                   {Action::LanguageChinese, "Chinese"}};
  for (const auto& l : languages) {
    SCOPED_TRACE(l.name);
    ui->Execute(l.action);
    step(40);
    EXPECT_EQ(menu->charSelectName, Locale::GetOther("char0name"));
    EXPECT_NE(menu->charSelectName, english);
    EXPECT_EQ(menu->charSelectNotes, Locale::GetOther("char0desc"));
    EXPECT_EQ(menu->charSelectQuirks, Locale::GetOther("char0quirks"));
  }
}

// Spanish writes accents, ñ, ¿ and ¡: every text of its language file has each glyph in the
// fonts the game draws Spanish with (the menu's, the story's and the default).
TEST_F(LanguageTextsTest, EveryGlyphOfTheSpanishTextsIsDrawn) {
  BootMenu();
  ZQModernPreGenUI::currentMenu->Execute(Action::LanguageSpanish);
  step(40);
  ASSERT_TRUE(Locale::HasCurrent());
  ASSERT_EQ(Locale::GetOther("pausesettings"), "Ajustes");
  const struct {
    const char* name;
    eng::FontPtr font;
  } fonts[] = {{"menu", ZQKoreanFontBootstrap::GetLegacyFontForLocale("es-ES")},
               {"story", ZQKoreanFontBootstrap::GetTmpFontForLocale("es-ES")},
               {"default", eng::Font::Default()}};
  for (const auto& f : fonts) {
    SCOPED_TRACE(f.name);
    ASSERT_NE(f.font, nullptr);
    std::set<char32_t> missing;
    std::string example;
    for (const auto& [key, text] : Locale::Current().other) {
      std::vector<char32_t> m;
      if (f.font->HasCharacters(text, &m)) continue;
      // The letters and marks of the writing (Latin-1 and Latin Extended-A/B); a symbol such as
      // the studio's ↻ is drawn by the menu's font alone, which is asked for every glyph.
      for (char32_t c : m) {
        if (f.font != fonts[0].font && c > 0x24F) continue;
        if (example.empty()) example = key + ": " + text;
        missing.insert(c);
      }
    }
    std::string list;
    for (char32_t c : missing) list += "U+" + std::to_string(static_cast<uint32_t>(c)) + " ";
    EXPECT_TRUE(missing.empty()) << "missing " << list << "(first in " << example << ")";
  }
}

}  // namespace
}  // namespace apptest
