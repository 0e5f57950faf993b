// The plaza controller on the runtime object of a plaza session: the floor
// follows the world's width, a fallen player returns to the spawn point, the
// arena's clean-up keeps the pipe and the bomb, the music and the bright
// presentation come and go with the plaza, and a second controller stays off.
#include <gtest/gtest.h>

#include "additions/ZQTealmarkItem.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Light2D.h"
#include "engine/render/SpriteRenderer.h"
#include "items/Item.h"
#include "multiplayer/online/ZQPlazaController.h"
#include "multiplayer/session/SessionNet.h"
#include "multiplayer/session/ZQMultiplayerBootstrap.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "multiplayer/sync/ZQMultiplayerExtensions.h"
#include "run/MusicManager.h"
#include "world/WorldGeneration.h"

namespace {

using S = ZQMultiplayerState;

// The arenas in the active scene.
std::vector<eng::GameObject*> Arenas() {
  std::vector<eng::GameObject*> out;
  for (const auto& root : eng::Engine::current().activeScene()->roots())
    if (root->name() == ZQPlazaController::ArenaName) out.push_back(root.get());
  return out;
}

eng::GameObject* Floor() {
  for (eng::GameObject* arena : Arenas())
    for (const auto& c : arena->children())
      if (c->name() == ZQPlazaController::FloorName) return c.get();
  return nullptr;
}

int PlazaMusicSources() {
  int n = 0;
  for (eng::AudioSource* s : eng::Engine::FindObjectsOfType<eng::AudioSource>(true))
    if (s->gameObject()->name().rfind(ZQPlazaController::MusicPrefix, 0) == 0) ++n;
  return n;
}

class Plaza : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    ZQMultiplayerRuntime::SetBindAddress("127.0.0.1");
    eng::Engine::RegisterScene("SampleScene", [](eng::Scene&) {});
    eng::Engine::RegisterScene("Other", [](eng::Scene&) {});
    ZQMultiplayerExtensions::Install();
    eng::GameObject* go = ZQMultiplayerBootstrap::EnsureRuntimeAndModules();
    rt = go->GetComponent<ZQMultiplayerRuntime>();
    plaza = go->GetComponent<ZQPlazaController>();
    engine().LoadScene("SampleScene");
    step(1);
    // A plaza session hosted here, so the controller sees a running runtime.
    S::SelectPlaza();
    ASSERT_TRUE(rt->StartHost(net_rig::FreePort(), "Ann"));
    eng::GameObject* camGo = eng::GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    cam = camGo->AddComponent<eng::Camera>();
    cam->backgroundColor = {0.1f, 0.2f, 0.3f, 1};
    world = eng::GameObject::Create("World")->AddComponent<WorldGeneration>();
    world->SetEnabled(false);
    WorldGeneration::world = world;
    world->width = 200;
    // The local player: a standing body and two limbs, each with a rigid body.
    player = eng::GameObject::Create("Player");
    player->AddComponent<eng::Rigidbody2D>();
    for (float dx : {0.0f, 0.5f}) {
      eng::GameObject* limb = eng::GameObject::Create("Limb", player);
      limb->transform().SetLocalPosition({dx, 0, 0});
      limb->AddComponent<eng::Rigidbody2D>();
    }
  }
  ZQMultiplayerRuntime* rt = nullptr;
  ZQPlazaController* plaza = nullptr;
  eng::Camera* cam = nullptr;
  WorldGeneration* world = nullptr;
  eng::GameObject* player = nullptr;
};

