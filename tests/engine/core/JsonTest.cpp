// The shared JSON reader: member order, repeated names, the nesting limit and
// large objects.
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "engine/core/Json.h"

namespace {

// Puts all openers before all closers, so Nested(3, '[', ']') gives "[[[]]]": the depth is the
// number of levels, the innermost one empty.
std::string Nested(std::size_t depth, char open, char close) {
  return std::string(depth, open) + std::string(depth, close);
}

TEST(JsonParseTest, KeepsMemberOrderAndTheLastOfARepeatedName) {
  std::string err;
  eng::json j = eng::ParseJson(R"({"b":1,"a":{"z":true,"y":[1,2.5,"x",null]},"b":3})", &err);
  ASSERT_TRUE(j.is_object()) << err;
  // The repeated "b" takes its value from the last mention and its place from the first, so it
  // stays ahead of "a".
  EXPECT_EQ(eng::DumpJson(j), R"({"b":3,"a":{"z":true,"y":[1,2.5,"x",null]}})");
  // The same with an object large enough to be indexed.
  std::string big = "{";
  // Each turn leaves a trailing comma, so the second "k7" can follow directly: 41 members in the
  // text, 40 distinct names.
  for (int i = 0; i < 40; ++i) big += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
  big += "\"k7\":\"again\"}";
  j = eng::ParseJson(big, &err);
  ASSERT_EQ(j.size(), 40u) << err;
  EXPECT_EQ(j.begin().key(), "k0");
  EXPECT_EQ(j["k7"], "again");
  EXPECT_EQ(std::next(j.begin(), 7).key(), "k7");
  EXPECT_EQ(j["k39"], 39);
}

TEST(JsonParseTest, RefusesNestingBeyondTheLimitBeforeBuilding) {
  struct Case {
    std::string text;
    bool ok;
  };
  // The limit is inclusive, and an object counts as a level like an array does: one "a" member
  // around kMaxJsonDepth arrays is already one too deep.
  const Case cases[] = {
      {Nested(eng::kMaxJsonDepth, '[', ']'), true},
      {Nested(eng::kMaxJsonDepth + 1, '[', ']'), false},
      {"{\"a\":" + Nested(eng::kMaxJsonDepth, '[', ']') + "}", false},
      // Far too deep for copying or destroying recursively: refused, not crashed.
      {Nested(100000, '[', ']'), false},
      {std::string(100000, '['), false},
  };
  for (const Case& c : cases) {
    std::string err;
    eng::json j = eng::ParseJson(c.text, &err);
    EXPECT_EQ(!j.is_discarded(), c.ok) << c.text.size();
    if (!c.ok) {
      EXPECT_FALSE(err.empty());
    }
    eng::json copy = j;  // a refused text leaves nothing deep behind
    (void)copy;
  }
}

TEST(JsonParseTest, ReportsMalformedText) {
  // The last three are text after a complete value, a number beyond the range of double, and a
  // high surrogate escape with no low half.
  for (const char* bad : {"", "{", "{\"a\":}", "[1,]", "{} x", "1e999", "\"\\ud800\""}) {
    std::string err;
    EXPECT_TRUE(eng::ParseJson(bad, &err).is_discarded()) << bad;
    EXPECT_FALSE(err.empty()) << bad;
  }
}

TEST(JsonParseTest, HundredThousandMembersKeepOrder) {
  std::string text = "{";
  for (int i = 0; i < 100000; ++i) text += (i ? ",\"m" : "\"m") + std::to_string(i) + "\":" + std::to_string(i);
  text += "}";
  eng::json j = eng::ParseJson(text);
  ASSERT_EQ(j.size(), 100000u);
  EXPECT_EQ(j.begin().key(), "m0");
  EXPECT_EQ(std::prev(j.end()).key(), "m99999");
  EXPECT_EQ(j["m54321"], 54321);
}

}  // namespace
