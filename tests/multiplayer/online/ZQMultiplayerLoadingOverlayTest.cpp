// The multiplayer loading overlay on the runtime object as the bootstrap
// attaches it: it follows the runtime's progress without running backwards,
// holds a finished bar, fades out and starts lower after it was hidden.
#include <gtest/gtest.h>

#include "engine/gui/GuiSystem.h"
#include "multiplayer/online/ZQMultiplayerLoadingOverlay.h"
#include "multiplayer/session/ZQMultiplayerBootstrap.h"
#include "multiplayer/session/ZQMultiplayerRuntime.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "multiplayer/sync/ZQMultiplayerExtensions.h"
#include "support/EngineFixture.h"

namespace {

using S = ZQMultiplayerState;
using Overlay = ZQMultiplayerLoadingOverlay;

class LoadingOverlay : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    gui = engine().AddOwnedSystem<eng::GuiSystem>();
    gui->SetScreenSizeOverride({1920, 1080});
    ZQMultiplayerExtensions::Install();
    rt = ZQMultiplayerBootstrap::EnsureRuntimeAndModules()->GetComponent<ZQMultiplayerRuntime>();
    ov = rt->gameObject()->GetComponent<Overlay>();
    ASSERT_NE(ov, nullptr);
  }
  bool HasLabel(const char* t) const { return gui->FindControl("label", t) != nullptr; }
  eng::GuiSystem* gui = nullptr;
  ZQMultiplayerRuntime* rt = nullptr;
  Overlay* ov = nullptr;
};

TEST_F(LoadingOverlay, FollowsTheLoadWithoutRunningBackwardsAndHoldsTheEnd) {
  step(5);
  EXPECT_EQ(ov->overlayAmount, 0);  // nothing to show outside multiplayer
  S::Enabled = true;
  rt->loadingProgress = 0.6f;
  step(60);
  EXPECT_GT(ov->overlayAmount, 0.99f);
  EXPECT_NEAR(ov->displayedProgress, 0.6f, 0.01f);
  EXPECT_TRUE(HasLabel("MULTIPLAYER"));
  EXPECT_TRUE(HasLabel("60%"));
  EXPECT_TRUE(HasLabel("Preparing multiplayer session"));
  rt->loadingProgress = 0.4f;  // a stage that reports less keeps the bar where it was
  step(30);
  EXPECT_NEAR(ov->displayedProgress, 0.6f, 0.01f);

  // Finished: the bar fills and stays 0.65 s after the load reached its end, then fades.
  rt->loadingProgress = 1;
  step(36);
  EXPECT_FLOAT_EQ(ov->displayedProgress, 1);
  EXPECT_GT(ov->overlayAmount, 0.99f);
  EXPECT_TRUE(HasLabel("100%"));
  step(6);
  step(60);
  EXPECT_EQ(ov->overlayAmount, 0);
  EXPECT_EQ(ov->displayedProgress, 0);

  // A new load after it was hidden starts from its own, lower value.
  rt->loadingProgress = 0.3f;
  step();
  EXPECT_LE(ov->displayedProgress, 0.3f);
  EXPECT_GT(ov->overlayAmount, 0);
  S::Enabled = false;
  step(90);
  EXPECT_EQ(ov->overlayAmount, 0);
}

TEST_F(LoadingOverlay, ThePercentageStaysWithinItsRange) {
  const std::pair<float, int> rows[] = {{-0.5f, 0}, {0, 0}, {0.125f, 12}, {0.135f, 14}, {0.999f, 100}, {1.7f, 100}};
  for (const auto& [bar, shown] : rows) EXPECT_EQ(Overlay::Percent(bar), shown) << bar;
}

}  // namespace
