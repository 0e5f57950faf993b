#include <gtest/gtest.h>

#include "core/Locale.h"

#include <cmath>

#include "body/Limb.h"
#include "core/Settings.h"
#include "engine/core/Random.h"
#include "engine/render/Material.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRectTransform.h"
#include "engine/ui/UiText.h"
#include "player/PixelPerfectCamera.h"
#include "player/ScreenEffects.h"
#include "player/PlayerFixture.h"
#include "player/Shaker.h"
#include "player/VisionMask.h"
#include "world/TerrainIds.h"

namespace playertest {
namespace {

class CameraViewTest : public PlayerTest {};
class ShakerTest : public test::EngineTest {};

TEST_F(ShakerTest, StepsAtSixtyHertzOfAtMostOneSecond) {
  Shaker a;
  a.velocity = {10, 0};
  a.Step(0.5f);
  Shaker b;
  b.velocity = {10, 0};
  for (int i = 0; i < 30; ++i) b.Step(1.0f / 60.0f);
  // 0.5 s runs the whole steps that fit while more than 1/60 s remains.
  EXPECT_LT(a.timesToUpdate, 1.0f / 60.0f + 1e-4f);
  EXPECT_GT(std::fabs(a.pos.x), 0);
  Shaker c, d;
  c.velocity = d.velocity = {10, 0};
  c.Step(5);  // a long pause counts as one second
  d.Step(1);
  EXPECT_FLOAT_EQ(c.pos.x, d.pos.x);
  // The spring comes to rest.
  for (int i = 0; i < 600; ++i) b.Step(1.0f / 60.0f + 1e-4f);
  EXPECT_NEAR(b.pos.x, 0, 1e-3f);
}

TEST_F(ShakerTest, OnlyStrongShakesDisplaceAtOnce) {
  Shaker s;
  s.Shake(50);
  EXPECT_EQ(s.pos, (eng::Vector2{0, 0}));
  EXPECT_NEAR(s.velocity.magnitude(), 50, 1e-3f);
  s.Shake(51);
  EXPECT_NE(s.pos, (eng::Vector2{0, 0}));
}

TEST_F(CameraViewTest, FollowsTheBodyAtItsRateAndSnapsWithFastCamera) {
  in().SetMousePosition({640, 360});  // pointer at the centre: no look-ahead
  body->transform().SetPosition({10, 5});
  const float before = pc->transform().position().x;
  step(1, 1.0f / 60.0f);
  float x1 = pc->transform().position().x;
  EXPECT_NEAR(x1, before + (10 - before) * (10.0f / 60.0f), 0.05f);
  EXPECT_FLOAT_EQ(pc->transform().position().z, -3);
  step(120);
  EXPECT_NEAR(pc->transform().position().x, 10, 0.05f);
  // Fast camera: on the body in the same frame, even while limp.
  PlayerCamera::fastCam = true;
  body->Ragdoll();
  body->transform().SetPosition({-12, 3});
  step();
  EXPECT_NEAR(pc->transform().position().x, -12, 0.01f);
  EXPECT_NEAR(pc->transform().position().y, 3, 0.01f);
}

TEST_F(CameraViewTest, LimpBodyIsFollowedByItsLimbsAndTheViewStaysInTheWorld) {
  in().SetMousePosition({640, 360});
  body->Ragdoll();
  step(300);  // the limbs come to rest
  eng::Vector2 sum{};
  for (Limb* l : body->limbs) sum = sum + eng::Vector2(l->transform().position());
  eng::Vector2 mean = sum / 15.0f;
  step(60);
  EXPECT_NEAR(pc->transform().position().x, mean.x, 0.1f);
  EXPECT_NEAR(pc->transform().position().y, mean.y, 0.1f);
  // The 128-cell world is smaller than twice the view's half-width here: the
  // clamp raises a value below its lower bound first.
  PlayerCamera::fastCam = true;
  body->Stand(true);
  eng::Camera* cam = pc->GetComponent<eng::Camera>();
  for (float x : {-500.0f, 500.0f}) {
    body->transform().SetPosition({x, 500});
    step();
    const float hx = 64 - cam->orthographicSize * cam->aspect();
    const float hy = 64 - cam->orthographicSize;
    const float pixel = 1 / cam->pixelsPerUnit();  // the pixel-perfect snap
    EXPECT_NEAR(pc->transform().position().x, x < 0 ? -hx : hx, pixel);
    EXPECT_NEAR(pc->transform().position().y, hy, pixel);
  }
}

TEST_F(CameraViewTest, LookAheadTowardThePointerGrowsWithZoom) {
  PlayerCamera::fastCam = true;
  pc->ApplyPixelate(false);
  body->transform().SetPosition({0, 0});
  in().SetMousePosition({1280, 360});  // right edge: look x = 0.5
  step();
  EXPECT_NEAR(pc->transform().position().x, 2, 0.01f);
  pc->zoomTime = 1;
  step();
  EXPECT_NEAR(pc->transform().position().x, 10, 0.01f);
  // No look-ahead while the health panel is open.
  pc->woundView = eng::GameObject::Create("WoundView");
  step();
  EXPECT_NEAR(pc->transform().position().x, 0, 0.01f);
}

TEST_F(CameraViewTest, SettingsReachTheirStatics) {
  struct Case {
    const char* name;
    SettingValue value;
    std::function<bool()> reached;
  };
  const Case cases[] = {
      {"alwaysexpand", true, [] { return PlayerCamera::alwaysExpandDescriptions; }},
      {"inventoryuseleniency", 0.5f, [] { return PlayerCamera::inventoryUseLeniency == 0.5f; }},
      {"autojump", false, [] { return !PlayerCamera::autoJump; }},
      {"clearerrecipes", true, [] { return PlayerCamera::clearerRecipes; }},
      {"lineofsightcount", int32_t{200}, [] { return PlayerCamera::lineOfSightRes == 200; }},
      {"screenshake", 0.25f, [] { return PlayerCamera::screenShakeMult == 0.25f; }},
      {"brightness", 0.75f, [] { return PlayerCamera::brightness == 0.75f; }},
      {"fastcamera", true, [] { return PlayerCamera::fastCam; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Setting* s = Settings::Get<Setting>(c.name);
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(c.reached());
    s->SetValue(c.value);
    s->Apply();
    EXPECT_TRUE(c.reached());
  }
  // Loaded from the file: applied when the settings load.
  auto* pix = Settings::Get<SettingBool>("pixelate");
  ASSERT_NE(pix, nullptr);
  auto* pp = pc->GetComponent<PixelPerfectCamera>();
  EXPECT_TRUE(pp->enabled());  // default on, switched at set-up
  pix->value = false;
  pix->Apply();
  EXPECT_FALSE(pp->enabled());
  // Without a controller the switch does nothing.
  eng::Engine::Destroy(pc->gameObject());
  step();
  pix->value = true;
  pix->Apply();
  EXPECT_EQ(PlayerCamera::main, nullptr);
}

TEST_F(CameraViewTest, BrightnessAndConditionReachTheScreenPasses) {
  PlayerCamera::brightness = 0.6f;
  body->temperature = 30;
  step(2);
  EXPECT_FLOAT_EQ(pc->mainScreenPass->GetFloat("_Brightness"), 0.6f);
  EXPECT_GT(pc->mainScreenPass->GetFloat("_FrostAmount"), 0);
  EXPECT_FLOAT_EQ(pc->mainScreenPass->GetFloat("_PosterizeSteps"), 124);
  EXPECT_FLOAT_EQ(pc->damagePass->GetFloat("_RadAmount"), 0);
  body->brainHealth = 30;
  step();
  EXPECT_NEAR(pc->damagePass->GetFloat("_BrainDamage"), 1, 1e-4f);
  EXPECT_NEAR(pc->bonusPass->GetFloat("_Intensity"), 70 * 0.03f, 1e-3f);
  // On the first layer the screen opens up after generation: black at first.
  world->biomeDepth = 0;
  world->timeSinceFinishedGeneration = 0;
  step();
  EXPECT_FLOAT_EQ(pc->mainScreenPass->GetFloat("_BrightMult"), 0);
  // The layer's fog thickens the view.
  world->SetFog(0.8f);
  step();
  EXPECT_NEAR(pc->mainScreenPass->GetFloat("_Consciousness"), 0.2f, 1e-5f);
}

TEST_F(CameraViewTest, TheViewShowsBlurLostEyesBrainDamageAndReversedControls) {
  step(2);
  ScreenEffects* fx = nullptr;
  for (ScreenEffects* f : eng::Engine::FindObjectsOfType<ScreenEffects>()) fx = f;
  ASSERT_NE(fx, nullptr);
  const ScreenPassParams calm = fx->Compute(720);
  EXPECT_LT(calm.veil, 0.01f);
  EXPECT_EQ(fx->Blindness(), 0);
  EXPECT_FALSE(calm.flip);
  body->consciousness = 40;  // a blurred view
  body->eyeGone = body->bothEyesGone = true;
  body->brainHealth = 50;
  body->reversedControls = true;
  step(2);
  const ScreenPassParams hurt = fx->Compute(720);
  EXPECT_GT(hurt.veil, 0.1f);
  EXPECT_GT(hurt.blur, 0.5f);
  EXPECT_GE(fx->Blindness(), 1.0f);  // both eyes gone: nothing is left of the view
  EXPECT_GT(hurt.brain, 0.1f);
  EXPECT_GT(hurt.chromaPixels, 2.0f);
  EXPECT_TRUE(hurt.flip);
  EXPECT_NEAR(std::fmod(pc->transform().rotation() + 360, 360), 180, 1);  // upside down
}

TEST_F(CameraViewTest, AlertFadesInHoldsAndFadesOut) {
  // The popup is drawn: a plate and its line on a canvas above the health panel and the minigames.
  ASSERT_NE(pc->alertBack, nullptr);
  ASSERT_NE(pc->alertLabel, nullptr);
  EXPECT_GT(pc->alertCanvas->GetComponent<eng::ui::Canvas>()->sortingOrder(), 400);
  EXPECT_FALSE(pc->alertBack->gameObject()->activeInHierarchy());
  auto* rt = pc->alertBack->gameObject()->GetComponent<eng::ui::RectTransform>();
  pc->DoAlert("hello", false);
  EXPECT_EQ(pc->alertPosition(), (eng::Vector2{0, -400}));
  EXPECT_EQ(rt->anchoredPosition(), (eng::Vector2{0, -400}));
  EXPECT_EQ(pc->alertLabel->text(), "hello");
  step(30, 1.0f / 60.0f);  // 5.5 s left
  EXPECT_NEAR(pc->alertTimeLeft(), 5.5f, 1e-3f);
  EXPECT_NEAR(pc->alertAlpha(), 1, 1e-3f);
  EXPECT_TRUE(pc->alertLabel->gameObject()->activeInHierarchy());
  EXPECT_NEAR(pc->alertLabel->color.a, 1, 1e-3f);
  EXPECT_NEAR(pc->alertBack->color.a, 1, 1e-3f);
  step(270, 1.0f / 60.0f);  // 1 s left
  EXPECT_NEAR(pc->alertAlpha(), 0.4f, 1e-3f);
  EXPECT_NEAR(pc->alertLabel->color.a, 0.4f, 1e-3f);
  pc->DoAlert("top", true);
  EXPECT_EQ(pc->alertPosition(), (eng::Vector2{0, 0}));
  EXPECT_EQ(rt->anchoredPosition(), (eng::Vector2{0, 0}));
  EXPECT_EQ(pc->alertText(), "top");
  step(400, 1.0f / 60.0f);  // faded out: nothing is left on screen
  EXPECT_FALSE(pc->alertBack->gameObject()->activeInHierarchy());
}

TEST_F(CameraViewTest, TimeToStringPicksTheLargestUnit) {
  using namespace std::chrono;
  // The unit texts follow the number with no space.
  EXPECT_EQ(PlayerCamera::TimeToString(seconds(59)), "59" + Locale::GetOther("seconds"));
  EXPECT_EQ(PlayerCamera::TimeToString(minutes(5) + seconds(59)), "5" + Locale::GetOther("minutes"));
  EXPECT_EQ(PlayerCamera::TimeToString(hours(1) + minutes(59)), "1" + Locale::GetOther("hours"));
  EXPECT_EQ(PlayerCamera::TimeToString(hours(26)), Locale::GetOther("longtime"));
  EXPECT_EQ(PlayerCamera::TimeToString(seconds(59)), "59s");
}

// --- Line of sight --------------------------------------------------------------------

class LineOfSightTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    world->lineOfSight = true;
    PlayerCamera::lineOfSightRes = 128;
  }
  float Distance(eng::Vector2 p) const { return (p - eng::Vector2(body->transform().position())).magnitude(); }
};

TEST_F(LineOfSightTest, OpenSpaceGivesARingOfFifty) {
  body->transform().SetPosition({0, 0});
  step();
  ASSERT_EQ(pc->lineOfSightPoints.size(), 128u);
  for (eng::Vector2 p : pc->lineOfSightPoints) EXPECT_NEAR(Distance(p), 50, 1e-3f);
  const VisionMask::Mesh& m = pc->LOSHole->mesh;
  ASSERT_EQ(m.vertices.size(), 256u);
  EXPECT_EQ(m.triangles.size(), 128u * 6);
  EXPECT_NEAR(eng::Vector2(m.vertices[0]).magnitude(), 100, 1e-3f);
  EXPECT_NEAR(eng::Vector2(m.vertices[128]).magnitude(), 50, 1e-3f);
  EXPECT_EQ(m.name, "VisionMask");
  // The last edge closes the loop.
  EXPECT_EQ(m.triangles[127 * 6 + 1], 0);
}

TEST_F(LineOfSightTest, ThickRockStopsTheRaysButGlassAndTheWallSurfaceDoNot) {
  body->transform().SetPosition({0.5f, 0.5f});
  // Thick rock from 10 cells right of the body; a glass window in it at the body's row.
  const int cx = 64, cy = 64;  // the cell of the origin
  Fill(cx + 10, cy - 20, cx + 30, cy + 20, block::kLightRock);
  Fill(cx + 10, cy, cx + 30, cy, 7);
  step();
  eng::Vector2 right = pc->lineOfSightPoints[0];  // angle 0
  EXPECT_NEAR(Distance(right), 50, 1e-3f);       // through the window
  eng::Vector2 up = pc->lineOfSightPoints[4];     // a ray just above the window
  EXPECT_LT(Distance(up), 50);
  EXPECT_GT(up.x, 10.5f);  // the exposed face stays visible
  // A one-cell wall hides nothing.
  WorldGeneration::world->Cell(cx - 10, cy) = block::kLightRock;
  eng::Vector2 hit;
  EXPECT_FALSE(world->Linecast({0.5f, 0.5f}, {-30, 0.5f}, &hit, nullptr));
  float dist = 0;
  EXPECT_TRUE(world->Linecast({0.5f, 0.5f}, {30, 5.5f}, &hit, &dist));
  EXPECT_NEAR(dist, (hit - eng::Vector2{0.5f, 0.5f}).magnitude(), 1e-4f);
  EXPECT_GE(hit.x, 11 - 1e-3f);
}

TEST_F(LineOfSightTest, FewPointsKeepTheMaskAndChippedModeClearsIt) {
  step();
  const size_t before = pc->LOSHole->mesh.vertices.size();
  ASSERT_GT(before, 0u);
  std::vector<eng::Vector2> two{{1, 0}, {0, 1}};
  pc->LOSHole->UpdateMask({0, 0}, &two);
  EXPECT_EQ(pc->LOSHole->mesh.vertices.size(), before);
  // Off for the layer: left as it is.
  world->lineOfSight = false;
  step();
  EXPECT_EQ(pc->LOSHole->mesh.vertices.size(), before);
  world->SetUnchipped(true);
  world->SetUnchipped(false);
  EXPECT_TRUE(pc->LOSHole->mesh.vertices.empty());
}

}  // namespace
}  // namespace playertest
