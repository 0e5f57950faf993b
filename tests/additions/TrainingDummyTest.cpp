// The training dummy: its placement through the builder's network path, its
// look and labels, its health and readouts, the pose and speech messages, and
// the behaviour of the AI kind, on the items fixture's player.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "additions/ZQBuilderDummy.h"
#include "additions/ZQBuilderMode.h"
#include "additions/ZQBuilderPlaced.h"
#include "additions/ZQDummyTooltipProxy.h"
#include "core/ZQInput.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/io/Image.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextRenderer.h"
#include "items/ItemsFixture.h"
#include "multiplayer/sync/ZQMultiplayerExtensions.h"
#include "player/GlobalDark.h"
#include "world/BuildingEntity.h"
#include "world/ExplosionParams.h"

namespace {

using Dummy = ZQBuilderDummy;

class TrainingDummyTest : public itemstest::ItemsTest {
 protected:
  void SetUp() override {
    itemstest::ItemsTest::SetUp();
    body->SetEnabled(false);  // the player's vitals stay as each test sets them
    ZQBuilderMode::Install();
    ZQBuilderDummy::Install();
    ZQInput::Bootstrap();
    eng::InputSystem::current().SetMousePresent(true);
  }
  // A dummy as every device makes it from the builder's placement message.
  Dummy* Place(const std::string& key, eng::Vector2 at, const std::string& id = "d1") {
    ZQMultiplayerExtensions::services().spawnFromNetwork(key, at.x, at.y, 0, id);
    for (Dummy* d : eng::Engine::FindObjectsOfType<Dummy>())
      if (d->NetworkId() == id) return d;
    return nullptr;
  }
  float health(Dummy* d) { return d->building->health(); }
  void Pose(const std::string& fields) { ZQMultiplayerExtensions::HandleClientMessage("BDP|" + fields); }
  void stepReal(float seconds) { step(static_cast<int>(seconds * 60 + 0.5f), 1.0f / 60); }
};

TEST_F(TrainingDummyTest, APlacedDummyStandsOnTheFloorBelowTheRequest) {
  struct Case {
    const char* what;
    float floorTop;  // top of a floor slab under x (NAN: none)
    float wantY;
  };
  const Case cases[] = {{"floor 3 below", 17, 17 + 1.32f}, {"no floor within reach", NAN, 20}, {"ledge above", 21.5f, 20}};
  float x = 0;
  for (const Case& c : cases) {
    x += 30;
    if (!std::isnan(c.floorTop)) Wall({x, c.floorTop - 0.5f}, {4, 1});
    eng::Physics2D::SyncTransforms();
    Dummy* d = Place(Dummy::StaticKey, {x, 20}, std::string("id-") + c.what);
    ASSERT_NE(d, nullptr) << c.what;
    EXPECT_NEAR(d->transform().position().y, c.wantY, 1e-4) << c.what;
    EXPECT_FLOAT_EQ(d->transform().position().x, x);
  }
}

TEST_F(TrainingDummyTest, TheDummyIsBuiltAsThePlacementAsks) {
  Dummy* d = Place("__ZQ_DUMMY_AI", {5, 5});
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->withAI);
  EXPECT_EQ(d->gameObject()->name(), "ZQBuilder_DummyWithAI");
  EXPECT_EQ(d->GetComponent<ZQBuilderPlaced>()->resourceKey, "__ZQ_DUMMY_AI");
  EXPECT_FLOAT_EQ(d->rb->mass(), 68);
  EXPECT_TRUE(d->rb->freezeRotation());
  ASSERT_NE(d->nameText, nullptr);
  EXPECT_EQ(d->nameText->text, "DummyWithAI");
  EXPECT_NE(d->gameObject()->transform().Find("DescriptorHover"), nullptr);
  EXPECT_FALSE(d->speechText->gameObject()->activeSelf());
  // The look of the player at that moment: a copy of every sprite of the body.
  EXPECT_FALSE(d->visualPoses.empty());
  EXPECT_EQ(d->visualPoses.front().key.rfind("visual_", 0), 0u);
  // The full health of the player's body: brain and every limb's skin and muscle.
  float want = body->brainHealth;
  for (Limb* l : body->limbs)
    if (l) want += std::max(0.0f, l->skinHealth) + std::max(0.0f, l->muscleHealth);
  EXPECT_FLOAT_EQ(d->totalHealth, std::max(100.0f, want));
  EXPECT_FLOAT_EQ(health(d), d->totalHealth);
  body->brainHealth = 0;
  for (Limb* l : body->limbs)
    if (l) l->skinHealth = l->muscleHealth = 0;
  EXPECT_FLOAT_EQ(Dummy::EstimatedTotalHealth(), 100);
  // A key no template answers to makes nothing.
  EXPECT_EQ(ZQBuilderMode::SpawnFromNetwork("nosuchtemplate", 0, 0, 0, "x"), nullptr);
}

