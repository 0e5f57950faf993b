/*
 * Checks how a language is chosen and applied: raw codes are normalized, four preference keys are
 * read to find the current one, and status texts are translated to match. The keys, the generation
 * count and the listeners are shared state that Install sets up first. A switch is announced
 * either by an explicit NotifyChanged or by a poll that finds a new primary selection.
 */
#include <gtest/gtest.h>

#include "core/Locale.h"
#include "core/ZQLanguageRuntime.h"
#include "core/ZQPrefs.h"
#include "engine/core/Engine.h"
#include "support/EngineFixture.h"

namespace {

class LanguageRuntimeTest : public test::EngineTest {};

TEST_F(LanguageRuntimeTest, NormalizeAndKoreanCodes) {
  // Korean is recognized by ko in either case, with or without a region, or by Korean inside a
  // longer name; kr does not count. Blank input falls back to EN. Codes that are neither Korean
  // nor English are only trimmed, so zh-CN keeps its case.
  const std::pair<const char*, const char*> cases[] = {
      {"ko", "KO"},    {"KO", "KO"},       {"ko-KR", "KO"}, {"MyKoreanPack", "KO"}, {"", "EN"},
      {"   ", "EN"},   {"en", "EN"},       {"en-US", "EN"}, {" zh-CN ", "zh-CN"},   {"kr", "kr"},
      {"ja-JP", "ja-JP"}};
  for (auto [in, out] : cases) EXPECT_EQ(ZQLanguageRuntime::Normalize(in), out) << in;
  // Unlike Normalize, this check does not trim, so one leading blank is enough to fail it.
  EXPECT_FALSE(ZQLanguageRuntime::IsKoreanCode(" ko"));
  EXPECT_TRUE(ZQLanguageRuntime::IsKoreanCode("ko"));
}

TEST_F(LanguageRuntimeTest, InstallWritesAllKeysAndTheSelectionDecides) {
  ZQLanguageRuntime::Install();
  for (const char* k : {"zq.locale.selected", "locale", "language", "lang"}) EXPECT_EQ(ZQPrefs::GetString(k), "EN");
  // Blanks in the primary key let the next key decide.
  ZQPrefs::SetString("zq.locale.selected", "  ");
  ZQPrefs::SetString("locale", "");
  ZQPrefs::SetString("language", "");
  ZQPrefs::SetString("lang", " ko-KR ");
  EXPECT_EQ(ZQLanguageRuntime::CurrentCode(), "KO");
  // A mirror changed alone is set back on the next poll, with no change event.
  ZQLanguageRuntime::NotifyChanged("KO");
  int events = 0;
  int id = ZQLanguageRuntime::AddLanguageChanged([&] { ++events; });
  ZQPrefs::SetString("locale", "ja-JP");
  ZQLanguageRuntime::PollNow(false);
  EXPECT_EQ(ZQPrefs::GetString("locale"), "KO");
  EXPECT_EQ(events, 0);
  EXPECT_EQ(Locale::CurrentLangName(), "ko-KR");
  // An explicit switch to the same code still announces once.
  int g = ZQLanguageRuntime::Generation();
  ZQLanguageRuntime::NotifyChanged("KO");
  EXPECT_EQ(ZQLanguageRuntime::Generation(), g + 1);
  EXPECT_EQ(events, 1);
  // The callback holds a reference to the local counter, so it is removed while that counter is
  // still in scope.
  ZQLanguageRuntime::RemoveLanguageChanged(id);
  // The driver polls within 0.1 s: a new primary selection is announced.
  ZQPrefs::SetString("zq.locale.selected", "ja-JP");
  step(10);
  EXPECT_EQ(ZQPrefs::GetString("lang"), "ja-JP");
  EXPECT_GT(ZQLanguageRuntime::Generation(), g + 1);
}

TEST_F(LanguageRuntimeTest, RuntimeTexts) {
  ZQLanguageRuntime::Install();
  EXPECT_EQ(ZQLanguageRuntime::LocalizeRuntimeText("complete"), "Complete");
  // Only the known Korean opening is replaced; the tail, here the player name, is carried over.
  EXPECT_EQ(ZQLanguageRuntime::LocalizeRuntimeText("접속 완료 · Player 3"), "Connected · Player 3");
  EXPECT_EQ(ZQLanguageRuntime::LocalizeRuntimeText("멀티 월드 불러오는 중… 40%"), "Loading multiplayer world… 40%");
  EXPECT_EQ(ZQLanguageRuntime::LocalizeRuntimeText("Loading multiplayer world…"), "Loading multiplayer world…");
  EXPECT_EQ(ZQLanguageRuntime::LocalizeRuntimeText("Hosting · UDP 7777"), "Hosting · UDP 7777");
  ZQLanguageRuntime::NotifyChanged("KO");
  // The lookup ignores case.
  EXPECT_EQ(ZQLanguageRuntime::LocalizeRuntimeText("COMPLETE"), "완료");
  EXPECT_EQ(ZQLanguageRuntime::LocalizeRuntimeText("Hosting · UDP 7777"), "호스트 실행 중 · UDP 7777");
  EXPECT_EQ(ZQLanguageRuntime::LocalizeRuntimeText("something else"), "something else");
  EXPECT_EQ(ZQLanguageRuntime::LocalizeRuntimeText(""), "");
}

}  // namespace
