// The fade guard of the modes that load the game scene without a run.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "engine/render/Material.h"
#include "player/GlobalDark.h"
#include "player/PlayerCamera.h"
#include "port/frontend/ZQModeFadeGuard.h"
#include "world/GameSceneFixture.h"

namespace {

class SpecialModeFadeGuardTest : public worldtest::GameSceneTest {
 protected:
  void TearDown() override {
    ZQMultiplayerState::Enabled = false;
    ZQMultiplayerState::GameMode = ZQMultiplayerGameMode::None;
    GameSceneTest::TearDown();
  }
  static void Darken() {
    GlobalDark::main->Darken();
    GlobalDark::main->SetDarkAmount(1);
  }
};

TEST_F(SpecialModeFadeGuardTest, AnOrdinaryRunIsLeftAloneAndTheWindowCloses) {
  Boot();
  ZQSpecialModeFadeGuard* g = ZQSpecialModeFadeGuard::instance;
  ASSERT_NE(g, nullptr);
  ASSERT_NE(GlobalDark::main, nullptr);
  EXPECT_TRUE(g->RoutineRunning());
  step(60 * 16);
  EXPECT_FALSE(g->RoutineRunning());
  EXPECT_EQ(g->releases, 0);
}

TEST_F(SpecialModeFadeGuardTest, APlazaThatNeverBecomesPlayableIsReleasedAfterSevenSeconds) {
  Boot();
  ZQSpecialModeFadeGuard* g = ZQSpecialModeFadeGuard::instance;
  ASSERT_NE(g, nullptr);
  ZQMultiplayerState::Enabled = true;
  ZQMultiplayerState::GameMode = ZQMultiplayerGameMode::Plaza;
  ASSERT_FALSE(ZQSpecialModeFadeGuard::IsPlazaPlayable());  // no runtime at all
  // Dark again just before the seven seconds: on its own the fade would take
  // most of a second to lift.
  ASSERT_TRUE(StepUntil([&] { return eng::Time::unscaledTime() - g->entered > 6.8f; }, 60 * 8));
  EXPECT_EQ(g->releases, 0);
  Darken();
  PlayerCamera::main->mainScreenPass->SetFloat("_BrightMult", 0.5f);
  ASSERT_TRUE(StepUntil([&] { return g->releases > 0; }, 30));
  EXPECT_EQ(g->releases, 1);
  EXPECT_FALSE(g->RoutineRunning());
  EXPECT_LT(GlobalDark::main->darkProgress, 0.01f);
  EXPECT_FLOAT_EQ(PlayerCamera::main->mainScreenPass->GetFloat("_BrightMult"), 1);
  if (world().loadingObject) {
    EXPECT_FALSE(world().loadingObject->activeSelf());
  }
}

}  // namespace
