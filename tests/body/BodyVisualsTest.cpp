// What the player sees and hears of the body: a limb's picture follows its
// damage, a footstep sounds of the block it is on, the burp, the look that
// turns the body only when it moves, the radiation glow and the blood drops.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "body/LimbVisuals.h"
#include "body/MovementFixture.h"
#include "body/RadiationGlow.h"
#include "engine/render/Light2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"

namespace {

class BodyVisualsTest : public movetest::MovementTest {
 protected:
  // Opaque pixels of a limb's state picture.
  static int Marked(const LimbVisuals* v) {
    int n = 0;
    for (int y = 0; y < v->tex->height(); ++y)
      for (int x = 0; x < v->tex->width(); ++x) n += v->tex->GetPixel(x, y).a > 0.5f;
    return n;
  }
  static std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
  }
};

TEST_F(BodyVisualsTest, ALimbsPictureFollowsItsDamageAndItsLostLimbs) {
  Body* b = Spawn(0);
  Limb* thigh = b->limbs[9];
  auto* v = thigh->GetComponent<LimbVisuals>();
  ASSERT_NE(v, nullptr);
  ASSERT_NE(v->overlay, nullptr);
  EXPECT_GT(v->overlay->sortingOrder, thigh->GetComponent<eng::SpriteRenderer>()->sortingOrder);
  EXPECT_EQ(Marked(v), 0) << "a healthy limb shows nothing over its picture";
  const int clean = v->redraws;
  step(3);
  EXPECT_EQ(v->redraws, clean) << "an unchanged limb is not redrawn";

  thigh->skinHealth = 60;
  step(1);
  const int cut = Marked(v);
  EXPECT_GT(cut, 0);
  thigh->skinHealth = 10, thigh->muscleHealth = 20;
  step(1);
  EXPECT_GT(Marked(v), cut) << "deeper wounds mark more of the limb";

  // Losing the shin leaves a bloody stump at the thigh's lower end.
  thigh->skinHealth = 100, thigh->muscleHealth = 100;
  step(1);
  const int healed = Marked(v);
  b->limbs[10]->Dismember();
  step(1);
  EXPECT_FALSE(b->limbs[10]->gameObject()->activeSelf());
  const int w = v->tex->width(), h = v->tex->height();
  int stumpRed = 0;
  for (int x = 0; x < w; ++x) {
    const eng::Color c = v->tex->GetPixel(x, h - 2);
    stumpRed += c.a > 0.5f && c.r > 0.5f && c.g < 0.2f;
  }
  EXPECT_GT(stumpRed, 0);
  EXPECT_GT(Marked(v), healed);
}

TEST_F(BodyVisualsTest, AProsthesisCoversItsLimbInMetalAndBleedingDrips) {
  Body* b = Spawn(0);
  Limb* arm = b->limbs[4];
  auto* v = arm->GetComponent<LimbVisuals>();
  ASSERT_NE(v, nullptr);
  const int shape = static_cast<int>(std::count(v->shape.begin(), v->shape.end(), true));
  arm->prostheticInfo.hasProsthetic = true;
  step(1);
  EXPECT_EQ(Marked(v), shape);
  const eng::Color mid = v->tex->GetPixel(v->tex->width() / 2, v->tex->height() / 2);
  EXPECT_NEAR(mid.r, mid.b, 0.05f) << "grey metal";

  // Blood soaking the fur runs down to the lowest limb and drips from it.
  Limb* foot = b->limbs[11];
  auto* fv = foot->GetComponent<LimbVisuals>();
  ASSERT_NE(fv->drip, nullptr);
  foot->bleedAmount = 10, foot->furBloodAmount = 1;
  frames(15);  // the fur's blood moves five times a second
  EXPECT_GT(fv->drip->rateOverTime, 0);
  EXPECT_EQ(fv->drip->rateOverTime, foot->bleedPartRate + foot->waterBleedPartRate);
  foot->bleedAmount = 0, foot->furBloodAmount = 0;
  frames(15);
  EXPECT_EQ(fv->drip->rateOverTime, 0);
}

TEST_F(BodyVisualsTest, AFootstepSoundsOfTheBlockUnderfoot) {
  Body* b = Spawn(0);
  world->LoadFootsteps();
  for (const char* kind : {"Rock", "Sand", "Steel", "Wood", "Snow", "Glass"}) {
    b->standingOn = WorldGeneration::GetBlockInfo(1);
    ASSERT_TRUE(b->standingOn);
    b->standingOn->stepsound = kind;
    body_services::ClearRecent();
    b->FootStep(1);
    ASSERT_FALSE(body_services::RecentSounds().empty()) << kind;
    EXPECT_EQ(Lower(body_services::RecentSounds().back().clip).rfind("footstep/" + Lower(kind) + "/", 0), 0u)
        << body_services::RecentSounds().back().clip;
  }
  b->crouchAmount = 1;
  b->FootStep(1);
  EXPECT_FLOAT_EQ(body_services::RecentSounds().back().volume, 0.5f) << "a crouched step is half as loud";
}

TEST_F(BodyVisualsTest, BurpLookGlowAndTurning) {
  Body* b = Spawn(0);
  auto burps = [] {
    int n = 0;
    for (const auto& s : body_services::RecentSounds()) n += s.clip == "burp";
    return n;
  };
  b->burpTimer = 5;
  frames(290);  // 4.83 s
  EXPECT_EQ(burps(), 0);
  frames(20);
  EXPECT_EQ(burps(), 1);
  EXPECT_LT(b->burpTimer, -99);  // spent: it keeps falling and never fires again
  frames(400);
  EXPECT_EQ(burps(), 1);
  b->burpTimer = -60;
  frames(60);
  EXPECT_EQ(burps(), 1);

  // The glow's light on the upper torso is dark until the glow starts and then shines with it.
  auto* glow = b->limbs[1]->GetComponent<RadiationGlow>();
  ASSERT_NE(glow, nullptr);
  ASSERT_NE(glow->light, nullptr);
  EXPECT_EQ(b->radGlow, glow->light);
  auto lit = [&] { return glow->light->gameObject()->activeInHierarchy() && glow->light->enabled(); };
  b->radiationSickness = 50;
  step(1);
  EXPECT_EQ(b->radGlowIntensity, 0);
  EXPECT_FALSE(lit());
  b->radiationSickness = 75;
  step(1);
  EXPECT_NEAR(b->radGlowIntensity, 0.5f, 0.01f);
  EXPECT_TRUE(lit());
  EXPECT_NEAR(glow->light->intensity, 0.5f, 0.01f);
  EXPECT_GT(glow->light->color.g, glow->light->color.r);
  b->radiationSickness = 0;
  step(1);
  EXPECT_FALSE(lit());
  EXPECT_FALSE(glow->light->gameObject()->activeSelf());  // nothing for the weak-device glow pass to copy

  // Looking behind while standing still bends the head but keeps the facing.
  const bool right = b->isRight;
  const eng::Vector3 p = b->transform().position();
  b->targetLookPos = {p.x + (right ? -5.0f : 5.0f), p.y + 3};
  frames(30);
  EXPECT_EQ(b->isRight, right);
  b->moveDir = {right ? -1.0f : 1.0f, 0};
  step(1);
  EXPECT_NE(b->isRight, right);
  b->moveDir = {};
}

}  // namespace