TEST_F(TrainingDummyTest, DamageFromTheWorldShowsInTheTooltipsReadout) {
  Dummy* d = Place(Dummy::StaticKey, {20, 3});
  ASSERT_NE(d, nullptr);
  step(2);
  const float full = health(d);
  ExplosionParams blast;
  blast.position = {20, 2};  // far from the player
  blast.range = 3;
  blast.structuralDamage = 40;
  WorldGeneration::CreateExplosion(blast);
  step(1);
  ASSERT_LT(health(d), full);
  EXPECT_GT(d->lastDamageTime, 0);
  // The readout rounds halves to even.
  d->building->SetHealth(12.5f);
  EXPECT_EQ(ZQDummyTooltipProxy::TooltipName(*d->building, *d->gameObject()), "Dummy (12)");
  d->building->SetHealth(13.5f);
  EXPECT_EQ(ZQDummyTooltipProxy::TooltipName(*d->building, *d->gameObject()), "Dummy (14)");
}

TEST_F(TrainingDummyTest, PoseMessagesMoveTheCopyWithinItsOwnLimits) {
  Dummy* d = Place(Dummy::AiKey, {2, 2}, "net-7");
  ASSERT_NE(d, nullptr);
  step(1);
  d->aiState = Dummy::AiState::Walk;
  d->networkState = Dummy::AiState::Mine;
  const float full = d->totalHealth;
  // Only the required fields: health and state stay, facing, crouch and rotation go to 0.
  d->networkMoveDir = 1, d->networkCrouch = 1, d->networkRotation = 30;
  Pose("net-7|4|6|1|-2");
  EXPECT_TRUE(d->hasNetworkTarget);
  EXPECT_EQ(d->networkTarget, (eng::Vector2{4, 6}));
  EXPECT_EQ(d->networkVelocity, (eng::Vector2{1, -2}));
  EXPECT_TRUE(d->rb->isKinematic());
  EXPECT_FLOAT_EQ(health(d), full);
  EXPECT_EQ(d->networkState, Dummy::AiState::Mine);
  EXPECT_FLOAT_EQ(d->networkMoveDir, 0);
  EXPECT_FLOAT_EQ(d->networkCrouch, 0);
  EXPECT_FLOAT_EQ(d->networkRotation, 0);
  // An unknown state keeps the last; health above the cap is cut to this copy's full health.
  Pose("net-7|4|6|0|0|" + std::to_string(full + 500) + "|9|1|0.5|0");
  EXPECT_EQ(d->networkState, Dummy::AiState::Mine);
  EXPECT_FLOAT_EQ(health(d), full);
  EXPECT_FLOAT_EQ(d->networkCrouch, 0.5f);
  Pose("net-7|4|6|0|0|50|2|1|0|0");
  EXPECT_EQ(d->networkState, Dummy::AiState::Sprint);
  EXPECT_FLOAT_EQ(d->lastObservedHealth, 50);  // the authority's value is no new damage here
  // Unparsable coordinates and unknown ids are dropped.
  Pose("net-7|x|6|0|0|10");
  EXPECT_FLOAT_EQ(health(d), 50);
  Pose("nobody|1|1|0|0|10");
  EXPECT_FLOAT_EQ(health(d), 50);
  // A copy brought below 0.5 by the authority breaks on this device.
  Pose("net-7|4|6|0|0|0.2|0|1|0|0");
  EXPECT_TRUE(d->building->didDestroyRoutine);
}

