// Swings with tools and bare hands: digging through the block damage, hits on
// objects, the cooldown's refusal and the off hand's share.
#include <gtest/gtest.h>

#include <cmath>

#include "creatures/CoilScript.h"
#include "creatures/SawbladeScript.h"
#include "items/AttackInfo.h"
#include "items/InventorySlot.h"
#include "items/ItemsFixture.h"
#include "engine/core/Templates.h"
#include "items/MeleeSwings.h"
#include "mods/ZQQoLMobileRuntime.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "items/HitFlash.h"
#include "player/SwingTrail.h"
#include "world/DamageNumberScript.h"
#include "world/WorldObjectTemplates.h"
#include "world/BuildingEntity.h"
#include "world/WorldServices.h"

namespace {

class BodyAttackTest : public itemstest::ItemsTest {
 protected:
  // The game's object templates, with the swing streaks and hit effects.
  void SetUp() override {
    itemstest::ItemsTest::SetUp();
    WorldObjectTemplates::RegisterAll();
    SwingTrail::RegisterTemplates();
  }
  void TearDown() override {
    WorldObjectTemplates::UnregisterAll();
    itemstest::ItemsTest::TearDown();
  }
  static std::vector<std::string> Numbers() {
    std::vector<std::string> out;
    for (auto* t : eng::Engine::FindObjectsOfType<eng::TextRenderer>())
      if (t->GetComponent<DamageNumberScript>()) out.push_back(t->text);
    return out;
  }
  eng::Vector2 Torso() { return eng::Vector2(body->limb(1)->transform().position()); }
  // A block two cells to the right of the upper torso, drawn with its collider.
  eng::Vector2Int BlockAhead(uint16_t id) {
    eng::Vector2Int c = world->WorldToBlockPos(Torso());
    c.x += 2;
    world->SetBlock(c, id);
    world->UpdateWorld();
    step();
    return c;
  }
  // Strength of a swing in the active hand (no bonus strength).
  float Strength() {
    return body->slots[static_cast<size_t>(body->handSlot)]->armPowerMult() * (body->handSlot == 1 ? 0.75f : 1.0f) *
           (1 + 0.0334f * body->skills.STRFrom10());
  }
  bool Swing(const std::string& tool, eng::Vector2 at) {
    body->attackCooldown = 0;
    // The swing's bend and push of the drawn body fade between real swings; these
    // follow one another within a frame, so they start from rest.
    body->attackRot = 0, body->visualBodyOffset = {};
    body->stamina = 100;
    body->targetLookPos = at;
    AttackInfo atk = MeleeSwings::Record(*MeleeSwings::Find(tool));
    return body->Attack(atk, 0);
  }
};

TEST_F(BodyAttackTest, DiggingTakesTheHitsHealthToolPowerAndDamageGive) {
  struct Case {
    uint16_t id;
    const char* tool;
    const char* drop;  // always dropped, or "" for nothing
  };
  const Case cases[] = {{16, "wrench", ""}, {1, "pickaxe", ""}, {6, "pickaxe", nullptr}, {34, "shovel", "rawcopper"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(BlockInfo::NameKey(k.id));
    const eng::Vector2Int c = BlockAhead(k.id);
    const auto info = WorldGeneration::GetBlockInfo(k.id);
    const float perHit = Strength() * MeleeSwings::Find(k.tool)->structuralDamage *
                         WorldGeneration::GetRunSettingFloat("attackdamage");
    const int expected = static_cast<int>(std::ceil(info->health / perHit - 1e-4f));
    world_services::ClearRecent();
    int hits = 0;
    while (world->GetBlock(c) != 0 && hits < 1000) {
      ASSERT_TRUE(Swing(k.tool, world->BlockToWorldPos(c)));
      ++hits;
    }
    EXPECT_EQ(hits, expected);
    const auto& items = world_services::RecentItems();
    if (k.drop == nullptr) {
      for (const auto& it : items) EXPECT_EQ(it.id, "scrapmetal");  // steel drops scrap at a chance
    } else if (*k.drop == 0) {
      EXPECT_TRUE(items.empty());
    } else {
      ASSERT_EQ(items.size(), 1u);
      EXPECT_EQ(items[0].id, k.drop);
    }
  }
}

TEST_F(BodyAttackTest, CooldownRefusesAndAMissStillCosts) {
  body->attackCooldown = 0.1f;
  body->targetLookPos = Torso() + eng::Vector2{3, 0};
  AttackInfo atk = MeleeSwings::Record(*MeleeSwings::Find("pickaxe"));
  EXPECT_FALSE(body->Attack(atk, 0));
  EXPECT_FLOAT_EQ(atk.damage, 60);  // untouched, not even scaled

  // Nothing in reach: the swing is paid for but misses.
  body->attackCooldown = 0;
  const float stamina = body->stamina;
  EXPECT_FALSE(body->Attack(atk, 0));
  EXPECT_FLOAT_EQ(body->stamina, stamina - 1.75f);
  EXPECT_GT(body->attackCooldown, 0);
}

TEST_F(BodyAttackTest, ThePoweredCuttersSwingABeamAndThePlasmaCutterBitesMetal) {
  struct Case {
    const char* tool;
    const char* anim;
    const char* sound;
    bool metal;
  };
  for (const Case& c : {Case{"minilaserdrill", "LaserAnim", "laser", false}, Case{"plasmacutter", "LaserAnim", "laser", true},
                        Case{"heavydrill", "", nullptr, false}, Case{"pickaxe", "SwingAnim", "BSSwing1", false}}) {
    SCOPED_TRACE(c.tool);
    const AttackInfo a = MeleeSwings::Record(*MeleeSwings::Find(c.tool));
    EXPECT_EQ(a.attackAnim, c.anim);
    if (c.sound) {
      ASSERT_FALSE(a.swingSounds.empty());
      EXPECT_EQ(a.swingSounds[0], c.sound);
      EXPECT_FLOAT_EQ(a.volume, std::string(c.anim) == "LaserAnim" ? 0.8f : 0.5f);
    } else {
      EXPECT_TRUE(a.swingSounds.empty());
    }
    EXPECT_EQ(a.metalMoreDamage, c.metal);
    if (!a.attackAnim.empty()) {
      EXPECT_TRUE(eng::Templates::Exists(a.attackAnim));
    }
  }
}

TEST_F(BodyAttackTest, ObjectsTakeStructuralDamageAndTheOffHandHitsForThreeQuarters) {
  const auto crate = [&](float health) {
    auto* go = eng::GameObject::Create("crate");
    go->transform().SetPosition(Torso() + eng::Vector2{2.5f, 0});
    go->AddComponent<eng::BoxCollider2D>()->SetSize({1, 1});
    auto* be = go->AddComponent<BuildingEntity>(health);
    be->id = "crate";
    step();
    return be;
  };
  const float scale = WorldGeneration::GetRunSettingFloat("attackdamage");
  BuildingEntity* a = crate(1000);
  body->handSlot = 0;
  const float e0 = Strength();
  ASSERT_TRUE(Swing("wrench", Torso() + eng::Vector2{2.5f, 0}));
  EXPECT_NEAR(a->health(), 1000 - e0 * 25 * scale, 1e-2f);
  eng::Engine::DestroyImmediate(a->gameObject());

  BuildingEntity* b = crate(1000);
  body->handSlot = 1;
  const float e1 = Strength();
  ASSERT_TRUE(Swing("wrench", Torso() + eng::Vector2{2.5f, 0}));
  EXPECT_NEAR(b->health(), 1000 - e1 * 25 * scale, 1e-2f);
  EXPECT_NEAR(e1 / body->slots[1]->armPowerMult(), 0.75f * e0 / body->slots[0]->armPowerMult(), 1e-4f);
}

// Bare claws against a saw blade throw the body down, against a coil shock the
// head; a tool's swing at either leaves the body standing.
TEST_F(BodyAttackTest, UnarmedHitsOnASawBladeOrACoilHurtTheSwinger) {
  SawbladeScript::RegisterTemplates();
  CoilScript::RegisterTemplates();
  for (const char* hazard : {CoilScript::kTemplate, SawbladeScript::kTemplate}) {
    SCOPED_TRACE(hazard);
    const eng::Vector2 at = Torso() + eng::Vector2{2.5f, 0};
    eng::GameObject* go = eng::Templates::Instantiate(hazard, {at.x, at.y, 0}, 0);
    ASSERT_NE(go, nullptr);
    if (auto* coil = go->GetComponent<CoilScript>()) coil->cooldown = 0;
    step();
    ASSERT_TRUE(body->standing) << "before";
    ASSERT_TRUE(Swing("wrench", at));
    EXPECT_TRUE(body->standing);
    body->attackCooldown = 0, body->attackRot = 0, body->visualBodyOffset = {}, body->stamina = 100;
    body->targetLookPos = at;
    body->limb(0)->pain = 0;
    body->DoUnarmedAttack();
    EXPECT_FALSE(body->standing);
    if (go->GetComponent<CoilScript>()) {
      EXPECT_FLOAT_EQ(body->limb(0)->pain, 100);
    }
    eng::Engine::DestroyImmediate(go);
    body->Heal(false);  // the next hazard meets a sound body
    body->Stand(true);
    step(30);
  }
}

// The catalogue's use action swings the tool in hand and wears it per hit.
TEST_F(BodyAttackTest, UsingAHeldPickaxeDigsAndWearsIt) {
  Item* pick = Spawn("pickaxe", Torso() + eng::Vector2{1, 0});
  body->PickUpItem(pick, 0, false);
  ASSERT_EQ(body->GetItem(0), pick);
  body->handSlot = 0;
  const eng::Vector2Int c = BlockAhead(16);
  const float before = pick->condition;
  body->targetLookPos = world->BlockToWorldPos(c);
  body->UseItemInHand();
  EXPECT_EQ(world->GetBlock(c), 0);
  EXPECT_NEAR(pick->condition, before - 1.0f / 550, 1e-6f);
  body->UseItemInHand();  // still cooling down: no swing, no wear
  EXPECT_NEAR(pick->condition, before - 1.0f / 550, 1e-6f);
}

// A creature in the swing's box takes the swing's damage and slows the next
// swing; behind a wall it is out of reach. The quality-of-life aim moves the
// look target onto it first.
TEST_F(BodyAttackTest, CreaturesInReachAreHitUnlessAWallStandsBetween) {
  const auto creature = [&](eng::Vector2 at) {
    auto* go = eng::GameObject::Create("critter");
    go->transform().SetPosition(at);
    go->AddComponent<eng::BoxCollider2D>()->SetSize({0.8f, 0.8f});
    auto* be = go->AddComponent<BuildingEntity>(500.0f);
    be->id = "critter";
    be->animal = true;
    step();
    return be;
  };
  const float scale = WorldGeneration::GetRunSettingFloat("attackdamage");
  body->handSlot = 0;
  const eng::Vector2 at = Torso() + eng::Vector2{2.5f, 0.3f};
  BuildingEntity* c = creature(at);
  const float e = Strength();
  auto* picture = c->gameObject()->AddComponent<eng::SpriteRenderer>();
  picture->sprite = eng::Sprite::Solid(8, 8, {1, 1, 1, 1}, 8);
  ASSERT_TRUE(Swing("wrench", Torso() + eng::Vector2{2.5f, -0.6f}));
  const float dealt = e * MeleeSwings::Record(*MeleeSwings::Find("wrench")).damage * scale;
  EXPECT_NEAR(c->health(), 500 - dealt, 1e-2f);
  // The number of the blow and a flash of the creature's picture that follows it.
  EXPECT_EQ(Numbers(), std::vector<std::string>{std::to_string(static_cast<int>(dealt))});
  HitFlash* flash = c->gameObject()->GetComponentInChildren<HitFlash>();
  ASSERT_NE(flash, nullptr);
  EXPECT_EQ(flash->GetComponent<eng::SpriteRenderer>()->sprite, picture->sprite);
  const float plain = MeleeSwings::Record(*MeleeSwings::Find("wrench")).cooldown / (0.01f * body->consciousness) *
                      (1 + body->overEncumberance) / (1 + 0.66f * body->stimulantMultiplier);
  EXPECT_NEAR(body->attackCooldown, plain * 3.5f, 1e-4f);
  EXPECT_NEAR(cam->lastAttackCool, body->attackCooldown, 1e-6f);

  // The assist aims at the creature's centre; off, the look target stays.
  ZQQoLMobileAdapter::Configure(true);
  const eng::Vector2 off = Torso() + eng::Vector2{2.5f, -0.6f};
  Swing("wrench", off);
  EXPECT_NEAR(body->targetLookPos.x, at.x, 1e-3f);
  EXPECT_NEAR(body->targetLookPos.y, at.y, 1e-3f);
  ZQQoLMobileRuntime::SetAnimalAttackAssist(false);
  Swing("wrench", off);
  EXPECT_NEAR(body->targetLookPos.y, off.y, 1e-6f);
  ZQQoLMobileAdapter::Configure(false);
  eng::Engine::DestroyImmediate(c->gameObject());

  // Behind a wall: the wall takes the blow.
  const eng::Vector2Int wall = BlockAhead(16);
  BuildingEntity* hidden = creature(world->BlockToWorldPos(wall) + eng::Vector2{2, 0});
  Swing("wrench", world->BlockToWorldPos(wall) + eng::Vector2{2, 0});
  EXPECT_FLOAT_EQ(hidden->health(), 500);
  // The block's cell flashes its outline; numbers fade and go after half a second.
  bool cellFlash = false;
  for (auto* f : eng::Engine::FindObjectsOfType<HitFlash>())
    cellFlash |= f->GetComponent<eng::SpriteRenderer>()->sprite == cam->defaultHoverSquareSprite &&
                 (eng::Vector2(f->transform().position()) - world->BlockToWorldPos(wall)).magnitude() < 1e-3f;
  EXPECT_TRUE(cellFlash);
  EXPECT_FALSE(Numbers().empty());
  step(35);
  EXPECT_TRUE(Numbers().empty());
}

}  // namespace

// A block struck on its underside close to the corner: the point a little on along the aim
// lies in the air beside it, yet the block is what the swing hit and what takes the damage.
TEST_F(BodyAttackTest, ABlockStruckNearItsCornerTakesTheDamageNotTheAirBesideIt) {
  eng::Vector2Int c = world->WorldToBlockPos(Torso());
  c.x += 1;
  c.y += 2;
  world->SetBlock(c, 11);  // wood
  world->UpdateWorld();
  step();
  ASSERT_EQ(world->GetBlock(eng::Vector2Int{c.x + 1, c.y}), BlockInfo::kAir);
  const eng::Vector2 centre = world->BlockToWorldPos(c);
  const eng::Vector2 corner{centre.x + 0.49f, centre.y - 0.5f};  // on the underside, by the right edge
  int hits = 0;
  while (world->GetBlock(c) != BlockInfo::kAir && hits < 50) {
    ASSERT_TRUE(Swing("wrench", corner));
    ++hits;
  }
  EXPECT_EQ(world->GetBlock(c), BlockInfo::kAir) << "after " << hits << " swings";
}
