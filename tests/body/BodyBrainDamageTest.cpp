// The sixteen brain-damage events of the half-minute check, each under its
// condition, over many seeded checks.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "BodyTestSupport.h"
#include "body/BodyServices.h"
#include "body/Vomiter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "player/PlayerCamera.h"
#include "world/WorldObjectTemplates.h"

namespace {

class BodyBrainDamageTest : public bodytest::BodyTest {
 protected:
  PlayerCamera* pc = nullptr;
  Body* b = nullptr;

  void SetUp() override {
    bodytest::BodyTest::SetUp();
    WorldObjectTemplates::RegisterAll();  // the dust of a jump's footstep
    pc = eng::GameObject::Create("Player")->AddComponent<PlayerCamera>();
    b = MakeRestingBody();
    pc->body = b;
    // The panels' objects, as their scene sets them on the controller.
    pc->woundView = eng::GameObject::Create("WoundView");
    pc->woundView->SetActive(false);
    pc->craftingPanel = eng::GameObject::Create("CraftingPanel");
    pc->craftingPanel->SetActive(false);
  }

  void TearDown() override {
    WorldObjectTemplates::UnregisterAll();
    bodytest::BodyTest::TearDown();
  }

  static bool Played(const std::string& clip) {
    for (const auto& s : body_services::RecentSounds())
      if (s.clip == clip) return true;
    return false;
  }
  static bool Said(const std::string& text) {
    for (const auto& r : body_services::RecentRemarks())
      if (r.text == text) return true;
    return false;
  }

  // One half-minute check on a body with this brain and consciousness; what fired.
  std::map<std::string, bool> Check(float brain, float consciousness) {
    b->StopAllRoutines();
    b->vomiter->StopAllRoutines();
    b->vomiter->vomiting = false;
    pc->StopAllRoutines();
    body_services::ClearRecent();
    b->reversedControls = false;
    b->brainShakeIntensity = 0;
    b->venomFake = 0;
    b->attackCooldown = 0;
    b->attackRot = 0;
    pc->lastAttackCool = 0;
    pc->radialOpen = false;
    pc->woundView->SetActive(false);
    pc->craftingPanel->SetActive(false);
    pc->soundCannonWarnTime = 0;
    pc->shaker = Shaker();
    b->standing = true;
    b->grounded = true;
    b->jumpCooldown = 0;
    b->brainHealth = brain;
    b->consciousness = consciousness;
    b->halfMinuteCheckTime = 30;
    // Every empty-hand swing warms the body: hundreds of checks would overheat it.
    b->temperature = 37;
    b->stamina = 100;
    step(1);
    std::map<std::string, bool> fired;
    fired["phantom bite"] = b->venomFake > 0 && Said("hitbycreature") && Played("spiderbite");
    fired["radial menu"] = pc->radialOpen;
    fired["use item"] = b->attackRot != 0;  // an empty hand swings
    fired["jump"] = b->jumpCooldown > 0.2f;
    fired["attack lock"] = pc->lastAttackCool == 15 && b->attackCooldown > 14;
    fired["health panel"] = pc->woundView->activeSelf();
    fired["crafting panel"] = pc->craftingPanel->activeSelf();
    // Set to 5 s, then the controller's after-update step counts this frame off.
    fired["phantom sonar"] = Played("sonarcharge") && pc->soundCannonWarnTime > 4.9f;
    fired["phantom turret"] = Played("turretsee") && Said("..!");
    fired["phantom mine"] = Played("mine");
    fired["reversed controls"] = b->reversedControls;
    fired["vomiting"] = b->vomiter->vomiting;
    fired["fumble"] = Said("..?");
    fired["collapse"] = b->brainShakeIntensity > 0;
    // The quake and the flash show over the next frames.
    step(30);
    fired["brain quake"] = pc->shaker.velocity.x != 0 || pc->shaker.velocity.y != 0;
    fired["brain flash"] = Played("lobotomy");
    return fired;
  }

