// The settings window's haptics rows on the Gameplay tab: the switch and the intensity row
// write through to the haptics preferences.
#include <gtest/gtest.h>

#include "core/ZQPrefs.h"
#include "port/frontend/MenuFixture.h"
#include "port/frontend/ZQSevenSettingsCompatMenu.h"
#include "port/touch/ZQHaptics.h"

namespace menutest {
namespace {

class SettingsHapticsTest : public MenuTest {};

TEST_F(SettingsHapticsTest, GameplayTabSwitchesHapticsAndShowsTheIntensity) {
  SetPref("skipintro", 1);
  ZQPrefs::SetFloat(ZQHaptics::IntensityKey, 0.8f);
  Boot();
  PassWarning();
  ASSERT_TRUE(Click("Settings"));
  ASSERT_TRUE(ZQSevenSettingsCompatMenu::IsOpen());
  ASSERT_TRUE(Click("GAMEPLAY"));
  step(2);
  EXPECT_TRUE(HasLabel("Haptic intensity: 80%"));
  ASSERT_TRUE(Click("● Haptic feedback"));
  EXPECT_FALSE(ZQHaptics::Enabled());
  EXPECT_EQ(ZQPrefs::GetInt(ZQHaptics::EnabledKey, -1), 0);
  EXPECT_FALSE(HasLabel("Haptic intensity: 80%"));
  ASSERT_TRUE(Click("○ Haptic feedback"));
  EXPECT_TRUE(ZQHaptics::Enabled());
  EXPECT_TRUE(HasLabel("Haptic intensity: 80%"));
}

}  // namespace
}  // namespace menutest
