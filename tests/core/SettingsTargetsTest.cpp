// Entries whose targets live in the engine and the world reach them when the
// file is loaded and when they change.
#include <cstdlib>
#include <fstream>

#include <gtest/gtest.h>

#include "core/Settings.h"
#include "engine/audio/AudioListener.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "support/EngineFixture.h"
#include "world/WorldGeneration.h"
#include "support/OffscreenVideo.h"

namespace {

class SettingsTargetsTest : public test::EngineTest {
 protected:
  // The path sits in the fixture's data folder, where Settings looks for its file, so whatever a
  // test writes here is what the load reads.
  std::filesystem::path file() const { return dataDir() / "settings.json"; }
};

TEST_F(SettingsTargetsTest, LoadedAndChangedValuesReachTheWorldAndTheMixer) {
  // Written before EnsureLoaded(), because that call decides between reading a file and writing
  // defaults.
  std::ofstream(file()) << R"([{"name":"darkerbackground","value":true},{"name":"mastervolume","value":0.25}])";
  Settings::EnsureLoaded();
  EXPECT_TRUE(WorldGeneration::backgroundColorInputs.darkerBackground);
  EXPECT_FLOAT_EQ(eng::AudioListener::volume(), 0.25f);
  auto* dark = Settings::Get<SettingBool>("darkerbackground");
  dark->value = false;
  // Assigning value changes the entry, and Apply() then hands it on to the target, so the check
  // comes after it.
  dark->Apply();
  EXPECT_FALSE(WorldGeneration::backgroundColorInputs.darkerBackground);
  auto* vol = Settings::Get<SettingFloat>("mastervolume");
  vol->value = 0.0f;
  vol->Apply();
  EXPECT_FLOAT_EQ(eng::AudioListener::volume(), 0.0f);
}

TEST_F(SettingsTargetsTest, ResolutionEntriesSizeTheDesktopWindow) {
  // Offscreen video is needed only while Install() creates the window. It is ended before the skip
  // below, so a skipped test does not leave it switched on.
  test::UseOffscreenVideo();
  eng::RenderSettings rs;
  rs.window = true;
  rs.width = 320;
  rs.height = 200;
  auto* sys = eng::RenderSystem::Install(engine(), rs);
  test::EndOffscreenVideo();
  if (!sys || !sys->windowed()) GTEST_SKIP() << "no offscreen video driver";
  // 1024 by 640 differs from the 320 by 200 the window started with, so the size checks pass only
  // if the loaded entries reached it.
  std::ofstream(file()) << R"([{"name":"reswidth","value":1024},{"name":"resheight","value":640},
    {"name":"fullscreen","value":false}])";
  Settings::EnsureLoaded();
  EXPECT_FALSE(eng::Screen::fullScreen());
  EXPECT_EQ(sys->device().screenSize().x, 1024);
  EXPECT_EQ(sys->device().screenSize().y, 640);
  auto* w = Settings::Get<SettingInt>("reswidth");
  w->value = 900;
  w->Apply();
  EXPECT_EQ(sys->device().screenSize().x, 900);
  auto* full = Settings::Get<SettingBool>("fullscreen");
  full->value = true;
  full->Apply();
  EXPECT_TRUE(eng::Screen::fullScreen());
}

}  // namespace
