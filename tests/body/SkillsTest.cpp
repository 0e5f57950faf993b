/*
 * Checks how experience becomes skill levels, first through the static level table and starting
 * values, then through Skills objects. Setup places each skill exactly on the threshold of its
 * base level; AddExp then adds scaled experience, raises the level and moves the min and max
 * bounds along with it. The xpgain run setting scales later gains, so its order relative to AddExp
 * matters.
 */
#include <gtest/gtest.h>

#include "BodyTestSupport.h"
#include "body/Skills.h"

namespace {
using bodytest::BodyTest;

TEST(SkillsLevels, TellingValuesInSinglePrecision) {
  const std::pair<int, int> table[] = {{0, 0},       {-3, 0},          {1, 60},         {9, 540},
                                       {10, 640},    {11, 758},        {12, 897},       {15, 1484},
                                       {20, 3416},   {21, 4126},       {25, 10580},     {29, 32468},
                                       {30, 54632},  {31, 114785},     {35, 5187223},   {40, 760950528},
                                       {41, 2065186048}, {42, 2147483647}, {60, 2147483647}};
  for (auto [level, xp] : table) EXPECT_EQ(Skills::GetExperienceForLevel(level), xp) << level;
}

TEST(SkillsLevels, BaseValuesByCharacter) {
  EXPECT_EQ(Skills::BaseSkills(1), (std::array<int, 3>{4, 6, 12}));
  EXPECT_EQ(Skills::BaseSkills(2), (std::array<int, 3>{17, 18, 0}));
  EXPECT_EQ(Skills::BaseMultipliers(2), (std::array<float, 3>{1, 1, 0.5f}));
  EXPECT_EQ(Skills::BaseSkills(7), (std::array<int, 3>{0, 0, 0}));
  // (700 - 640) / (758 - 640) = 60 / 118, about 0.508.
  EXPECT_NEAR(Skills::ToNextNormalized(700, 640, 758), 0.508f, 1e-3f);
}

TEST_F(BodyTest, SetupAndExperienceGains) {
  Skills s;
  s.Setup(0);
  EXPECT_EQ(s.STR, 9);
  EXPECT_EQ(s.expSTR, 540);
  EXPECT_EQ(s.minSTR, 540);
  EXPECT_EQ(s.maxSTR, 640);
  EXPECT_EQ(s.minINT, 420);
  EXPECT_EQ(s.maxINT, 480);
  s.AddExp(0, 100);
  // 540 + 100 lands exactly on 640, so reaching a threshold is enough for the level.
  EXPECT_EQ(s.STR, 10);
  EXPECT_EQ(s.minSTR, 640);
  EXPECT_EQ(s.maxSTR, 758);
  EXPECT_FALSE(s.lastAlert.empty());
  s.AddExp(5, 1000);  // any other index is intelligence
  EXPECT_EQ(s.INT, 14);
  // 420 + 1000, between level 14 at 1255 and level 15 at 1484.
  EXPECT_EQ(s.expINT, 1420);
  EXPECT_EQ(s.minINT, 1255);
  EXPECT_EQ(s.maxINT, 1484);
  s.AddExp(1, -50);  // levels never go down
  EXPECT_EQ(s.RES, 8);
  EXPECT_EQ(s.expRES, 430);
  SetRunSetting("xpgain", 0.0f);
  s.AddExp(0, 1e6f);
  EXPECT_EQ(s.STR, 10);
  Skills half;
  half.Setup(1);
  SetRunSetting("xpgain", 1.0f);
  half.AddExp(0, 100);
  // Character 1 starts at strength 4, which is 240, and gets half of the 100.
  EXPECT_EQ(half.expSTR, 240 + 50);
}

TEST_F(BodyTest, ExperienceBeyondTheIntegerRangeStopsLevelling) {
  Skills s;
  s.Setup(0);
  s.AddExp(0, 3e9f);  // past the saturated bound of level 42: must not loop forever
  EXPECT_EQ(s.STR, 41);
  EXPECT_EQ(s.maxSTR, 2147483647);
}

TEST_F(BodyTest, LevelUpAlertIsTheLocaleTextWithItsPlaceholders) {
  Skills s;
  s.Setup(0);
  s.AddExp(2, 60);
  EXPECT_EQ(s.INT, 8);
  // The skill and both levels are named.
  EXPECT_EQ(s.lastAlert, "Your intelligence rose from 7 to 8.");
}

}  // namespace
