#include <gtest/gtest.h>

#include <algorithm>

#include "engine/text/Font.h"
#include "engine/text/TextLayout.h"

using namespace eng;

namespace {
// "Hello, 세계! 你好 こんにちは"
constexpr const char* kMixed = "Hello, \xEC\x84\xB8\xEA\xB3\x84! \xE4\xBD\xA0\xE5\xA5\xBD "
                               "\xE3\x81\x93\xE3\x82\x93\xE3\x81\xAB\xE3\x81\xA1\xE3\x81\xAF";
}  // namespace

TEST(TextFonts, DefaultChainCoversKoreanChineseJapanese) {
  FontPtr f = Font::Default();
  ASSERT_TRUE(f);
  std::vector<char32_t> missing;
  EXPECT_TRUE(f->HasCharacters(kMixed, &missing)) << missing.size() << " missing";
  EXPECT_FALSE(f->HasGlyph(0xD55C));        // DejaVu alone has no Hangul
  EXPECT_TRUE(f->HasCharacter(0xD55C));     // ... its fallback does
  ASSERT_NE(f->FontFor(0xD55C), nullptr);
  EXPECT_EQ(f->FontFor(0xD55C)->name(), "Noto Sans CJK KR");
  EXPECT_EQ(f->FontFor('A'), f.get());
  // A private-use code point nobody draws is reported once.
  missing.clear();
  EXPECT_FALSE(f->HasCharacters("a\xEE\x80\x80\xEE\x80\x80 b", &missing));
  ASSERT_EQ(missing.size(), 1u);
  EXPECT_EQ(missing[0], char32_t(0xE000));
  EXPECT_TRUE(Font::Find("noto sans cjk sc"));
}

TEST(TextFonts, FallbackPromotionAndGlobalList) {
  FontPtr kr = Font::Find("Noto Sans CJK KR");
  FontPtr jp = Font::Find("Noto Sans CJK JP");
  ASSERT_TRUE(kr && jp);
  FontPtr latin = Font::Load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  ASSERT_TRUE(latin);
  EXPECT_FALSE(latin->HasCharacter(0x3053));
  Font::GlobalFallbacks().push_back(jp);
  EXPECT_EQ(latin->FontFor(0x3053), jp.get());
  latin->PromoteFallback(kr);
  latin->PromoteFallback(jp);
  latin->PromoteFallback(kr);
  ASSERT_EQ(latin->fallbacks().size(), 2u);
  EXPECT_EQ(latin->fallbacks()[0], kr);
  EXPECT_EQ(latin->FontFor(0x3053), kr.get());  // own list before the global one
  Font::GlobalFallbacks().clear();
  EXPECT_FALSE(Font::Load("/nonexistent/font.ttf"));
}

TEST(TextLayoutTest, CjkStringLaysOutWithNoMissingGlyphs) {
  TextStyle st;
  st.size = 24;
  auto l = TextLayout::Layout(kMixed, st);
  EXPECT_EQ(l.missingCount, 0);
  ASSERT_EQ(l.lines.size(), 1u);
  float prevX = -1;
  for (auto& g : l.glyphs) {
    EXPECT_FALSE(g.missing);
    EXPECT_NE(g.font, nullptr);
    EXPECT_GT(g.x, prevX);
    prevX = g.x;
    if (g.visible) {
      EXPECT_GT(g.advance, 0);
    }
  }
  EXPECT_NEAR(l.size.x, l.glyphs.back().x + l.glyphs.back().advance, 0.01f);
  EXPECT_GT(l.size.y, 24.0f);
}

TEST(TextLayoutTest, WrapsAtSpacesAndBetweenCjkCharacters) {
  TextStyle st;
  st.size = 20;
  Vector2 one = TextLayout::Measure("alpha", st);
  auto l = TextLayout::Layout("alpha beta gamma", st, one.x * 1.6f);
  ASSERT_EQ(l.lines.size(), 3u);
  EXPECT_EQ(l.glyphs[size_t(l.lines[1].firstGlyph)].codepoint, U'b');
  EXPECT_EQ(l.glyphs[size_t(l.lines[2].firstGlyph)].codepoint, U'g');
  EXPECT_LE(l.lines[0].width, one.x * 1.6f);
  EXPECT_NEAR(l.lines[1].y, l.lines[0].height, 0.01f);
  // Hangul without spaces still wraps.
  auto k = TextLayout::Layout("\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4", st, 45);
  EXPECT_GE(k.lines.size(), 2u);
  for (auto& line : k.lines) EXPECT_LE(line.width, 45.01f);
  // An over-long word breaks by character instead of overflowing forever.
  auto w = TextLayout::Layout("mmmmmmmmmm", st, 30);
  EXPECT_GE(w.lines.size(), 3u);
  // Height for a wrap width grows as the width shrinks.
  EXPECT_GT(TextLayout::Height("alpha beta gamma", st, 60), TextLayout::Height("alpha beta gamma", st, 600));
}

