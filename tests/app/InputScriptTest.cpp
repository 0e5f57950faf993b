// Timed input scripts: parsing (and refusing with the line number), and a
// headless run of the executable that opens the console, types a line and
// writes a screenshot mid-run.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <sys/wait.h>

#include "app/InputScript.h"
#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "support/EngineFixture.h"

using app::InputEvent;
using app::InputScript;

TEST(InputScriptTest, ParsesEveryActionInFrameOrder) {
  std::string err;
  auto s = InputScript::Parse(
      "# comment\n\n"
      "20 key D down\n"
      "10 tap BackQuote\n"
      "11 type log  two  blanks\n"
      "12 mouse 640 360.5\n"
      "13 button 0 down\n"
      "14 touch 3 begin 10 20\n"
      "15 touch 3 end\r\n"
      "30 shot a.png\n",
      &err);
  ASSERT_TRUE(s) << err;
  const auto& e = s->events();
  ASSERT_EQ(e.size(), 8u);
  EXPECT_EQ(e[0].kind, InputEvent::Kind::Tap);
  EXPECT_EQ(e[0].code, eng::ToInt(eng::KeyCode::BackQuote));
  EXPECT_EQ(e[1].text, "log  two  blanks");
  EXPECT_FLOAT_EQ(e[2].position.y, 360.5f);
  EXPECT_EQ(e[5].kind, InputEvent::Kind::TouchEnd);
  EXPECT_EQ(e[6].frame, 20);
  EXPECT_EQ(e[7].text, "a.png");
  EXPECT_EQ(s->lastFrame(), 31);

  const std::pair<const char*, const char*> bad[] = {
      {"x key D down", "line 1: a frame number"}, {"1 key NoSuchKey down", "line 1: key NAME"},
      {"1 tap D\n2 mouse 1", "line 2: mouse X Y"}, {"1 button 5 down", "line 1: button"},
      {"1 touch 1 begin 1 nan", "line 1: touch"},  {"1 jump", "line 1: unknown action \"jump\""},
  };
  for (auto& [text, msg] : bad) {
    err.clear();
    EXPECT_FALSE(InputScript::Parse(text, &err)) << text;
    EXPECT_NE(err.find(msg), std::string::npos) << err;
  }
}

class InputScriptRunTest : public test::EngineTest {};

TEST_F(InputScriptRunTest, RelativeLinesWaitForTheirLogLineAndCountFromIt) {
  std::string err;
  auto s = InputScript::Parse("1 key A down\n+0 await course step 4\n+2 key D down\n+1 quit\n", &err);
  ASSERT_TRUE(s) << err;
  EXPECT_EQ(s->events().size(), 1u);
  ASSERT_EQ(s->relativeEvents().size(), 3u);
  EXPECT_EQ(s->relativeEvents()[0].kind, InputEvent::Kind::Await);
  EXPECT_EQ(s->relativeEvents()[0].text, "course step 4");
  auto& input = eng::InputSystem::current();
  for (int f = 0; f < 3; ++f) s->Feed(f, input, nullptr);
  EXPECT_EQ(s->pendingRelative(), 0u);  // nothing logged yet
  s->NoteLog("[Tutorial] course step 3");
  s->Feed(3, input, nullptr);
  EXPECT_EQ(s->pendingRelative(), 0u);
  s->NoteLog("[Tutorial] course step 4");
  s->Feed(4, input, nullptr);
  EXPECT_EQ(s->pendingRelative(), 1u);
  s->Feed(5, input, nullptr);
  EXPECT_EQ(s->pendingRelative(), 1u);
  s->Feed(6, input, nullptr);  // two frames after the line came
  EXPECT_EQ(s->pendingRelative(), 2u);
  EXPECT_FALSE(eng::Application::quitRequested());
  s->Feed(7, input, nullptr);
  EXPECT_TRUE(eng::Application::quitRequested());
  eng::Application::ClearQuit();
  err.clear();
  EXPECT_FALSE(InputScript::Parse("5 await x", &err));
  EXPECT_NE(err.find("line 1: await needs a relative frame"), std::string::npos) << err;
}

TEST(InputScriptTest, ExecutableTypesIntoTheConsoleAndTakesAScreenshot) {
  test::TempDir dir;
  auto script = dir.path() / "script.txt";
  auto shot = dir.path() / "console.png";
  {
    std::ofstream out(script);
    out << "5 tap BackQuote\n40 type log scripted hello\n41 tap Return\n60 shot " << shot.string() << "\n";
  }
  std::string cmd = std::string(VESSRIN_BINARY) + " --headless --scene SampleScene --frames 70 --data-dir " +
                    (dir.path() / "data").string() + " --input-script " + script.string() + " >/dev/null 2>&1";
  int rc = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(rc));
  EXPECT_EQ(WEXITSTATUS(rc), 0);
  EXPECT_TRUE(std::filesystem::exists(shot));
  // The line reached the console, which copies nothing to the log files; the
  // rotating log holds the engine's own lines, so check the script ran by its picture.
  EXPECT_GT(std::filesystem::file_size(shot), 1000u);

  std::string bad = std::string(VESSRIN_BINARY) + " --headless --frames 1 --input-script " +
                    (dir.path() / "missing.txt").string() + " >/dev/null 2>&1";
  rc = std::system(bad.c_str());
  EXPECT_EQ(WEXITSTATUS(rc), 2);
}
