// The executable: options, a headless run with a screenshot, and the files a
// first start leaves in the data folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/AppOptions.h"
#include "engine/io/Image.h"
#include "support/EngineFixture.h"

namespace {

TEST(AppOptionsTest, ParsesAndRefuses) {
  std::string err;
  auto o = app::ParseOptions({"--headless", "--frames", "120", "--screenshot", "a.png", "--seed", "7",
                              "--data-dir", "/tmp/x", "--scene", "WorldDebug", "--size", "2400x1080"},
                             &err);
  ASSERT_TRUE(o.has_value()) << err;
  EXPECT_TRUE(o->headless);
  EXPECT_EQ(o->frames, 120);
  EXPECT_EQ(o->screenshot, "a.png");
  EXPECT_EQ(o->seed.value(), 7u);
  EXPECT_EQ(o->dataDir, "/tmp/x");
  EXPECT_EQ(o->scene, "WorldDebug");
  EXPECT_EQ(o->width, 2400);
  EXPECT_EQ(o->height, 1080);
  EXPECT_EQ(o->hostPort, -1);  // not hosting
  // Hosting on a port, or on one the system finds free ("0").
  for (const auto& [port, want] : {std::pair{"7790", 7790}, std::pair{"0", 0}}) {
    auto h = app::ParseOptions({"--host", port}, &err);
    ASSERT_TRUE(h.has_value()) << err;
    EXPECT_EQ(h->hostPort, want);
  }
  const std::vector<std::vector<std::string>> bad = {
      {"--host", "-1"}, {"--host", "65536"}, {"--host", "x"},
      {"--frames"}, {"--frames", "-1"}, {"--frames", "12x"}, {"--seed", "4294967296"}, {"--bogus"},
      {"--size", "800"}, {"--size", "100x100"}, {"--size", "800x"}, {"--size", "99999x600"},
      {"--size", "0x0"}, {"--size", "9000x1080"}, {"--size", "2400x1080px"}};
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

// The first scene is the menu (once the launch's two-second intro is over): its warning page is black where
// the engine test scene has its sky.
TEST(AppRunTest, FirstSceneIsTheMenuAndTheTestSceneStaysReachable) {
  test::TempDir dir;
  auto data = dir.path() / "data";
  auto menu = dir.path() / "menu.png", pattern = dir.path() / "pattern.png";
  ASSERT_EQ(RunVessrin("--headless --frames 160 --data-dir " + data.string() + " --screenshot " + menu.string()), 0);
  ASSERT_EQ(RunVessrin("--headless --frames 30 --scene TestPattern --data-dir " + data.string() + " --screenshot " +
                       pattern.string()),
            0);
  auto a = eng::Image::LoadFile(menu), b = eng::Image::LoadFile(pattern);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->PixelRGBA(4, 4), 0x000000FFu);
  EXPECT_NE(b->PixelRGBA(4, 4), 0x000000FFu);
  // The language runtime and the bundled languages are there from the first start.
  for (const char* f : {"zh-CN.json", "ja-JP.json", "es-ES.json", "ko-KR.json", "EN.json"})
    EXPECT_TRUE(std::filesystem::exists(data / "Lang" / f)) << f;
  std::ifstream prefs(data / "prefs.json");
  std::string text((std::istreambuf_iterator<char>(prefs)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("zq.locale.selected"), std::string::npos);
}

TEST(AppRunTest, NoDisplayWithoutHeadlessAndUnknownScene) {
  test::TempDir dir;
  std::string d = " --data-dir " + dir.path().string();
  EXPECT_EQ(RunVessrin("--frames 1" + d, "env -u DISPLAY -u WAYLAND_DISPLAY "), 1);
  EXPECT_EQ(RunVessrin("--headless --frames 2 --scene NoSuchScene" + d), 2);
  EXPECT_EQ(RunVessrin("--frames"), 2);
}

}  // namespace
