// The camera zoom's stored settings and its control's rules.
#include <gtest/gtest.h>

#include "core/ZQPrefs.h"
#include "engine/core/GameObject.h"
#include "engine/gui/GuiSystem.h"
#include "engine/render/Screen.h"
#include "port/touch/ZQMobileZoomConfig.h"
#include "port/touch/ZQMobileZoomController.h"
#include "support/EngineFixture.h"

namespace {

// Installs the controller once the base engine is set up and keeps a plain pointer to its static
// instance. No test steps a frame, so they check the target zoom and set the current one by hand.
class ZoomTest : public test::EngineTest {
 protected:
  ZQMobileZoomController* zoom = nullptr;
  void SetUp() override {
    EngineTest::SetUp();
    ZQMobileZoomController::Install();
    zoom = ZQMobileZoomController::instance;
    ASSERT_NE(zoom, nullptr);
  }
};

TEST_F(ZoomTest, StoredValuesAreReadAndWrittenWithinTheirRanges) {
  using C = ZQMobileZoomConfig;
  EXPECT_TRUE(C::Enabled());
  EXPECT_EQ(C::Interface(), 2);
  EXPECT_FLOAT_EQ(C::Speed(), 0.42f);
  EXPECT_FLOAT_EQ(C::Max(), 3);
  EXPECT_EQ(C::Count(), 5);
  // Presets follow 1 + 0.5 * i up to the maximum: index 3 gives 2.5, and index 5 gives 3 instead
  // of 3.5. Slots beyond the count of 5 can still be read.
  const float defaults[8] = {1, 1.5f, 2, 2.5f, 3, 3, 3, 3};
  for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(C::Preset(i), defaults[i]) << i;
  C::SetCount(12);
  EXPECT_EQ(C::Count(), 8);
  C::SetCount(1);
  EXPECT_EQ(C::Count(), 2);
  C::SetSpeed(3);
  EXPECT_FLOAT_EQ(C::Speed(), 1);
  C::SetStep(9);
  EXPECT_FLOAT_EQ(C::Step(), 2);  // Max - 1
  C::SetPreset(11, 9);
  EXPECT_FLOAT_EQ(C::Preset(7), 3);
  // Written past the setters, so the limit of 8 is applied on reading. It comes after the step
  // check because the step's bound follows the maximum: with 8, a step of 9 would be held to 7,
  // not 2.
  ZQPrefs::SetFloat(C::Key("consoleMax"), 20);
  EXPECT_FLOAT_EQ(C::Max(), 8);
  C::SetInterface(-4);
  EXPECT_EQ(C::Interface(), 0);
}

TEST_F(ZoomTest, PresetStepsClimbToTheMaximumAndBackToNative) {
  // Four steps reach the top preset; the fifth stays there.
  const float up[] = {1.5f, 2, 2.5f, 3, 3};
  for (float t : up) {
    zoom->StepZoom(1);
    EXPECT_FLOAT_EQ(zoom->target, t);
  }
  // Six steps down from the fifth preset: four arrive at 1 and the other two change nothing.
  for (int k = 0; k < 6; ++k) zoom->StepZoom(-1);
  EXPECT_FLOAT_EQ(zoom->target, 1);
  // Freeform style steps by the stored step.
  ZQMobileZoomConfig::SetStyle(1);
  zoom->StepZoom(1);
  EXPECT_NEAR(zoom->target, 1.1f, 1e-5f);
}

TEST_F(ZoomTest, ControlsScaleWithTheScreenAndKeepInsideTheSafeArea) {
  eng::Screen::SetSize(2560, 1440);
  eng::Screen::ClearSafeArea();
  engine().AddOwnedSystem<eng::GuiSystem>()->SetScreenSizeOverride({2560, 1440});
  auto c = zoom->Layout();
  // Widths grow with this scale: 403.2 / 1.6 is 252 units for the full control, against 54 for the
  // compact one.
  EXPECT_FLOAT_EQ(c.scale, 1.6f);
  EXPECT_FLOAT_EQ(c.area.width, 403.2f);
  EXPECT_TRUE(c.buttons && c.bar && !c.compact);
  EXPECT_FLOAT_EQ(c.area.y, 0.13f * 1440);
  EXPECT_GT(c.plus.x, c.slider.x + c.slider.width);
  ZQMobileZoomConfig::SetInterface(3);
  c = zoom->Layout();
  EXPECT_TRUE(c.compact);
  EXPECT_FLOAT_EQ(c.area.width, 54 * 1.6f);
  EXPECT_EQ(c.minus.width, 0);
}

TEST_F(ZoomTest, SliderPositionsPickTheNearestPresetOrARelativeSpeed) {
  ZQMobileZoomController::Controls c;
  c.bar = true;
  // The slider runs from x = 100 to 300, with its centre at 200.
  c.slider = {100, 0, 200, 20};
  zoom->SelectBySlider(300, c);  // the right end: 3x
  EXPECT_EQ(zoom->presetIndex, 4);
  EXPECT_FLOAT_EQ(zoom->target, 3);
  // (150 - 100) / 200 = 0.25, and a quarter of the four gaps between five presets is index 1,
  // which holds 1.5.
  zoom->SelectBySlider(150, c);  // a quarter: 1.5x
  EXPECT_FLOAT_EQ(zoom->target, 1.5f);
  ZQMobileZoomConfig::SetStyle(1);
  // Only 5 of the 100 pixels from centre to end, so the slider counts as held but gives no speed.
  zoom->SelectBySlider(205, c);  // inside the dead zone around the centre
  EXPECT_TRUE(zoom->sliderHeld);
  EXPECT_EQ(zoom->relativeInput, 0);
  zoom->SelectBySlider(300, c);
  EXPECT_FLOAT_EQ(zoom->relativeInput, 1);
}

TEST_F(ZoomTest, TurningZoomOffResetsTheLiveZoom) {
  zoom->StepZoom(1);
  // Both values are moved off 1 first, otherwise the reset would not show.
  zoom->current = 1.5f;
  ZQMobileZoomConfig::SetEnabled(false);
  EXPECT_FLOAT_EQ(zoom->target, 1);
  EXPECT_FLOAT_EQ(ZQMobileZoomController::CurrentZoom(), 1);
  EXPECT_FALSE(ZQMobileZoomController::Ready());
  // A pod entry is still recorded while zoom is switched off.
  ZQMobileZoomController::NotifyPodEntry(40);
  EXPECT_GT(zoom->podUntil, 0);
}

}  // namespace
