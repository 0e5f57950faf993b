// The throwable bomb and the noclip flight: arming by speed, bursting only on
// the ground, the blast's reach and launch, the flight with its colliders off,
// the exit animation, the starting copy of the troll-items option, the fly
// controller and wall climbing, on the items fixture's player.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "additions/ZQTealmarkBootstrap.h"
#include "additions/ZQTealmarkItem.h"
#include "additions/ZQTemporaryNoclipFlight.h"
#include "additions/ZQWallTraversal.h"
#include "body/BodyServices.h"
#include "core/KeyBinds.h"
#include "core/ZQGameplayOptions.h"
#include "core/ZQInput.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/CircleCollider2D.h"
#include "items/InventorySlot.h"
#include "items/ItemsFixture.h"

namespace {

using Bomb = ZQTealmarkItem;
using Flight = ZQTemporaryNoclipFlight;

class TealmarkTest : public itemstest::ItemsTest {
 protected:
  void SetUp() override {
    itemstest::ItemsTest::SetUp();
    body->SetEnabled(false);  // the body's own movement stays out of the way
    ZQInput::Bootstrap();
  }
  // The body off the ground beside a wall, rested, with "up" held from now on.
  eng::InputSystem& HoldUpOffTheGround() {
    body->standing = true;
    body->grounded = false;
    body->stamina = 100;
    auto& in = eng::InputSystem::current();
    in.PressKey(KeyBinds::GetBind("up"));
    return in;
  }
  Bomb* MakeBomb(eng::Vector2 at) {
    Item* item = ZQTealmarkBootstrap::SpawnTealmark({at.x, at.y, 0});
    return item ? item->GetComponent<Bomb>() : nullptr;
  }
  // Lets the bomb leave a holder at a speed.
  void Release(Bomb* b, eng::Vector2 velocity) {
    auto* holder = eng::GameObject::Create("hand");
    holder->transform().SetPosition(b->transform().position());
    b->transform().SetParent(&holder->transform(), true);
    step(1);
    b->transform().SetParent(nullptr, true);
    b->rb->SetVelocity(velocity);
    step(1);
  }
  bool Flying(Body* b) { return b->GetComponent<Flight>() != nullptr; }
};

TEST_F(TealmarkTest, ABombArmsByItsSpeedWithinAMomentOfItsRelease) {
  Bomb* b = MakeBomb({20, 20});
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->item->id, "tealmark");
  Release(b, {6.9f, 0});
  EXPECT_FALSE(b->armed);
  b->rb->SetVelocity({7, 0});  // still within 0.24 s
  step(1);
  EXPECT_TRUE(b->armed);
  // Released gently and sped up too late: stays disarmed.
  Bomb* late = MakeBomb({-20, 20});
  Release(late, {1, 0});
  step(16);  // 0.27 s
  late->rb->SetVelocity({9, 0});
  step(1);
  EXPECT_FALSE(late->armed);
}

TEST_F(TealmarkTest, AnArmedBombBurstsOnlyOnTheGroundAndHardEnough) {
  Wall({20, 10}, {10, 1});  // ground, top at 10.5
  auto* crate = eng::GameObject::Create("crate");
  crate->transform().SetPosition({40, 10});
  crate->AddComponent<eng::BoxCollider2D>()->SetSize({10, 1});  // not ground
  eng::Physics2D::SyncTransforms();
  struct Case {
    const char* what;
    float x, speed;
    bool bursts;
  };
  const Case cases[] = {{"soft landing", 20, 4.2f, false}, {"on something else", 40, 20, false}, {"hard landing", 23, 20, true}};
  for (const Case& c : cases) {
    Bomb* b = MakeBomb({c.x, 13});
    b->ArmAndThrow({0, -c.speed});
    step(30);
    EXPECT_EQ(b->exploded, c.bursts) << c.what;
    if (b->exploded) {
      EXPECT_FALSE(b->col->enabled());
      step(40);  // the exit animation: swells, spins, fades, then it is gone
      EXPECT_EQ(eng::Engine::FindObjectsOfType<Bomb>().size(), 2u) << c.what;
    }
  }
}