TEST_F(TrainingDummyTest, SpeechIsShownWithoutMarkupForItsTime) {
  Dummy* d = Place(Dummy::StaticKey, {2, 2}, "talker");
  ASSERT_NE(d, nullptr);
  step(1);
  ZQMultiplayerExtensions::HandleClientMessage("BDS|talker|" + ZQMultiplayerExtensions::E("<b>hi</b>"));
  EXPECT_EQ(d->speechText->text, "<mark=#000000B8> ‹b›hi‹/b› </mark>");
  step(1);
  EXPECT_TRUE(d->speechText->gameObject()->activeSelf());
  stepReal(3.3f);
  EXPECT_TRUE(d->speechText->gameObject()->activeSelf());
  stepReal(0.3f);
  EXPECT_FALSE(d->speechText->gameObject()->activeSelf());
  d->ShowSpeechLocal("short", 0.2f);
  stepReal(0.9f);
  EXPECT_TRUE(d->speechText->gameObject()->activeSelf());  // at least a second
  stepReal(0.2f);
  EXPECT_FALSE(d->speechText->gameObject()->activeSelf());
}

TEST_F(TrainingDummyTest, ADummyCopiedFacingLeftMirrorsItsSpritesButNotItsName) {
  body->isRight = false;
  Dummy* d = Place(Dummy::StaticKey, {2, 2}, "mirror");
  ASSERT_NE(d, nullptr);
  EXPECT_FALSE(d->sourceAppearanceWasRight);
  d->UpdateFacing(1);
  EXPECT_LT(d->transform().localScale().x, 0);
  // The label's own mirror undoes the body's: it reads the right way round.
  EXPECT_GT(d->transform().localScale().x * d->nameText->transform().localScale().x, 0);
  d->UpdateFacing(0.05f);
  EXPECT_LT(d->transform().localScale().x, 0);  // too small a direction changes nothing
  d->UpdateFacing(-1);
  EXPECT_GT(d->transform().localScale().x, 0);
}

TEST_F(TrainingDummyTest, APipeHitRagdollsTheDummyUntilItLiesStillOnTheGround) {
  eng::Physics2D::SetGravity({0, -20});
  Wall({10, -0.5f}, {40, 1});
  eng::Physics2D::SyncTransforms();
  Dummy* d = Place(Dummy::StaticKey, {10, 1.5f}, "pipe");
  ASSERT_NE(d, nullptr);
  step(5);
  d->ApplyMetalPipeHit({1, 0});
  EXPECT_EQ(d->aiState, Dummy::AiState::Ragdoll);
  EXPECT_FALSE(d->rb->freezeRotation());
  EXPECT_GT(d->rb->velocity().y, 0);
  const float until = d->stateUntil - static_cast<float>(eng::Time::time());
  EXPECT_GE(until, 1.7f - 1e-3);
  EXPECT_LE(until, 2.5f + 1e-3);
  EXPECT_FLOAT_EQ(d->ragdollRecoverDeadline - d->stateUntil, std::max(1.8f, 3.4f - until));
  stepReal(1.6f);
  EXPECT_EQ(d->aiState, Dummy::AiState::Ragdoll);
  stepReal(3.0f);
  EXPECT_EQ(d->aiState, Dummy::AiState::Idle);
  EXPECT_TRUE(d->rb->freezeRotation());
  EXPECT_NEAR(d->transform().rotation(), 0, 1e-3);
  EXPECT_FLOAT_EQ(health(d), d->totalHealth);  // a blow knocks over, it does not hurt
}

TEST_F(TrainingDummyTest, AnAiDummyHurtBelowItsMarkRecoversAfterAQuietSpell) {
  Wall({10, -0.5f}, {40, 1});
  eng::Physics2D::SyncTransforms();
  Dummy* d = Place(Dummy::AiKey, {10, 1.5f}, "recover");
  ASSERT_NE(d, nullptr);
  step(2);
  d->building->SetHealth(d->totalHealth * 0.5f);
  step(1);
  EXPECT_NE(d->aiState, Dummy::AiState::Recover);  // hit just now
  stepReal(2.2f);
  ASSERT_EQ(d->aiState, Dummy::AiState::Recover);
  const float before = health(d);
  stepReal(0.5f);
  EXPECT_GE(health(d) - before, std::max(0.045f * d->totalHealth, 10.0f) * 0.45f);
  // A hit during the rest ends it at once.
  d->building->SetHealth(health(d) - 5);
  step(1);
  EXPECT_NE(d->aiState, Dummy::AiState::Recover);
  // A forced choice always walks.
  for (int i = 0; i < 5; ++i) {
    d->ChooseNewState(true);
    EXPECT_EQ(d->aiState, Dummy::AiState::Walk);
  }
}

