#include <gtest/gtest.h>

#include <set>

#include "body/Body.h"
#include "core/ZQInput.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Screen.h"
#include "player/GlobalDark.h"
#include "player/PlayerCamera.h"
#include "support/EngineFixture.h"
#include "world/WorldGeneration.h"

namespace {

// The game scene as its builder makes it (layer object, then the camera and
// controller), on a narrower layer so generation is quick.
class GameSceneTest : public test::EngineTest {
 protected:
  WorldGeneration* world = nullptr;
  PlayerCamera* pc = nullptr;

  void SetUp() override {
    EngineTest::SetUp();
    eng::Screen::SetSize(1280, 720);
    PlayerCamera::RegisterCharacterTemplates();
    ZQInput::Bootstrap();
    world = WorldGeneration::CreateLayerObject();
    world->chunkWidth = 10;
    world->chunkHeight = 2;
    pc = PlayerCamera::CreateGameSceneCamera();
  }
  void TearDown() override {
    PlayerCamera::UnregisterCharacterTemplates();
    EngineTest::TearDown();
  }
  void Generate() {
    for (int i = 0; i < 3000 && !(world->zqLoadingProgress >= 1 && !world->generatingWorld); ++i) step();
    ASSERT_TRUE(world->generationError.empty()) << world->generationError;
    ASSERT_FALSE(world->generatingWorld);
  }
  // Moves the body as placement does (its rigid body with it).
  void WalkTo(Body* body, eng::Vector2 p) {
    body->transform().SetPosition(p);
    if (body->rb) {
      body->rb->MovePosition(p);
      body->rb->SetVelocity({});
    }
  }
  std::set<int> DrawnColumns(int row) const {
    std::set<int> on;
    for (int cx = 0; cx < static_cast<int>(world->chunkWidth); ++cx)
      if (world->chunkEnabled(cx, row)) on.insert(cx);
    return on;
  }
};

TEST_F(GameSceneTest, BodyArrivesAtTheCrashSiteAndThePodShakesTheCamera) {
  ASSERT_NE(pc->body, nullptr);
  EXPECT_EQ(world->body(), pc->body);
  EXPECT_NE(GlobalDark::main, nullptr);  // the world made sure of the fade
  Generate();
  eng::Vector2 p = pc->body->transform().position();
  EXPECT_NE(p, (eng::Vector2{0, 0}));
  EXPECT_NEAR(p.x, 0, 0.5f);  // the spawn column of the first layer
  // The life pod's impact a second after the layer is done.
  step(30);
  EXPECT_EQ(pc->shaker.velocity, (eng::Vector2{0, 0}));
  step(60);
  EXPECT_GT(pc->shaker.velocity.magnitude() + pc->shaker.pos.magnitude(), 1);
}

TEST_F(GameSceneTest, ChunkWindowFollowsTheCameraAcrossChunkBorders) {
  Generate();
  PlayerCamera::fastCam = true;
  Body* body = pc->body;
  WalkTo(body, {0, 0});
  step(2);
  // Centre column 5: columns 3..7 drawn, the ring (2 and 8) off, the rest untouched and off.
  EXPECT_EQ(DrawnColumns(0), (std::set<int>{3, 4, 5, 6, 7}));
  // Walking right, half a cell a frame, across the border at x = 64 (the window
  // follows once the camera has moved more than about 5.7 units since its last recompute).
  for (int i = 0; i < 160; ++i) {
    WalkTo(body, {i * 0.5f, 0});
    step();
  }
  EXPECT_EQ(DrawnColumns(0), (std::set<int>{4, 5, 6, 7, 8}));
  // And back left across the centre line: the division truncates toward zero,
  // so the centre stays 5 until the camera passes x = -64.
  for (int i = 0; i < 280; ++i) {  // to x = -59.5
    WalkTo(body, {80 - i * 0.5f, 0});
    step();
  }
  EXPECT_EQ(DrawnColumns(0), (std::set<int>{3, 4, 5, 6, 7}));
  for (int i = 0; i < 60; ++i) {
    WalkTo(body, {-80 - i * 0.5f, 0});
    step();
  }
  EXPECT_EQ(DrawnColumns(0), (std::set<int>{2, 3, 4, 5, 6}));
}

TEST_F(GameSceneTest, TheCrimsonMotesDriftOnlyOnTheAscentLayer) {
  eng::GameObject* motes = world->crimsonParticle;
  ASSERT_NE(motes, nullptr) << "built with the layer object";
  auto* ps = motes->GetComponent<eng::ParticleSystem>();
  ASSERT_NE(ps, nullptr);
  EXPECT_GT(ps->startColor.r, ps->startColor.g * 4) << "crimson";
  Generate();
  EXPECT_FALSE(motes->activeSelf()) << "not on the first layer";
  for (int layer : {10, 9, 10, 3}) {
    SCOPED_TRACE(layer);
    world->biomeDepth = layer;
    world->StartRoutine(world->FinishWorldGeneration());
    step(240);
    EXPECT_EQ(motes->activeSelf(), layer == 10);
    if (layer == 10) EXPECT_GT(ps->particleCount(), 10) << "they drift over the view";
  }
}

}  // namespace
