// Port locale tables, the language switch and its seeding, the CJK font
// choice, the shared theme and the loading overlay's texts and numbers.
#include <gtest/gtest.h>

#include <filesystem>
#include <tuple>

#include "core/Locale.h"
#include "core/ZQLanguageRuntime.h"
#include "core/ZQPlatformPaths.h"
#include "engine/core/Files.h"
#include "player/GlobalDark.h"
#include "port/frontend/ZQKoreanFontBootstrap.h"
#include "port/frontend/ZQLanguageV106.h"
#include "port/frontend/ZQModernPreGenUI.h"
#include "port/frontend/ZQPortLocaleV106.h"
#include "port/frontend/ZQRecoveredUiTheme.h"
#include "port/frontend/ZQWorldLoadingRecovery.h"
#include "support/EngineFixture.h"

namespace {

// Starts each test with the bundled language files in place and the language runtime installed.
// Until a test applies another language, the texts are English.
class LocalizationTest : public test::EngineTest {
 protected:
  // The engine has to be up first. Seeding comes before any Apply, which refuses a language whose
  // resource it cannot find.
  void SetUp() override {
    EngineTest::SetUp();
    ZQLanguageV106::SeedBundledLanguages();
    ZQLanguageRuntime::Install();
  }
  // A failed ASSERT leaves just this helper. The test goes on in the old language, so later text
  // mismatches may follow from this one failure.
  void Apply(const char* code) {
    std::string err;
    ASSERT_TRUE(ZQLanguageV106::Apply(code, err)) << err;
  }
};

TEST_F(LocalizationTest, TwoAndFourLanguageTexts) {
  using L = ZQPortLocaleV106;
  // L takes the Korean text and the English one, and the English text is also the key for the
  // other languages.
  EXPECT_EQ(L::L("이어하기", "Continue"), "Continue");
  Apply("zh-CN");
  EXPECT_EQ(L::L("이어하기", "Continue"), "继续");
  EXPECT_EQ(L::L("이어하기", "Continue "), "Continue ");  // keys match exactly
  EXPECT_EQ(L::L("", "  [LOCKED]"), "  [未解锁]");
  Apply("ja-JP");
  EXPECT_EQ(L::L("", "New Game"), "新しいゲーム");
  // L4 takes its texts in the order Korean, English, Chinese, Japanese, so Japanese picks the
  // fourth.
  EXPECT_EQ(L::L4("a", "b", "c", "d"), "d");
  Apply("es-ES");
  EXPECT_EQ(L::L("", "New Game"), "Nueva partida");  // from the language file's override
  // A text without a translation comes back in English as it was passed.
  EXPECT_EQ(L::L("", "Not a port text"), "Not a port text");
  // Spanish has no text of its own among the four, so the English one is looked up in the language
  // file, as L does.
  EXPECT_EQ(L::L4("a", "New Game", "c", "d"), "Nueva partida");
  Apply("KO");
  EXPECT_EQ(L::L("새 게임", "New Game"), "새 게임");
  EXPECT_TRUE(L::IsKorean());
  EXPECT_EQ(ZQLanguageV106::CurrentCode(), "KO");
  // Rows from each part of the port's table, blanks and the leading line break included.
  const std::tuple<const char*, const char*, const char*> rows[] = {
      {"Begin a new expedition", "开始新的探险", "新しい探検を始めます"},
      {"Player name", "玩家名称", "プレイヤー名"},
      {"Searching for LAN rooms automatically…", "正在自动搜索局域网房间…", "LANルームを自動で検索しています…"},
      {"Connection error: ", "连接错误：", "接続エラー："},
      {"Loot amount", "战利品数量", "戦利品の量"},
      {"Master volume: ", "主音量：", "マスター音量: "},
      {"Real world block · Block ID ", "真实世界方块 · 方块 ID ", "実ワールドブロック · ブロックID "},
      {"\nSelect to open the pencil/eraser block drawing menu.", "\n选择以打开铅笔/橡皮擦方块绘制菜单。",
       "\n選択すると鉛筆/消しゴムのブロック描画メニューを開きます。"},
      {"WARNING: Press Exit once more to begin self-destruct.", "警告：再按一次退出将开始自毁。",
       "警告：もう一度終了を押すと自爆が始まります。"},
      {"Craft a mini laser drill and battery.", "制作迷你激光钻和电池。", "ミニレーザードリルと電池を作ります。"},
      {"Sandbox", "沙盒", "サンドボックス"},
  };
  for (const auto& [en, zh, ja] : rows) {
    EXPECT_EQ(L::Zh().count(en), 1u) << en;
    // The count guards at(), which would throw on a missing row and end the test before the
    // remaining rows are checked.
    EXPECT_EQ(L::Zh().count(en) ? L::Zh().at(en) : "", zh) << en;
    EXPECT_EQ(L::Ja().count(en) ? L::Ja().at(en) : "", ja) << en;
  }
  // A lower bound, so new rows can be added without touching this line. They must go into both
  // tables, as the next check needs equal sizes.
  EXPECT_GE(L::Zh().size(), 214u);
  EXPECT_EQ(L::Zh().size(), L::Ja().size());
  EXPECT_EQ(L::Zh().count("The settings window is not part of this build yet."), 0u);  // it is there now
  // Every row of the tables has both translations.
  for (const auto& [en, zh] : L::Zh()) {
    EXPECT_FALSE(zh.empty()) << en;
    // Here at() throws if a Chinese key has no Japanese row. Together with the equal sizes this
    // proves that both tables hold the same keys.
    EXPECT_FALSE(L::Ja().at(en).empty()) << en;
  }
}

// A refused language gives false and a message that names the code, and the current language stays
// as it was.
TEST_F(LocalizationTest, ApplyRefusesMissingLanguagesAndSeedingKeepsEdits) {
  std::string err;
  EXPECT_FALSE(ZQLanguageV106::Apply("xx-YY", err));
  EXPECT_EQ(err, "Language resource is missing from this build: xx-YY");
  EXPECT_EQ(ZQLanguageV106::CurrentCode(), "EN");
  auto zh = *eng::Files::SafeJoin(ZQPlatformPaths::LanguageDirectory(), "zh-CN.json");
  auto ja = *eng::Files::SafeJoin(ZQPlatformPaths::LanguageDirectory(), "ja-JP.json");
  ASSERT_TRUE(eng::Files::Exists(zh));
  ASSERT_TRUE(eng::Files::Exists(ja));
  // Stands for a user's own change. The text is just compared, not loaded as a language, so it
  // needs no real entries.
  eng::Files::WriteAtomic(zh, "{\"edited\": true}");
  // Seeding runs again over a file that exists and must leave its content alone, or edits would be
  // lost each time it runs.
  ZQLanguageV106::SeedBundledLanguages();
  EXPECT_EQ(*eng::Files::ReadText(zh), "{\"edited\": true}");
}

TEST_F(LocalizationTest, FontGroupsFileScoresAndGlyphCoverage) {
  using F = ZQKoreanFontBootstrap;
  // Both short and full codes find their group, and an empty code or a language without CJK text
  // falls back to LATIN.
  const std::pair<const char*, const char*> groups[] = {{"EN", "LATIN"}, {"es-ES", "LATIN"}, {"", "LATIN"},
                                                        {"ko-KR", "KO"}, {"ja-JP", "JA"},    {"zh-CN", "ZH"},
                                                        {"ZH", "ZH"}};
  for (auto [code, g] : groups) EXPECT_EQ(F::LocaleGroup(code), g) << code;
  // The score depends on the file name and the group together: the same collection file gets 31
  // for ZH, 11 for KO and 3 for JA, while the jp file gets 23 for both JA and ZH.
  EXPECT_EQ(F::ScoreFontFile("NotoSansCJK-Regular.ttc", "ZH"), 31);
  EXPECT_EQ(F::ScoreFontFile("NotoSansCJK-Regular.ttc", "KO"), 11);
  EXPECT_EQ(F::ScoreFontFile("NotoSansCJK-Regular.ttc", "JA"), 3);
  EXPECT_EQ(F::ScoreFontFile("NotoSansCJKjp-Regular.otf", "JA"), 23);
  EXPECT_EQ(F::ScoreFontFile("NotoSansCJKjp-Regular.otf", "ZH"), 23);
  EXPECT_TRUE(F::ContainsCjk("abc 한"));
  // CJK punctuation alone does not count as CJK text.
  EXPECT_FALSE(F::ContainsCjk("abc。、"));
  // Each CJK group gets a face that draws its whole probe by itself.
  for (const char* code : {"KO", "ja-JP", "zh-CN"}) {
    auto f = F::GetLegacyFontForLocale(code);
    // Stops here on a missing font, since the coverage check below needs one.
    ASSERT_NE(f, nullptr) << code;
    std::string probe = F::ProbeForGroup(F::LocaleGroup(code));
    EXPECT_EQ(F::Coverage(f, probe), F::CountProbeCharacters(probe)) << code;
  }
  auto tmp = F::GetTmpFontForLocale("zh-CN");
  ASSERT_NE(tmp, nullptr);
  EXPECT_TRUE(tmp->HasCharacters(F::ChineseProbe, nullptr, false));
}

TEST_F(LocalizationTest, ThemeBlocksAndStyles) {
  EXPECT_EQ(ZQRecoveredUiTheme::UiBlock()->width(), 64);
  EXPECT_EQ(ZQRecoveredUiTheme::UiBlockSmall()->width(), 32);
  EXPECT_EQ(ZQRecoveredUiTheme::UiBlockNano()->width(), 16);
  const eng::GUIStyle& b = ZQRecoveredUiTheme::ButtonStyle();
  EXPECT_EQ(b.alignment, eng::TextAnchor::MiddleCenter);
  EXPECT_EQ(b.border, eng::RectOffset(3, 3, 3, 3));
  // Taken by value, while b refers to the shared style. Asking for the style again afterwards
  // shows that the larger font size did not reach it.
  eng::GUIStyle copy = b;  // overlays change copies only
  copy.fontSize = 40;
  EXPECT_NE(ZQRecoveredUiTheme::ButtonStyle().fontSize, 40);
  // The text field's border differs from side to side, unlike the button's even 3.
  EXPECT_EQ(ZQRecoveredUiTheme::TextFieldStyle().border, eng::RectOffset(1, 2, 1, 3));
}

TEST_F(LocalizationTest, ScaleAndLoadingTexts) {
  EXPECT_FLOAT_EQ(ZQModernPreGenUI::UiScale({1920, 1080}), 1);
  // Half the reference size would give 0.5 and double would give 2, but the scale is held between
  // 0.56 and 1.45, so text stays readable on small screens and modest on large ones.
  EXPECT_FLOAT_EQ(ZQModernPreGenUI::UiScale({960, 540}), 0.56f);
  EXPECT_FLOAT_EQ(ZQModernPreGenUI::UiScale({3840, 2160}), 1.45f);
  // The overlay is drawn in front of the screen fade (lower depths draw later).
  EXPECT_LT(ZQWorldLoadingRecovery::kGuiDepth, GlobalDark::kGuiDepth);
  // Halves go to the even number: 12.5 gives 12, 62.5 gives 62 and 37.5 gives 38. These fractions
  // are exact in binary, so they are true halves and not rounding noise. Progress above 1 is held
  // at 100.
  EXPECT_EQ(ZQWorldLoadingRecovery::Percent(0.125f), 12);
  EXPECT_EQ(ZQWorldLoadingRecovery::Percent(0.625f), 62);
  EXPECT_EQ(ZQWorldLoadingRecovery::Percent(0.375f), 38);
  EXPECT_EQ(ZQWorldLoadingRecovery::Percent(1.2f), 100);
  EXPECT_EQ(ZQWorldLoadingRecovery::FallbackStageText("ko-KR"), "세계를 불러오는 중이에요");
  // A language without its own loading text gets the English one.
  EXPECT_EQ(ZQWorldLoadingRecovery::FallbackStageText("es-ES"), "Loading the world");
  // The flag picks the message: true is for preparing an expedition, false for preparing a
  // multiplayer session.
  EXPECT_EQ(ZQWorldLoadingRecovery::PreparationText("ja-JP", true), "探索を準備中");
  EXPECT_EQ(ZQWorldLoadingRecovery::PreparationText("zh-CN", false), "正在准备多人会话");
}

}  // namespace