TEST_F(TealmarkTest, TheBlastLaunchesBodiesInReachThroughTheWalls) {
  body->transform().SetPosition({0, 0, 0});
  Body* near = BodyTemplate::CreateBody(0, {9.5f, 0});
  Body* far = BodyTemplate::CreateBody(0, {9.6f, 0});
  near->SetEnabled(false);
  far->SetEnabled(false);
  step(1);
  Bomb* b = MakeBomb({0, 0});
  body_services::SetHapticSink(nullptr);
  b->Explode();
  EXPECT_TRUE(Flying(body));
  EXPECT_TRUE(Flying(near));
  EXPECT_FALSE(Flying(far));
  // At the burst's origin straight up: 82 + 17.
  EXPECT_EQ(Bomb::LaunchVelocity({0, 0}, {0, 0}), (eng::Vector2{0, 99}));
  EXPECT_NEAR(body->rb->velocity().y, 99, 1e-3);
  EXPECT_NEAR(near->rb->velocity().x, 82, 1e-3);
  EXPECT_NEAR(near->rb->velocity().y, 17, 1e-3);
  EXPECT_FALSE(body->col->enabled());
  for (Limb* l : body->limbs)
    if (auto* c = l ? l->GetComponent<eng::Collider2D>() : nullptr) {
      EXPECT_FALSE(c->enabled());
    }
  EXPECT_FALSE(body_services::RecentHaptics().empty());
  EXPECT_EQ(body_services::RecentHaptics().back(), "WorldExplosion");
  b->Explode();  // once only
  // The boom: the bomb's own 3D source; a burst on another device gets a source of its own.
  ASSERT_NE(b->audioSource, nullptr);
  EXPECT_NE(b->boom, nullptr);
  EXPECT_TRUE(b->audioSource->isPlaying());
  Bomb::PlayRemoteExplosionFx({30, 0});
  auto* remote = eng::GameObject::Find("ZQ Tealmark Remote Explosion Audio");
  ASSERT_NE(remote, nullptr);
  auto* src = remote->GetComponent<eng::AudioSource>();
  EXPECT_FLOAT_EQ(src->maxDistance, 34);
  EXPECT_FLOAT_EQ(src->minDistance, 2);
  EXPECT_TRUE(src->isPlaying());
  const float gone = eng::AudioClip::Load(Bomb::BoomClip)->length() + 0.25f;
  step(static_cast<int>((gone + 0.1f) * 60), 1.0f / 60);
  EXPECT_GT(eng::Time::time(), gone);
  EXPECT_EQ(eng::GameObject::Find("ZQ Tealmark Remote Explosion Audio"), nullptr);
}

TEST_F(TealmarkTest, TheFlightEndsAfterItsTimeOrOnceItHasSlowedAndRestoresTheColliders) {
  eng::Collider2D* any = nullptr;
  for (Limb* l : body->limbs)
    if (auto* c = l ? l->GetComponent<eng::Collider2D>() : nullptr) any = c;
  ASSERT_NE(any, nullptr);
  any->SetEnabled(false);  // off before the launch: stays off
  for (Limb* l : body->limbs)
    if (l && l->rb) l->rb->SetGravityScale(0);
  Flight::Launch(body, {40, 0});
  EXPECT_FALSE(body->col->enabled());
  step(120);  // 2 s at speed: still flying
  EXPECT_TRUE(Flying(body));
  step(50);
  EXPECT_FALSE(Flying(body));
  EXPECT_TRUE(body->col->enabled());
  EXPECT_FALSE(any->enabled());
  // Slow: the colliders come back soon after 0.62 s.
  Flight::Launch(body, {3, 0});
  step(30);
  EXPECT_TRUE(Flying(body));
  step(10);
  EXPECT_FALSE(Flying(body));
  EXPECT_TRUE(body->col->enabled());
  // A remote burst's launch of the local player: straight up for a zero direction.
  Bomb::ApplyNetworkBlastToLocal({0, 0});
  EXPECT_TRUE(Flying(body));
  EXPECT_NEAR(body->rb->velocity().y, 99, 1e-3);
}