  std::map<std::string, int> Count(int checks, float brain, float consciousness) {
    std::map<std::string, int> n;
    for (int i = 0; i < checks; ++i)
      for (auto& [k, v] : Check(brain, consciousness)) n[k] += v ? 1 : 0;
    return n;
  }
};

TEST_F(BodyBrainDamageTest, EachEventFiresUnderItsCondition) {
  eng::Random::InitState(2024);
  struct Row {
    const char* event;
    bool needsConsciousness;
    float belowBrain;  // the event needs brainHealth below this
  };
  const Row rows[] = {
      {"phantom bite", true, 95},    {"radial menu", true, 95},       {"use item", true, 95},
      {"jump", true, 95},            {"attack lock", false, 95},    {"health panel", true, 95},      {"crafting panel", true, 95},
      {"phantom sonar", true, 95},   {"phantom turret", true, 95},    {"phantom mine", true, 95},
      {"reversed controls", false, 90}, {"brain quake", false, 90},   {"vomiting", false, 82},
      {"fumble", false, 93.5f},      {"collapse", false, 80},         {"brain flash", true, 90},
  };
  const auto damaged = Count(250, 1, 100);
  // Unconscious but alive.
  const auto unconscious = Count(300, 1, 10);  // the attack lock rolls 2.5 percent
  // Just above each brain threshold nothing of that row happens.
  const auto at90 = Count(60, 90, 100);
  const auto at82 = Count(60, 82, 100);
  const auto at80 = Count(60, 80, 100);
  const auto at93 = Count(60, 93.5f, 100);
  const auto healthy = Count(40, 95, 100);
  // A dead brain passes every damage roll but gets only what needs no consciousness
  // (last: the dying brain rolls its last stand).
  const auto dead = Count(150, 0, 0);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.event);
    EXPECT_GT(damaged.at(r.event), 0);
    if (r.needsConsciousness) {
      EXPECT_EQ(unconscious.at(r.event), 0);
      EXPECT_EQ(dead.at(r.event), 0);
    } else {
      EXPECT_GT(unconscious.at(r.event), 0);
      EXPECT_GT(dead.at(r.event), 0);
    }
    EXPECT_EQ(healthy.at(r.event), 0);
    const std::map<float, const std::map<std::string, int>*> edge{{90, &at90}, {82, &at82}, {80, &at80}, {93.5f, &at93}};
    if (auto it = edge.find(r.belowBrain); it != edge.end()) {
      EXPECT_EQ(it->second->at(r.event), 0);
    }
  }
  // The use-item event needs no damage roll: about 0.44 of the checks, even at brain health 90.
  EXPECT_GT(at90.at("use item"), 60 * 0.44f * 0.6f);
  EXPECT_LT(at90.at("use item"), 60 * 0.44f * 1.4f);
}

TEST_F(BodyBrainDamageTest, NoEventsWithoutTheRunSettingOrWhileHeldInPlace) {
  eng::Random::InitState(99);
  SetRunSetting("braindamagefx", false);
  for (auto& [k, v] : Count(30, 1, 100)) EXPECT_EQ(v, 0) << k;
  SetRunSetting("braindamagefx", true);
  b->forceNoMovement = true;
  for (auto& [k, v] : Count(30, 1, 100)) EXPECT_EQ(v, 0) << k;
}

TEST_F(BodyBrainDamageTest, TheCollapseComesFiveSecondsAfterItsStart) {
  b->standing = true;
  b->StartRoutine(b->BrainDamageRagdoll());
  simulate(4.9f);
  EXPECT_TRUE(b->standing);
  EXPECT_NEAR(b->brainShakeIntensity, 0.05f * 4.9f, 0.01f);
  simulate(0.2f);
  EXPECT_FALSE(b->standing);
  EXPECT_EQ(b->brainShakeIntensity, 0);
}

TEST_F(BodyBrainDamageTest, ReversedControlsComeInSpells) {
  eng::Random::InitState(5);
  b->StartRoutine(b->BrainControlReverse());
  int switches = 0;
  bool last = b->reversedControls;
  EXPECT_TRUE(last);
  for (int i = 0; i < 60 * 60; ++i) {
    step(1);
    if (b->reversedControls != last) ++switches, last = b->reversedControls;
  }
  // 6 to 11 spells, each on and off.
  EXPECT_GE(switches, 6 * 2 - 1);
  EXPECT_LE(switches, 11 * 2 - 1);
  EXPECT_FALSE(b->reversedControls);
}

}  // namespace
