/*
 * Runs MindwipeScript on a resting body and checks what is left of mind, mood and screen
 * afterwards. The first test follows one body through a seizure of about five seconds, the wipe
 * and the lasting effects after it, so each block starts from the state the block before it left.
 * The second covers a script that starts out active and a brain already at 0.
 */
#include <gtest/gtest.h>

#include "BodyTestSupport.h"
#include "body/BodyServices.h"
#include "body/MindwipeScript.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "player/PlayerCamera.h"

namespace {

class BodyMindwipeTest : public bodytest::BodyTest {
 protected:
  static bool Achieved(const std::string& id) {
    for (const auto& a : body_services::RecentAchievements())
      if (a == id) return true;
    return false;
  }
};

TEST_F(BodyMindwipeTest, TheWipeResetsTheMindAfterASeizure) {
  auto* pc = eng::GameObject::Create("Player")->AddComponent<PlayerCamera>();
  Body* b = MakeRestingBody();
  pc->body = b;
  pc->mainCanvas = eng::GameObject::Create("MainCanvas");
  // The canvas has a child from the start, so index 0 can tell a vignette put behind it from one
  // added on top.
  eng::GameObject::Create("HealthBar", pc->mainCanvas);
  b->skills.INT = 12;
  b->skills.UpdateExpBoundaries();
  // minINT is read after UpdateExpBoundaries, so the experience lies 5 above the lower bound of
  // the raised level and not at the 0 expected later.
  b->skills.expINT = static_cast<float>(b->skills.minINT) + 5;
  b->brainHealth = 40;
  b->strokeAmount = 5;
  b->limb(4)->pain = 0;
  b->gameObject()->AddComponent<MindwipeScript>();
  step(1);
  ASSERT_FALSE(body_services::RecentSounds().empty());
  EXPECT_EQ(body_services::RecentSounds().back().clip, "mindwipe");
  simulate(3);  // inside the seizure
  EXPECT_FALSE(b->standing);
  EXPECT_EQ(b->shock, 20);
  EXPECT_GT(b->limb(4)->pain, 50);
  EXPECT_GT(pc->bonusAbber, 1);
  EXPECT_FALSE(b->GetComponent<MindwipeScript>()->active);
  simulate(2.1f);
  auto* mw = b->GetComponent<MindwipeScript>();
  EXPECT_TRUE(mw->active);
  EXPECT_TRUE(b->sleeping);
  EXPECT_LT(b->consciousness, 11);
  EXPECT_LT(b->energy, 1);
  EXPECT_NEAR(b->brainHealth, 90, 0.5f);
  EXPECT_EQ(b->strokeAmount, 0);
  EXPECT_EQ(b->skills.INT, 0);
  EXPECT_EQ(b->skills.expINT, 0);
  EXPECT_EQ(b->skills.minINT, 0);
  EXPECT_EQ(b->skills.maxINT, 60);
  EXPECT_TRUE(Achieved("MINDWIPE"));
  // The vignette sits behind the other interface elements.
  ASSERT_EQ(pc->mainCanvas->transform().childCount(), 2);
  EXPECT_EQ(pc->mainCanvas->transform().GetChild(0)->gameObject()->name(), "MindwipeVignette");
  eng::Templates::Unregister(MindwipeScript::kVignetteTemplate);
  const auto& req = body_services::RecentRequests();
  EXPECT_NE(std::find(req.begin(), req.end(), "forgetrecipes"), req.end());
  EXPECT_NE(std::find(req.begin(), req.end(), "stopmusic"), req.end());
  // Active: mood pulled to 0 from both sides, trauma drained, the brain held at 96.
  EXPECT_EQ(b->totalHappiness(), 0);
  for (float start : {40.0f, -40.0f}) {
    // Both signs move toward 0 at 5 per second: in 2 s 40 becomes 30, -40 becomes -30, and trauma
    // goes from 50 to 40.
    b->happiness = start;
    b->traumaAmount = 50;
    simulate(2);
    EXPECT_NEAR(b->happiness, start > 0 ? start - 10 : start + 10, 0.5f);
    EXPECT_NEAR(b->traumaAmount, 40, 0.5f);
  }
  b->brainHealth = 100;
  simulate(10);
  EXPECT_NEAR(b->brainHealth, 99, 0.1f);
}

TEST_F(BodyMindwipeTest, AlreadyActiveSkipsTheWipeAndADeadBrainIsNotRaised) {
  Body* b = MakeRestingBody();
  auto* mw = b->gameObject()->AddComponent<MindwipeScript>();
  mw->active = true;
  b->energy = 80;
  // Six seconds outlast the seizure, so a wipe would show here as the achievement and as energy
  // below 1.
  simulate(6);
  EXPECT_FALSE(Achieved("MINDWIPE"));
  EXPECT_GT(b->energy, 50);
  eng::Engine::DestroyImmediate(b->gameObject());

  Body* dead = MakeRestingBody();
  dead->brainHealth = 0;
  dead->gameObject()->AddComponent<MindwipeScript>();
  simulate(5.2f);
  EXPECT_EQ(dead->brainHealth, 0);
  // The first half found no MINDWIPE in the list, so this one comes from the second body.
  EXPECT_TRUE(Achieved("MINDWIPE"));
  EXPECT_EQ(dead->skills.INT, 0);
}

}  // namespace