TEST_F(TealmarkTest, AVolleyBombIsThrownArmedFromBeforeTheBody) {
  body->transform().SetPosition({10, 10, 0});
  ZQTealmarkBootstrap::SpawnAndThrow(body, -1, 14);
  auto bombs = eng::Engine::FindObjectsOfType<Bomb>();
  ASSERT_EQ(bombs.size(), 1u);
  EXPECT_TRUE(bombs[0]->armed);
  EXPECT_NEAR(bombs[0]->transform().position().x, 10 - 1.15f, 1e-4);
  EXPECT_NEAR(bombs[0]->transform().position().y, 10.55f, 1e-4);
  EXPECT_EQ(bombs[0]->rb->velocity(), (eng::Vector2{-14, 2.5f}));  // the larger of 0.16 × 14 and 2.5
  ZQTealmarkBootstrap::SpawnAndThrow(body, 1, 40);
  bombs = eng::Engine::FindObjectsOfType<Bomb>();
  ASSERT_EQ(bombs.size(), 2u);
  for (Bomb* b : bombs)
    if (b->rb->velocity().x > 0) {
      EXPECT_NEAR(b->rb->velocity().y, 6.4f, 1e-4);
    }
}

TEST_F(TealmarkTest, TheTrollItemsOptionGivesEachNewBodyOneBomb) {
  ZQGameplayOptions::SetGiveTrollItems(true);
  auto* boot = eng::GameObject::Create("ZQ Multiplayer Runtime")->AddComponent<ZQTealmarkBootstrap>();
  ASSERT_EQ(ZQTealmarkBootstrap::instance, boot);
  step(20);  // 0.33 s: not yet
  EXPECT_FALSE(ZQTealmarkBootstrap::HasTealmark(body));
  step(10);
  EXPECT_TRUE(ZQTealmarkBootstrap::HasTealmark(body));
  EXPECT_TRUE(boot->startingGrantCompleted);
  step(120);
  EXPECT_EQ(eng::Engine::FindObjectsOfType<Bomb>().size(), 1u);
}

// Under the game's own gravity a body held up beside a wall rises toward the climb's speed
// instead of sliding down: the pull holds the frame's gravity off.
TEST_F(TealmarkTest, WallClimbingRisesUnderTheGamesGravity) {
  eng::GameObject::Create(ZQWallTraversal::ObjectName)->AddComponent<ZQWallTraversal>();
  eng::Physics2D::SetGravity({0, -55});
  body->transform().SetPosition({0, 0, 0});
  const float halfWidth = body->col->size().x / 2;
  Wall({halfWidth + 0.55f, 20}, {1, 60});  // 0.05 to the right of the body, far up
  eng::Physics2D::SyncTransforms();
  body->rb->SetVelocity({0, 0});
  auto& in = HoldUpOffTheGround();
  step(60);
  in.ReleaseKey(KeyBinds::GetBind("up"));
  const float y = body->transform().position().y;
  EXPECT_GT(y, 3) << "one second's climb at up to 6.2 a second";
  EXPECT_LT(y, 6.5f);
  EXPECT_GT(body->rb->velocity().y, 4) << "near the climb's speed, not falling";
  EXPECT_LT(body->stamina, 97);
}

