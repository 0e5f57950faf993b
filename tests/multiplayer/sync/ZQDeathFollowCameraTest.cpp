// The spectator camera: watching another player places the game camera over
// it at a zoom kept from the start; a dead spectator sees no effects of dying;
// afterwards the controller follows what it followed before.
#include <gtest/gtest.h>

#include <cmath>

#include "body/Body.h"
#include "body/BodyTemplate.h"
#include "engine/render/Camera.h"
#include "multiplayer/session/ZQPlayerPose.h"
#include "multiplayer/sync/SyncRig.h"
#include "multiplayer/sync/ZQDeathFollowCamera.h"
#include "player/DeathScreen.h"
#include "player/PlayerCamera.h"
#include "player/ScreenEffects.h"

namespace {

using namespace net_rig;
using Spec = ZQSpectatorController;

class Spectator : public sync_rig::SessionTest {};

TEST_F(Spectator, TheCameraWatchesTheTargetAtALockedZoomAndGoesBackAfterwards) {
  sync_rig::MakeLayer(1, 1, 0);
  PlayerCamera* pc = PlayerCamera::CreateGameSceneCamera();
  pc->gameObject()->SetActive(true);
  Body* body = BodyTemplate::CreateBody(0, {0, 0});
  pc->body = body;
  eng::GameObject::Create("DeathScreen")->AddComponent<DeathScreen>();  // as the game scene's installer makes it
  step(1);
  ASSERT_NE(Spec::instance, nullptr) << "the bootstrap attaches the controller";
  RawPeer c;
  HostWithRawClient(c);
  ZQPlayerPose pose;
  pose.RootPosition = {30, 5};
  c.Send(ZQSessionFrames::BuildPlayerState(pose), eng::NetDelivery::ReliableOrdered);
  eng::Vector3 known;
  ASSERT_TRUE(Pump([&] { return rt->TryGetPlayerWorldPosition(2, known); }, {&c}));

  eng::Camera* cam = eng::Camera::main();
  ASSERT_NE(cam, nullptr);
  cam->orthographicSize = 20;
  ASSERT_TRUE(rt->SetManualSpectating(true, 2));
  step(1);
  EXPECT_TRUE(Spec::instance->spectatingLastFrame);
  EXPECT_EQ(Spec::instance->lastTarget, 2);
  EXPECT_NEAR(cam->transform().position().x, 30, 1e-3);
  EXPECT_NEAR(cam->transform().position().y, 5.8f, 1e-3);
  EXPECT_EQ(cam->orthographicSize, 12) << "a zoom of 20 is watched at 12";
  cam->orthographicSize = 2;
  step(1);
  EXPECT_EQ(cam->orthographicSize, 12) << "the zoom stays while spectating";

  // Dead: the effects of dying are cleared while the target is watched.
  body->brainHealth = 0;
  ASSERT_NE(DeathScreen::main, nullptr);
  DeathScreen::main->vignetteColor = {1, 1, 1, 0.9f};
  pc->mainScreenPass->SetFloat("_Pain", 1);
  step(2);
  EXPECT_TRUE(rt->ShouldSpectateInsteadOfDeathScreen());
  EXPECT_EQ(DeathScreen::main->vignetteColor.a, 0);
  EXPECT_EQ(pc->mainScreenPass->GetFloat("_Pain"), 0);
  for (ScreenEffects* v : eng::Engine::FindObjectsOfType<ScreenEffects>(true)) EXPECT_FALSE(v->enabled());

  // Alive and no longer spectating: the controller follows its body and the effects come back.
  body->brainHealth = 100;
  ASSERT_TRUE(rt->SetManualSpectating(false, -1));
  step(2);
  EXPECT_FALSE(Spec::instance->spectatingLastFrame);
  EXPECT_EQ(Spec::instance->lastTarget, -1);
  step(120);
  EXPECT_LT(std::abs(cam->transform().position().x - body->transform().position().x), 3.0f);
  for (ScreenEffects* v : eng::Engine::FindObjectsOfType<ScreenEffects>(true)) EXPECT_TRUE(v->enabled());
}

}  // namespace
