// The console's save-and-quit: the save names the current layer, so that
// continuing regenerates it; a save that cannot be written keeps the game.
#include <filesystem>

#include "SaveFixture.h"
#include "additions/SteamManager.h"
#include "core/ConsoleScript.h"

namespace {

class SaveAndQuitTest : public savetest::SaveTest {
 protected:
  std::string Said() {
    ConsoleScript* con = ConsoleScript::instance;
    if (!con || con->logs.empty()) return "";
    const std::string& s = con->logs.back();
    size_t p = s.find("] ");
    return p == std::string::npos ? s : s.substr(p + 2);
  }
};

TEST_F(SaveAndQuitTest, SavesTheCurrentLayerOrKeepsTheGameWhenTheSaveFails) {
  step(1);
  ASSERT_NE(ConsoleScript::instance, nullptr);
  SteamManager::disableAchievements = true;
  world->biomeDepth = 3;

  // The save path taken by a folder: the write fails, nothing is lost.
  std::filesystem::create_directories(savePath());
  ConsoleScript::ExecuteCommand("saveandquit");
  EXPECT_NE(Said().find("The game could not be saved"), std::string::npos) << Said();
  EXPECT_EQ(world->biomeDepth, 3);
  EXPECT_TRUE(std::filesystem::is_directory(savePath()));
  std::filesystem::remove_all(savePath());

  ConsoleScript::ExecuteCommand("saveandquit");
  EXPECT_EQ(Said(), "Saved the game and quit to menu.");
  ASSERT_TRUE(SaveSystem::HasSave());
  EXPECT_EQ(savedRecord()["biome"], 3);
}

TEST_F(SaveAndQuitTest, ASkipToALayerOutOfRangeIsRefusedAndLeavesTheLayer) {
  step(1);
  ASSERT_NE(ConsoleScript::instance, nullptr);
  SteamManager::disableAchievements = true;
  world->biomeDepth = 3;
  const bool wasGenerating = world->generatingWorld;
  for (const char* line : {"skiplayer 99", "skiplayer -1"}) {
    ConsoleScript::ExecuteCommand(line);
    EXPECT_NE(Said().find("Index was out of range"), std::string::npos) << line << ": " << Said();
    EXPECT_EQ(world->biomeDepth, 3) << line;
    EXPECT_EQ(world->generatingWorld, wasGenerating) << line;
  }
}

}  // namespace
