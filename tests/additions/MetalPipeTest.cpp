// The metal pipe: its row, making one, the troll-items starting pipe, the
// swing's own target search and the knock-back, on the items fixture's player.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "additions/ZQBuilderDummy.h"
#include "additions/ZQBuilderMode.h"
#include "additions/ZQMetalPipeBootstrap.h"
#include "additions/ZQMetalPipeItem.h"
#include "core/ZQGameplayOptions.h"
#include "engine/core/Engine.h"
#include "items/InventorySlot.h"
#include "items/ItemsFixture.h"
#include "multiplayer/sync/ZQMultiplayerExtensions.h"

namespace {

using Pipe = ZQMetalPipeItem;
using Boot = ZQMetalPipeBootstrap;

// Checks the metal pipe from its catalogue row to the blow it lands. The bootstrap registers the
// row, spawns pipes and grants a starting one when the troll-items option is on; the item
// component performs the swing. A swing looks along the aim from the torso for a body or a dummy,
// stops at solid world, and records its outcome in lastTarget and lastVolume, which the tests
// read. Bodies are disabled and placed at the origin, so expected positions and velocities come
// from the pipe code alone.
class MetalPipeTest : public itemstest::ItemsTest {
 protected:
  void SetUp() override {
    itemstest::ItemsTest::SetUp();
    body->SetEnabled(false);  // the body's own movement stays out of the way
    body->transform().SetPosition({0, 0, 0});
  }
  Boot* StartBootstrap() { return eng::GameObject::Create("ZQ Multiplayer Runtime")->AddComponent<Boot>(); }
  int Pipes() {
    int n = 0;
    for (Item* i : eng::Engine::FindObjectsOfType<Item>(true)) n += i->id == "metalpipe";
    return n;
  }
  Body* OtherBodyAt(float x) {
    Body* b = BodyTemplate::CreateBody(0, {x, 0});
    b->SetEnabled(false);
    b->standing = true;  // as once its first frame has run
    // New colliders have to reach the physics world at once, because the tests cast against them
    // without stepping a frame first.
    eng::Physics2D::SyncTransforms();
    return b;
  }
  Pipe* HeldPipe() {
    Item* item = Boot::SpawnMetalPipe({0, 0, 0});
    return item ? item->GetComponent<Pipe>() : nullptr;
  }
  void AimAt(float x, float y) { body->targetLookPos = {x, y}; }
};

TEST_F(MetalPipeTest, TheRowAndAPipeMadeForTheBuilder) {
  ASSERT_TRUE(Item::GlobalItems.contains("metalpipe"));
  const ItemInfo& row = *Item::GlobalItems.find("metalpipe")->second;
  EXPECT_TRUE(row.usableWithLMB && row.onlyHoldInHands && row.autoAttack && !row.destroyAtZeroCondition);
  EXPECT_FLOAT_EQ(row.weight, 1.65f);
  EXPECT_TRUE(row.useAction);
  // A catalogue without the row gets it from the bootstrap.
  Item::GlobalItems.erase("metalpipe");
  // The row was just erased, so finding it again below shows that registration fills in a missing
  // entry.
  Boot::EnsureRegistered();
  ASSERT_TRUE(Item::GlobalItems.contains("metalpipe"));
  EXPECT_EQ(Item::GlobalItems.find("metalpipe")->second->description, "OH MY EARS!(오 내 귀!)");

  Item* item = Boot::SpawnMetalPipe({3, 2, 0});
  ASSERT_TRUE(item);
  EXPECT_EQ(item->id, "metalpipe");
  ASSERT_TRUE(item->GetComponent<Pipe>());
  EXPECT_TRUE(item->GetComponent<Pipe>()->pipeClip) << "the clang";
  // It never wears out.
  item->condition = 0.4f;
  // One frame is enough for the pipe to put its condition back from 0.4 to 1.
  step(1);
  EXPECT_FLOAT_EQ(item->condition, 1);
  // The fallback picture: 48 × 10 at 16 pixels per unit, edge, body and shine rows.
  auto s = Boot::FallbackSprite();
  ASSERT_EQ(s->texture->width(), 48);
  // 48 pixels at 16 per unit make 3 units.
  EXPECT_FLOAT_EQ(s->size().x, 3);
  EXPECT_EQ(s->texture->GetPixel(0, 5).a, 0);
  // Subtracting from 9 flips a row counted from the opposite edge of the 10-pixel-high picture:
  // row 5 is read at y 4, and row 1 at y 8.
  EXPECT_NEAR(s->texture->GetPixel(10, 9 - 5).r, 205 / 255.0f, 1e-3);
  EXPECT_NEAR(s->texture->GetPixel(46, 9 - 1).r, 55 / 255.0f, 1e-3);
}

TEST_F(MetalPipeTest, TheTrollItemsOptionPutsOnePipeInAFreeHand) {
  // Off: never a pipe.
  StartBootstrap();
  step(60);
  EXPECT_EQ(Pipes(), 0);
  // The first bootstrap has to go before the second is created, so that only the one started with
  // the option on is at work.
  eng::Engine::DestroyImmediate(Boot::instance->gameObject());
  ZQGameplayOptions::SetGiveTrollItems(true);
  Boot* boot = StartBootstrap();
  step(18);  // 0.3 s: not yet
  EXPECT_EQ(Pipes(), 0);
  // 24 frames in all, 0.4 s at 60 a second, so the grant comes between 0.3 and 0.4 s after the
  // start.
  step(6);
  EXPECT_TRUE(boot->startingGrantCompleted);
  ASSERT_TRUE(Boot::HasMetalPipe(body));
  bool inHand = false;
  for (size_t i = 0; i < body->slots.size(); ++i)
    if (body->slots[i]->isHand && body->HoldingItem(static_cast<int>(i))) inHand = true;
  EXPECT_TRUE(inHand);
  // Two more seconds give a repeated grant time to show up as a second pipe.
  step(120);
  EXPECT_EQ(Pipes(), 1) << "one who carries one gets none";
}

TEST_F(MetalPipeTest, WithBothHandsFullThePipeLiesBesideThePlayer) {
  // Every hand slot gets a bandage, which leaves the grant no free hand to use.
  for (size_t i = 0; i < body->slots.size(); ++i)
    if (body->slots[i]->isHand) body->PickUpItem(Spawn("bandage", {0, 0}), static_cast<int>(i), true);
  ASSERT_TRUE(Boot::GiveStartingPipe(body));
  Item* pipe = nullptr;
  for (Item* i : eng::Engine::FindObjectsOfType<Item>(true))
    if (i->id == "metalpipe") pipe = i;
  ASSERT_TRUE(pipe);
  // No parent means the pipe lies loose in the world and is not held in a slot; with the body at x
  // 0 it rests 0.8 to the right.
  EXPECT_EQ(pipe->transform().parent(), nullptr);
  EXPECT_NEAR(pipe->transform().position().x, 0.8f, 1e-4);
}

TEST_F(MetalPipeTest, KnockbackLaunchesAboveTheLevelSwingWithSpinPerLimb) {
  Body* target = OtherBodyAt(30);
  Pipe::ApplyPlayerKnockback(target, {0, 0});  // zero: to the right and up
  EXPECT_FALSE(target->standing);
  // Limb 1 has a speed factor of 1.0, so it shows the base launch of 24 directly.
  const eng::Vector2 v1 = target->limbs[1]->rb->velocity();
  const float angle = std::atan2(v1.y, v1.x) * 180 / std::numbers::pi_v<float>;
  EXPECT_NEAR(angle, 20.8f, 0.1f);
  EXPECT_NEAR(std::hypot(v1.x, v1.y), 24, 0.5f);
  struct Row {
    int limb;
    float factor, spin;
  };
  Body* fresh = OtherBodyAt(-30);
  for (Limb* l : fresh->limbs) l->rb->SetVelocity({0, 0});
  for (Limb* l : fresh->limbs) l->rb->SetAngularVelocity(0);
  fresh->standing = false;  // its ragdoll keeps the zero velocities
  Pipe::ApplyPlayerKnockback(fresh, {1, 0});
  // The factors 0.94, 1.0 and 1.06 repeat every three limbs, so limb 3 is back at 0.94. Spin
  // alternates in sign and grows by 7 per limb: 110, -117, 124, -131. Limb 0 thus leaves at 24 ×
  // 0.94 = 22.56.
  for (Row r : {Row{0, 0.94f, 110}, Row{1, 1.0f, -117}, Row{2, 1.06f, 124}, Row{3, 0.94f, -131}}) {
    const auto* rb = fresh->limbs[size_t(r.limb)]->rb;
    EXPECT_NEAR(std::hypot(rb->velocity().x, rb->velocity().y), 24 * r.factor, 1e-3) << r.limb;
    EXPECT_NEAR(rb->angularVelocity(), r.spin, 1e-3) << r.limb;
  }
  Pipe::ApplyPlayerKnockback(nullptr, {1, 0});  // nothing
}

TEST_F(MetalPipeTest, TheSwingStrikesTheFirstBodyUnlessSomethingSolidStandsBetween) {
  Pipe* pipe = HeldPipe();
  ASSERT_TRUE(pipe);
  const eng::Vector3 torso = body->limb(1)->transform().position();
  // Nothing along the aim: the full reach, still a clang.
  AimAt(torso.x - 10, torso.y);
  pipe->PerformAttack(body);
  // In these tests 0 stands for nothing struck, 2 for a dummy and 3 for a body.
  EXPECT_EQ(pipe->lastTarget, 0);
  EXPECT_FLOAT_EQ(pipe->lastVolume, 0.82f);
  EXPECT_GT(body->attackCooldown, 0) << "swung through the body's own attack";

  Body* target = OtherBodyAt(torso.x + 2.5f);
  // The miss above started the cooldown, and a swing is refused while it runs, so it is cleared
  // before each further attempt.
  body->attackCooldown = 0;
  AimAt(torso.x + 5, torso.y);
  ASSERT_TRUE(target->standing);
  float d = 0;
  EXPECT_EQ(Pipe::FindFirstOtherBody(body, {torso.x, torso.y}, {1, 0}, Pipe::Reach, d), target);
  // The distance is to the point of contact, which lies nearer than the target's centre 2.5 away.
  EXPECT_LT(d, 2.5f);
  // Through the row's own use action.
  Item::GlobalItems.find("metalpipe")->second->useAction(body, pipe->item);
  EXPECT_EQ(pipe->lastTarget, 3);
  EXPECT_FALSE(target->standing);
  EXPECT_GT(target->limbs[1]->rb->velocity().x, 10);

  // A block in between: the body behind it is not found.
  Body* behind = OtherBodyAt(torso.x - 3);
  auto* block = eng::GameObject::Create("chunk");
  block->SetTag(WorldGeneration::kChunkTag);
  block->transform().SetPosition({torso.x - 1.5f, torso.y, 0});
  // Centred 1.5 away and 0.5 wide, the block spans 1.25 to 1.75 from the torso. A check over 3
  // units meets it, while one over 1.2 stops just short.
  block->AddComponent<eng::BoxCollider2D>()->SetSize({0.5f, 3});
  eng::Physics2D::SyncTransforms();
  EXPECT_EQ(Pipe::FindFirstOtherBody(body, {torso.x, torso.y}, {-1, 0}, Pipe::Reach, d), nullptr);
  // When no body is found, the distance comes back as the full reach and not as the distance to
  // the block.
  EXPECT_FLOAT_EQ(d, Pipe::Reach);
  EXPECT_TRUE(Pipe::HasSolidWorldHitBefore({torso.x, torso.y}, {-1, 0}, 3));
  EXPECT_FALSE(Pipe::HasSolidWorldHitBefore({torso.x, torso.y}, {-1, 0}, 1.2f));
  body->attackCooldown = 0;
  AimAt(torso.x - 5, torso.y);
  pipe->PerformAttack(body);
  EXPECT_EQ(pipe->lastTarget, 0);
  EXPECT_TRUE(behind->standing);
  // A cooling-down or unconscious attacker does not swing.
  pipe->lastVolume = 0;
  pipe->PerformAttack(body);
  EXPECT_FLOAT_EQ(pipe->lastVolume, 0) << "still cooling down";
}

// A dummy in front of a body takes the blow in its place.
TEST_F(MetalPipeTest, ADummyInFrontOfABodyIsStruckInstead) {
  ZQBuilderMode::Install();
  ZQBuilderDummy::Install();
  Pipe* pipe = HeldPipe();
  const eng::Vector3 torso = body->limb(1)->transform().position();
  // The dummy arrives through the network spawn service under the id p1, which the loop below uses
  // to pick it out.
  ZQMultiplayerExtensions::services().spawnFromNetwork(ZQBuilderDummy::StaticKey, torso.x + 1.6f, torso.y - 0.6f, 0, "p1");
  ZQBuilderDummy* dummy = nullptr;
  for (ZQBuilderDummy* d : eng::Engine::FindObjectsOfType<ZQBuilderDummy>())
    if (d->NetworkId() == "p1") dummy = d;
  ASSERT_TRUE(dummy);
  // The body stands 3.8 away on the same line, behind the dummy at 1.6, so only the order along
  // the aim decides who is struck.
  Body* behind = OtherBodyAt(torso.x + 3.8f);
  eng::Physics2D::SyncTransforms();
  AimAt(torso.x + 5, torso.y);
  float d = 0;
  ASSERT_EQ(Pipe::FindFirstDummy({torso.x, torso.y}, {1, 0}, Pipe::Reach, d), dummy);
  pipe->PerformAttack(body);
  EXPECT_EQ(pipe->lastTarget, 2);
  // A struck dummy clangs at 0.86, slightly louder than the 0.82 of a miss.
  EXPECT_FLOAT_EQ(pipe->lastVolume, 0.86f);
  EXPECT_EQ(dummy->aiState, ZQBuilderDummy::AiState::Ragdoll);
  EXPECT_TRUE(behind->standing);
}

}  // namespace
