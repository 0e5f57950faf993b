// The one gunshot resolver on the player's real body: world objects in front of
// a body are damaged and passed through, the ground stops the shot, the head
// shot wrecks the head, and a shot hurts a body only once.
#include <gtest/gtest.h>

#include "player/DelayedAchievement.h"

#include "items/GunShot.h"
#include "items/ItemsFixture.h"
#include "world/BuildingEntity.h"

namespace {

class GunShotTest : public itemstest::ItemsTest {
 protected:
  void SetUp() override {
    ItemsTest::SetUp();
    GunShot::RegisterTemplates();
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
  BuildingEntity* Crate(eng::Vector2 at, bool ground) {
    auto* go = eng::GameObject::Create("Crate");
    go->SetLayer(eng::LayerMask::NameToLayer(ground ? "Ground" : "Descriptor"));
    go->transform().SetPosition(at);
    go->AddComponent<eng::BoxCollider2D>()->SetSize({0.5f, 3});
    return go->AddComponent<BuildingEntity>(1000.0f);
  }
  FireInfo AtBody(float fromX) {
    FireInfo f;
    f.pos = BodyPos() + eng::Vector2{fromX, 0};
    f.dir = {fromX < 0 ? 1.0f : -1.0f, 0};
    f.doTinnitus = false;
    return f;
  }
};

TEST_F(GunShotTest, AWorldObjectIsDamagedAndPassedTheGroundStopsTheShot) {
  BuildingEntity* crate = Crate(BodyPos() + eng::Vector2{-4, 0}, false);
  const float skin = Skin();
  GunShot::Fire(AtBody(-8));
  EXPECT_GE(crate->health(), 1000 - 150 * 1.15f - 0.01f);
  EXPECT_LE(crate->health(), 1000 - 150 * 0.85f + 0.01f);
  // Skin loss of 70..100 on one limb: the body behind the crate was hurt once
  // (a bone the shot breaks, three times in ten, tears 33 more).
  bool broke = false;
  for (Limb* l : body->limbs) broke = broke || (l && l->broken);
  EXPECT_GE(skin - Skin(), 70 - 0.01f);
  EXPECT_LE(skin - Skin(), 100 + (broke ? 33 : 0) + 0.01f);
  EXPECT_FALSE(body->standing);  // knocked down at m = 1

  // A world object on the ground layer takes the damage and ends the shot.
  BuildingEntity* wall = Crate(BodyPos() + eng::Vector2{5, 0}, true);
  const float skin2 = Skin();
  GunShot::Fire(AtBody(9));
  EXPECT_LT(wall->health(), 1000);
  EXPECT_FLOAT_EQ(Skin(), skin2);
}

TEST_F(GunShotTest, AHeadShotKnocksOutAndHurtsTheBrainTheGunOwnersShotHarmsNothing) {
  FireInfo own = AtBody(-8);
  own.ignoreBody = true;
  const float skin = Skin();
  GunShot::Fire(own);
  EXPECT_FLOAT_EQ(Skin(), skin);

  FireInfo head = AtBody(-8);
  head.forceHead = true;
  GunShot::Fire(head);
  Limb* h = body->limbs[0];
  EXPECT_LE(body->consciousness, 30);  // knocked out; a disfigured face leaves 30
  EXPECT_LT(body->brainHealth, 100 - 10 + 0.01f);
  EXPECT_EQ(h->shrapnel, 5);
  EXPECT_GE(body->internalBleeding, 18 - 0.01f);
  // Surviving it ten minutes earns "AINTTHATAKICKTOTHEHEAD".
  auto* later = cam->GetComponent<DelayedAchievement>();
  ASSERT_NE(later, nullptr);
  EXPECT_EQ(later->ach, "AINTTHATAKICKTOTHEHEAD");
  EXPECT_FLOAT_EQ(later->timer, 600);
  EXPECT_GE(h->pain, 80 - 0.01f);
}

TEST_F(GunShotTest, ABlockTakesTheStructureDamageAndACreatureTheAnimalDamage) {
  // A rock face six units right of the body, with a crate behind it.
  const eng::Vector2Int c = world->WorldToBlockPos(BodyPos());
  Fill(c.x - 10, c.y - 10, c.x + 10, c.y + 10, 0);
  for (int y = c.y - 3; y <= c.y + 3; ++y) world->SetBlock(c.x + 6, y, 1);
  BuildingEntity* behind = Crate(world->BlockToWorldPos({c.x + 9, c.y}), false);
  step(1);  // the chunk's colliders follow the cells
  FireInfo f;
  f.pos = world->BlockToWorldPos(c) + eng::Vector2{2, 0};  // past the body already
  f.dir = {1, 0};
  f.doTinnitus = false;
  const auto info = WorldGeneration::GetBlockInfo(1);
  ASSERT_TRUE(info.has_value());
  GunShot::Fire(f);
  const eng::Vector2Int hit{c.x + 6, c.y};
  if (world->GetBlock(hit) == 1) {
    BlockDamage* rec = world->GetBlockDamage(hit);
    ASSERT_NE(rec, nullptr);
    EXPECT_GE(rec->damage, 150 * 0.85f - 0.01f);
    EXPECT_LE(rec->damage, 150 * 1.15f + 0.01f);
  } else {
    EXPECT_LE(info->health, 150 * 1.15f);  // a weak block breaks at once
  }
  EXPECT_FLOAT_EQ(behind->health(), 1000);  // the rock stopped the shot

  // A creature on the way takes the animal damage and lets the shot pass on.
  for (int y = c.y - 3; y <= c.y + 3; ++y) world->SetBlock(c.x + 6, y, 0);
  step(1);
  BuildingEntity* beast = Crate(world->BlockToWorldPos({c.x + 5, c.y}), false);
  beast->animal = true;
  FireInfo g = f;
  g.animalDamage = 400;
  GunShot::Fire(g);
  EXPECT_GE(1000 - beast->health(), 400 * 0.85f - 0.01f);
  EXPECT_LE(1000 - beast->health(), 400 * 1.15f + 0.01f);
  EXPECT_LT(behind->health(), 1000);
}

TEST_F(GunShotTest, TinnitusNearThePlayerOnlyWithoutHearingProtection) {
  FireInfo f = AtBody(-8);
  f.doTinnitus = true;
  f.dir = {0, 1};  // past the body, not at it
  f.pos = BodyPos() + eng::Vector2{-8, 0};
  GunShot::Fire(f);
  EXPECT_GE(body->hearingLoss, 10 - 0.01f);
  EXPECT_EQ(body->eyeCloseTime, 4);
  const float loss = body->hearingLoss;
  f.pos = BodyPos() + eng::Vector2{-21, 0};
  GunShot::Fire(f);
  EXPECT_FLOAT_EQ(body->hearingLoss, loss);
}

}  // namespace
