// The low-spec and haptics switches that the port's services add to the
// run-settings screen: built on each menu visit, following their preferences
// however they change, and storing the player's flips.
#include <gtest/gtest.h>

#include "core/ZQPrefs.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiToggle.h"
#include "port/frontend/MenuFixture.h"
#include "port/frontend/ZQ101RunSettingsOverlay.h"
#include "port/runtime/RuntimeInstallers.h"
#include "port/runtime/ZQGraphicsQuality.h"
#include "port/runtime/ZQGraphicsSettingsUI.h"
#include "port/touch/HapticsInstallers.h"
#include "port/touch/ZQHaptics.h"
#include "port/touch/ZQHapticsSettingsUI.h"

namespace menutest {
namespace {

// Walks the menu to the run-settings screen and checks the low-spec and haptics switches there in
// both directions: a flip must reach the stored preference, and a change made in code must reach
// the switch and its status text. SetUp registers both installers before Boot and then takes the
// two service instances. The tests step the engine after each change, because the switches and
// labels catch up during later frames.
class RunScreenSwitchesTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    RegisterRuntimeInstallers();
    RegisterHapticsInstallers();
    Boot();
    PassWarning();
    ASSERT_TRUE(Click("New Game"));
    ASSERT_TRUE(Click("I know what I'm doing!"));  // past the training warning: the run-settings overlay
    ASSERT_TRUE(ZQ101RunSettingsOverlay::IsOpen());
    step(2);
    g = ZQGraphicsSettingsUI::instance;
    h = ZQHapticsSettingsUI::instance;
    ASSERT_NE(g, nullptr);
    ASSERT_NE(h, nullptr);
  }
  ZQGraphicsSettingsUI* g = nullptr;
  ZQHapticsSettingsUI* h = nullptr;
};

TEST_F(RunScreenSwitchesTest, TheLowSpecSwitchStoresTheModeAndFollowsItsChanges) {
  ASSERT_NE(g->lowSpecToggle, nullptr);
  EXPECT_EQ(g->attachedScreen, PreRunScript::instance->runSettingsScreen);
  EXPECT_EQ(g->lowSpecToggle->gameObject()->name(), ZQGraphicsSettingsUI::kToggleName);
  EXPECT_EQ(g->lowSpecToggle->isOn(), ZQGraphicsQuality::LowSpec());
  EXPECT_TRUE(HasLabel("LOW-SPEC MODE"));
  // Starts from a known off state, so that the flip to on below is a real change whatever the
  // default was.
  ZQGraphicsQuality::SetLowSpec(false, true);
  step(2);
  EXPECT_TRUE(HasLabel("PC GRAPHICS"));
  g->lowSpecToggle->SetIsOn(true);  // the player's flip
  step(2);
  EXPECT_TRUE(ZQGraphicsQuality::LowSpec());
  EXPECT_EQ(ZQPrefs::GetInt(ZQGraphicsQuality::PreferenceKey), 1);
  EXPECT_EQ(g->status->text(), "PERFORMANCE");
  EXPECT_TRUE(HasLabel("PERFORMANCE"));
  // Changed elsewhere (the settings window): the switch follows without calling its handler.
  int calls = 0;
  // Added after the player's flip, so it counts only calls caused by the change below.
  g->lowSpecToggle->onValueChanged.AddListener([&](bool) { ++calls; });
  ZQGraphicsQuality::SetLowSpec(false, true);
  step(2);
  EXPECT_FALSE(g->lowSpecToggle->isOn());
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(g->status->text(), "PC GRAPHICS");
}

TEST_F(RunScreenSwitchesTest, TheHapticsSwitchStoresThePreferenceAndNamesTheOutput) {
  ASSERT_NE(h->hapticsToggle, nullptr);
  EXPECT_TRUE(HasLabel("HAPTIC FEEDBACK"));
  h->hapticsToggle->SetIsOn(false);
  step(2);
  EXPECT_FALSE(ZQHaptics::Enabled());
  // The default of 1 makes the check fail if nothing was stored.
  EXPECT_EQ(ZQPrefs::GetInt("zq_haptics_enabled", 1), 0);
  EXPECT_EQ(h->status->text(), "OFF");
  EXPECT_TRUE(HasLabel("OFF"));
  ZQHaptics::SetEnabled(true, false);
  step(30);  // the periodic look
  EXPECT_TRUE(h->hapticsToggle->isOn());
  // The output depends on the machine running the test, so the expected text is worked out from
  // the current output.
  EXPECT_EQ(h->status->text(), ZQHapticsSettingsUI::StatusText(ZQHaptics::CurrentOutput()));
  EXPECT_NE(h->status->text(), "OFF");
  // Asks the text function directly, so this case needs no controller.
  EXPECT_EQ(ZQHapticsSettingsUI::StatusText(ZQHaptics::OutputTarget::ControllerWithoutRumble), "CONTROLLER (NO RUMBLE)");
}

TEST_F(RunScreenSwitchesTest, ReturningToTheMenuBuildsTheSwitchesOnTheNewScreen) {
  eng::GameObject* first = g->attachedScreen;
  ASSERT_NE(first, nullptr);
  engine().LoadSceneNow("PreGen");
  step(5);
  EXPECT_EQ(g->lowSpecToggle, nullptr);  // cleared with the scene: the new menu has no screen yet
  // ui() can be null just after the scene load, so it is tested before its flag. The wait ends
  // after ten steps at the latest.
  for (int i = 0; i < 10 && !(ui() && ui()->initialized); ++i) step();
  step(70);
  // The training warning is not answered this time: New Game alone is enough for both switches to
  // be attached.
  ASSERT_TRUE(Click("New Game"));
  step(2);
  ASSERT_NE(g->lowSpecToggle, nullptr);
  ASSERT_NE(h->hapticsToggle, nullptr);
  EXPECT_EQ(g->attachedScreen, PreRunScript::instance->runSettingsScreen);
  EXPECT_EQ(h->attachedScreen, PreRunScript::instance->runSettingsScreen);
  // The service object is reused across menu visits. A second one would mean the scene load had
  // installed it again.
  EXPECT_EQ(eng::Engine::FindObjectsOfType<ZQGraphicsSettingsUI>(true).size(), 1u);
}

}  // namespace
}  // namespace menutest