TEST_F(TrainingDummyTest, AnAiDummyKnocksANearbyPlayerOverWithoutHurtingThem) {
  Wall({10, -0.5f}, {40, 1});
  body->transform().SetPosition({11.5f, 1.3f, 0});
  eng::Physics2D::SyncTransforms();
  Dummy* d = Place(Dummy::AiKey, {10, 1.5f}, "fighter");
  ASSERT_NE(d, nullptr);
  const float brain = body->brainHealth;
  Limb* head = body->limbs[0];
  ASSERT_TRUE(head && head->rb);
  bool struck = false;
  for (int i = 0; i < 120 && !struck; ++i) {
    step(1);
    struck = head->rb->velocity().magnitude() > 10;
  }
  ASSERT_TRUE(struck) << "state " << static_cast<int>(d->aiState);
  EXPECT_EQ(d->aiState, Dummy::AiState::Attack);
  EXPECT_GT(head->rb->velocity().x, 0);  // away from the dummy
  EXPECT_FLOAT_EQ(body->brainHealth, brain);
  EXPECT_FLOAT_EQ(health(d), d->totalHealth);
}

TEST_F(TrainingDummyTest, AHitDummyIsDrawnWithTheLookOfThePlayerAndItsReadout) {
  eng::RenderSettings rs;
  rs.width = 1280;
  rs.height = 720;
  auto* render = eng::RenderSystem::Install(engine(), rs);
  ASSERT_NE(render, nullptr);
  GlobalDark::CheckForDark();
  auto* camGo = eng::GameObject::Create("Main Camera");
  camGo->SetTag("MainCamera");
  auto* camera = camGo->AddComponent<eng::Camera>();
  camera->orthographicSize = 4;
  camera->backgroundColor = {0.1f, 0.12f, 0.16f, 1};
  camGo->transform().SetPosition({2, 1.5f, -10});
  Wall({2, -0.5f}, {20, 1});
  body->transform().SetPosition({-1.5f, 1.3f, 0});
  eng::Physics2D::SyncTransforms();
  Dummy* d = Place(Dummy::StaticKey, {3.5f, 1.5f}, "shot");
  ASSERT_NE(d, nullptr);
  step(2);
  ExplosionParams blast;
  blast.position = {4.5f, 1};
  blast.range = 2.5f;
  blast.structuralDamage = 700;
  WorldGeneration::CreateExplosion(blast);
  const eng::Vector3 screen = camera->WorldToScreenPoint(d->transform().position());
  eng::InputSystem::current().SetMousePresent(true);
  eng::InputSystem::current().SetMousePosition({screen.x, screen.y});
  step(3);
  ASSERT_LT(health(d), d->totalHealth);
  ASSERT_EQ(GlobalDark::main->shownName, ZQDummyTooltipProxy::TooltipName(*d->building, *d->gameObject()));
  std::optional<eng::Image> img;
  render->RequestCapture([&](const eng::Image& i) { img = i; });
  step(1);
  ASSERT_TRUE(img);
  if (const char* dir = std::getenv("VESSRIN_SHOT_DIR")) img->WritePng(std::string(dir) + "/training-dummy-hit.png");
  // The dummy's copied sprites stand where it stands: pixels there differ from the empty sky beside it.
  const uint32_t sky = img->PixelRGBA(60, 60);
  int drawn = 0;
  for (int y = 250; y < 470; y += 6)
    for (int x = int(screen.x) - 40; x < int(screen.x) + 40; x += 6) drawn += img->PixelRGBA(x, 720 - y) != sky;
  EXPECT_GT(drawn, 20);
}

}  // namespace
