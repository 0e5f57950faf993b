// The run's frame-rate readout: half-second windows, shown only in a run.
#include <gtest/gtest.h>

#include "core/ZQPrefs.h"
#include "engine/core/Engine.h"
#include "port/frontend/ZQCompactFpsCounter.h"
#include "support/EngineFixture.h"

namespace {

class FpsCounterTest : public test::EngineTest {
 protected:
  ZQCompactFpsCounter* Counter() {
    auto all = eng::Engine::FindObjectsOfType<ZQCompactFpsCounter>(true);
    return all.empty() ? nullptr : all.front();
  }
};

TEST_F(FpsCounterTest, CountsHalfSecondWindowsOnlyWhileSwitchedOn) {
  ZQCompactFpsCounter::Install();
  ZQCompactFpsCounter::Install();  // one counter only
  ASSERT_EQ(eng::Engine::FindObjectsOfType<ZQCompactFpsCounter>(true).size(), 1u);
  ZQCompactFpsCounter* c = Counter();
  step(30, 1.0f / 60.0f);
  EXPECT_EQ(c->fps, 0);  // off: nothing counted
  EXPECT_EQ(c->frames, 0);
  ZQPrefs::SetInt(ZQCompactFpsCounter::kPref, 1);
  step(29, 0.5f / 29);
  EXPECT_EQ(c->fps, 58);
  step(30, 0.52f / 30);
  EXPECT_EQ(c->fps, 58);  // 57.69 rounded
  ZQPrefs::SetInt(ZQCompactFpsCounter::kPref, 0);
  step(10, 0.1f);
  EXPECT_EQ(c->fps, 58);  // the last value stays for when it comes back
  EXPECT_EQ(c->frames, 0);
}

TEST_F(FpsCounterTest, FontFollowsTheScreenHeightWithinItsBounds) {
  EXPECT_EQ(ZQCompactFpsCounter::FontSizeFor(1080), 16);
  EXPECT_EQ(ZQCompactFpsCounter::FontSizeFor(720), 12);
  EXPECT_EQ(ZQCompactFpsCounter::FontSizeFor(600), 11);
}

}  // namespace