TEST(TextLayoutTest, NewlinesAlignmentSizesAndGlyphWalk) {
  TextStyle st;
  st.size = 20;
  EXPECT_EQ(TextLayout::Layout("a\nb", st).lines.size(), 2u);
  EXPECT_EQ(TextLayout::Layout("a\n", st).lines.size(), 2u);
  EXPECT_EQ(TextLayout::Measure("", st).x, 0);
  st.align = TextAlign::Right;
  auto r = TextLayout::Layout("ab", st, 200);
  EXPECT_NEAR(r.glyphs.back().x + r.glyphs.back().advance, 200, 0.01f);
  st.align = TextAlign::Center;
  auto c = TextLayout::Layout("ab", st, 200);
  EXPECT_NEAR(c.glyphs[0].x, (200 - c.lines[0].width) / 2, 0.01f);
  st.align = TextAlign::Left;
  // <align> sets the lines it starts, quoted or not; the tag is not drawn.
  auto a = TextLayout::Layout("ab\n<alpha=#44><align=\"center\">cd\n<align=right>ef", st, 200);
  ASSERT_EQ(a.lines.size(), 3u);
  EXPECT_EQ(a.glyphs.size(), 8u);  // six letters and two line breaks
  EXPECT_NEAR(a.glyphs[0].x, 0, 0.01f);
  EXPECT_NEAR(a.glyphs[3].x, (200 - a.lines[1].width) / 2, 0.01f);
  EXPECT_NEAR(a.glyphs.back().x + a.glyphs.back().advance, 200, 0.01f);
  EXPECT_EQ(TextLayout::Layout("<align=middle>x", st).glyphs.size(), 15u);  // unknown: kept as text
  // Bigger and bold text is wider; tags do not count as glyphs.
  EXPECT_GT(TextLayout::Measure("<size=40>Wide</size>", st).x, TextLayout::Measure("Wide", st).x * 1.8f);
  EXPECT_GT(TextLayout::Measure("<b>Wide</b>", st).x, TextLayout::Measure("Wide", st).x);
  auto s = TextLayout::Layout("a<sprite index=3 tint=1>b", st);
  ASSERT_EQ(s.glyphs.size(), 3u);
  EXPECT_EQ(s.glyphs[1].spriteIndex, 3);
  EXPECT_EQ(s.glyphs[2].sourceOffset, 24u);
  EXPECT_EQ(s.VisibleCount(), 3);
  st.richText = false;
  EXPECT_EQ(TextLayout::Layout("<b>", st).glyphs.size(), 3u);
  // Caret lookup: right of the last glyph gives the end index.
  auto g = TextLayout::Layout("abc", st);
  EXPECT_EQ(TextLayout::GlyphAt(g, {-5, 5}), 0);
  EXPECT_EQ(TextLayout::GlyphAt(g, {1000, 5}), 3);
}

TEST(TextFonts, ManySizesStayConsistent) {
  // Sizes are opened on demand and only a few stay open; reopening must give the same metrics.
  TextStyle st;
  st.size = 20;
  Vector2 before = TextLayout::Measure("Size \xED\x95\x9C", st);
  for (int px = 6; px < 90; px += 2) {
    st.size = float(px);
    EXPECT_GT(TextLayout::Measure("Size \xED\x95\x9C", st).x, 0) << px;
  }
  st.size = 20;
  EXPECT_EQ(TextLayout::Measure("Size \xED\x95\x9C", st), before);
}

TEST(TextUtf8, DecodesAndRejectsBadSequences) {
  EXPECT_EQ(DecodeUtf8("a\xC3\xA9\xF0\x9F\x98\x80"), std::u32string(U"a\u00E9\U0001F600"));
  EXPECT_EQ(DecodeUtf8("\xC3"), std::u32string(U"\uFFFD"));
  EXPECT_EQ(DecodeUtf8("\xC0\xAF"), std::u32string(U"\uFFFD"));       // overlong
  EXPECT_EQ(DecodeUtf8("\xED\xA0\x80"), std::u32string(U"\uFFFD"));   // surrogate
  EXPECT_EQ(EncodeUtf8(0x1F600), "\xF0\x9F\x98\x80");
  EXPECT_TRUE(IsCjk(0xAC00));
  EXPECT_FALSE(IsCjk('A'));
}

// The installed faces are listed ahead on a thread of their own; a lookup by family then finds the same
// faces SDL_ttf names, single files and faces inside a collection alike.
TEST(TextFonts, InstalledFamiliesListedAheadOpenTheirOwnFaces) {
  Font::ListInstalledFacesAhead();
  Font::ListInstalledFacesAhead();  // a second call starts nothing new
  struct Case {
    const char* family;
    const char* fileStart;
    char32_t glyph;
  };
  for (const Case& c : {Case{"DejaVu Serif", "DejaVuSerif", U'A'}, Case{"dejavu sans mono", "DejaVuSansMono", U'A'},
                        Case{"Noto Sans CJK JP", "NotoSansCJK", U'\u3042'}}) {
    FontPtr f = Font::FromInstalledFamily(c.family);
    ASSERT_TRUE(f) << c.family;
    EXPECT_EQ(f->file().filename().string().rfind(c.fileStart, 0), 0u) << c.family << ": " << f->file();
    EXPECT_TRUE(f->HasGlyph(c.glyph)) << c.family;
  }
  EXPECT_FALSE(Font::FromInstalledFamily("No Such Family Anywhere"));
  const auto names = Font::InstalledFamilyNames();
  EXPECT_NE(std::find(names.begin(), names.end(), "DejaVu Sans"), names.end());
}
