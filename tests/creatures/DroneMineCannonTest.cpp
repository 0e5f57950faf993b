// The laser drone, the pressure mine and the sound cannon from their templates,
// on the player's real body.
#include <gtest/gtest.h>

#include "creatures/HazardTemplates.h"
#include "creatures/LaserDroneScript.h"
#include "creatures/MineScript.h"
#include "creatures/SoundCannon.h"
#include "items/ItemsFixture.h"
#include "world/BuildingEntity.h"

namespace {

// Each test places a hazard at an offset from the player's real body, advances the world frame by
// frame and reads the outcome from the body and the hazard. The base fixture is set up before the
// templates are registered, and both must precede any placement, which looks a hazard up by its
// template path. Steps run at 60 to the second, so frame counts are chosen against fuse and charge
// times. Readings taken just before an event serve as the baseline for the checks after it.
class DroneMineCannonTest : public itemstest::ItemsTest {
 protected:
  void SetUp() override {
    ItemsTest::SetUp();
    HazardTemplates::RegisterAll();
    eng::Templates::Register("Special/ExplosionParticle", [](const eng::TemplateContext& ctx) {
      return eng::GameObject::Create("ExplosionParticle", ctx.parent);
    });
  }
  eng::Vector2 BodyPos() const {
    const eng::Vector3 p = body->transform().position();
    return {p.x, p.y};
  }
  // Summed over the limbs because a beam may land on any of them; an empty slot counts as zero.
  float Skin() const {
    float s = 0;
    for (Limb* l : body->limbs) s += l ? l->skinHealth : 0;
    return s;
  }
  template <class T>
  T* Place(const char* path, eng::Vector2 at) {
    eng::GameObject* go = eng::Templates::Instantiate(path, {at.x, at.y, 0}, 0);
    // Null means that nothing was instantiated or that the root object lacks a T; children are not
    // searched.
    return go ? go->GetComponent<T>() : nullptr;
  }
  // A dynamic box thrown at a point.
  eng::Rigidbody2D* Throw(eng::Vector2 from, eng::Vector2 vel, bool kinematic = false) {
    auto* go = eng::GameObject::Create("Stone");
    go->transform().SetPosition(from);
    go->AddComponent<eng::BoxCollider2D>()->SetSize({0.4f, 0.4f});
    auto* rb = go->AddComponent<eng::Rigidbody2D>();
    if (kinematic) rb->SetBodyType(eng::RigidbodyType2D::Kinematic);
    rb->SetVelocity(vel);
    return rb;
  }
};

TEST_F(DroneMineCannonTest, DroneBeamsHeatItAndTheFourthOverheatsIt) {
  auto* d = Place<LaserDroneScript>(LaserDroneScript::kTemplate, BodyPos() + eng::Vector2{30, 30});
  ASSERT_NE(d, nullptr);
  step(1);
  d->laser->SetRotation(0);  // beams go up, into nothing
  for (int i = 0; i < 3; ++i) d->FireShot();
  EXPECT_FLOAT_EQ(d->heat, 90);
  EXPECT_FALSE(d->overheat);
  // Three shots gave 90, so another 30 would make 120; the expected 100 pins the cap.
  d->FireShot();
  EXPECT_TRUE(d->overheat);
  EXPECT_FLOAT_EQ(d->heat, 100);
  d->FireShot();  // no beam while overheated
  EXPECT_FLOAT_EQ(d->heat, 100);
}

TEST_F(DroneMineCannonTest, DroneBeamPassesWorldObjectsAndChillsTheFirstBodyOnly) {
  auto* d = Place<LaserDroneScript>(LaserDroneScript::kTemplate, BodyPos() + eng::Vector2{-12, 0});
  ASSERT_NE(d, nullptr);
  step(1);
  d->transform().SetRotation(0);
  d->laser->SetRotation(-90);  // pointing right, at the body
  auto* crate = eng::GameObject::Create("Crate");
  crate->SetLayer(eng::LayerMask::NameToLayer("Body"));
  // Seven units ahead of the drone and five short of the body, so the beam has to pass the crate
  // to reach the player.
  crate->transform().SetPosition(BodyPos() + eng::Vector2{-5, 0});
  crate->AddComponent<eng::BoxCollider2D>()->SetSize({0.5f, 3});
  auto* be = crate->AddComponent<BuildingEntity>(200.0f);
  const float skin = Skin(), temp = body->temperature;
  d->FireShot();
  // 50 × 0.85..1.15 is 42.5..57.5 damage, leaving the crate between 142.5 and 157.5.
  EXPECT_LE(be->health(), 200 - 42.5f + 0.01f);
  EXPECT_GE(be->health(), 200 - 57.5f - 0.01f);
  EXPECT_NEAR(Skin(), skin - 15, 2.3f);  // 15 × 0.85..1.15 on one bare limb
  EXPECT_FLOAT_EQ(body->temperature, temp - 0.5f);
}

TEST_F(DroneMineCannonTest, DroneHealthHalvesOpenDoublesClosedAndAHiddenOneWaitsForThePlayer) {
  auto* d = Place<LaserDroneScript>(LaserDroneScript::kTemplate, BodyPos() + eng::Vector2{40, 0});
  step(1);
  d->Open();
  EXPECT_FLOAT_EQ(d->bld->health(), 500);
  // 400 is off the 500 that opening left, so 800 proves a doubling and not a reset to the closed
  // value of 1000.
  d->bld->SetHealth(400);
  d->Close();
  EXPECT_FLOAT_EQ(d->bld->health(), 800);

  auto* h = Place<LaserDroneScript>(LaserDroneScript::kHiddenTemplate, BodyPos() + eng::Vector2{0, 20});
  step(1);
  const float t0 = h->transformTime;
  step(120);
  EXPECT_FLOAT_EQ(h->transformTime, t0);
  EXPECT_FALSE(h->open);
  h->transform().SetPosition(BodyPos() + eng::Vector2{6, 0});
  step(1);
  EXPECT_TRUE(h->open);
  EXPECT_FALSE(h->hidden);
}

TEST_F(DroneMineCannonTest, MineIsPressedByAMovingObjectOnlyWithThePlayerNearAndBlowsOnce) {
  auto* near = Place<MineScript>(MineScript::kTemplate, BodyPos() + eng::Vector2{20, 0});
  auto* far = Place<MineScript>(MineScript::kTemplate, BodyPos() + eng::Vector2{-51.5f, 0});
  auto* still = Place<MineScript>(MineScript::kTemplate, BodyPos() + eng::Vector2{0, -20});
  ASSERT_NE(near, nullptr);
  Throw(BodyPos() + eng::Vector2{20, 3}, {0, -10});
  Throw(BodyPos() + eng::Vector2{-51.5f, 3}, {0, -10});
  // Same height above its mine and same speed as the first stone, so only the body type differs.
  Throw(BodyPos() + eng::Vector2{0, -17}, {0, -10}, true);  // kinematic
  // At 10 units a second the stones cover 3 units in about 18 frames, so the pressed mine is still
  // on its 48-frame fuse and can be read.
  step(30);
  EXPECT_TRUE(near->pressed);
  EXPECT_FALSE(far->pressed);
  EXPECT_FALSE(still->pressed);
  const float hearing = body->hearingLoss;
  step(45);  // past the 0.8 s fuse: one blast, 20 units from the player (deafened); the mine is gone
  EXPECT_GT(body->hearingLoss, hearing + 26);
  const float once = body->hearingLoss;
  step(5);
  EXPECT_LE(body->hearingLoss, once + 0.01f);  // breaking after its blast does not blow again

  // A mine shot to pieces explodes too.
  still->build->SetHealth(0);
  // Two frames are far too short for the fuse, so this blast comes from the breaking itself.
  step(2);
  EXPECT_GT(body->hearingLoss, once + 26);
}

TEST_F(DroneMineCannonTest, SoundCannonChargesFiveSecondsFiresOnceAndGroundBlocksIt) {
  world->timeSinceFinishedGeneration = 10;
  auto* c = Place<SoundCannon>(SoundCannon::kTemplate, BodyPos() + eng::Vector2{15, 0});
  ASSERT_NE(c, nullptr);
  step(2);
  EXPECT_TRUE(c->charging);
  // 292 frames in all, about 4.87 s: just short of the full charge. The next 20 carry it to 5.2 s.
  step(290);
  EXPECT_FALSE(c->spent);
  const float hearing = body->hearingLoss, head = body->limbs[0]->muscleHealth;
  step(20);
  EXPECT_TRUE(c->spent);
  EXPECT_FALSE(c->charging);
  EXPECT_NEAR(body->hearingLoss, hearing + 60, 1);
  EXPECT_LT(body->limbs[0]->muscleHealth, head - 19.9f);
  const float after = body->hearingLoss;
  // Longer than a whole charge, so a cannon that recharged would have fired again.
  step(400);
  EXPECT_LE(body->hearingLoss, after + 0.01f);  // never twice

  // Behind ground when the charge completes: the blocked blast.
  auto* d = Place<SoundCannon>(SoundCannon::kTemplate, BodyPos() + eng::Vector2{-15, 0});
  step(2);
  ASSERT_TRUE(d->charging);
  Wall(BodyPos() + eng::Vector2{-7, 0}, {1, 10});
  const float consc = body->consciousness;
  step(300);
  EXPECT_TRUE(d->spent);
  EXPECT_LE(body->hearingLoss, after + 0.01f);
  // Ground spares the hearing, yet the blocked blast still costs consciousness.
  EXPECT_LT(body->consciousness, consc);
}

TEST_F(DroneMineCannonTest, SoundCannonBlastDoesNotCrossTheWaterSurface) {
  world->timeSinceFinishedGeneration = 10;
  auto* c = Place<SoundCannon>(SoundCannon::kTemplate, BodyPos() + eng::Vector2{15, 0});
  step(2);
  ASSERT_TRUE(c->charging);
  const float hearing = body->hearingLoss;
  for (int i = 0; i < 310 && !c->spent; ++i) {
    const eng::Vector3 head = body->limbs[0]->transform().position();
    // Set again before each frame, at the head's current place, because liquid can run off and the
    // body can move.
    fluids->SetLiquid(eng::Vector2{head.x, head.y}, 1);  // the player's head under water, the cannon in air
    step(1);
  }
  EXPECT_TRUE(c->spent);
  // Without this the hearing check could pass with a player who was never under water.
  EXPECT_TRUE(body->inWater);
  EXPECT_LE(body->hearingLoss, hearing + 0.01f);
}

}  // namespace
