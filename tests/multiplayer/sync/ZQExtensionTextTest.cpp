// The text forms of extension messages.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "multiplayer/sync/ZQMultiplayerExtensions.h"

using X = ZQMultiplayerExtensions;

// Checks the text helpers alone, without engine or session. Escaping turns "|" into "%7C", so a
// field passes through the split whole and is decoded afterwards. Numbers are written and read in
// one fixed form, and input that does not fit it is refused.
TEST(ExtensionText, EscapeAndUnescape) {
  EXPECT_EQ(X::E("%|"), "%25%7C");
  EXPECT_EQ(X::E("a b"), "a%20b");
  EXPECT_EQ(X::E("\xED\x95\x9C"), "%ED%95%9C");  // U+D55C
  EXPECT_EQ(X::E("!*'()-._~"), "%21%2A%27%28%29-._~");
  for (std::string t : {"", "plain", "a|b|c", "100% sure", "\xED\x95\x9C\xEA\xB8\x80 ok", "line\nbreak", "+plus+",
                        "\xF0\x9F\x98\x80 emoji"})
    EXPECT_EQ(X::D(X::E(t)), t) << t;
  EXPECT_EQ(X::D("%7c"), "|");
  EXPECT_EQ(X::D("%7C"), "|");
  EXPECT_EQ(X::D("ends in %"), "ends in %");
  EXPECT_EQ(X::D("50%"), "50%");
  // "%zz" is not hexadecimal and "%4" is a digit short, so both stay as text.
  EXPECT_EQ(X::D("%zz%4"), "%zz%4");
  EXPECT_EQ(X::D("a+b"), "a+b");
  // Decoded bytes that are not UTF-8 stay as written; valid neighbours decode.
  EXPECT_EQ(X::D("%FF%41"), "%FFA");
  // These are two bytes of a three-byte character, so neither is decoded.
  EXPECT_EQ(X::D("%ED%95"), "%ED%95");
  // The limit itself is already too long; one unit less passes.
  EXPECT_THROW(X::E(std::string(X::MaxEscapeUnits, 'a')), std::length_error);
  EXPECT_NO_THROW(X::E(std::string(X::MaxEscapeUnits - 1, 'a')));
}

TEST(ExtensionText, SplitKeepsEmptyFields) {
  // Empty text has no fields at all, while "A|" below has an empty second one.
  EXPECT_TRUE(X::Split("").empty());
  EXPECT_EQ(X::Split("CHAT"), (std::vector<std::string>{"CHAT"}));
  EXPECT_EQ(X::Split("A||B"), (std::vector<std::string>{"A", "", "B"}));
  EXPECT_EQ(X::Split("A|"), (std::vector<std::string>{"A", ""}));
}

TEST(ExtensionText, FloatsRoundTripInTheInvariantForm) {
  struct Case { float v; const char* text; };
  const Case cases[] = {
      {-0.5f, "-0.5"}, {16777217.0f, "16777216"}, {10000000.0f, "1E+07"}, {0.00001f, "1E-05"},
      {0.0001f, "0.0001"}, {1.0f / 3.0f, "0.333333343"}, {0, "0"}, {14, "14"}, {0.12f, "0.12"},
      {123.25f, "123.25"}, {1e20f, "1E+20"}, {-2.5e-7f, "-2.5E-07"},
  };
  // The value must come back exactly. 16777217 has no float of its own and is stored as 16777216,
  // hence its text; a third needs nine digits to return unchanged.
  for (const Case& c : cases) {
    EXPECT_EQ(X::F(c.v), c.text) << c.v;
    float back = 0;
    ASSERT_TRUE(X::TryFloat(X::F(c.v), back));
    EXPECT_EQ(back, c.v);
  }
  EXPECT_EQ(X::F(std::numeric_limits<float>::quiet_NaN()), "NaN");
  EXPECT_EQ(X::F(-std::numeric_limits<float>::infinity()), "-Infinity");

  float v = 0;
  EXPECT_TRUE(X::TryFloat("  -3.5e2 ", v));
  EXPECT_EQ(v, -350);
  EXPECT_TRUE(X::TryFloat(".5", v));
  EXPECT_EQ(v, 0.5f);
  EXPECT_TRUE(X::TryFloat("Infinity", v));
  EXPECT_TRUE(std::isinf(v));
  // A comma is no decimal point, and an exponent needs digits.
  for (const char* bad : {"1,5", "", " ", "0x10", "1e", "abc", "1.2.3", "--1", "1 2", "nan"})
    EXPECT_FALSE(X::TryFloat(bad, v)) << bad;
}

TEST(ExtensionText, IntegersUseTheStandardParse) {
  int32_t v = 0;
  EXPECT_TRUE(X::TryInt(" 42 ", v));
  EXPECT_EQ(v, 42);
  EXPECT_TRUE(X::TryInt("-2147483648", v));
  EXPECT_EQ(v, std::numeric_limits<int32_t>::min());
  EXPECT_TRUE(X::TryInt("+7", v));
  EXPECT_EQ(v, 7);
  // 2147483648 is one past the largest value and is refused, not wrapped.
  for (const char* bad : {"2147483648", "", "-", "1.0", "7a", "0x1", "99999999999999999999"})
    EXPECT_FALSE(X::TryInt(bad, v)) << bad;
}

TEST(ExtensionText, CommandTokens) {
  EXPECT_EQ(X::Tokenize("say \"a b\" c"), (std::vector<std::string>{"say", "a b", "c"}));
  // Empty quotes give no token, unlike the empty fields that the split keeps.
  EXPECT_TRUE(X::Tokenize("\"\"").empty());
  EXPECT_TRUE(X::Tokenize("   ").empty());
  // The zero-width space U+200B is dropped from inside the name as well as the outer blanks.
  EXPECT_EQ(X::NormalizeNameToken(" Ro\u200Bok "), "Rook");
}
