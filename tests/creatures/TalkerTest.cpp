// Speech on the player's real body: typing out and ending a line, refusals,
// distortion, the eating remarks, timed remarks by priority, delayed lines by
// layer, and remarks other subsystems ask for.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "body/BodyServices.h"
#include "core/ConsoleScript.h"
#include "core/Language.h"
#include "core/Locale.h"
#include "creatures/Talker.h"
#include "engine/core/TextUtil.h"
#include "engine/render/TextRenderer.h"
#include "items/ItemsFixture.h"
#include "port/frontend/ZQLanguageV106.h"

namespace {

bool OneOf(const std::string& s, const std::vector<std::string>& lines) {
  return std::find(lines.begin(), lines.end(), s) != lines.end();
}

class TalkerTest : public itemstest::ItemsTest {
 protected:
  Talker* t = nullptr;
  void SetUp() override {
    ItemsTest::SetUp();
    t = body->talker;
    ASSERT_NE(t, nullptr);
    t->newTalkTime = 0;
    t->lastLineType.clear();
  }
  // Keeps the body's state away from every timed remark.
  void Calm() {
    body->hunger = body->thirst = body->stamina = body->energy = 100;
    body->temperature = 37;
  }
};

TEST_F(TalkerTest, ALineIsTypedOutThenEndsThreeSecondsAfterItsLastLetter) {
  Calm();
  const std::string line = "this line has thirty-six characters!";
  ASSERT_EQ(line.size(), 36u);
  t->Talk(line, nullptr, false, false);
  step(60);  // one second of progress
  EXPECT_NEAR(double(t->visibleText().size()), 18, 1);
  step(61);
  EXPECT_EQ(t->visibleText(), line);
  step(180);  // 5 s have passed
  EXPECT_TRUE(t->currentString.empty());
  EXPECT_TRUE(t->visibleText().empty());
  // A dazed body speaks at half speed.
  body->consciousness = 50;
  t->Talk(line, nullptr, false, false);
  step(60);
  EXPECT_NEAR(double(t->visibleText().size()), 9, 1);
}

TEST_F(TalkerTest, RefusalsAndDistortion) {
  Calm();
  body->brainHealth = 40;
  t->Talk("forced", nullptr, true, false);
  EXPECT_TRUE(t->currentString.empty());
  body->brainHealth = 100;
  body->happiness = -300;  // deeply unhappy
  ASSERT_LT(body->totalHappiness(), -75);
  t->Talk("unforced", nullptr, false, false);
  EXPECT_TRUE(t->currentString.empty());
  t->Talk("forced", nullptr, true, false);
  EXPECT_EQ(t->currentString, "forced");
  body->happiness = 0;
  // Brain damage stutters, but not a line in parentheses or stars.
  body->brainHealth = 60;
  bool changed = false;
  for (int i = 0; i < 20 && !changed; ++i) {
    t->Talk("the quick brown fox jumps over the lazy dog", nullptr, false, false);
    changed = t->currentString != "the quick brown fox jumps over the lazy dog";
  }
  EXPECT_TRUE(changed);
  t->Talk("(sighs quietly and looks around)", nullptr, false, false);
  EXPECT_EQ(t->currentString, "(sighs quietly and looks around)");
  // A limb is named in lower case.
  body->brainHealth = 100;
  t->Talk("my <limb> hurts", body->limbs[4], false, false);
  EXPECT_EQ(t->currentString, "my " + eng::ToLower(body->limbs[4]->shortName) + " hurts");
  // Unconscious: nothing.
  body->consciousness = 10;
  t->currentString.clear();
  t->Talk("anything", nullptr, true, false);
  EXPECT_TRUE(t->currentString.empty());
}

TEST_F(TalkerTest, EatingRemarksFollowHunger) {
  Calm();
  body->hunger = 110;
  t->EatGood();
  EXPECT_TRUE(t->currentString.empty());
  body->hunger = 125;
  t->EatGood();
  EXPECT_TRUE(OneOf(t->currentString, Locale::GetCharacter("full")));
  body->hunger = 50;
  t->EatGood();
  EXPECT_TRUE(OneOf(t->currentString, Locale::GetCharacter("eatGood")));
}

TEST_F(TalkerTest, TimedRemarksByPriorityAndNotTwiceInARow) {
  Calm();
  body->hunger = 20;  // starving beats hungry
  step(60 * 26);
  EXPECT_EQ(t->lastLineType, "starving");
  EXPECT_LT(t->newTalkTime, 2);  // the remark reset the quiet time
  step(60 * 26);
  EXPECT_GT(t->newTalkTime, 25);  // starving again is not said twice in a row: the quiet time runs on
}

TEST_F(TalkerTest, DelayedLinesKeepToTheirLayerAndOthersReachTheTalker) {
  Calm();
  world->biomeDepth = 2;
  t->TalkDelayed(1, "on layer three only", nullptr, false, false, 3);
  t->TalkDelayed(1, "anywhere", nullptr, false, false, -1);
  step(70);
  EXPECT_EQ(t->currentString, "anywhere");
  // Remarks asked for by the body's checks reach the player's talker.
  t->currentString.clear();
  body_services::Say("..!", false);
  EXPECT_EQ(t->currentString, "..!");
  // The console's "talk".
  ConsoleScript::ExecuteCommand("talk hello there");
  EXPECT_EQ(t->currentString, "hello there");
  EXPECT_EQ(ConsoleScript::instance->logs.back().substr(ConsoleScript::instance->logs.back().find("] ") + 2),
            "Made player say \"hello there\"");
}

// Every line key the body's speech, its remarks and the controller say.
const char* const kSpokenKeys[] = {
    "bigpain", "cantBreathe", "miserable", "lastmoments", "opiatewithdrawal", "starving", "dehydrated",
    "exhausted", "freezing", "hot", "braindamaged", "bleeding", "bleedingheavy", "verysick", "depressed",
    "exerted", "pain", "verytired", "limbinfected", "limbskin", "limbmuscle", "gloomy", "confused", "tired",
    "hungry", "thirsty", "dirty", "encumbered", "wet", "cold", "warm", "sad", "opiated", "opiatedsad", "sick",
    "full", "eatGood", "eatMediocre", "eatBad", "refuseEat", "steponglass", "vomit", "vomitblood", "wakeup",
    "fallscream", "hitbycreature", "hitgroundhard", "refuse", "loud", "selfdestruct"};

TEST_F(TalkerTest, TheBodySpeaksWrittenLinesNotKeysInEveryLanguage) {
  // The real path: a starving body's remark is a line of the character table.
  Calm();
  body->hunger = 20;
  step(60 * 26);
  ASSERT_EQ(t->lastLineType, "starving");
  EXPECT_FALSE(t->currentString.empty());
  EXPECT_NE(t->currentString.substr(0, 8), "starving");
  EXPECT_TRUE(OneOf(t->currentString, Locale::GetCharacter("starving")));
  // Every key, for each of the three characters, in each of the five languages.
  ZQLanguageV106::SeedBundledLanguages();
  for (const char* code : {"EN", "ko-KR", "es-ES", "ja-JP", "zh-CN"}) {
    Language lang;
    ASSERT_TRUE(Locale::TryLoad(code, lang)) << code;
    ASSERT_GE(lang.character.size(), 3u) << code;
    for (int chr = 0; chr < 3; ++chr)
      for (const char* key : kSpokenKeys) {
        const auto it = lang.character[size_t(chr)].find(key);
        ASSERT_NE(it, lang.character[size_t(chr)].end()) << code << " " << chr << " " << key;
        ASSERT_FALSE(it->second.empty()) << code << " " << chr << " " << key;
        for (const std::string& line : it->second) {
          EXPECT_FALSE(line.empty()) << code << " " << chr << " " << key;
          // The limb remarks name the limb.
          if (std::string(key).starts_with("limb") || std::string(key) == "pain") {
            EXPECT_NE(line.find("<limb>"), std::string::npos) << code << " " << chr << " " << key;
          }
        }
      }
  }
}

}  // namespace
