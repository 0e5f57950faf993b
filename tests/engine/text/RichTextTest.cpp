/*
 * Checks how marked-up text is split into styled runs, stripped of its tags, and how colours
 * convert to and from text. The parsing tests go through one helper with a fixed base style and
 * compare runs by index, so they also fix where one run ends and the next begins. Markup that
 * cannot be understood is expected to survive as plain characters.
 */
#include <gtest/gtest.h>

#include "engine/text/RichText.h"

using eng::Color;
using eng::RichText;
using eng::TextRun;

namespace {

// Expected sizes in the tests build on this base of 20: 70% gives 14 and +4 gives 24.
std::vector<TextRun> P(std::string_view s) { return RichText::Parse(s, Color::white(), 20); }

// The tolerance is below one 8-bit step (1/255 is about 0.0039), so float rounding passes but a
// channel off by a whole step does not.
bool Near(Color a, Color b) {
  return std::fabs(a.r - b.r) < 0.003f && std::fabs(a.g - b.g) < 0.003f && std::fabs(a.b - b.b) < 0.003f &&
         std::fabs(a.a - b.a) < 0.003f;
}

}  // namespace

TEST(RichText, ColorFormsAndNesting) {
  // Closing a colour returns to the enclosing one, not to the base: d gets the half-transparent
  // red of b again, and only e is back to white.
  auto r = P("a<color=#ff000080>b<color=green>c</color>d</color>e<color=\"blue\">f");
  ASSERT_EQ(r.size(), 6u);
  EXPECT_EQ(r[0].text, "a");
  EXPECT_TRUE(Near(r[0].color, Color::white()));
  EXPECT_TRUE(Near(r[1].color, Color(1, 0, 0, 128 / 255.0f)));
  EXPECT_TRUE(Near(r[2].color, Color(0, 1, 0, 1)));
  EXPECT_EQ(r[3].text, "d");
  EXPECT_TRUE(Near(r[3].color, Color(1, 0, 0, 128 / 255.0f)));
  EXPECT_TRUE(Near(r[4].color, Color::white()));
  EXPECT_TRUE(Near(r[5].color, Color::blue()));  // unclosed: runs to the end
}

TEST(RichText, StyleTagsTable) {
  struct Case {
    const char* src;
    const char* text;  // text of the run checked
    size_t run;
    bool bold, italic;
    float size;
    float alpha;
  } cases[] = {
      {"<b>x</b>y", "x", 0, true, false, 20, 1},
      {"<b>x</b>y", "y", 1, false, false, 20, 1},
      {"<i>x", "x", 0, false, true, 20, 1},
      {"<b><i>x</i></b>", "x", 0, true, true, 20, 1},
      {"<size=30>x</size>y", "x", 0, false, false, 30, 1},
      {"<size=70%>x", "x", 0, false, false, 14, 1},
      {"<size=+4>x", "x", 0, false, false, 24, 1},
      {"<alpha=#44>x", "x", 0, false, false, 20, 0x44 / 255.0f},
      {"<alpha=#FF>x", "x", 0, false, false, 20, 1},
      {"<B>x</B>", "x", 0, true, false, 20, 1},
      {"<size=100000>x", "x", 0, false, false, 512, 1},
  };
  for (auto& c : cases) {
    auto r = P(c.src);
    // Guards the index below. Being an ASSERT, it ends the whole test, so later table rows are not
    // tried after it fails.
    ASSERT_GT(r.size(), c.run) << c.src;
    const TextRun& run = r[c.run];
    EXPECT_EQ(run.text, c.text) << c.src;
    EXPECT_EQ(run.bold, c.bold) << c.src;
    EXPECT_EQ(run.italic, c.italic) << c.src;
    EXPECT_FLOAT_EQ(run.size, c.size) << c.src;
    EXPECT_NEAR(run.color.a, c.alpha, 0.003f) << c.src;
  }
}

TEST(RichText, SpritesAndMarks) {
  // The five runs are "HP ", sprite 13, the space, sprite 9 and "hi". The first sprite's source
  // offset is 3 because its tag starts right after "HP ".
  auto r = P("HP <sprite index=13 tint=1> <sprite index=9><mark=#000000B8>hi</mark>");
  ASSERT_EQ(r.size(), 5u);
  EXPECT_EQ(r[1].spriteIndex, 13);
  EXPECT_TRUE(r[1].spriteTint);
  EXPECT_EQ(r[3].spriteIndex, 9);
  EXPECT_FALSE(r[3].spriteTint);
  EXPECT_TRUE(r[4].marked);
  EXPECT_TRUE(Near(r[4].markColor, Color(0, 0, 0, 0xB8 / 255.0f)));
  EXPECT_EQ(r[1].sourceOffset, 3u);
  EXPECT_TRUE(P("<mark>x")[0].marked);
}

TEST(RichText, LiteralAndBrokenMarkupStaysText) {
  // Unknown tags, bad values, lone brackets and stray closers.
  EXPECT_EQ(RichText::StripTags("<limb> hurts"), "<limb> hurts");
  EXPECT_EQ(RichText::StripTags("a < b > c"), "a < b > c");
  EXPECT_EQ(RichText::StripTags("<color=nope>x"), "<color=nope>x");
  // Closers of known tags are dropped even with nothing open, unlike unknown tags, which stay.
  EXPECT_EQ(RichText::StripTags("x</color></b>y"), "xy");
  EXPECT_EQ(RichText::StripTags("<size=>x<"), "<size=>x<");
  // The first bracket is literal, and parsing still recognises the tag that starts at the second.
  EXPECT_EQ(RichText::StripTags("<<b>x"), "<x");
  EXPECT_EQ(RichText::StripTags("\xED\x95\x9C<b>\xEA\xB8\x80</b>"), "\xED\x95\x9C\xEA\xB8\x80");
}

TEST(RichText, ColorParsingAndHex) {
  EXPECT_TRUE(Near(*RichText::ParseColor("#fff"), Color::white()));
  EXPECT_TRUE(Near(*RichText::ParseColor("#12345678"), Color(0x12 / 255.f, 0x34 / 255.f, 0x56 / 255.f, 0x78 / 255.f)));
  EXPECT_TRUE(Near(*RichText::ParseColor("ORANGE"), Color(1, 128 / 255.f, 0, 1)));
  EXPECT_FALSE(RichText::ParseColor("#12345"));
  EXPECT_FALSE(RichText::ParseColor("#gg0000"));
  // 0.5 * 255 = 127.5 rounds up to 128, hex 80. Alpha is written only when the second argument
  // asks for it.
  EXPECT_EQ(RichText::ToHex(Color(1, 0, 0.5f, 1)), "#FF0080");
  EXPECT_EQ(RichText::ToHex(Color(0, 0, 0, 0.5f), true), "#00000080");
}
