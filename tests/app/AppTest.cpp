// The executable: options, a headless run with a screenshot, and the files a
// first start leaves in the data folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/AppOptions.h"
#include "support/EngineFixture.h"

namespace {

TEST(AppOptionsTest, ParsesAndRefuses) {
  std::string err;
  auto o = app::ParseOptions({"--headless", "--frames", "120", "--screenshot", "a.png", "--seed", "7",
                              "--data-dir", "/tmp/x", "--scene", "WorldDebug"},
                             &err);
  ASSERT_TRUE(o.has_value()) << err;
  EXPECT_TRUE(o->headless);
  EXPECT_EQ(o->frames, 120);
  EXPECT_EQ(o->screenshot, "a.png");
  EXPECT_EQ(o->seed.value(), 7u);
  EXPECT_EQ(o->dataDir, "/tmp/x");
  EXPECT_EQ(o->scene, "WorldDebug");
  const std::vector<std::vector<std::string>> bad = {
      {"--frames"}, {"--frames", "-1"}, {"--frames", "12x"}, {"--seed", "4294967296"}, {"--bogus"}};
  for (const auto& args : bad) {
    err.clear();
    EXPECT_FALSE(app::ParseOptions(args, &err).has_value()) << args[0];
    EXPECT_FALSE(err.empty());
  }
}

// Runs the game with `args`, after an optional environment prefix; returns its exit status.
int RunVessrin(const std::string& args, const std::string& envPrefix = "") {
  std::string cmd = envPrefix + std::string(VESSRIN_BINARY) + " " + args + " >/dev/null 2>&1";
  int rc = std::system(cmd.c_str());
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

TEST(AppRunTest, HeadlessRunWritesScreenshotAndLogs) {
  test::TempDir dir;
  auto shot = dir.path() / "out.png";
  auto data = dir.path() / "data";
  ASSERT_EQ(RunVessrin("--headless --frames 120 --data-dir " + data.string() + " --screenshot " + shot.string()), 0);
  std::ifstream in(shot, std::ios::binary);
  char sig[8] = {};
  in.read(sig, 8);
  EXPECT_EQ(std::string(sig, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  EXPECT_TRUE(std::filesystem::exists(data / "zq_android_port.log"));
  EXPECT_TRUE(std::filesystem::is_directory(data / "Logs"));
  EXPECT_FALSE(std::filesystem::is_empty(data / "Logs"));
  EXPECT_TRUE(std::filesystem::exists(data / "settings.json"));
  EXPECT_TRUE(std::filesystem::exists(data / "keybinds.json"));
}

TEST(AppRunTest, NoDisplayWithoutHeadlessAndUnknownScene) {
  test::TempDir dir;
  std::string d = " --data-dir " + dir.path().string();
  EXPECT_EQ(RunVessrin("--frames 1" + d, "env -u DISPLAY -u WAYLAND_DISPLAY "), 1);
  EXPECT_EQ(RunVessrin("--headless --frames 2 --scene NoSuchScene" + d), 2);
  EXPECT_EQ(RunVessrin("--frames"), 2);
}

}  // namespace