TEST_F(Plaza, TheArenaFollowsTheWorldAndKeepsThePipeAndTheBomb) {
  ASSERT_TRUE(plaza) << "the bootstrap attaches the plaza controller";
  auto item = [](const std::string& name, const std::string& id) {
    eng::GameObject* go = eng::GameObject::Create(name);
    go->AddComponent<Item>()->id = id;
    return go;
  };
  eng::Handle<eng::GameObject> pipe = item("pipe", "metalpipe"), knife = item("knife", "knife");
  eng::GameObject* bombGo = item("bomb", "tealmark");
  bombGo->AddComponent<ZQTealmarkItem>();
  eng::Handle<eng::GameObject> bomb = bombGo;
  plaza->body = player;
  step(3);
  ASSERT_TRUE(plaza->arenaPrepared);
  EXPECT_TRUE(pipe.get());
  EXPECT_TRUE(bomb.get());
  EXPECT_FALSE(knife.get());
  eng::GameObject* floor = Floor();
  ASSERT_TRUE(floor);
  EXPECT_FLOAT_EQ(floor->GetComponent<eng::SpriteRenderer>()->size.x, 200);
  EXPECT_FLOAT_EQ(floor->transform().position().y, -6);
  EXPECT_EQ(S::Status, "Plaza ready");

  // A narrow world, or none, gives the least width; a refresh rebuilds one arena.
  world->width = 40;
  ZQPlazaController::RequestRefresh();
  plaza->body = player;
  step(3);
  floor = Floor();
  ASSERT_TRUE(floor);
  EXPECT_FLOAT_EQ(floor->GetComponent<eng::SpriteRenderer>()->size.x, ZQPlazaController::MinFloorWidth);
  EXPECT_EQ(Arenas().size(), 1u);
}

TEST_F(Plaza, AFallenPlayerReturnsToTheSpawnPoint) {
  plaza->body = player;
  step(3);
  ASSERT_TRUE(plaza->arenaPrepared);
  player->transform().SetPosition({12, -30, 0});
  auto limbs = player->GetComponentsInChildren<eng::Rigidbody2D>(true);
  for (auto* rb : limbs) rb->SetVelocity({3, -20});
  step(1);
  EXPECT_LT(limbs[0]->velocity().magnitude(), 2.0f) << "the fall's speed is gone";
  // Every limb moved by the same offset: the first stands on the spawn point.
  EXPECT_NEAR(limbs[0]->gameObject()->transform().position().x, 0, 0.3f);
  EXPECT_NEAR(limbs[0]->gameObject()->transform().position().y, -3.5f, 0.3f);
  EXPECT_NEAR(limbs[2]->gameObject()->transform().position().x - limbs[1]->gameObject()->transform().position().x,
              0.5f, 1e-3f);
  EXPECT_GT(player->transform().position().y, -24);
}

TEST_F(Plaza, MusicAndBrightnessComeAndGoWithThePlaza) {
  plaza->body = player;
  step(3);
  EXPECT_EQ(PlazaMusicSources(), 1);
  ASSERT_TRUE(plaza->plazaGlobalLight.get());
  EXPECT_FLOAT_EQ(plaza->plazaGlobalLight->GetComponent<eng::Light2D>()->intensity, 2.35f);
  EXPECT_FLOAT_EQ(cam->backgroundColor.r, 0.36f);
  // A plaza music source someone else left behind is stopped too.
  eng::GameObject* stray = eng::GameObject::Create(std::string(ZQPlazaController::MusicPrefix) + " stray");
  stray->AddComponent<eng::AudioSource>();
  step(1);
  EXPECT_EQ(PlazaMusicSources(), 1) << "one plaza music source at a time";

  // Leaving the plaza gives the camera back as it was and stops the music.
  S::SelectSingleplayer();
  step(2);
  EXPECT_EQ(PlazaMusicSources(), 0);
  EXPECT_FLOAT_EQ(cam->backgroundColor.r, 0.1f);
  EXPECT_FLOAT_EQ(cam->backgroundColor.b, 0.3f);
  EXPECT_FALSE(plaza->plazaGlobalLight.get());
}

TEST_F(Plaza, ASecondControllerSwitchesItselfOff) {
  eng::GameObject* other = eng::GameObject::Create("Elsewhere");
  ZQPlazaController* second = other->AddComponent<ZQPlazaController>();
  step(2);
  EXPECT_EQ(ZQPlazaController::instance, plaza);
  plaza->body = player;
  step(3);
  EXPECT_EQ(PlazaMusicSources(), 1);
  (void)second;
}

}  // namespace
