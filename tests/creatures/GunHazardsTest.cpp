// The ceiling turret and the gun mine from their templates, on the player's real
// body: what they see, when they fire and when they re-arm.
#include <gtest/gtest.h>

#include "creatures/CeilingTurret.h"
#include "creatures/GunmineScript.h"
#include "creatures/HazardKit.h"
#include "creatures/HazardTemplates.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "items/ItemsFixture.h"

namespace {

class GunHazardsTest : public itemstest::ItemsTest {
 protected:
  void SetUp() override {
    ItemsTest::SetUp();
    HazardTemplates::RegisterAll();
    // The player's view, as the headless game draws it: the hazards act only in it.
    eng::RenderSettings rs;
    rs.drawOnlyCapturedFrames = true;
    ASSERT_NE(eng::RenderSystem::Install(engine(), rs), nullptr);
    eng::Screen::SetSize(1280, 720);
    auto* view = cam->gameObject()->AddComponent<eng::Camera>();
    view->orthographicSize = 11;
    cam->transform().SetPosition({0, 0, -3});
    step(1);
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
  template <class T>
  T* Place(const char* path, eng::Vector2 at) {
    eng::GameObject* go = eng::Templates::Instantiate(path, {at.x, at.y, 0}, 0);
    return go ? go->GetComponent<T>() : nullptr;
  }
  // Keeps the body moving sideways at the given speed for n frames.
  void Run(int n, float speed) {
    for (int i = 0; i < n; ++i) {
      body->transform().SetPosition({0, 0, 0});
      if (body->rb) body->rb->SetVelocity({speed, 0});
      step(1);
    }
  }
};

TEST_F(GunHazardsTest, CeilingTurretSeesOnlyAFastPlayerBelowItAndFiresAfterSuspicion) {
  auto* t = Place<CeilingTurret>(CeilingTurret::kTemplate, BodyPos() + eng::Vector2{0, 8});
  auto* side = Place<CeilingTurret>(CeilingTurret::kTemplate, BodyPos() + eng::Vector2{3, 8});
  ASSERT_NE(t, nullptr);
  Run(60, 0);
  EXPECT_FLOAT_EQ(t->timeSawMovement, 0);  // standing still: never seen
  const float skin = Skin();
  Run(30, 20);
  EXPECT_GT(t->timeSawMovement, 0.3f);
  EXPECT_LT(side->desiredAngle, 0);  // the body lies clockwise of straight down (to its left)
  Run(30, 20);                       // past 0.7 s: one shot
  EXPECT_LT(Skin(), skin);
  EXPECT_LT(t->timeSawMovement, 0.7f);

  // Level with or above the turret: never seen (on its feet again, should the shot have knocked it down).
  body->shock = 0;
  if (!body->standing) body->Stand(true);
  Run(1, 0);
  auto* high = Place<CeilingTurret>(CeilingTurret::kTemplate, BodyPos() + eng::Vector2{-3, 0});
  Run(30, 20);
  EXPECT_FLOAT_EQ(high->timeSawMovement, 0);
}

TEST_F(GunHazardsTest, WatchfulTurretTracksAnUnconsciousPlayerButFiresOnlyOnceTheyWake) {
  auto* t = Place<CeilingTurret>(CeilingTurret::kWatchfulTemplate, BodyPos() + eng::Vector2{0, 8});
  ASSERT_NE(t, nullptr);
  body->consciousness = 0;
  const float skin = Skin();
  for (int i = 0; i < 200; ++i) {
    body->consciousness = 0;
    step(1);
  }
  EXPECT_GT(t->timeSawMovement, 0.7f);  // suspicion past the mark, no shot
  EXPECT_FLOAT_EQ(Skin(), skin);
  body->consciousness = 100;
  step(1);
  EXPECT_FLOAT_EQ(t->timeSawMovement, 0);
  EXPECT_LT(Skin(), skin);
}

TEST_F(GunHazardsTest, GunMineFiresOnceIntoABodyOverItAndReArmsSixSecondsAfterItLeaves) {
  float lowest = 1e9f;
  for (Limb* l : body->limbs) lowest = std::min(lowest, l->transform().position().y);
  auto* m = Place<GunmineScript>(GunmineScript::kTemplate, {BodyPos().x, lowest - 0.6f});
  ASSERT_NE(m, nullptr);
  const float skin = Skin();
  step(2);  // drawn once, then it acts
  EXPECT_LT(Skin(), skin);
  EXPECT_FLOAT_EQ(m->cooldown, GunmineScript::kCooldown);
  EXPECT_FALSE(m->didReload);

  // Something on the body layer stays over the mine: the cooldown waits. The shot threw the
  // body about, so the camera is held on a spot (as the game does to show a thing) with the mine in view.
  const eng::Vector2 spot = cam->transform().position();
  m->transform().SetPosition({spot.x + 6, spot.y - 4, 0});
  auto* lid = eng::GameObject::Create("Lid");
  lid->SetLayer(eng::LayerMask::NameToLayer("Body"));
  lid->AddComponent<eng::BoxCollider2D>()->SetSize({1, 0.4f});
  auto inView = [&](int frames, bool covered) {
    lid->transform().SetPosition(covered ? eng::Vector3{spot.x + 6, spot.y - 3.5f, 0} : eng::Vector3{spot.x + 60, spot.y, 0});
    for (int i = 0; i < frames; ++i) {
      cam->customLookPos = spot;
      step(1);
    }
  };
  inView(3, true);  // the lid's collider settles in place
  const float held = m->cooldown;
  inView(400, true);
  EXPECT_TRUE(hazard::OnScreen(*m->gameObject()));
  EXPECT_FLOAT_EQ(m->cooldown, held);
  // It leaves: the reload sound comes at 1 s left, and the mine is armed after 6 s.
  inView(301, false);
  EXPECT_TRUE(m->didReload);
  EXPECT_GT(m->cooldown, 0);
  inView(60, false);
  EXPECT_LE(m->cooldown, 0);
  inView(2, true);
  EXPECT_FLOAT_EQ(m->cooldown, GunmineScript::kCooldown);
}

// Off screen neither hazard acts, even where the chunk around it is drawn: a watchful
// turret 38 units to the side builds no suspicion and fires no shot, a gun mine under a
// body does not fire; once the view reaches them, both act.
TEST_F(GunHazardsTest, OffScreenTheHazardsDoNotActThoughTheirChunkIsDrawn) {
  const eng::Vector2 far = BodyPos() + eng::Vector2{38, 0};
  ASSERT_TRUE(hazard::InDrawnWindow(far + eng::Vector2{0, 9}));  // the chunk window holds it
  auto* t = Place<CeilingTurret>(CeilingTurret::kWatchfulTemplate, far + eng::Vector2{0, 9});
  auto* m = Place<GunmineScript>(GunmineScript::kTemplate, far + eng::Vector2{4, 0});
  ASSERT_NE(t, nullptr);
  ASSERT_NE(m, nullptr);
  auto* lid = eng::GameObject::Create("Lid");
  lid->SetLayer(eng::LayerMask::NameToLayer("Body"));
  lid->transform().SetPosition({far.x + 4, far.y + 0.5f, 0});
  lid->AddComponent<eng::BoxCollider2D>()->SetSize({1, 0.4f});
  const float skin = Skin();
  step(240);
  EXPECT_FALSE(hazard::OnScreen(*t->gameObject()));
  EXPECT_FLOAT_EQ(t->timeSawMovement, 0);
  EXPECT_FLOAT_EQ(Skin(), skin);
  EXPECT_FLOAT_EQ(m->cooldown, 0);
  EXPECT_FALSE(m->didReload);

  // The player walks over: the camera follows and both come into view.
  for (int i = 0; i < 240 && !hazard::OnScreen(*m->gameObject()); ++i) {
    body->transform().SetPosition({far.x, far.y, 0});
    step(1);
  }
  ASSERT_TRUE(hazard::OnScreen(*t->gameObject()));
  step(2);
  EXPECT_GT(t->timeSawMovement, 0);
  EXPECT_FLOAT_EQ(m->cooldown, GunmineScript::kCooldown);  // fired into the lid
}

}  // namespace
