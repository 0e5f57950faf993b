// The legacy rich-text conversion and the CJK glyph overlays that use it.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/UiRectTransform.h"
#include "engine/ui/UiText.h"
#include "port/frontend/ZQKoreanFontBootstrap.h"
#include "port/frontend/ZQTmpLegacyRichText.h"
#include "support/EngineFixture.h"

namespace {

TEST(LegacyRichText, KeepsTheLegacyTagsDropsTheRestAndClosesWhatIsOpen) {
  const eng::Color white = eng::Color::white();
  struct Case {
    const char* in;
    const char* out;
  };
  // Sizes are worked out against the base size of 30: 150% is 45, 2em is 60, +4 is 34, and -40
  // would be -10 but is held at 1. A closing tag first closes the tags opened inside it, and a
  // later closing tag with nothing left to close is dropped. An alpha tag turns into a colour tag
  // built from the base colour, replaces the alpha before it, and vanishes at full alpha.
  const Case cases[] = {
      {"plain text", "plain text"},
      {"<b>bold", "<b>bold</b>"},
      {"<color=red>a<b>b</color>c</b>", "<color=red>a<b>b</b></color>c"},
      {"<#12ab34>x", "<color=#12ab34>x</color>"},
      {"<size=150%>a", "<size=45>a</size>"},
      {"<size=2em>a", "<size=60>a</size>"},
      {"<size=+4>a", "<size=34>a</size>"},
      {"<size=-40>a", "<size=1>a</size>"},
      {"<size=big>a</size>b", "ab"},
      {"x<alpha=#80>y", "x<color=#FFFFFF80>y</color>"},
      {"x<alpha=#FF>y", "xy"},
      {"<alpha=#80>a<alpha=#40>b", "<color=#FFFFFF80>a</color><color=#FFFFFF40>b</color>"},
      {"a<br>b", "a\nb"},
      {"<mark=#ff000080>m</mark><sprite index=3><u>u</u><line-height=50%>l", "mul"},
      {"a < b", "a < b"},
      {"<i>it</I>", "<i>it</i>"},
      {"<color=\"#FF0000\">q", "<color=#FF0000>q</color>"},
  };
  for (const auto& c : cases) EXPECT_EQ(ZQTmpLegacyRichText::Convert(c.in, 30, white), c.out) << c.in;
  // A single alpha digit is doubled, so 8 becomes 88. The base colour's 0.5 is written as 80,
  // since 127.5 rounds up to 128.
  EXPECT_EQ(ZQTmpLegacyRichText::Convert("<alpha=8>k", 30, {1, 0, 0.5f, 1}), "<color=#FF008088>k</color>");
}

using GlyphOverlayTest = test::EngineTest;

// Makes a label with its own rect transform, enabled and without an overlay until the test applies
// one.
eng::ui::Text* Source(const std::string& text, float size) {
  auto* go = eng::GameObject::Create("Label");
  go->AddComponent<eng::ui::RectTransform>();
  auto* t = go->AddComponent<eng::ui::Text>();
  t->SetText(text);
  t->fontSize = size;
  return t;
}

// Finds the overlay by its source's instance id, or gives null when there is no record. Using find
// keeps the lookup from adding a record, which matters because the test counts them.
eng::ui::Text* Overlay(eng::ui::Text* source) {
  auto it = ZQKoreanFontBootstrap::LegacyGlyphOverlays.find(source->instanceId());
  return it == ZQKoreanFontBootstrap::LegacyGlyphOverlays.end() ? nullptr : it->second.target.get();
}

TEST_F(GlyphOverlayTest, AnOverlayCoversItsSourceAndFollowsIt) {
  const eng::FontPtr font = eng::Font::Default();
  // Sizes are rounded with halves to the even number, 24.5 to 24 and 25.5 to 26, and held within 4
  // to 300.
  const std::pair<float, float> sizes[] = {{2.5f, 4}, {500, 300}, {24.5f, 24}, {25.5f, 26}};
  for (auto [in, want] : sizes) {
    auto* s = Source("設定", in);
    ZQKoreanFontBootstrap::ApplyLegacyGlyphOverlay(s, font);
    ASSERT_NE(Overlay(s), nullptr);
    EXPECT_EQ(Overlay(s)->fontSize, want) << in;
  }
  // The tag is left open on purpose, to show that the overlay's text goes through the legacy
  // conversion, which closes it.
  auto* s = Source("<b>暂停", 20);
  s->alignment = eng::TextAnchor::UpperRight;
  s->color = {1, 0, 0, 1};
  ZQKoreanFontBootstrap::ApplyLegacyGlyphOverlay(s, font);
  eng::ui::Text* o = Overlay(s);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->gameObject()->name(), ZQKoreanFontBootstrap::kOverlayName);
  EXPECT_EQ(o->transform().parent(), &s->transform());
  EXPECT_EQ(o->text(), "<b>暂停</b>");
  EXPECT_EQ(o->alignment, eng::TextAnchor::UpperRight);
  EXPECT_EQ(o->color, s->color);
  EXPECT_EQ(o->font, font);
  // The source is switched off while the overlay stands in for it, otherwise both texts would be
  // drawn on top of each other.
  EXPECT_FALSE(s->enabled());
  // It follows its source's text; an empty text hides it.
  s->SetText("继续");
  ZQKoreanFontBootstrap::RefreshGlyphOverlays();
  EXPECT_EQ(o->text(), "继续");
  s->SetText("");
  ZQKoreanFontBootstrap::RefreshGlyphOverlays();
  EXPECT_FALSE(o->gameObject()->activeSelf());
  ZQKoreanFontBootstrap::RemoveLegacyGlyphOverlay(s);
  EXPECT_TRUE(s->enabled());
  EXPECT_EQ(Overlay(s), nullptr);
  // A source disabled before its overlay stays disabled afterwards.
  auto* off = Source("設定", 20);
  // Must come before the overlay is applied, because removing the overlay brings back the state
  // the source had at that moment.
  off->SetEnabled(false);
  ZQKoreanFontBootstrap::ApplyLegacyGlyphOverlay(off, font);
  ZQKoreanFontBootstrap::RemoveLegacyGlyphOverlay(off);
  EXPECT_FALSE(off->enabled());
  // A source destroyed drops its record at the next refresh.
  auto* gone = Source("設定", 20);
  ZQKoreanFontBootstrap::ApplyLegacyGlyphOverlay(gone, font);
  // The labels made earlier in this test still have their records, so the check is for one fewer
  // and not for an empty table.
  const size_t before = ZQKoreanFontBootstrap::LegacyGlyphOverlays.size();
  eng::Engine::Destroy(gone->gameObject());
  // The frame lets the destruction take effect before the refresh looks for sources that are gone.
  step(1);
  ZQKoreanFontBootstrap::RefreshGlyphOverlays();
  EXPECT_EQ(ZQKoreanFontBootstrap::LegacyGlyphOverlays.size(), before - 1);
}

}  // namespace
