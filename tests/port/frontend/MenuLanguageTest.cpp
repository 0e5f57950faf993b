// Switching the language from the menu relabels every button, and every
// drawn text of the five languages has its glyphs.
#include <gtest/gtest.h>

#include "core/Locale.h"
#include "engine/core/Application.h"
#include "core/ZQLanguageRuntime.h"
#include "port/frontend/MenuFixture.h"
#include "port/frontend/ZQKoreanFontBootstrap.h"
#include "port/frontend/ZQLanguageV106.h"
#include "port/frontend/ZQ101RunSettingsOverlay.h"

namespace menutest {
namespace {

// The visible text of a label: markup tags removed.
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

struct LangCase {
  const char* button;  // the language button
  const char* code;    // what the store holds afterwards
  const char* labels[7];  // New Game, Continue, Multiplayer, Tutorial, Settings, Exit, Replay story
};

TEST_F(MenuTest, LanguageButtonsRelabelEveryButton) {
  const LangCase cases[] = {
      {"한국어", "KO", {"새 게임", "이어하기", "멀티플레이어", "튜토리얼", "설정", "나가기", "스토리 다시보기"}},
      {"简体中文", "zh-CN", {"新游戏", "继续", "多人游戏", "教程", "设置", "退出", "重看剧情"}},
      {"日本語", "ja-JP", {"新しいゲーム", "続きから", "マルチプレイヤー", "チュートリアル", "設定", "終了", "ストーリーを再生"}},
      {"Español", "es-ES", {"Nueva partida", "Continuar", "Multijugador", "Tutorial", "Ajustes", "Salir", "Ver historia"}},
      {"English", "EN", {"New Game", "Continue", "Multiplayer", "Tutorial", "Settings", "Exit", "Replay story"}},
  };
  SetPref("skipintro", 1);
  Boot();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    int generation = ZQLanguageRuntime::Generation();
    ASSERT_TRUE(Click(c.button));
    step(40);
    EXPECT_GT(ZQLanguageRuntime::Generation(), generation);
    EXPECT_EQ(ZQLanguageV106::CurrentCode(), c.code);
    EXPECT_EQ(ZQPrefs::GetString("zq.locale.selected"), c.code);
    for (const char* l : c.labels) {
      auto* b = Button(l);
      ASSERT_NE(b, nullptr) << l;
      EXPECT_TRUE(b->text == l || b->text.rfind(std::string(l) + "\n", 0) == 0) << b->text;
    }
    EXPECT_FALSE(Button(c.button)->enabled);
    // Every text drawn has a glyph in the menu's font or its fallbacks.
    eng::FontPtr font = ZQKoreanFontBootstrap::GetLegacyFontForLocale(ZQLanguageRuntime::CurrentCode());
    if (!font) font = eng::Font::Default();
    for (const auto& r : gui->drawnControls()) {
      std::vector<char32_t> missing;
      EXPECT_TRUE(font->HasCharacters(Plain(r.text), &missing)) << r.text;
    }
    // The texts of the game's language files follow too.
    EXPECT_NE(Locale::GetOther("tutorialwarning"), "tutorialwarning");
  }
}

TEST_F(MenuTest, DialogsAndOverlayInEveryLanguage) {
  SetPref("skipintro", 1);
  Boot();
  for (const char* b : {"한국어", "简体中文", "日本語", "Español"}) {
    SCOPED_TRACE(b);
    ASSERT_TRUE(Click(b));
    step(40);
    ui()->Execute(ZQModernPreGenUI::UiAction::Tutorial);
    step(2);
    // No English is left in the picker (course names, descriptions, note and buttons).
    for (auto* r : gui->FindControls("button"))
      if (r->text != "◀" && r->text != "▶") {
        EXPECT_TRUE(ZQKoreanFontBootstrap::ContainsCjk(r->text) || std::string(b) == "Español") << r->text;
      }
    ui()->Execute(ZQModernPreGenUI::UiAction::TutorialBack);
    ZQ101RunSettingsOverlay::Open(PreRunScript::instance);
    step(2);
    EXPECT_EQ(Button("Begin expedition"), nullptr);
    ZQ101RunSettingsOverlay::instance->Close();
    step(2);
  }
}

TEST_F(MenuTest, WarningPromptOnPhonesFollowsTheLanguage) {
  auto facts = eng::Application::facts();
  facts.mobile = true;
  eng::Application::SetFacts(facts);
  Boot();
  EXPECT_NE(ZQModernPreGenUI::WarningText().find("<color=#BFBFBF>Tap to continue</color>"), std::string::npos);
  std::string err;
  ASSERT_TRUE(ZQLanguageV106::Apply("es-ES", err)) << err;
  EXPECT_NE(ZQModernPreGenUI::WarningText().find("Toca la pantalla para continuar"), std::string::npos);
  ASSERT_TRUE(ZQLanguageV106::Apply("ko-KR", err));
  EXPECT_EQ(ZQLanguageV106::CurrentCode(), "KO");
  EXPECT_NE(ZQModernPreGenUI::WarningText().find("화면을 터치해 계속하기"), std::string::npos);
}

}  // namespace
}  // namespace menutest
