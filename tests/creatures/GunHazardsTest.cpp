// The ceiling turret and the gun mine from their templates, on the player's real
// body: what they see, when they fire and when they re-arm.
#include <gtest/gtest.h>

#include "creatures/CeilingTurret.h"
#include "creatures/GunmineScript.h"
#include "creatures/HazardTemplates.h"
#include "items/ItemsFixture.h"

namespace {

class GunHazardsTest : public itemstest::ItemsTest {
 protected:
  void SetUp() override {
    ItemsTest::SetUp();
    HazardTemplates::RegisterAll();
  }
  eng::Vector2 BodyPos() const {
    const eng::Vector3 p = body->transform().position();
    return {p.x, p.y};
  }
  float Skin() const {
    float s = 0;
    for (Limb* l : body->limbs) s += l ? l->skinHealth : 0;
    return s;
  }
  template <class T>
  T* Place(const char* path, eng::Vector2 at) {
    eng::GameObject* go = eng::Templates::Instantiate(path, {at.x, at.y, 0}, 0);
    return go ? go->GetComponent<T>() : nullptr;
  }
  // Keeps the body moving sideways at the given speed for n frames.
  void Run(int n, float speed) {
    for (int i = 0; i < n; ++i) {
      body->transform().SetPosition({0, 0, 0});
      if (body->rb) body->rb->SetVelocity({speed, 0});
      step(1);
    }
  }
};

TEST_F(GunHazardsTest, CeilingTurretSeesOnlyAFastPlayerBelowItAndFiresAfterSuspicion) {
  auto* t = Place<CeilingTurret>(CeilingTurret::kTemplate, BodyPos() + eng::Vector2{0, 10});
  auto* side = Place<CeilingTurret>(CeilingTurret::kTemplate, BodyPos() + eng::Vector2{3, 10});
  ASSERT_NE(t, nullptr);
  Run(60, 0);
  EXPECT_FLOAT_EQ(t->timeSawMovement, 0);  // standing still: never seen
  const float skin = Skin();
  Run(30, 20);
  EXPECT_GT(t->timeSawMovement, 0.3f);
  EXPECT_LT(side->desiredAngle, 0);  // the body lies clockwise of straight down (to its left)
  Run(20, 20);                       // past 0.7 s: one shot
  EXPECT_LT(Skin(), skin);
  EXPECT_LT(t->timeSawMovement, 0.7f);

  // Level with or above the turret: never seen (on its feet again, should the shot have knocked it down).
  body->shock = 0;
  if (!body->standing) body->Stand(true);
  Run(1, 0);
  auto* high = Place<CeilingTurret>(CeilingTurret::kTemplate, BodyPos() + eng::Vector2{-3, 0});
  Run(30, 20);
  EXPECT_FLOAT_EQ(high->timeSawMovement, 0);
}

TEST_F(GunHazardsTest, WatchfulTurretTracksAnUnconsciousPlayerButFiresOnlyOnceTheyWake) {
  auto* t = Place<CeilingTurret>(CeilingTurret::kWatchfulTemplate, BodyPos() + eng::Vector2{0, 10});
  ASSERT_NE(t, nullptr);
  body->consciousness = 0;
  const float skin = Skin();
  for (int i = 0; i < 200; ++i) {
    body->consciousness = 0;
    step(1);
  }
  EXPECT_GT(t->timeSawMovement, 0.7f);  // suspicion past the mark, no shot
  EXPECT_FLOAT_EQ(Skin(), skin);
  body->consciousness = 100;
  step(1);
  EXPECT_FLOAT_EQ(t->timeSawMovement, 0);
  EXPECT_LT(Skin(), skin);
}

TEST_F(GunHazardsTest, GunMineFiresOnceIntoABodyOverItAndReArmsSixSecondsAfterItLeaves) {
  float lowest = 1e9f;
  for (Limb* l : body->limbs) lowest = std::min(lowest, l->transform().position().y);
  auto* m = Place<GunmineScript>(GunmineScript::kTemplate, {BodyPos().x, lowest - 0.6f});
  ASSERT_NE(m, nullptr);
  const float skin = Skin();
  step(1);
  EXPECT_LT(Skin(), skin);
  EXPECT_FLOAT_EQ(m->cooldown, GunmineScript::kCooldown);
  EXPECT_FALSE(m->didReload);

  // Something on the body layer stays over the mine: the cooldown waits.
  m->transform().SetPosition({20, 20, 0});
  auto* lid = eng::GameObject::Create("Lid");
  lid->SetLayer(eng::LayerMask::NameToLayer("Body"));
  lid->transform().SetPosition({20, 20.5f, 0});
  lid->AddComponent<eng::BoxCollider2D>()->SetSize({1, 0.4f});
  step(400);
  EXPECT_FLOAT_EQ(m->cooldown, GunmineScript::kCooldown);
  // It leaves: the reload sound comes at 1 s left, and the mine is armed after 6 s.
  lid->transform().SetPosition({30, 30, 0});
  step(301);
  EXPECT_TRUE(m->didReload);
  EXPECT_GT(m->cooldown, 0);
  step(60);
  EXPECT_LE(m->cooldown, 0);
  lid->transform().SetPosition({20, 20.5f, 0});
  step(2);
  EXPECT_FLOAT_EQ(m->cooldown, GunmineScript::kCooldown);
}

}  // namespace
