// The contact traps from their templates on the player's real body: what sets
// each off, what it deals and when it stops.
#include <gtest/gtest.h>

#include "body/ZQDirectDeathCauseTracker.h"
#include "creatures/BananaPlantSlip.h"
#include "creatures/BarbedFence.h"
#include "creatures/BearTrap.h"
#include "creatures/CactusScript.h"
#include "creatures/CoilScript.h"
#include "creatures/GroundGlass.h"
#include "creatures/HazardTemplates.h"
#include "creatures/SawbladeScript.h"
#include "creatures/SpikeStabberScript.h"
#include "engine/core/Engine.h"
#include "items/ItemsFixture.h"
#include "world/BuildingEntity.h"

namespace {

// Puts single traps into the world from their templates and checks what they do to the player's
// real body, and what that costs the trap. The bear trap is left to the physics, while the other
// traps get their contact handlers called directly with a limb's or the body's collider. Such a
// direct call needs no real overlap, so a trap can stand far off, where stray contacts do not
// spend its cooldown or add damage. Calls made without a step between them happen at the same
// instant of game time, which the cooldown and exact-value checks depend on.
class ContactTrapsTest : public itemstest::ItemsTest {
 protected:
  void SetUp() override {
    ItemsTest::SetUp();
    HazardTemplates::RegisterAll();
  }
  eng::Vector2 BodyPos() const {
    const eng::Vector3 p = body->transform().position();
    return {p.x, p.y};
  }
  template <class T>
  T* Place(const char* path, eng::Vector2 at) {
    // The last argument is the rotation, so a trap starts unturned unless its own code turns it. A
    // null result means that the template could not be made or that it lacks a T.
    eng::GameObject* go = eng::Templates::Instantiate(path, {at.x, at.y, 0}, 0);
    return go ? go->GetComponent<T>() : nullptr;
  }
  // A contact of the trap with one of the body's colliders (the limb's, or the body's own).
  static eng::Collision2D Touch(eng::Component& trap, eng::Component& by) {
    eng::Collision2D c;
    // Seen from the trap, collider is what touched it and otherCollider is its own. Swapping the
    // two would hand the trap itself to the handler as the victim.
    c.collider = by.gameObject()->GetComponent<eng::Collider2D>();
    c.otherCollider = trap.gameObject()->GetComponent<eng::Collider2D>();
    const eng::Vector3 p = by.transform().position();
    c.contacts.push_back({{p.x, p.y}, {0, 1}, 0});
    return c;
  }
  Limb* Foot() const { return body->limbs[11]; }
};

TEST_F(ContactTrapsTest, BearTrapCatchesTheFirstLimbHoldsItAndLetsGoWhenBroken) {
  const eng::Vector3 f = Foot()->transform().position();
  // Placed 0.3 below the foot's centre, close enough for the following ten steps to spring it
  // without a handler call.
  auto* t = Place<BearTrap>(BearTrap::kTemplate, {f.x, f.y - 0.3f});
  ASSERT_NE(t, nullptr);
  // Emptied first, so that the cause read below can have come from nothing but this trap.
  ZQDirectDeathCauseTracker::Clear(body);
  step(10);
  ASSERT_TRUE(t->activated);
  EXPECT_EQ(ZQDirectDeathCauseTracker::DirectCause(body), "Bear trap");  // for the death report
  ASSERT_NE(t->caughtLimb, nullptr);
  Limb* held = t->caughtLimb;
  // At least 70 of the limb's 100 skin must go, leaving 30 or less; the 0.01 absorbs float
  // rounding.
  EXPECT_LE(held->skinHealth, 100 - 70 + 0.01f);
  EXPECT_GE(held->pain, 95);
  EXPECT_GE(body->shock, 95);
  const eng::Vector3 at = held->transform().position();
  step(30);  // limp: the limb stays where it was caught
  EXPECT_NEAR(held->transform().position().x, at.x, 0.05f);
  EXPECT_NEAR(held->transform().position().y, at.y, 0.05f);
  // A trap broken while it holds a limb lets go of it.
  ASSERT_EQ(held->rb->bodyType(), eng::RigidbodyType2D::Kinematic);
  // held stays valid because it belongs to the body, but t must not be used after this. The step
  // lets the destruction run, and with it the limb's return from kinematic to dynamic.
  eng::Engine::Destroy(t->gameObject());
  step(1);
  EXPECT_EQ(held->rb->bodyType(), eng::RigidbodyType2D::Dynamic);
}

TEST_F(ContactTrapsTest, SawBladeHitsLimbsAtMostEveryThirdOfASecondAndWearsDown) {
  auto* saw = Place<SawbladeScript>(SawbladeScript::kTemplate, BodyPos() + eng::Vector2{30, 30});
  ASSERT_NE(saw, nullptr);
  step(1);
  Limb* arm = body->limbs[3];
  const float skin = arm->skinHealth;
  saw->OnCollisionEnter2D(Touch(*saw, *arm));
  EXPECT_FLOAT_EQ(saw->bld->health(), 22.5f);
  EXPECT_FLOAT_EQ(arm->skinHealth, skin - 70);
  saw->OnCollisionEnter2D(Touch(*saw, *arm));  // within the cooldown: nothing
  EXPECT_FLOAT_EQ(saw->bld->health(), 22.5f);
  // At 60 steps a second, 22 steps are about 0.37 s, just past the third of a second; 20 would
  // land right on the limit.
  step(22);
  saw->OnCollisionEnter2D(Touch(*saw, *arm));
  EXPECT_FLOAT_EQ(saw->bld->health(), 3.125f);
}

TEST_F(ContactTrapsTest, CoilShocksEveryLimbOnceThenRechargesThirtySeconds) {
  auto* coil = Place<CoilScript>(CoilScript::kTemplate, BodyPos() + eng::Vector2{3, 0});
  ASSERT_NE(coil, nullptr);
  step(1);
  ZQDirectDeathCauseTracker::Clear(body);
  // One limb touches the coil, yet the shock has to reach all of them.
  coil->OnCollisionEnter2D(Touch(*coil, *body->limbs[5]));
  EXPECT_EQ(ZQDirectDeathCauseTracker::DirectCause(body), "Electrical coil");
  for (Limb* l : body->limbs) EXPECT_FLOAT_EQ(l->pain, 100);
  EXPECT_EQ(body->consciousness, 0);
  EXPECT_FLOAT_EQ(coil->cooldown, CoilScript::kRecharge);
  // Pain is wiped so that a second shock would show. The limit of 5 below leaves room for pain
  // from other sources, far under the 100 of a shock.
  for (Limb* l : body->limbs) l->pain = 0;
  step(60);
  coil->OnCollisionEnter2D(Touch(*coil, *body->limbs[5]));
  EXPECT_LT(body->limbs[0]->pain, 5);
  // Sixty steps take about 1 s off the recharge, so 0.9 leaves some slack. A second discharge
  // would have put the cooldown back to its full value and failed here.
  EXPECT_LT(coil->cooldown, CoilScript::kRecharge - 0.9f);
}

TEST_F(ContactTrapsTest, GroundGlassPutsShardsInABareFootAndIsUsedUp) {
  auto* glass = Place<GroundGlass>(GroundGlass::kTemplate, BodyPos() + eng::Vector2{0, -3});
  ASSERT_NE(glass, nullptr);
  // The glass is destroyed by its own contact, so a raw pointer would dangle; the handle turns
  // false instead.
  eng::Handle<GroundGlass> h(glass);
  glass->OnCollisionEnter2D(Touch(*glass, *body));
  // Both feet are added up, so the test does not depend on how the shards are shared between them.
  const int shards = body->limbs[11]->shrapnel + body->limbs[14]->shrapnel;
  EXPECT_EQ(shards, 5);
  step(1);
  EXPECT_FALSE(h);
}

TEST_F(ContactTrapsTest, BananaPlantTripsOnlyABodyFasterThanFive) {
  auto* plant = Place<BananaPlantSlip>(BananaPlantSlip::kTemplate, BodyPos() + eng::Vector2{0, -1});
  ASSERT_NE(plant, nullptr);
  // No step runs between setting the speed and calling the trigger, so friction cannot alter it:
  // 4.9 stays just under the limit and 8 is clearly over it.
  body->rb->SetVelocity({4.9f, 0});
  plant->OnTriggerEnter2D(body->GetComponent<eng::Collider2D>());
  EXPECT_TRUE(body->standing);
  body->rb->SetVelocity({8, 0});
  plant->OnTriggerEnter2D(body->GetComponent<eng::Collider2D>());
  EXPECT_FALSE(body->standing);
}

TEST_F(ContactTrapsTest, CactusAndFenceHurtOnEveryTouch) {
  auto* cactus = Place<CactusScript>(CactusScript::kTemplate, BodyPos() + eng::Vector2{2, 0});
  ASSERT_NE(cactus, nullptr);
  step(1);
  auto* be = cactus->GetComponent<BuildingEntity>();
  const float hp = be->health();
  cactus->OnCollisionEnter2D(Touch(*cactus, *body));
  EXPECT_FLOAT_EQ(be->health(), hp - 30);
  // Read before the next step, while the shock still has the exact value the touch gave it.
  EXPECT_EQ(body->shock, 30);

  auto* fence = Place<BarbedFence>(BarbedFence::kTemplate, BodyPos() + eng::Vector2{-20, 0});
  step(1);
  Limb* leg = body->limbs[9];
  const float skin = leg->skinHealth;
  fence->OnTriggerEnter2D(leg->GetComponent<eng::Collider2D>());
  EXPECT_FLOAT_EQ(fence->soundPlayCooldown, BarbedFence::kSoundCooldown);
  // Kept for the second touch, which must cut below this value although soundPlayCooldown is still
  // full: that timer holds back the sound, not the damage.
  const float once = leg->skinHealth;
  EXPECT_LE(once, skin - 10 + 0.01f);
  fence->OnTriggerEnter2D(leg->GetComponent<eng::Collider2D>());  // within the cooldown: cut again
  EXPECT_LT(leg->skinHealth, once);
}

TEST_F(ContactTrapsTest, SpikeStabberFiresOnceAtAMovingObject) {
  auto* spike = Place<SpikeStabberScript>(SpikeStabberScript::kTemplate, BodyPos() + eng::Vector2{0, -1.5f});
  ASSERT_NE(spike, nullptr);
  step(1);
  auto* be = spike->GetComponent<BuildingEntity>();
  spike->OnTriggerEnter2D(body->GetComponent<eng::Collider2D>());
  EXPECT_TRUE(spike->activated);
  EXPECT_EQ(be->description, Locale::GetBuilding("spikestabberdscused"));
  step(10);  // the spike is out: the body is frightened
  EXPECT_GE(body->eyeScareTime, 3);

  // The wall stabbers stab out of their wall, whatever rotation placement gave them.
  auto* side = Place<SpikeStabberScript>(SpikeStabberScript::kSideTemplate, BodyPos() + eng::Vector2{-30, 0});
  auto* flip = Place<SpikeStabberScript>(SpikeStabberScript::kSideFlipTemplate, BodyPos() + eng::Vector2{30, 0});
  ASSERT_NE(side, nullptr);
  ASSERT_NE(flip, nullptr);
  step(1);
  // Unturned, the up axis would be (0, 1) with an x of 0. An x of 1 or -1 therefore shows that the
  // stabber was turned to point right or left.
  EXPECT_NEAR(side->transform().up().x, 1, 1e-4f);
  EXPECT_NEAR(flip->transform().up().x, -1, 1e-4f);
}

}  // namespace