// A wall that steps back by a block above a low lip (the start pod's sides) is climbed on
// while "up" is held: the climb does not end where the lip does and the body drop back.
TEST_F(TealmarkTest, AClimbGoesOnUpAWallThatStepsBackAboveALowLip) {
  eng::GameObject::Create(ZQWallTraversal::ObjectName)->AddComponent<ZQWallTraversal>();
  eng::Physics2D::SetGravity({0, -55});
  body->transform().SetPosition({0, 0, 0});
  const float halfWidth = body->col->size().x / 2, halfHeight = body->col->size().y / 2;
  const float bottom = body->col->offset().y - halfHeight;
  // The lip: one block on the body's left, its top a fifth of the body's height above its feet.
  const float lipTop = bottom + 0.2f * body->col->size().y;
  Wall({-halfWidth - 0.5f - 0.05f, lipTop - 0.5f}, {1, 1});
  // The wall proper, a block further left, from the lip up.
  Wall({-halfWidth - 1.5f - 0.05f, lipTop + 30}, {1, 60});
  eng::Physics2D::SyncTransforms();
  ASSERT_EQ(ZQWallTraversal::WallSide(body), -1) << "the lip touches the body";
  body->rb->SetVelocity({0, 0});
  auto& in = HoldUpOffTheGround();
  float lowest = 0;
  for (int f = 0; f < 120; ++f) {
    step(1);
    lowest = std::min(lowest, body->transform().position().y);
  }
  in.ReleaseKey(KeyBinds::GetBind("up"));
  EXPECT_GT(body->transform().position().y, 5) << "two seconds of climbing at 3.8 to 6.2 a second";
  EXPECT_GT(lowest, -0.5f) << "it never dropped back";
  EXPECT_LT(body->stamina, 100 - 4.2f * 1.8f) << "stamina drained the whole climb";
  EXPECT_EQ(ZQWallTraversal::WallSide(body), -1) << "against the wall proper";
}

TEST_F(TealmarkTest, WallClimbingPullsTheBodyUpWhileStaminaLasts) {
  auto* wt = eng::GameObject::Create(ZQWallTraversal::ObjectName)->AddComponent<ZQWallTraversal>();
  body->transform().SetPosition({0, 0, 0});
  const float halfWidth = body->col->size().x / 2;
  Wall({halfWidth + 0.55f, 0}, {1, 20});  // 0.05 to the right of the body
  eng::Physics2D::SyncTransforms();
  EXPECT_EQ(ZQWallTraversal::WallSide(body), 1);
  auto& in = HoldUpOffTheGround();
  step(1);
  EXPECT_GT(body->rb->velocity().y, 0);
  EXPECT_LT(body->stamina, 100);
  const auto& cues = body_services::RecentHaptics();
  EXPECT_NE(std::find(cues.begin(), cues.end(), "UiTick"), cues.end());  // the grip tick
  // At 0.5 stamina or less nothing pulls.
  body->stamina = 0.5f;
  body->rb->SetVelocity({0, 0});
  step(1);
  EXPECT_FLOAT_EQ(body->rb->velocity().y, 0);
  in.ReleaseKey(KeyBinds::GetBind("up"));
  // A jump press that the body's own movement turned into a jump is left alone.
  body->jumpSpeed = 5;
  body->stamina = 50;
  in.PressKey(KeyBinds::GetBind("jump"));
  step(1);
  in.ReleaseKey(KeyBinds::GetBind("jump"));
  step(1);
  const eng::Vector2 ownJump = body->rb->velocity();
  EXPECT_GE(ownJump.y, 0.35f * body->jumpSpeed);
  EXPECT_GE(ownJump.x, 0);
  // One that gave no real jump leaves the wall at 8 up and 7.36 away; a second
  // within 0.25 s only fires the cue.
  cam->SetEnabled(false);
  body->rb->SetVelocity({0, 0});
  step(20);
  const float stamina = body->stamina;
  for (int press = 0; press < 2; ++press) {
    if (press == 1) body->rb->SetVelocity({0, 0});
    in.PressKey(KeyBinds::GetBind("jump"));
    step(1);
    in.ReleaseKey(KeyBinds::GetBind("jump"));
    step(1);
  }
  EXPECT_NEAR(body->rb->velocity().x, 0, 1e-3);
  EXPECT_NEAR(stamina - body->stamina, 0.7f, 1e-3);
  step(20);
  in.PressKey(KeyBinds::GetBind("jump"));
  step(1);
  in.ReleaseKey(KeyBinds::GetBind("jump"));
  step(1);
  EXPECT_NEAR(body->rb->velocity().x, -7.36f, 1e-3);
  EXPECT_NEAR(body->rb->velocity().y, 8, 1e-3);
  ASSERT_FALSE(body_services::RecentHaptics().empty());  // the jump cue names the jump key
  EXPECT_EQ(body_services::RecentHaptics().back(), "ControlPressed:" + std::to_string(eng::ToInt(eng::KeyCode::Space)));
  (void)wt;
}

}  // namespace
