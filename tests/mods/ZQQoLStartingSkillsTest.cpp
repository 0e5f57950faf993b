/*
 * Checks that the levels chosen in the preferences are given to the player's body once, at the
 * start of a new run. Spawn builds a body, makes it the camera's and runs one frame, in which the
 * levels are applied. Preferences and the mod switch must therefore be set before Spawn.
 */
#include <gtest/gtest.h>

#include "body/Body.h"
#include "body/BodyTemplate.h"
#include "core/ZQPrefs.h"
#include "engine/core/GameObject.h"
#include "mods/ZQQoLMobileRuntime.h"
#include "player/PlayerCamera.h"
#include "run/RunSettings.h"
#include "support/EngineFixture.h"
#include "world/WorldGeneration.h"

namespace {

class ZQQoLStartingSkillsTest : public test::EngineTest {
 protected:
  PlayerCamera* pc = nullptr;
  void SetUp() override {
    test::EngineTest::SetUp();
    WorldGeneration::runSettings = RunSettings::ToLookup(RunSettings::Apply("normal"));
    pc = eng::GameObject::Create("Player")->AddComponent<PlayerCamera>();
  }
  Body* Spawn(int charType = 0) {
    // The body is attached before the frame runs; a body that no camera refers to keeps its base
    // levels.
    Body* b = BodyTemplate::CreateBody(charType);
    pc->body = b;
    step(1);
    return b;
  }
};

TEST_F(ZQQoLStartingSkillsTest, ANewRunsPlayerStartsWithTheModsLevels) {
  ZQQoLMobileAdapter::Configure(true);
  ZQPrefs::SetInt("StartINT", 15);
  Body* b = Spawn(1);
  const Skills& s = b->skills;
  // Only StartINT was set, so 9 and 8 are the mod's defaults for the other two.
  EXPECT_EQ(s.STR, 9);
  EXPECT_EQ(s.RES, 8);
  EXPECT_EQ(s.INT, 15);
  // Experience is moved to the level's minimum to match.
  EXPECT_EQ(s.expSTR, static_cast<float>(s.minSTR));
  EXPECT_EQ(s.expINT, static_cast<float>(s.minINT));
  EXPECT_EQ(s.minINT, Skills::GetExperienceForLevel(15));
  // Once per body.
  b->skills.STR = 3;
  ZQQoLMobileRuntime::ApplyStartingSkills(b);
  EXPECT_EQ(b->skills.STR, 3);
}

TEST_F(ZQQoLStartingSkillsTest, NothingWithoutTheModTheOptionOrForAContinuedRun) {
  const auto base = Skills::BaseSkills(0);
  auto expectBase = [&](const Body* b) {
    EXPECT_EQ(b->skills.STR, base[0]);
    EXPECT_EQ(b->skills.RES, base[1]);
    EXPECT_EQ(b->skills.INT, base[2]);
  };
  ZQPrefs::SetInt("StartSTR", 20);
  ZQPrefs::SetInt("StartRES", 20);
  ZQPrefs::SetInt("StartINT", 20);
  expectBase(Spawn());
  ZQQoLMobileAdapter::Configure(true);
  ZQPrefs::SetInt("ZQQoL.Mobile.startingSkills", 0);
  expectBase(Spawn());
  ZQPrefs::SetInt("ZQQoL.Mobile.startingSkills", 1);
  Body::loadedRun = true;
  expectBase(Spawn());
  // The flag is static, so it is reset before the next case.
  Body::loadedRun = false;
  // A body that is not the player's.
  Body* other = BodyTemplate::CreateBody(0);
  step(1);
  expectBase(other);
}

}  // namespace
