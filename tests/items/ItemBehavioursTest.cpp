// The per-frame item behaviours: crystal shards on the body that carries them,
// the light bulb in a mouth, the gravity bag, the campfire, the cryogenic core
// and the worn auto pump.
#include <gtest/gtest.h>

#include "creatures/CreatureTemplates.h"
#include "creatures/CrystalDeathAnimation.h"
#include "creatures/CrystalEnemy.h"
#include "items/AutoPump.h"
#include "items/BatteryItem.h"
#include "items/CustomItemBehaviour.h"
#include "items/GeigeFruitScript.h"
#include "items/InventorySlot.h"
#include "items/ItemsFixture.h"
#include "world/FluidManager.h"

#include "core/Sound.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"

namespace {

// Runs item behaviours through whole frames on a real body. Items are held, worn or left lying,
// time is stepped, and the effect is read from the body, the world or the item's disappearance.
class ItemBehavioursTest : public itemstest::ItemsTest {
 protected:
  void simulate(float seconds) { step(static_cast<int>(seconds * 60 + 0.5f)); }
  // The pick-up is forced, so distance does not matter. The extra step gives the behaviour a first
  // frame in its holder.
  Item* Held(const std::string& id, int slot) {
    Item* it = Spawn(id, {0, 0});
    body->PickUpItem(it, slot, true);
    step(1);
    return it;
  }
  // Looks the pointer up in the list and reads the item only if it is found there, so it can be
  // asked about an item that no longer exists. Marked for destruction counts as gone.
  bool Gone(Item* it) {
    for (Item* x : Item::allItems)
      if (x == it) return x->pendingDestroy();
    return true;
  }
};

TEST_F(ItemBehavioursTest, EveryBehaviourIdGetsTheComponentFromItsTemplate) {
  for (const std::string& id : Item::CatalogueIds()) {
    // Goes through the whole catalogue, so a new id with a behaviour is covered without a change
    // here.
    if (!CustomItemBehaviour::HasBehaviour(id)) continue;
    Item* it = Spawn(id, {4, 4});
    ASSERT_NE(it, nullptr) << id;
    EXPECT_NE(it->GetComponent<CustomItemBehaviour>(), nullptr) << id;
  }
}

TEST_F(ItemBehavioursTest, CrystalShardsActOnTheBodyThatHoldsThem) {
  // prepare moves the value away from its limit so that the shard has room to act, read fetches
  // it, and perSecond is the expected change. It is negative where the shard takes something away.
  struct Case {
    const char* id;
    void (*prepare)(Body&);
    float (*read)(const Body&);
    float perSecond;
  } cases[] = {
      {"bloodcrystalshard", [](Body& b) { b.bloodVolume = 90; }, [](const Body& b) { return b.bloodVolume; }, 0.08f},
      {"oxygencrystalshard", [](Body& b) { b.stamina = 20; }, [](const Body& b) { return b.stamina; }, 2},
      {"soothingcrystalshard", [](Body& b) { b.happiness = 0; }, [](const Body& b) { return b.happiness; }, 0.06f},
      {"digestioncrystalshard", [](Body& b) { b.venomTotal = 10; }, [](const Body& b) { return b.venomTotal; }, -0.25f},
  };
  // The body changes these values on its own too: the shard's part is the
  // difference between a second held and a second with the shard on the ground.
  for (const Case& c : cases) {
    Item* shard = Held(c.id, 0);
    c.prepare(*body);
    float before = c.read(*body);
    simulate(1);
    const float held = c.read(*body) - before;
    body->DropItem(0);
    step(1);
    // Prepared again, so that the loose second starts from the same value as the held one and the
    // body's own drift cancels out in the difference.
    c.prepare(*body);
    before = c.read(*body);
    simulate(1);
    const float loose = c.read(*body) - before;
    // A quarter of the rate plus 0.01 is allowed: 2 a second may be off by 0.51, and 0.08 by 0.03.
    EXPECT_NEAR(held - loose, c.perSecond, std::abs(c.perSecond) * 0.25f + 0.01f) << c.id;
    eng::Engine::Destroy(shard->gameObject());
  }
}

TEST_F(ItemBehavioursTest, ALightBulbBreaksAfterOneAndAHalfSecondsInAMouthCountedOverAllTimes) {
  Item* bulb = Held("lightbulb", 2);
  Limb* mouth = body->slots[2]->limb;
  ASSERT_NE(mouth, nullptr);
  // One second now and 0.6 after the bulb is picked up again make more than 1.5. Had dropping it
  // reset the count, it would still be whole at the end.
  simulate(1);
  body->DropItem(2);
  step(1);
  EXPECT_FALSE(Gone(bulb));
  body->PickUpItem(bulb, 2, true);
  // Taken right before the last stretch, so the loss of 30 is that of the burst and not of
  // anything earlier.
  const float skin = mouth->skinHealth;
  simulate(0.6f);
  EXPECT_TRUE(Gone(bulb));
  EXPECT_NEAR(mouth->skinHealth, skin - 30, 1);
  EXPECT_EQ(mouth->shrapnel, 5);
  EXPECT_NEAR(body->adrenaline, 60, 1);

  // Dune never breaks one.
  body->charType = 2;
  Item* other = Held("lightbulb", 2);
  simulate(2);
  EXPECT_FALSE(Gone(other));
}

TEST_F(ItemBehavioursTest, AGravityBagExplodesWhenDrainedOnlyWithABatteryIn) {
  Item* bag = Spawn("gravbag", {6, 0});
  step(1);
  auto* battery = bag->GetComponent<BatteryItem>();
  ASSERT_NE(battery, nullptr);
  auto* c = bag->GetComponent<Container>();
  ASSERT_NE(c, nullptr);
  battery->batteryType = "smallbattery";
  bag->condition = 1;
  step(1);
  EXPECT_FLOAT_EQ(c->encumberanceMult, 0);  // charged, the contents weigh nothing
  battery->batteryType.clear();  // no battery: it reads empty but never explodes
  bag->condition = 0;
  step(2);
  EXPECT_FALSE(Gone(bag));
  EXPECT_FLOAT_EQ(c->encumberanceMult, 1);
  // The charge is still 0, so the return of the battery type alone sets the explosion off.
  battery->batteryType = "smallbattery";
  step(1);
  EXPECT_TRUE(Gone(bag));
}

TEST_F(ItemBehavioursTest, AHeldCampfireIsDroppedWithWhateverIsInTheOtherHand) {
  // The rock has to be in the hand first. The campfire is let go within a step of being taken,
  // together with what the other hand holds at that moment.
  Item* rock = Held("rock", 1);
  Item* fire = Held("campfire", 0);
  step(1);
  EXPECT_EQ(body->GetItem(0), nullptr);
  EXPECT_EQ(body->GetItem(1), nullptr);
  EXPECT_FALSE(Gone(fire));
  EXPECT_FALSE(Gone(rock));
}

TEST_F(ItemBehavioursTest, TheCryogenicCoreFreezesMagmaOnceAndChillsThePlayer) {
  CreatureTemplates::RegisterAll();
  FluidManager* fluids = FluidManager::main;
  ASSERT_NE(fluids, nullptr);
  Item* core = Spawn("cryogeniccore", {2, 0});
  step(1);
  // Liquids are set by block cell, so the core's world position is converted first and the two
  // pools are placed relative to it.
  const eng::Vector2Int cell = world->WorldToBlockPos({2, 0});
  fluids->SetLiquid(cell.x + 3, cell.y, 6);
  fluids->SetLiquid(cell.x - 2, cell.y + 2, 1);
  body->temperature = 42;
  // All of the burst happens in this step: the core is spent, the player loses 10 degrees, liquid
  // 6 gives way to block 37 and liquid 1 is gone from its cell.
  step(1);
  EXPECT_LE(core->condition, 0);
  EXPECT_NEAR(body->temperature, 32, 0.5f);
  EXPECT_EQ(world->GetBlock(eng::Vector2Int{cell.x + 3, cell.y}), 37);
  EXPECT_EQ(fluids->GetLiquid(cell.x + 3, cell.y), 0);
  EXPECT_EQ(fluids->GetLiquid(cell.x - 2, cell.y + 2), 0);
  // The burst's haze collapses and goes.
  ASSERT_EQ(eng::Engine::FindObjectsOfType<CrystalDeathAnimation>().size(), 1u);
  simulate(2);
  EXPECT_TRUE(eng::Engine::FindObjectsOfType<CrystalDeathAnimation>().empty());
  // Only once.
  body->temperature = 42;
  step(1);
  EXPECT_NEAR(body->temperature, 42, 0.5f);
}

TEST_F(ItemBehavioursTest, AWornChargedAutoPumpLiftsALowPressure) {
  Item* pump = Spawn("autopump", {0, 0});
  ASSERT_NE(pump->GetComponent<AutoPump>(), nullptr);
  step(1);
  // The highest pressure over a second and a half from 60.
  auto peak = [this] {
    body->bloodPressure = 60;
    float top = 0;
    for (int i = 0; i < 90; ++i) {
      step(1);
      top = std::max(top, body->bloodPressure);
    }
    return top;
  };
  EXPECT_LT(peak(), 85);  // in a pocket it does nothing
  body->WearWearable(pump);
  // The gap between 85 without the pump and 100 with it leaves room for what the body recovers by
  // itself.
  EXPECT_GE(peak(), 100);
  pump->condition = 0;  // an empty battery
  step(1);
  EXPECT_LT(peak(), 85);
}

TEST_F(ItemBehavioursTest, ASpentExposedCoreReleasesTwoTintedCrystalCreatures) {
  CreatureTemplates::RegisterAll();
  Item* core = Spawn("exposedcore", {3, 3});
  step(1);
  EXPECT_TRUE(eng::Engine::FindObjectsOfType<CrystalEnemy>().empty());
  core->condition = 0;
  step(1);
  EXPECT_TRUE(Gone(core));
  const auto enemies = eng::Engine::FindObjectsOfType<CrystalEnemy>();
  ASSERT_EQ(enemies.size(), 2u);
  for (CrystalEnemy* e : enemies) {
    ASSERT_NE(e->sprite, nullptr);
    const eng::Color c = e->sprite->color;
    // Each channel drawn in 0.5..1, times the tint's own 0.9..1.
    for (float v : {c.r, c.g, c.b}) {
      // The lowest possible channel is 0.5 times 0.9, which is 0.45, and the highest is 1 times 1.
      EXPECT_GE(v, 0.45f);
      EXPECT_LE(v, 1.0f);
    }
  }
  // Each creature draws its own colour; a single draw shared by both would make the reds equal.
  EXPECT_NE(enemies[0]->sprite->color.r, enemies[1]->sprite->color.r);
}

// Counts the one-shot sounds of `clip` played so far.
int PlayedCount(const std::string& clip) {
  int n = 0;
  // One-shot sounds are recognized by the name of their object. The clip is matched by part of its
  // name, and only sources that still exist are seen.
  for (auto* src : eng::Engine::FindObjectsOfType<eng::AudioSource>())
    if (src->clip && src->gameObject()->name() == Sound::kObjectName && src->clip->name().find(clip) != std::string::npos)
      ++n;
  return n;
}

TEST_F(ItemBehavioursTest, APopFruitPopsOnAHardHitAtMostOnceASecond) {
  Wall({6, 0}, {1, 8});
  Item* fruit = Spawn("popfruit", {2, 0});
  ASSERT_NE(fruit->GetComponent<GeigeFruitScript>(), nullptr);
  auto* rb = fruit->GetComponent<eng::Rigidbody2D>();
  ASSERT_NE(rb, nullptr);
  // Whether a throw at `speed` into the wall pops the fruit.
  auto pops = [&](float speed) {
    // Removes the sounds of earlier throws, so the count below belongs to this one.
    for (auto* src : eng::Engine::FindObjectsOfType<eng::AudioSource>())
      if (src->gameObject()->name() == Sound::kObjectName) eng::Engine::Destroy(src->gameObject());
    fruit->transform().SetPosition(eng::Vector3{2, 0, 0});
    rb->SetVelocity({speed, 0});
    step(20);
    // Exactly one pop is asked for, so a fruit that popped again on the rebound would fail as
    // well.
    return PlayedCount("fireworkpop") == 1;
  };
  simulate(1.5f);
  EXPECT_FALSE(pops(8));  // a soft knock
  EXPECT_TRUE(pops(30));
  // A throw lasts 20 steps, a third of a second, so this hit comes too soon after the last pop.
  // The further second below lets the wait run out.
  EXPECT_FALSE(pops(30));  // within the second since the pop
  simulate(1);
  EXPECT_TRUE(pops(30));
}

}  // namespace
