// Timed input scripts: parsing (and refusing with the line number), and a
// headless run of the executable that opens the console, types a line and
// writes a screenshot mid-run.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/wait.h>

#include "app/InputScript.h"
#include "engine/render/Screen.h"
#include "app/ScriptPlayer.h"
#include "engine/core/Log.h"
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
      "16 wheel -3\n"
      "30 shot a.png\n",
      &err);
  ASSERT_TRUE(s) << err;
  const auto& e = s->events();
  ASSERT_EQ(e.size(), 9u);
  EXPECT_EQ(e[0].kind, InputEvent::Kind::Tap);
  EXPECT_EQ(e[0].code, eng::ToInt(eng::KeyCode::BackQuote));
  EXPECT_EQ(e[1].text, "log  two  blanks");
  EXPECT_FLOAT_EQ(e[2].position.y, 360.5f);
  EXPECT_EQ(e[5].kind, InputEvent::Kind::TouchEnd);
  EXPECT_EQ(e[6].kind, InputEvent::Kind::Wheel);
  EXPECT_FLOAT_EQ(e[6].position.y, -3.0f);
  EXPECT_EQ(e[7].frame, 20);
  EXPECT_EQ(e[8].text, "a.png");
  EXPECT_EQ(s->lastFrame(), 31);

  const std::pair<const char*, const char*> bad[] = {
      {"x key D down", "line 1: a frame number"}, {"1 key NoSuchKey down", "line 1: key NAME"},
      {"1 tap D\n2 mouse 1", "line 2: mouse X Y"}, {"1 button 5 down", "line 1: button"},
      {"1 touch 1 begin 1 nan", "line 1: touch"},  {"1 jump", "line 1: unknown action \"jump\""},
      {"1 wheel", "line 1: wheel STEPS"},
  };
  for (auto& [text, msg] : bad) {
    err.clear();
    EXPECT_FALSE(InputScript::Parse(text, &err)) << text;
    EXPECT_NE(err.find(msg), std::string::npos) << err;
  }
}

// A joined stage can outgrow what a script may hold: the error says so, and names the size.
TEST(InputScriptTest, AScriptOverTheSizeLimitIsRefusedWithItsSize) {
  const std::filesystem::path dir = std::filesystem::path(VESSRIN_BUILD_DIR) / "input-script-limit";
  std::filesystem::create_directories(dir);
  const std::string fits = (dir / "fits.txt").string(), over = (dir / "over.txt").string();
  std::string text = "+1 tap Return\n#";
  text.resize(InputScript::kMaxBytes, '#');  // a long comment fills it to the byte
  std::ofstream(fits) << text;
  std::ofstream(over) << text << '#';
  std::string err;
  EXPECT_TRUE(InputScript::Load(fits, &err)) << err;
  EXPECT_FALSE(InputScript::Load(over, &err));
  EXPECT_NE(err.find("is " + std::to_string(InputScript::kMaxBytes + 1) + " bytes, more than the"), std::string::npos) << err;
  EXPECT_FALSE(InputScript::Load((dir / "none.txt").string(), &err));
  EXPECT_NE(err.find("cannot read the input script"), std::string::npos) << err;
  std::filesystem::remove_all(dir);
}

class InputScriptRunTest : public test::EngineTest {};

TEST_F(InputScriptRunTest, AnAwaitHoldsTheClockUntilItsLogLineComes) {
  std::string err;
  auto s = InputScript::Parse("1 key A down\n+0 await course step 4\n+2 key D down\n+1 quit\n", &err);
  ASSERT_TRUE(s) << err;
  ASSERT_EQ(s->events().size(), 4u);
  EXPECT_EQ(s->events()[1].kind, InputEvent::Kind::Await);
  EXPECT_EQ(s->events()[1].text, "course step 4");
  std::ostringstream log;
  app::ScriptPlayer player(std::move(*s), nullptr, &log);
  auto& input = eng::InputSystem::current();
  for (int f = 0; f < 4; ++f) player.BeforeFrame(input, nullptr);
  EXPECT_EQ(player.clock(), 1);  // held at the await: nothing logged yet
  player.NoteLog("[Script] await course step 4");  // the player's own lines never count
  player.NoteLog("[Tutorial] course step 3");
  player.BeforeFrame(input, nullptr);
  EXPECT_EQ(player.clock(), 1);
  eng::Log::Info("[Tutorial] course step 4");  // through the engine's log
  player.BeforeFrame(input, nullptr);
  EXPECT_EQ(player.clock(), 2);
  EXPECT_FALSE(player.quitRequested());
  for (int f = 0; f < 3 && !player.quitRequested(); ++f) player.BeforeFrame(input, nullptr);
  EXPECT_TRUE(player.quitRequested());  // two frames for the key, one for the quit
  EXPECT_EQ(player.clock(), 5);         // the quit's frame has run
  EXPECT_FALSE(player.failed());
}

