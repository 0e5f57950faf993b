// A whole first run played in the real executable with scripted keys and
// pointer: menu, new run, walking, digging, a refused reach, a treated wound, a
// meal, a save, the quit, a second start, the continued run, a death and the
// way from the end screen back to the menu; and the run again with touches
// alone. The screenshots and logs of the last runs stay in the build folder's
// "playthrough" and "touch-playthrough".
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <sys/wait.h>

namespace {

std::string Read(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(PlaythroughTest, AFirstRunPlaysThroughAndContinuesAsItWasLeft) {
  const std::filesystem::path out = std::filesystem::path(VESSRIN_BUILD_DIR) / "playthrough";
  std::filesystem::remove_all(out);
  const std::string cmd = std::string(VESSRIN_SOURCE_DIR) + "/scripts/playthrough.sh --binary " + VESSRIN_BINARY +
                          " " + out.string() + " >/dev/null 2>&1";
  const int rc = std::system(cmd.c_str());
  const std::string part1 = Read(out / "part1.log"), part2 = Read(out / "part2.log");
  ASSERT_TRUE(WIFEXITED(rc));
  EXPECT_EQ(WEXITSTATUS(rc), 0) << part1 << part2;
  EXPECT_EQ(part1.find("FAIL"), std::string::npos) << part1;
  EXPECT_EQ(part2.find("FAIL"), std::string::npos) << part2;
  // Part one ends with the menu's Exit, part two with the checked body.
  EXPECT_NE(part1.find("step \"quit\""), std::string::npos);
  EXPECT_NE(part1.find("the game closed"), std::string::npos) << part1;
  EXPECT_NE(part2.find("ok: limb DownArmF bleeding <= 0"), std::string::npos) << part2;
  // A refusal reached the screen, and the end screen after death led back to the menu.
  EXPECT_NE(part1.find("ok: alert Something is in the way"), std::string::npos) << part1;
  const size_t end = part2.find("step \"end screen\"");
  ASSERT_NE(end, std::string::npos) << part2;
  EXPECT_NE(part2.find("ok: panel end open", end), std::string::npos) << part2;
  EXPECT_NE(part2.find("ok: scene PreGen", end), std::string::npos) << part2;
  for (const char* shot : {"01-menu.png", "07-dug.png", "07b-alert.png", "10-bandage-minigame.png",
                           "14-menu-after-save.png", "16-continued.png", "17-health-panel.png", "18-end-screen.png",
                           "19-menu-after-death.png"})
    EXPECT_TRUE(std::filesystem::exists(out / shot)) << shot;
}

// The same first run played with touches alone on a phone screen, both parts:
// no key, mouse or typed line, only fingers. The body leaves the pod through
// its floor hatch, digs, eats and drinks its supplies and throws by touch; the
// on-screen keyboard types only the wound and the save, which a first layer
// offers no player before its bottom.
TEST(PlaythroughTest, AFirstRunPlaysThroughWithTouchesAlone) {
  for (const char* part : {"touch-run.txt", "touch-continued-run.txt"}) {
    const std::string script = Read(std::filesystem::path(VESSRIN_APP_TEST_DIR) / "playthrough" / part);
    ASSERT_FALSE(script.empty()) << part;
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);) {
      std::istringstream words(line);
      std::string frame, action, command;
      words >> frame >> action >> command;
      if (frame.empty() || frame[0] == '#') continue;
      for (const char* banned : {"key", "tap", "type", "mouse", "button"}) EXPECT_NE(action, banned) << part << ": " << line;
      if (action == "osk") EXPECT_TRUE(command == "setlimbfield" || command == "saveandquit") << part << ": " << line;
    }
  }
  const std::filesystem::path out = std::filesystem::path(VESSRIN_BUILD_DIR) / "touch-playthrough";
  std::filesystem::remove_all(out);
  const std::string cmd = std::string(VESSRIN_SOURCE_DIR) + "/scripts/playthrough.sh --touch --binary " +
                          VESSRIN_BINARY + " " + out.string() + " >/dev/null 2>&1";
  const int rc = std::system(cmd.c_str());
  const std::string part1 = Read(out / "touch.log"), part2 = Read(out / "touch2.log");
  ASSERT_TRUE(WIFEXITED(rc));
  EXPECT_EQ(WEXITSTATUS(rc), 0) << part1 << part2;
  EXPECT_EQ(part1.find("FAIL"), std::string::npos) << part1;
  EXPECT_EQ(part2.find("FAIL"), std::string::npos) << part2;
  for (const char* ok : {"ok: moved 1", "ok: rose 1", "ok: crouching", "ok: carrying dogfood", "ok: carrying bandage",
                         "ok: block -2.5 239.5 == 0", "ok: dug 2", "ok: sank 1", "ok: dug 1", "ok: panel health open", "ok: minigame BandageMinigame",
                         "ok: limb DownArmF bleeding <= 0", "ok: condition bandage < 0.9", "ok: speed 5",
                         "ok: loose trashbag", "ok: not carrying trashbag", "ok: changed body hunger > 0", "ok: changed body thirst > 0", "ok: panel pause open",
                         "ok: save exists", "the game closed"})
    EXPECT_NE(part1.find(ok), std::string::npos) << ok << "\n" << part1;
  // Part two: the continued body as it was left, then the end screen and the way back.
  for (const char* ok : {"ok: condition bandage < 0.9", "ok: limb DownArmF bleeding <= 0", "ok: panel end open",
                         "ok: save missing"})
    EXPECT_NE(part2.find(ok), std::string::npos) << ok << "\n" << part2;
  const size_t end = part2.find("step \"end screen\"");
  ASSERT_NE(end, std::string::npos) << part2;
  EXPECT_NE(part2.find("ok: scene PreGen", end), std::string::npos) << part2;
  for (const char* shot : {"04-layer.png", "07-out-of-the-pod.png", "07-dug.png", "09-health-panel.png", "11-bandaged.png", "13-throw-aim.png",
                           "14-ate-and-drank.png", "15-pause.png", "18-continued.png", "20-end-screen.png", "21-menu-after-death.png"})
    EXPECT_TRUE(std::filesystem::exists(out / shot)) << shot;
}

}  // namespace
