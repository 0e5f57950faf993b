#include <gtest/gtest.h>

#include "body/Body.h"
#include "engine/core/GameObject.h"
#include "player/GlobalDark.h"
#include "player/PlayerFixture.h"

namespace playertest {
namespace {

class GlobalDarkTest : public PlayerTest {
 protected:
  GlobalDark* Dark() {
    GlobalDark::CheckForDark();
    return GlobalDark::main;
  }
};

TEST_F(GlobalDarkTest, FadesToBlackTurnsAroundAndClears) {
  GlobalDark* d = Dark();
  ASSERT_NE(d, nullptr);
  GlobalDark::CheckForDark();  // one instance per process
  EXPECT_EQ(GlobalDark::main, d);
  d->Darken();
  int frames = 0;
  while (d->IsDarkening() && frames < 1000) {
    step(1, 0.01f);
    ++frames;
  }
  EXPECT_NEAR(frames * 0.01f, 2.0f / 3.0f, 0.02f);  // two thirds of a second to black
  EXPECT_FLOAT_EQ(d->darkProgress, 1);
  step(100, 0.01f);
  EXPECT_FLOAT_EQ(d->darkProgress, 0);
  // Long frames count as 0.1 s.
  d->Darken();
  step(1, 2.0f);
  EXPECT_NEAR(d->darkProgress, 0.15f, 1e-4f);
}

TEST_F(GlobalDarkTest, StayDarkHoldsAndSlowFadesTakeLonger) {
  GlobalDark* d = Dark();
  d->SetStayDark(true);
  d->Darken();
  step(200, 0.01f);
  EXPECT_TRUE(d->IsDarkening());
  d->SetStayDark(false);
  step(1, 0.01f);
  EXPECT_FALSE(d->IsDarkening());
  d->ForceClear();
  d->SetSpeedMultiplier(0.05f);
  d->Darken();
  int frames = 0;
  while (d->IsDarkening() && frames < 10000) {
    step(1, 0.1f);
    ++frames;
  }
  EXPECT_NEAR(frames * 0.1f, 13.3f, 0.15f);
}

TEST_F(GlobalDarkTest, DistortionGrowsWithBrainDamageAndSparesTags) {
  GlobalDark* d = Dark();
  const std::string text = "The <color=#FF0000>quick</color> brown fox jumps over the lazy dog again and again";
  body->brainHealth = 95;
  EXPECT_EQ(d->DistortStr(text), text);
  body->brainHealth = 45;
  const std::string once = d->DistortStr(text);
  EXPECT_EQ(d->DistortStr(text), once);  // the same positions every frame
  int changed = 0, outside = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    bool out = GlobalDark::IsCharOutsideAngleBrackets(text, i);
    if (!out) {
      EXPECT_EQ(once[i], text[i]) << i;
    }
    outside += out ? 1 : 0;
    changed += once[i] != text[i] ? 1 : 0;
  }
  EXPECT_GT(changed, outside / 4);
  EXPECT_LT(changed, outside * 3 / 4);
  // Positions only join as the damage grows.
  body->brainHealth = 20;
  const std::string worse = d->DistortStr(text);
  for (size_t i = 0; i < text.size(); ++i)
    if (once[i] != text[i]) {
      EXPECT_EQ(worse[i], once[i]);
    }
  // A dead body's tooltip is not drawn at all, nor distorted.
  body->brainHealth = 0;
  EXPECT_FLOAT_EQ(d->distortionAmount(), 0);
  d->SetTooltip("name", "desc");
  EXPECT_FALSE(d->showTooltip());
}

TEST_F(GlobalDarkTest, AngleBracketsAndTheSeededGenerator) {
  EXPECT_TRUE(GlobalDark::IsCharOutsideAngleBrackets("a<b>c", 0));
  EXPECT_FALSE(GlobalDark::IsCharOutsideAngleBrackets("a<b>c", 1));
  EXPECT_FALSE(GlobalDark::IsCharOutsideAngleBrackets("a<b>c", 3));  // the closing bracket itself
  EXPECT_TRUE(GlobalDark::IsCharOutsideAngleBrackets("a<b>c", 4));
  EXPECT_FALSE(GlobalDark::IsCharOutsideAngleBrackets("a<bc", 3));  // nothing after an unclosed "<"
  // The first draw of the subtractive generator seeded with 0 and 1.
  EXPECT_NEAR(GlobalDark::GetDeterministicRandom(0), 0.7262432699679598f, 1e-6f);
  EXPECT_NEAR(GlobalDark::GetDeterministicRandom(1), 0.24866858415709278f, 1e-6f);
  EXPECT_EQ(GlobalDark::GetDeterministicRandom(-5), GlobalDark::GetDeterministicRandom(5));
}

TEST_F(GlobalDarkTest, TooltipPopsOpenAndStaysOnScreen) {
  GlobalDark* d = Dark();
  in().SetMousePosition({1270, 10});  // bottom-right corner
  d->SetTooltip("A fairly long item name", "Its description, which wraps over a few lines of the box.");
  step();
  ASSERT_TRUE(d->tooltipActive);
  EXPECT_GT(d->tooltipScale, 0.1f);
  // Pulled back inside the 30-pixel margin.
  const float k = GlobalDark::uiScale();
  EXPECT_LE(d->tooltipPosition.x + d->nameBackgroundSize.x * k, 1280 - 30 * k + 0.01f);
  EXPECT_GE(d->tooltipPosition.y - GlobalDark::kNameHeight * k, 30 * k - 0.01f);
  // Emptied after each frame step: no tooltip the next frame.
  step();
  EXPECT_FALSE(d->tooltipActive);
  EXPECT_FLOAT_EQ(d->tooltipScale, 0.1f);
}

}  // namespace
}  // namespace playertest