// Probes whose one test ("flag") holds while `flag` is set.
struct FlagProbes : app::ScriptProbes {
  bool flag = false;
  std::optional<std::string> Test(const std::vector<std::string>& w) override {
    if (w.size() == 1 && w[0] == "flag") return flag ? std::nullopt : std::optional<std::string>("the flag is down");
    return std::string("unknown test");
  }
  std::optional<eng::Vector2> Aim(const std::vector<std::string>&, std::string* why) override {
    *why = "no targets";
    return std::nullopt;
  }
};

TEST_F(InputScriptRunTest, AnIfBlockRunsOnlyWhileItsTestHoldsAndOtherwiseTheClockJumpsToItsEndif) {
  std::string err;
  const char* text = "1 if flag\n+1 step inside\n+0 if flag\n+1 step nested\n+0 endif\n+5 endif\n+1 step after\n+1 quit\n";
  auto s = InputScript::Parse(text, &err);
  ASSERT_TRUE(s) << err;
  FlagProbes probes;
  std::ostringstream log;
  app::ScriptPlayer player(std::move(*s), &probes, &log);
  auto& input = eng::InputSystem::current();
  for (int f = 0; f < 6 && !player.quitRequested(); ++f) player.BeforeFrame(input, nullptr);
  // Skipped whole: nothing inside ran, and the clock went on from the endif's frame 8.
  EXPECT_NE(log.str().find("if flag: no (the flag is down)"), std::string::npos) << log.str();
  EXPECT_EQ(log.str().find("inside"), std::string::npos) << log.str();
  EXPECT_NE(log.str().find("step \"after\" (frame 9)"), std::string::npos) << log.str();
  EXPECT_TRUE(player.quitRequested());
  EXPECT_FALSE(player.failed());

  auto again = InputScript::Parse(text, &err);
  ASSERT_TRUE(again) << err;
  probes.flag = true;
  std::ostringstream taken;
  app::ScriptPlayer both(std::move(*again), &probes, &taken);
  for (int f = 0; f < 12 && !both.quitRequested(); ++f) both.BeforeFrame(input, nullptr);
  EXPECT_NE(taken.str().find("step \"inside\" (frame 2)"), std::string::npos) << taken.str();
  EXPECT_NE(taken.str().find("step \"nested\" (frame 3)"), std::string::npos) << taken.str();
  EXPECT_NE(taken.str().find("step \"after\" (frame 9)"), std::string::npos) << taken.str();

  // "if not" runs its block while the test fails, and only then.
  for (bool flag : {false, true}) {
    auto negated = InputScript::Parse("1 if not flag\n+1 step inside\n+0 endif\n+1 step after\n+1 quit\n", &err);
    ASSERT_TRUE(negated) << err;
    probes.flag = flag;
    std::ostringstream out;
    app::ScriptPlayer p(std::move(*negated), &probes, &out);
    for (int f = 0; f < 8 && !p.quitRequested(); ++f) p.BeforeFrame(input, nullptr);
    EXPECT_EQ(out.str().find("inside") != std::string::npos, !flag) << out.str();
    EXPECT_NE(out.str().find("step \"after\""), std::string::npos) << out.str();
  }

  const std::pair<const char*, const char*> bad[] = {
      {"1 if not\n2 endif\n", "line 1: if [not] WHAT"},
      {"1 if flag\n2 key A down\n", "line 2: an if is not closed"},
      {"1 endif\n", "line 1: endif closes an if"},
      {"5 if flag\n3 key A down\n6 endif\n", "line 1: a line's frame takes it across"},
  };
  for (auto& [text, msg] : bad) {
    err.clear();
    EXPECT_FALSE(InputScript::Parse(text, &err)) << text;
    EXPECT_NE(err.find(msg), std::string::npos) << err;
  }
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

// Played scripts: relative frames, circles, and the player's clock that a wait
// holds still; the first failed check ends the play with its step and line.
namespace {

struct FakeProbes : app::ScriptProbes {
  int ready = 3;  // "ready" holds from the third test on
  int tests = 0;
  std::optional<std::string> Test(const std::vector<std::string>& w) override {
    if (w[0] == "ready") return ++tests >= ready ? std::nullopt : std::optional<std::string>("not yet");
    if (w[0] == "never") return std::string("never holds");
    return std::nullopt;
  }
  std::optional<eng::Vector2> Aim(const std::vector<std::string>& w, std::string* why) override {
    if (w[0] == "here") return eng::Vector2{5, 6};
    *why = "nothing there";
    return std::nullopt;
  }
};

}  // namespace

class ScriptPlayerTest : public test::EngineTest {};

TEST_F(ScriptPlayerTest, WaitsHoldTheClockAndTheFirstFailureEndsThePlay) {
  std::string err;
  auto s = InputScript::Parse(
      "0 step one\n+0 wait ready within 10\n+2 tap D\n+0 mouse at here\n+1 mouse circle 0 0 10 90 4\n"
      "+1 step two\n+0 check never\n+5 tap A\n",
      &err);
  ASSERT_TRUE(s) << err;
  // The circle: four points clockwise from the top, one a frame.
  std::vector<eng::Vector2> circle;
  for (const auto& e : s->events())
    if (e.kind == InputEvent::Kind::Mouse) circle.push_back(e.position);
  ASSERT_EQ(circle.size(), 4u);
  EXPECT_NEAR(circle[0].y, 10, 1e-4);
  EXPECT_NEAR(circle[1].x, 10, 1e-4);
  EXPECT_NEAR(circle[2].y, -10, 1e-4);

  FakeProbes probes;
  std::ostringstream log;
  app::ScriptPlayer player(std::move(*s), &probes, &log);
  auto& input = eng::InputSystem::current();
  input.ReleaseAll();
  int frame = 0;
  for (; frame < 40 && !player.quitRequested(); ++frame) player.BeforeFrame(input, nullptr);
  EXPECT_TRUE(player.failed());
  EXPECT_EQ(frame, 10);  // two frames held by the wait, then the script's clock 0..7
  EXPECT_NE(log.str().find("step \"two\" (frame 7)"), std::string::npos) << log.str();
  EXPECT_NE(log.str().find("ok: ready (after 2 frames)"), std::string::npos) << log.str();
  EXPECT_NE(log.str().find("FAIL step \"two\" (line 7): \"never\": never holds"), std::string::npos) << log.str();
  EXPECT_EQ(player.clock(), 7);  // nothing after the failure

  // A wait that never holds fails when its limit runs out; a target that is missing fails at once.
  for (const char* text : {"0 wait never within 3\n", "0 mouse at nowhere\n"}) {
    auto t = InputScript::Parse(text, &err);
    ASSERT_TRUE(t) << err;
    std::ostringstream l;
    app::ScriptPlayer p(std::move(*t), &probes, &l);
    for (int i = 0; i < 10; ++i) p.BeforeFrame(input, nullptr);
    EXPECT_TRUE(p.failed()) << text;
    EXPECT_NE(l.str().find("FAIL step \"start\" (line 1)"), std::string::npos) << l.str();
  }
  // A try that never holds goes on once its limit passes; one that holds goes on at once.
  {
    auto t = InputScript::Parse("0 try never within 3\n+1 try ready within 5\n+1 step after\n", &err);
    ASSERT_TRUE(t) << err;
    FakeProbes fresh;
    std::ostringstream l;
    app::ScriptPlayer p(std::move(*t), &fresh, &l);
    for (int i = 0; i < 12; ++i) p.BeforeFrame(input, nullptr);
    EXPECT_FALSE(p.failed()) << l.str();
    EXPECT_NE(l.str().find("not yet: never (after 3 frames: never holds)"), std::string::npos) << l.str();
    EXPECT_NE(l.str().find("ok: ready"), std::string::npos) << l.str();
    EXPECT_NE(l.str().find("step \"after\" (frame 2)"), std::string::npos) << l.str();
  }
  const std::pair<const char*, const char*> bad[] = {
      {"+x tap D", "line 1: a frame number"}, {"1 check", "line 1: check WHAT"},
      {"1 check a within 5", "line 1: wait WHAT"}, {"1 try ready", "line 1: try WHAT"},
      {"1 mouse circle 1 2 3", "line 1: mouse circle"}};
  for (auto& [text, msg] : bad) {
    err.clear();
    EXPECT_FALSE(InputScript::Parse(text, &err)) << text;
    EXPECT_NE(err.find(msg), std::string::npos) << err;
  }
}

// A limit in seconds counts the game's clock, not frames: at a low frame rate the same wait
// lasts as long in game time, in fewer frames.
TEST_F(ScriptPlayerTest, ALimitInSecondsCountsTheGamesClockWhateverTheFrameRate) {
  std::string err;
  auto& input = eng::InputSystem::current();
  input.ReleaseAll();
  for (const double frameTime : {0.01, 0.1}) {
    auto t = InputScript::Parse("0 try never within 0.5s\n+1 step after\n", &err);
    ASSERT_TRUE(t) << err;
    FakeProbes probes;
    std::ostringstream l;
    app::ScriptPlayer p(std::move(*t), &probes, &l);
    double now = 0;
    p.SetSecondsClock([&] { return now; });
    int frames = 0;
    for (; frames < 200 && l.str().find("step \"after\"") == std::string::npos; ++frames) {
      p.BeforeFrame(input, nullptr);
      now += frameTime;
    }
    EXPECT_NEAR(frames * frameTime, 0.5, 3 * frameTime + 1e-9) << frameTime;  // and the step a frame later
    EXPECT_NE(l.str().find("not yet: never (after 0.5 s: never holds)"), std::string::npos) << l.str();
  }
  {
    auto t = InputScript::Parse("0 wait never within 2s\n", &err);
    ASSERT_TRUE(t) << err;
    FakeProbes probes;
    std::ostringstream l;
    app::ScriptPlayer p(std::move(*t), &probes, &l);
    double now = 0;
    p.SetSecondsClock([&] { return now; });
    for (int i = 0; i < 30 && !p.failed(); ++i, now += 0.25) p.BeforeFrame(input, nullptr);
    EXPECT_TRUE(p.failed());
    EXPECT_NE(l.str().find("waited 2 s for \"never\""), std::string::npos) << l.str();
  }
  for (const char* text : {"1 wait ready within 0s", "1 wait ready within -2s", "1 try ready within s",
                           "1 try ready within 1.5xs"}) {
    err.clear();
    EXPECT_FALSE(InputScript::Parse(text, &err)) << text;
    EXPECT_NE(err.find("within FRAMES|SECONDSs"), std::string::npos) << err;
  }
}

// A "clock seconds" script: at a steady 1/60 s a frame it plays on the frames a frame-counted
// one does; in long frames its offsets and frame limits last as long in game time, in fewer
// frames, yet each line still gets a frame of its own (pointer moves aside).
TEST_F(ScriptPlayerTest, AScriptOnTheGamesClockPlaysAlikeAtAnyFrameRate) {
  std::string err;
  auto& input = eng::InputSystem::current();
  input.ReleaseAll();
  // Plays `text` with `frameTime` of game time a frame; the log and the frame each step came on.
  auto play = [&](const std::string& text, float frameTime, int frames) {
    auto s = InputScript::Parse(text, &err);
    EXPECT_TRUE(s) << err;
    FakeProbes probes;
    std::ostringstream l;
    std::vector<std::pair<std::string, int>> steps;
    app::ScriptPlayer p(std::move(*s), &probes, &l);
    float now = 1000;  // a float clock, as the game's, far enough from 0 to round
    p.SetSecondsClock([&] { return double(now); });
    for (int f = 0; f < frames && !p.quitRequested(); ++f, now += frameTime) {
      const size_t before = l.str().size();
      p.BeforeFrame(input, nullptr);
      std::istringstream added(l.str().substr(before));
      for (std::string line; std::getline(added, line);)
        if (line.rfind("step", 0) == 0 || line.rfind("FAIL", 0) == 0) steps.emplace_back(line, f);
    }
    return std::make_pair(l.str(), steps);
  };
  const std::string body =
      "0 step one\n+0 wait ready within 10\n+2 tap D\n+0 if never\n+7 step skipped\n+3 endif\n"
      "+1 mouse circle 0 0 10 90 4\n+1 step two\n+0 try never within 6\n+30 step three\n"
      "+0 try never within 0.5s\n+1 step four\n+0 check never\n";
  const auto frames = play("0 clock frames\n" + body, 1.0f / 60, 300);
  const auto seconds = play("0 clock seconds\n" + body, 1.0f / 60, 300);
  EXPECT_EQ(seconds.first, frames.first);
  EXPECT_EQ(seconds.second, frames.second);
  EXPECT_NE(frames.first.find("FAIL step \"four\""), std::string::npos) << frames.first;

  // A quarter of a second a frame: 15 ticks of the clock a frame.
  const auto slow = play(
      "0 clock seconds\n0 step a\n+60 step b\n+1 step c\n+1 mouse circle 0 0 10 90 40\n+1 step d\n"
      "+5 step e\n+0 wait never within 12\n",
      0.25f, 100);
  const std::vector<std::pair<std::string, int>> expected = {
      {"step \"a\" (frame 0)", 0}, {"step \"b\" (frame 60)", 4}, {"step \"c\" (frame 61)", 5},
      // the circle's 40 pointer moves pass at the clock's pace, three frames
      {"step \"d\" (frame 102)", 8},
      // +5 fits in a frame's time, but from +2 on a line waits two frames
      {"step \"e\" (frame 107)", 10},
      // a limit of 12 frames is 0.2 s of game time, but at least its 12 frames
      {"FAIL step \"e\" (line 8): waited 12 frames for \"never\": never holds", 22}};
  EXPECT_EQ(slow.second, expected) << slow.first;
  // A quarter of a frame's time a frame: the same limit lasts its 0.2 s (half a frame short), 47 frames.
  const auto fast = play("0 clock seconds\n0 wait never within 12\n", 1.0f / 240, 100);
  ASSERT_EQ(fast.second.size(), 1u) << fast.first;
  EXPECT_EQ(fast.second[0].second, 47) << fast.first;
  for (const char* text : {"1 clock", "1 clock minutes", "1 clock seconds frames"}) {
    EXPECT_FALSE(InputScript::Parse(text, &err)) << text;
    EXPECT_NE(err.find("clock seconds|frames"), std::string::npos) << err;
  }
}

namespace {
// The touches and typed text the engine's input layer holds now.
const eng::Touch* TouchOf(int finger) {
  for (const eng::Touch& t : eng::Input::touches())
    if (t.fingerId == finger) return &t;
  return nullptr;
}
}  // namespace

TEST_F(ScriptPlayerTest, TouchesAimCircleAndTheOnScreenKeyboardSubmits) {
  std::string err;
  auto s = InputScript::Parse(
      "0 touch 2 begin at here\n+1 touch 2 circle 0 0 10 90 3\n+1 touch 2 move at here\n+1 touch 2 end\n"
      "+1 osk spawn  bandage\n",
      &err);
  ASSERT_TRUE(s) << err;
  FakeProbes probes;
  std::ostringstream log;
  app::ScriptPlayer player(std::move(*s), &probes, &log);
  auto& input = eng::InputSystem::current();
  input.ReleaseAll();
  auto frame = [&] {
    player.BeforeFrame(input, nullptr);
    step();
  };
  frame();
  ASSERT_NE(TouchOf(2), nullptr);
  EXPECT_EQ(TouchOf(2)->position, (eng::Vector2{5, 6}));  // where the probes aim
  frame();
  EXPECT_NEAR(TouchOf(2)->position.y, 10, 1e-4);  // the circle starts at the top
  frame();
  EXPECT_NEAR(TouchOf(2)->position.x, 10, 1e-4);
  frame();
  frame();
  EXPECT_EQ(TouchOf(2)->position, (eng::Vector2{5, 6}));
  frame();
  frame();
  // The keyboard's line: its text typed and its enter key down for a frame.
  EXPECT_EQ(eng::Input::inputString(), "spawn  bandage");
  EXPECT_TRUE(eng::Input::GetKeyDown(eng::KeyCode::Return));
  frame();
  EXPECT_FALSE(eng::Input::GetKey(eng::KeyCode::Return));
  EXPECT_FALSE(player.failed()) << log.str();

  for (const char* bad : {"1 touch 1 circle 1 2 3", "1 touch 1 begin at", "1 touch 1 tap 3 4"}) {
    err.clear();
    EXPECT_FALSE(InputScript::Parse(bad, &err)) << bad;
    EXPECT_NE(err.find("line 1: touch"), std::string::npos) << err;
  }
}

namespace {
// A game whose grid hash is fixed and whose counter reaches 7 on its third reading.
struct MeasuringProbes : FakeProbes {
  int readings = 0;
  std::optional<std::string> Test(const std::vector<std::string>& w) override {
    if (w[0] == "is") return w.size() == 2 && w[1] == "7" ? std::nullopt : std::optional<std::string>("is " + w[1]);
    return FakeProbes::Test(w);
  }
  std::optional<std::string> Value(const std::string& name) override {
    if (name == "hash") return std::string("00AB12");
    if (name == "count") return std::to_string(++readings >= 3 ? 7 : 0);
    return std::nullopt;
  }
};
}  // namespace

// "{NAME}" takes the game's value where it is played: in typed text, and in a
// wait, which reads it anew each frame until the state holds; an unknown name
// or an open brace fails the step.
TEST_F(ScriptPlayerTest, ValuesOfTheGameFillTypedTextWaitsAndChecks) {
  std::string err;
  auto s = InputScript::Parse("0 type grid {hash} and {hash}\n+1 wait is {count} within 5\n+0 check is {count}\n", &err);
  ASSERT_TRUE(s) << err;
  MeasuringProbes probes;
  std::ostringstream log;
  app::ScriptPlayer player(std::move(*s), &probes, &log);
  auto& input = eng::InputSystem::current();
  input.ReleaseAll();
  player.BeforeFrame(input, nullptr);
  step();
  EXPECT_EQ(eng::Input::inputString(), "grid 00AB12 and 00AB12");
  for (int i = 0; i < 6 && !player.done(); ++i) {
    player.BeforeFrame(input, nullptr);
    step();
  }
  EXPECT_TRUE(player.done());
  EXPECT_FALSE(player.failed()) << log.str();
  EXPECT_NE(log.str().find("typed: grid 00AB12 and 00AB12"), std::string::npos) << log.str();
  EXPECT_NE(log.str().find("ok: is 7 (after 2 frames)"), std::string::npos) << log.str();
  EXPECT_NE(log.str().find("ok: is 7\n"), std::string::npos) << log.str();

  for (const auto& [text, why] : {std::pair{"0 type {nothing}\n", "the game has no value {nothing}"},
                                  std::pair{"0 check is {count\n", "opens a brace it does not close"}}) {
    auto t = InputScript::Parse(text, &err);
    ASSERT_TRUE(t) << err;
    std::ostringstream l;
    app::ScriptPlayer p(std::move(*t), &probes, &l);
    p.BeforeFrame(input, nullptr);
    EXPECT_TRUE(p.failed()) << text;
    EXPECT_NE(l.str().find(why), std::string::npos) << l.str();
  }
}

// "mouse recentres after Ns": a mouse the script left at rest that long is put at the screen's
// centre, a move or a held button restarts the rest, and a press on the recentred mouse presses
// where the hand had left it.
TEST_F(ScriptPlayerTest, AMouseLeftAtRestIsRecentredAndPressedWhereItWasLeft) {
  std::string err;
  auto s = InputScript::Parse(
      "0 mouse recentres after 3s\n0 mouse 100 100\n+120 mouse 110 100\n+200 button 0 down\n+1 button 0 up\n"
      "+1 mouse recentres never\n+1 mouse 120 100\n+400 quit\n",
      &err);
  ASSERT_TRUE(s) << err;
  std::ostringstream log;
  app::ScriptPlayer player(std::move(*s), nullptr, &log);
  double now = 0;
  player.SetSecondsClock([&] { return now; });
  auto& input = eng::InputSystem::current();
  input.ReleaseAll();
  const eng::Vector2 centre{static_cast<float>(eng::Screen::width()) / 2, static_cast<float>(eng::Screen::height()) / 2};
  auto mouse = [] { return eng::Vector2{eng::Input::mousePosition().x, eng::Input::mousePosition().y}; };
  int frame = 0;
  auto run = [&](int until) {
    for (; frame < until && !player.quitRequested(); ++frame, now += 1.0 / 60) {
      player.BeforeFrame(input, nullptr);
      step();
    }
  };
  run(300);  // the move at 120 restarted the rest: 3 s after it is frame 300
  EXPECT_EQ(mouse(), (eng::Vector2{110, 100}));
  run(302);
  EXPECT_EQ(mouse(), centre);
  run(321);  // the press at 320
  EXPECT_EQ(mouse(), (eng::Vector2{110, 100}));
  EXPECT_TRUE(eng::Input::GetMouseButton(0));
  run(800);
  EXPECT_EQ(mouse(), (eng::Vector2{120, 100}));  // "never": it stays
  for (const char* text : {"0 mouse recentres after 0s", "0 mouse recentres after 3", "0 mouse recentres",
                           "0 mouse recentres sometimes"}) {
    err.clear();
    EXPECT_FALSE(InputScript::Parse(text, &err)) << text;
    EXPECT_NE(err.find("mouse recentres after SECONDSs"), std::string::npos) << err;
  }
}
