// The developer console: running lines, the log, history, hints and completion,
// argument parsing, console.json with custom commands and binds, and the player
// and world commands on a real body.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Clipboard.h"

#include "additions/SteamManager.h"
#include "core/ConsoleParsers.h"
#include "core/ConsoleScript.h"
#include "core/DuneMode.h"
#include "core/ZQConsoleLogSink.h"
#include "core/Locale.h"
#include "core/ZQInput.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiInputField.h"
#include "items/ItemsFixture.h"
#include "run/MusicManager.h"
#include "support/EngineFixture.h"

namespace {

// Gives the newest log line without its time stamp by cutting after the first "] ". A line with no
// such mark comes back whole, and an empty log gives an empty string, so a failed expectation
// prints a difference instead of reading past the end.
std::string Last(const ConsoleScript& c) {
  if (c.logs.empty()) return "";
  const std::string& s = c.logs.back();
  size_t p = s.find("] ");
  return p == std::string::npos ? s : s.substr(p + 2);
}

// Gives the tests a console with no world loaded, which is why commands that need a world can be
// seen failing here.
class ConsoleTest : public test::EngineTest {
 protected:
  ConsoleScript* con = nullptr;
  // The base setup comes first because the input, the log sink and the console all need a running
  // engine. The same bootstrap, check and single frame are repeated after restartEngine() before
  // the new instance is read.
  void SetUp() override {
    EngineTest::SetUp();
    ZQInput::Bootstrap();
    ZQConsoleLogSink::Install();
    ConsoleScript::CheckForConsole();
    step(1);
    con = ConsoleScript::instance;
    ASSERT_NE(con, nullptr);
  }
  void Run(const std::string& line) { ConsoleScript::ExecuteCommand(line); }
  // Builds the exact text logged when a known command fails. An unknown command has a different
  // message, without the word "failed", so it is spelled out where it is tested.
  std::string Fail(const std::string& word, const std::string& msg) {
    return "<color=orange>Command \"" + word + "\" failed: " + msg + "</color>";
  }
  eng::InputSystem& in() { return eng::InputSystem::current(); }
  // Press and release fall in separate frames, so code that looks for a key going down sees one
  // clean press, and the key is up again before the next call.
  void Press(eng::KeyCode k) {
    in().PressKey(k);
    step(1);
    in().ReleaseKey(k);
    step(1);
  }
};

TEST_F(ConsoleTest, RegistryHasTheBuiltInTableInOrder) {
  auto& cmds = ConsoleScript::Commands();
  // The built-in count is relied on again below: help prints 48 lines, and the restart test
  // expects 49 with one custom command and 48 once it is removed.
  ASSERT_EQ(cmds.size(), 48u);
  EXPECT_EQ(cmds.front()->name, "help");
  EXPECT_EQ(cmds[4]->GetShortDescription(false), "spawn [string id] [position] [float condition] [int amount]");
  EXPECT_EQ(cmds.back()->name, "errorlogging");
  EXPECT_EQ(ConsoleScript::SearchExact("tp")->argAutofill.at(0),
            (std::vector<std::string>{"cursor", "player", "random", "#.#"}));
  EXPECT_EQ(ConsoleScript::SearchExact("heal")->argAutofill.at(0), (std::vector<std::string>{"true", "false"}));
  // The odd capitals show that command names are matched without regard to case.
  Run("HeLp");
  std::string help = Last(*con);
  // One line break per command gives 48, since the closing scroll line ends without one. A command
  // whose description held a line break would upset this count.
  EXPECT_EQ(std::count(help.begin(), help.end(), '\n'), 48);
  EXPECT_NE(help.find("help - <alpha=#48>Shows the command list.<alpha=#FF>\n"), std::string::npos);
  EXPECT_TRUE(help.ends_with("\nScroll to see all commands."));
}

TEST_F(ConsoleTest, LinesFailuresAndHistory) {
  // Empty and blank lines are dropped before anything is logged or remembered, so the history
  // checked after the submit below starts out empty.
  size_t before = con->logs.size();
  Run("");
  Run("   ");
  EXPECT_EQ(con->logs.size(), before);
  EXPECT_TRUE(con->executedCommands.empty());

  con->input->SetTextWithoutNotify("foo");
  con->SubmitConsoleInput();
  EXPECT_EQ(Last(*con), "<color=orange>Invalid command \"foo\"</color>");
  // A line that fails is still kept in the history, so it can be recalled and corrected, and the
  // input field is cleared all the same.
  EXPECT_EQ(con->executedCommands, std::vector<std::string>{"foo"});
  EXPECT_EQ(con->input->text(), "");

  Run("log");
  EXPECT_EQ(Last(*con), Fail("log", "Expected at least 1 argument, but got 0."));
  Run("alert true");
  EXPECT_EQ(Last(*con), Fail("alert", "Expected at least 2 arguments, but got 1."));
  // The line is split into words and joined again with single spaces, so runs of spaces are lost.
  Run("log   hello    world");
  EXPECT_EQ(Last(*con), "hello world");
  EXPECT_TRUE(con->logs.back().starts_with("[<alpha=#55>00:00<alpha=#FF>] "));

  // History: after a submit the cursor is past the end.
  con->executedCommands = {"a", "b"};
  con->selectedCommandIndex = ConsoleScript::kHistoryPastEnd;
  std::vector<std::string> seen;
  // From past the end, going back gives b, then a. The third step back stays on a because the
  // index stops at the oldest entry, and one step forward returns to b.
  for (int d : {-1, -1, -1, 1}) {
    con->GoToCommandHistory(d);
    seen.push_back(con->input->text());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"b", "a", "a", "b"}));
}

TEST_F(ConsoleTest, HintsAndCompletion) {
  // An unfinished number is filled out so that it parses: "3," becomes "3,0" and "2." becomes
  // "2.0". A finished word gets a trailing space, ready for the next argument, while unknown or
  // empty text comes back unchanged.
  struct Case {
    std::string typed, completed;
  } cases[] = {
      {"hel", "help "}, {"sp", "spawn "}, {"tp 3,", "tp 3,0 "}, {"explode 2.", "explode 2.0 "},
      {"heal tr", "heal true "}, {"nosuch", "nosuch"}, {"", ""},
  };
  for (auto& c : cases)
    EXPECT_EQ(con->CompletionFor(SplitConsoleWords(c.typed, true), c.typed), c.completed) << c.typed;

  // The trailing space starts a new, empty word, so the cursor counts as being in the first
  // argument. That one is highlighted with its description, while later arguments show only their
  // names.
  std::string hint = con->DescriptionFor(SplitConsoleWords("spawn ", true));
  EXPECT_TRUE(hint.starts_with("spawn <color=yellow>[string id - The ID of the entity to spawn] </color>[position] "))
      << hint;
  EXPECT_EQ(con->DescriptionFor(SplitConsoleWords("zz", true)), "<color=orange>Invalid command \"zz\"");
  // With several matches, the first is highlighted with its description and the following ones
  // show their arguments. This is the same first match that completion picks for "hel".
  std::string many = con->DescriptionFor(SplitConsoleWords("he", true));
  EXPECT_TRUE(many.starts_with("<color=yellow>help - Shows the command list.\n</color>heal [bool ignoreDismember]\n"))
      << many;
  EXPECT_EQ(con->DescriptionFor(SplitConsoleWords("", true)), "");
}

TEST_F(ConsoleTest, LogCapAlertsEngineMessagesAndCommandStrings) {
  for (int i = 0; i < 105; ++i) Run("log " + std::to_string(i));
  EXPECT_EQ(con->logs.size(), 100u);
  EXPECT_EQ(Last(*con), "104");

  Run("clear");
  EXPECT_TRUE(con->logs.empty());
  // A warning equal to the one just before it adds no line. The three in a row count once, then
  // "other" and the later "same" count once each, which makes 3.
  for (int i = 0; i < 3; ++i) eng::Log::Warning("same");
  eng::Log::Warning("other");
  eng::Log::Warning("same");
  ASSERT_EQ(con->logs.size(), 3u);
  EXPECT_TRUE(Last(*con).starts_with("<color=yellow>same; "));

  // Text left half typed when an alert arrives must not be lost: it ends up in the history, as the
  // check on the last executed command shows.
  con->input->SetTextWithoutNotify("hea");
  EXPECT_FALSE(con->active);
  // An alert opens the console and passes through the log command. That is why its double space
  // collapses to one and why an empty alert reports a missing argument of "log".
  ConsoleScript::Alert("x  y");
  EXPECT_TRUE(con->active);
  EXPECT_EQ(Last(*con), "x y");
  EXPECT_EQ(con->executedCommands.back(), "hea");
  ConsoleScript::Alert("");
  EXPECT_EQ(Last(*con), Fail("log", "Expected at least 1 argument, but got 0."));

  Run("clear");
  // In a command string ";" separates commands and "_" stands for a space. The empty part between
  // the two semicolons is skipped, and the unknown command logs its failure without stopping the
  // one after it, giving 3 lines.
  con->RunCommandString("log_hi;;nosuch;log_there");
  ASSERT_EQ(con->logs.size(), 3u);
  EXPECT_EQ(Last(*con), "there");

  // With echo off, neither this line nor the failure of the unknown command is logged. The count
  // therefore goes from 3 to 4, the fourth line being the message that turns echo back on.
  Run("echo false");
  Run("nosuch");
  Run("echo true");
  EXPECT_EQ(Last(*con), "Echo enabled.");
  EXPECT_EQ(con->logs.size(), 4u);

  Run("errorlogging");
  EXPECT_EQ(Last(*con), "Disabled error logging.");
  eng::Log::Warning("hidden");
  Run("errorlogging");
  EXPECT_EQ(Last(*con), "Enabled error logging.");
}

TEST_F(ConsoleTest, ParsersRefuseWithTheirMessages) {
  using namespace console;
  EXPECT_EQ(ParseInt(" -12 "), -12);
  // In a plain number the comma groups thousands, but in a position it separates x from y, so the
  // two parsers must not share their comma handling.
  EXPECT_FLOAT_EQ(ParseFloat("1,000.5"), 1000.5f);
  EXPECT_FLOAT_EQ(ParseFloat("2e3"), 2000);
  EXPECT_TRUE(ParseBool(" TRUE"));
  eng::Color c = ParseColor("#F00");
  EXPECT_FLOAT_EQ(c.r, 1);
  // The last two of eight hex digits are the alpha, here 0x80 = 128 of 255. The three-digit form
  // above has one digit per channel.
  EXPECT_FLOAT_EQ(ParseColor("#00FF0080").a, 128.0f / 255.0f);
  EXPECT_EQ(ParsePosition("1.5,-2").x, 1.5f);
  EXPECT_EQ(ParseRangeF("10-20").max, 20);
  EXPECT_EQ(ParseKeycode("F5"), eng::ToInt(eng::KeyCode::F5));
  // The rows mark the edges of what is accepted. A number too large for its type is refused, not
  // wrapped or made infinite. "Player" and "f5" fail because position words and key names are
  // case-sensitive, unlike booleans. "-5-10" fails because a range takes no leading minus.
  struct Bad {
    std::function<void()> f;
    std::string msg;
  } bad[] = {
      {[] { ParseInt("abc"); }, "\"abc\" is not a valid integer value! (0, 1, 5, etc)"},
      {[] { ParseInt("99999999999"); }, "\"99999999999\" is not a valid integer value! (0, 1, 5, etc)"},
      {[] { ParseFloat("1e999"); }, "\"1e999\" is not a valid float value! (2, 0.7, 14.1, etc)"},
      {[] { ParseFloat("nan"); }, "\"nan\" is not a valid float value! (2, 0.7, 14.1, etc)"},
      {[] { ParseFloat(""); }, "\"\" is not a valid float value! (2, 0.7, 14.1, etc)"},
      {[] { ParseBool("yes"); }, "\"yes\" is not a valid boolean value! (true/false)"},
      {[] { ParseColor("nocolor"); }, "\"nocolor\" is not a valid color value! (#FFFFFF, etc)"},
      {[] { ParseColor("#12345"); }, "\"#12345\" is not a valid color value! (#FFFFFF, etc)"},
      {[] { ParsePosition("Player"); }, "\"Player\" is not a valid position! (cursor/player/random/#,#)"},
      {[] { ParsePosition("1,2,3"); }, "\"1,2,3\" is not a valid position! (cursor/player/random/#,#)"},
      {[] { ParseRangeF("-5-10"); }, "\"-5-10\" is not a valid range! (#-#)"},
      {[] { ParseKeycode("f5"); }, "\"f5\" is not a valid keycode!"},
  };
  for (auto& b : bad) {
    // Only CommandError is caught, so a parser that lets a different exception escape fails the
    // test instead of passing as a refusal.
    try {
      b.f();
      ADD_FAILURE() << "no error for " << b.msg;
    } catch (const CommandError& e) {
      EXPECT_EQ(e.what(), b.msg);
    }
  }
}

TEST_F(ConsoleTest, CheatInTheMenuDisablesAchievementsThenNeedsAWorld) {
  EXPECT_FALSE(SteamManager::disableAchievements);
  // The cheat is counted before the command finds that there is no world. Achievements go off even
  // though nothing was healed, and the warning stands one line above the failure.
  Run("heal");
  EXPECT_TRUE(SteamManager::disableAchievements);
  EXPECT_EQ(Last(*con), Fail("heal", "No world is loaded. Try starting a game?"));
  EXPECT_NE(con->logs[con->logs.size() - 2].find("WARNING: You used a cheat command."), std::string::npos);
  // This one needs no world, so it succeeds in the menu where heal could not.
  Run("fullbright");
  EXPECT_EQ(Last(*con), "Enabled fullbright.");
  EXPECT_TRUE(con->fullBright);
}

TEST_F(ConsoleTest, ConsoleFileHoldsHeightColoursCustomCommandsAndBinds) {
  auto file = eng::Files::DataDir() / "console.json";
  EXPECT_FLOAT_EQ(con->settings.consoleHeight, 300);
  // The defaults live in memory only: starting the console does not write the file, and the first
  // saved setting creates it.
  EXPECT_FALSE(std::filesystem::exists(file));

  // The screen height is the upper limit for the console height, so it is fixed here. With 100 as
  // the lower limit, 50 becomes 100 and 5000 becomes 1080.
  eng::Screen::SetSize(1920, 1080);
  Run("setconsoleheight 50");
  // The save message is logged after the command's own, so the command's answer is the second line
  // from the end.
  EXPECT_EQ(con->logs[con->logs.size() - 2].substr(con->logs[con->logs.size() - 2].find("] ") + 2),
            "Console height set to 50.");
  EXPECT_EQ(Last(*con), "Saved console config to disk.");
  EXPECT_FLOAT_EQ(con->settings.consoleHeight, 100);
  Run("setconsoleheight 5000");
  EXPECT_FLOAT_EQ(con->settings.consoleHeight, 1080);
  // The colour is parsed before the element name is looked up. With both wrong the colour is
  // reported, and the bad element shows only once the colour is valid.
  Run("setconsolecolor border nocolor");
  EXPECT_EQ(Last(*con), Fail("setconsolecolor", "\"nocolor\" is not a valid color value! (#FFFFFF, etc)"));
  Run("setconsolecolor border #FF0000");
  EXPECT_EQ(Last(*con), Fail("setconsolecolor", "\"border\" is not a valid console element!"));
  Run("setconsolecolor text #00ff00");

  // The check for a taken name ignores case, so HELP collides with the built-in help.
  Run("addcustomcommand HELP x y");
  EXPECT_EQ(Last(*con), Fail("addcustomcommand", "Command named \"HELP\" already exists!"));
  // The third word is the description and the rest is the command string. Underscores become
  // spaces in both, so help shows "Say hi" and running it logs two lines, the last being "there".
  Run("addcustomcommand hi Say_hi log_hi;log_there");
  Run("hi");
  EXPECT_EQ(Last(*con), "there");
  Run("help");
  EXPECT_NE(Last(*con).find("hi - <alpha=#48>Say hi<alpha=#FF>\nScroll"), std::string::npos);
  // A command that runs itself fails once instead of overflowing the stack.
  Run("addcustomcommand loop Loops loop");
  Run("clear");
  Run("loop");
  ASSERT_FALSE(con->logs.empty());
  EXPECT_NE(Last(*con).find("Commands nest too deeply"), std::string::npos);
  Run("removecustomcommand loop");
  Run("removecustomcommand help");
  EXPECT_EQ(Last(*con), Fail("removecustomcommand", "Command \"help\" is not a custom command!"));

  // Binds are compared by key code, not by the text typed, so giving the same key by its number
  // counts as a duplicate and the first bind stays in the list below.
  Run("bind add F5 log_pressed");
  Run("bind add 286 log_again");  // F5's number
  EXPECT_EQ(Last(*con), Fail("bind", "\"286\" is already bound!"));
  Run("bind add F6 log_six");
  Run("bind list");
  EXPECT_EQ(Last(*con), "\"F5\" bound to \"log_pressed\"\n\"F6\" bound to \"log_six\"");

  // A bound key runs its string while the console is closed, not while it is open.
  Run("clear");
  con->active = false;
  Press(eng::KeyCode::F5);
  EXPECT_EQ(Last(*con), "pressed");
  con->active = true;
  Run("clear");
  Press(eng::KeyCode::F5);
  EXPECT_TRUE(con->logs.empty());

  // The colour is written back in capital letters although it was typed in small ones. The custom
  // command is stored as the line that was typed, underscores included, so loading can parse it
  // again in the same way.
  std::string text = *eng::Files::ReadText(file);
  EXPECT_NE(text.find("\"hexTextColor\": \"#00FF00\""), std::string::npos) << text;
  EXPECT_NE(text.find("\"hi Say_hi log_hi;log_there\""), std::string::npos);

  // The next start restores all of it.
  restartEngine();
  ZQInput::Bootstrap();
  ConsoleScript::CheckForConsole();
  step(1);
  // Until this line con still points at the console from before the restart, so it must be
  // replaced before the checks below use it.
  con = ConsoleScript::instance;
  EXPECT_FLOAT_EQ(con->settings.consoleHeight, 1080);
  EXPECT_FLOAT_EQ(con->settings.textColor.g, 1);
  EXPECT_FLOAT_EQ(con->settings.textColor.r, 0);
  // The table is 48 built-in commands plus "hi". The looping command was removed before the
  // restart and must not return.
  ASSERT_EQ(ConsoleScript::Commands().size(), 49u);
  EXPECT_TRUE(ConsoleScript::Commands().back()->custom);
  ASSERT_EQ(con->customBinds.size(), 2u);
  EXPECT_EQ(con->customBinds[0].first, eng::ToInt(eng::KeyCode::F5));
  // Removing ignores case as well, so HI removes the command stored as hi.
  Run("removecustomcommand HI");
  EXPECT_EQ(Last(*con), "Saved console config to disk.");
  EXPECT_EQ(ConsoleScript::Commands().size(), 48u);
}

TEST_F(ConsoleTest, HostileConsoleFilesAreSetAsideAndTheDefaultsUsed) {
  auto file = eng::Files::DataDir() / "console.json";
  struct Case {
    std::string name, content;
  } cases[] = {
      {"not json", "{ this is not json"},
      {"wrong types", R"({"consoleHeight": "tall", "customCommands": 5})"},
      {"bad colour", R"({"hexTextColor": "#GG0000"})"},
      {"huge", std::string(2u << 20, ' ')},
  };
  for (auto& c : cases) {
    // The restart comes before the write, so the bad file is in place when the new console looks
    // for its settings. It also clears what the previous row left in memory.
    restartEngine();
    { std::ofstream(file, std::ios::binary) << c.content; }
    ZQInput::Bootstrap();
    ConsoleScript::CheckForConsole();
    step(1);
    ConsoleScript* fresh = ConsoleScript::instance;
    ASSERT_NE(fresh, nullptr) << c.name;
    EXPECT_FLOAT_EQ(fresh->settings.consoleHeight, 300) << c.name;
    EXPECT_FALSE(std::filesystem::exists(file)) << c.name;
    auto aside = file;
    aside += ".corrupt";
    // The set-aside copy must have the full size of the original, so whatever the player had in
    // the file can still be recovered. For the last row that is 2 * 1048576 bytes.
    EXPECT_EQ(std::filesystem::file_size(aside), c.content.size()) << c.name;
  }
  // A bad entry stops restoring there; the good ones before it stay.
  restartEngine();
  { std::ofstream(file) << R"({"customCommands": ["ok Fine log_ok", "broken"], "customBinds": {"NoSuchKey": "log"}})"; }
  ZQInput::Bootstrap();
  ConsoleScript::CheckForConsole();
  step(1);
  EXPECT_NE(ConsoleScript::SearchExact("ok"), nullptr);
  // "broken" has a name but no description or command. Unlike the cases above, the file parses as
  // a whole, so it stays where it is instead of being set aside.
  EXPECT_TRUE(ConsoleScript::instance->customBinds.empty());
  EXPECT_TRUE(std::filesystem::exists(file));
}

TEST_F(ConsoleTest, KeyboardOpensTypesSubmitsOnceAndCloses) {
  Press(eng::KeyCode::BackQuote);
  EXPECT_TRUE(con->active);
  // The active flag changes at once with the key, but the canvas is given frames to follow: 30 for
  // showing and 60 for hiding. Checking it straight after the key press would be too early.
  step(30);
  EXPECT_TRUE(con->consoleCanvas->activeSelf());
  in().TypeText("log typed");
  step(1);
  EXPECT_EQ(con->input->text(), "log typed");
  Press(eng::KeyCode::Return);  // the field's own submit and the Return key in one frame
  EXPECT_EQ(Last(*con), "typed");
  EXPECT_EQ(std::count(con->executedCommands.begin(), con->executedCommands.end(), "log typed"), 1);
  Press(eng::KeyCode::BackQuote);
  EXPECT_FALSE(con->active);
  step(60);
  EXPECT_FALSE(con->consoleCanvas->activeSelf());
}

// A megabyte pasted into the console stops at the line limit, and a longer
// line from elsewhere (a bind, a custom command) is refused whole.
TEST_F(ConsoleTest, AMegabyteLineIsBoundedNotRun) {
  Press(eng::KeyCode::BackQuote);
  step(30);
  // A paste reaches the field only while it has focus, so a failure here explains the rest of the
  // test.
  ASSERT_TRUE(con->input->isFocused());
  eng::Clipboard::SetText("log " + std::string(1 << 20, 'x'));
  // Control is held down around the whole press of V, so the two are seen together as a paste. It
  // is released afterwards so that Return arrives without it.
  in().PressKey(eng::KeyCode::LeftControl);
  Press(eng::KeyCode::V);
  in().ReleaseKey(eng::KeyCode::LeftControl);
  step(1);
  EXPECT_EQ(con->input->text().size(), size_t(ConsoleScript::kMaxLineChars));
  Press(eng::KeyCode::Return);
  // The word "log" and its space use 4 of the allowed characters, so that many fewer x remain in
  // the message.
  EXPECT_EQ(Last(*con), std::string(ConsoleScript::kMaxLineChars - 4, 'x'));

  const size_t logs = con->logs.size();
  con->RunCommandString("log short");
  EXPECT_EQ(Last(*con), "short");
  // Too long a line throws out of RunCommandString instead of being logged as a failure, so
  // callers that pass strings from a file or a bind must be ready for it.
  EXPECT_THROW(con->RunCommandString("log " + std::string(1 << 20, 'z')), std::exception);
  EXPECT_EQ(con->logs.size(), logs + 1) << "nothing of the long line ran";
}

TEST_F(ConsoleTest, RepeatRunsOnRealTimeEvenWhenPaused) {
  Run("clear");
  // With scaled time stopped, a repeat that counted game time would never get past its first run.
  eng::Time::SetTimeScale(0);
  Run("repeat 3 0.5 log_hi");
  EXPECT_EQ(con->logs.size(), 1u);
  // The 40 frames of 0.05 cover 2 real seconds, enough for the runs at 0, 0.5 and 1 second. The
  // second batch shows that no fourth run follows.
  for (int i = 0; i < 40; ++i) step(1, 0.05f);
  EXPECT_EQ(con->logs.size(), 3u);
  for (int i = 0; i < 40; ++i) step(1, 0.05f);
  EXPECT_EQ(con->logs.size(), 3u);
}

TEST_F(ConsoleTest, DuneModeStartsOnce) {
  Run("dunemode");
  EXPECT_EQ(Last(*con), "The dunepocalypse has begun. This is irreversible until the program is restarted.");
  // The mode is reached through a static pointer, and a second start must find it and refuse,
  // leaving the first one running.
  ASSERT_NE(DuneMode::dune, nullptr);
  Run("dunemode");
  EXPECT_EQ(Last(*con), "The dunepocalypse is already ongoing.");
  step(5);
  EXPECT_FALSE(DuneMode::dune->objects.empty());
}

// --- Player and world commands on a real body --------------------------------------------

class ConsoleWorldTest : public itemstest::ItemsTest {
 protected:
  ConsoleScript* con = nullptr;
  // No console is created here: the items fixture's setup followed by one frame is expected to
  // have produced it, and the assertion stops the test if it has not.
  void SetUp() override {
    ItemsTest::SetUp();
    step(1);
    con = ConsoleScript::instance;
    ASSERT_NE(con, nullptr);
    SteamManager::disableAchievements = true;  // the cheat warning is tested above
  }
  // Returns the newest log line, so a command and its expected answer fit in one expectation. A
  // command that logs several lines is judged by its last.
  std::string Run(const std::string& line) {
    ConsoleScript::ExecuteCommand(line);
    return Last(*con);
  }
  std::string Fail(const std::string& word, const std::string& msg) {
    return "<color=orange>Command \"" + word + "\" failed: " + msg + "</color>";
  }
};

TEST_F(ConsoleWorldTest, BodyCommands) {
  // The limb indices matter below: 3 is an arm, 5 the hand hanging from it, and 0 a limb that
  // can't be amputated.
  Limb* arm = body->limbs[3];
  arm->bleedAmount = 20;
  body->internalBleeding = 5;
  EXPECT_EQ(Run("coagulate"), "Stopped bleeding on player.");
  EXPECT_EQ(arm->bleedAmount, 0);
  EXPECT_EQ(body->internalBleeding, 0);

  EXPECT_EQ(Run("setbodyfield heartRate 50.5"), "Set player body field \"heartRate\" to \"50.5\".");
  EXPECT_FLOAT_EQ(body->heartRate, 50.5f);
  // The answer shows the parsed value, not the typed text, so TRUE comes back as "True".
  EXPECT_EQ(Run("setbodyfield sleeping TRUE"), "Set player body field \"sleeping\" to \"True\".");
  EXPECT_TRUE(body->sleeping);
  EXPECT_EQ(Run("setbodyfield heartRate fast"),
            Fail("setbodyfield", "\"fast\" is not a valid float value! (2, 0.7, 14.1, etc)"));
  EXPECT_EQ(Run("setbodyfield nosuch 1"), Fail("setbodyfield", "\"nosuch\" is not a settable field!"));
  std::string limbName = arm->name();
  EXPECT_EQ(Run("setlimbfield " + limbName + " shrapnel 3"),
            "Set \"" + arm->fullName + "\" field \"shrapnel\" to \"3\".");
  EXPECT_EQ(arm->shrapnel, 3);
  EXPECT_EQ(Run("setlimbfield Tail pain 1"), Fail("setlimbfield", "\"Tail\" is not a valid limb!"));

  std::string head = body->limbs[0]->name();
  EXPECT_EQ(Run("amputate " + head),
            Fail("amputate", "\"" + head + "\" is not an extremity and cannot be amputated!"));
  EXPECT_EQ(Run("amputate " + limbName), "Dismembered \"" + arm->fullName + "\".");
  EXPECT_TRUE(body->limbs[5]->dismembered);  // the hand goes with the arm
  EXPECT_EQ(Run("amputate " + limbName), Fail("amputate", limbName + " is already dismembered!"));
  // Reattaching the hand brings back the arm it hangs from too. That is why the next attempt, on
  // the arm itself, is refused.
  EXPECT_EQ(Run("reattach " + body->limbs[5]->name()), "Reattached \"" + body->limbs[5]->fullName + "\".");
  EXPECT_FALSE(arm->dismembered);
  EXPECT_EQ(Run("reattach " + limbName), Fail("reattach", limbName + " is not dismembered!"));

  body->limbs[9]->muscleHealth = 10;
  body->bloodVolume = 40;
  Run("amputate " + body->limbs[9]->name());
  // The argument is ignoreDismember: the blood returns to 100 but the lost limb stays off. Plain
  // heal then restores the limb and brings its muscle from 10 to 100.
  EXPECT_EQ(Run("heal true"), "Healed the player.");
  EXPECT_TRUE(body->limbs[9]->dismembered);
  EXPECT_FLOAT_EQ(body->bloodVolume, 100);
  Run("heal");
  EXPECT_FALSE(body->limbs[9]->dismembered);
  EXPECT_FLOAT_EQ(body->limbs[9]->muscleHealth, 100);

  // A negative amount is reported as 0, so this command can't be used to take experience away.
  // Fractions are cut in the answer, 12.5 showing as 12.
  EXPECT_EQ(Run("addxp str -50"), "Gave the player 0 strength experience.");
  EXPECT_EQ(Run("addxp luck 5"), Fail("addxp", "\"luck\" is not a valid skill type!"));
  EXPECT_EQ(Run("addxp int 12.5"), "Gave the player 12 intelligence experience.");
  EXPECT_GT(body->skills.expINT, 0);
  EXPECT_EQ(Run("resetskills"), "Reset all player skills.");
  EXPECT_EQ(body->skills.INT, 0);
  EXPECT_EQ(body->skills.expINT, 0);

  EXPECT_EQ(Run("timescale 0.5"), "Set timescale to 0.5.");
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.5f);
  EXPECT_EQ(Run("kill"), "Killed the player.");
  EXPECT_EQ(body->brainHealth, 0);
}

TEST_F(ConsoleWorldTest, SpawnTeleportAndNoclip) {
  eng::Vector3 bp = body->transform().position();
  EXPECT_EQ(Run("spawn bandage player 0.5"), "Created \"bandage\" at " + console::FormatVector({bp.x, bp.y}) + ".");
  // Spawning at the player puts the item into the inventory. The loop takes the first filled slot
  // of eight, so the check on its id relies on no other item sitting in an earlier slot.
  Item* held = nullptr;
  for (int s = 0; s < 8 && !held; ++s) held = body->GetItem(s);
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held->id, "bandage");
  EXPECT_FLOAT_EQ(held->condition, 0.5f);
  // The count appears in the answer only when it is above one; an amount of 0 gives the same
  // answer as a single item.
  EXPECT_EQ(Run("spawn wrench 10,5 1 3"), "Created \"wrench\" (x3) at (10.00, 5.00).");
  EXPECT_EQ(Run("spawn wrench 10,5 1 0"), "Created \"wrench\" at (10.00, 5.00).");
  EXPECT_EQ(Run("spawn nosuchthing"), Fail("spawn", "Could not find entity \"nosuchthing\"."));

  EXPECT_EQ(Run("tp 12.5,-3"), "Teleported player to (12.50, -3.00).");
  EXPECT_FLOAT_EQ(body->transform().position().x, 12.5f);
  // The camera must jump along with the body, or the view would stay behind at the old place.
  EXPECT_FLOAT_EQ(cam->transform().position().y, -3);

  EXPECT_EQ(Run("noclip"), "Enabled noclip.");
  // Noclip takes the body out of the physics simulation, so walls can't stop it. Turning it off
  // must put the body back, which is checked after the flight.
  if (body->rb) {
    EXPECT_FALSE(body->rb->simulated());
  }
  // The player controller turns the right key into the body's movement intent.
  eng::InputSystem::current().PressKey(eng::KeyCode::D);
  step(30);
  eng::InputSystem::current().ReleaseKey(eng::KeyCode::D);
  EXPECT_GT(body->transform().position().x, 12.5f + 5);
  EXPECT_EQ(Run("noclip"), "Disabled noclip.");
  if (body->rb) {
    EXPECT_TRUE(body->rb->simulated());
  }

  EXPECT_EQ(Run("locate NoSuchObject"), "Couldn't find any objects named \"NoSuchObject\"");
  Wall({30, 30}, {1, 1});
  Wall({40, 30}, {1, 1});
  // An index past the end is held to the last match: 9 becomes 1 with two walls.
  EXPECT_EQ(Run("locate Wall 9"), "Found 2 objects named \"Wall\". Teleported to \"Wall\", index 1.");
  // The body lands 3 above the wall's height of 30. Both walls share that height, so it is the
  // message that tells which one was chosen.
  EXPECT_FLOAT_EQ(body->transform().position().y, 33);
}

TEST_F(ConsoleWorldTest, SpawnCharacterAndTheInterfaceToggle) {
  PlayerCamera::RegisterCharacterTemplates();  // the game's registration installer
  // The name in the answer depends on the character made, so only the text around it is checked.
  const std::string said = Run("spawncharacter 1 10,5");
  EXPECT_TRUE(said.starts_with("Created \"")) << said;
  EXPECT_TRUE(said.ends_with("\" at (10.00, 5.00).")) << said;
  // The command returns no object, so the new character is found as the body that is not the
  // player's.
  Body* zazav = nullptr;
  for (Body* b : eng::Engine::FindObjectsOfType<Body>())
    if (b != body) zazav = b;
  ASSERT_NE(zazav, nullptr);
  EXPECT_EQ(zazav->charType, 1);
  EXPECT_FLOAT_EQ(zazav->transform().position().x, 10);
  EXPECT_FLOAT_EQ(zazav->transform().position().y, 5);
  EXPECT_EQ(PlayerCamera::main->body, body);  // the player stays who they were
  EXPECT_EQ(Run("spawncharacter 1 nowhere"), Fail("spawncharacter", "\"nowhere\" is not a valid position! (cursor/player/random/#,#)"));

  ASSERT_NE(cam->mainCanvas, nullptr);
  ASSERT_TRUE(cam->mainCanvas->activeSelf());
  EXPECT_EQ(Run("ui"), "Toggled UI.");
  EXPECT_FALSE(cam->mainCanvas->activeSelf());
  EXPECT_EQ(Run("ui"), "Toggled UI.");
  EXPECT_TRUE(cam->mainCanvas->activeSelf());
}

TEST_F(ConsoleWorldTest, LayerCommandsAndTheOnesNotYetBuilt) {
  EXPECT_EQ(Run("explode 3,4 10-20 0-0 0 0 0 0 0 4-4 0 0.5"), "Created explosion at (3.00, 4.00).");
  EXPECT_EQ(Run("explode player -5-10"), Fail("explode", "\"-5-10\" is not a valid range! (#-#)"));
  // Indices start at 0, so 19 modifiers end at 18 and 19 is the first one refused.
  EXPECT_EQ(Run("applylayermodifier 19"),
            Fail("applylayermodifier", "There are only 19 modifiers available, index 19 is invalid!"));
  EXPECT_EQ(Run("applylayermodifier 1"), "Applied layer modifier \"WarmModifier\".");
  EXPECT_EQ(world->temperatureOffset, 4);
  // The modifier's change of 4 must be undone in full, or effects would pile up from one layer to
  // the next.
  world->ResetLayerModifiers();
  EXPECT_EQ(world->temperatureOffset, 0);
  // The failures are met in order: no player at all, then a missing argument, then no track to
  // skip in. The music player is therefore created only after the first check.
  EXPECT_EQ(Run("music play"), Fail("music", "There is no music player in this scene."));
  MusicManager* music = MusicManager::Create();
  step();
  EXPECT_EQ(Run("music skiptime"), Fail("music", "Expected at least 2 arguments, but got 1."));
  EXPECT_EQ(Run("music skiptime 4"), Fail("music", "Can't skip time when no music track is playing!"));
  EXPECT_EQ(Run("music play"), "Playing new biome track.");
  EXPECT_EQ(music->timeSinceFinishedPlaying, 9999);
  EXPECT_EQ(Run("music dance"), Fail("music", "\"dance\" is not a valid music action!"));
  world->biomeDepth = 9;
  EXPECT_EQ(Run("saveandquit"), Fail("saveandquit", "Cannot save the game at WHERE WE MUST REACH and beyond!"));
}

}  // namespace

#include "world/BuildingEntity.h"
#include "world/WorldObjectTemplates.h"
#include "world/WorldPropTemplates.h"

namespace {

// Adds the world's object and prop templates, which the spawn command needs in order to make a
// prop instead of an item.
class ConsoleSpawnGroundTest : public ConsoleWorldTest {
 protected:
  void SetUp() override {
    ConsoleWorldTest::SetUp();
    WorldObjectTemplates::RegisterAll();
    WorldPropTemplates::RegisterAll();
  }
  // Undoes the setup in reverse, with the base last, so the templates are gone before the engine
  // is torn down and don't carry over into other tests.
  void TearDown() override {
    WorldPropTemplates::UnregisterAll();
    WorldObjectTemplates::UnregisterAll();
    ConsoleWorldTest::TearDown();
  }
  // Leaves out props that are awaiting destruction or inactive in the hierarchy, so the count
  // covers only those really standing in the world.
  static std::vector<BuildingEntity*> Props(const std::string& id) {
    std::vector<BuildingEntity*> out;
    for (BuildingEntity* b : eng::Engine::FindObjectsOfType<BuildingEntity>())
      if (b->id == id && !b->pendingDestroy() && b->gameObject()->activeInHierarchy()) out.push_back(b);
    return out;
  }
};

// A prop that needs ground, spawned at a point in the air, stands on the first ground below
// it and stays; with no ground below, the console says so and makes nothing.
TEST_F(ConsoleSpawnGroundTest, APropThatNeedsGroundStandsOnTheGroundBelowThePointOrIsRefused) {
  const eng::Vector2 bp = body->transform().position();
  const eng::Vector2Int at = world->WorldToBlockPos(bp);
  // The floor is seven cells wide, three to either side of the body. If the body is in cell (20,
  // 10), it runs from x = 17 to 23 at y = 6.
  for (int x = at.x - 3; x <= at.x + 3; ++x) world->SetBlock(x, at.y - 4, 1);  // a floor four cells down
  step(1);
  const std::string said = Run("spawn coldpuff player");
  const auto made = Props("coldpuff");
  ASSERT_EQ(made.size(), 1u) << said;
  ASSERT_TRUE(made[0]->requireGround);
  EXPECT_EQ(made[0]->blockPlacedOn, (eng::Vector2Int{at.x, at.y - 4}));
  // A block's world position is its centre, so half a unit more reaches its top. The puff's own
  // origin then sits one unit above that, not on the surface itself.
  const float floorTop = world->BlockToWorldPos({at.x, at.y - 4}).y + 0.5f;
  EXPECT_NEAR(made[0]->transform().position().y, floorTop + 1, 1e-3f);
  EXPECT_EQ(said, "Created \"coldpuff\" at " + console::FormatVector(made[0]->transform().position()) + ".");
  world->SetBlock(at.x + 3, at.y - 4, 0);  // the floor's chunk changes; the puff keeps its cell
  step(5);
  EXPECT_EQ(Props("coldpuff").size(), 1u) << "it stands";

  // Off the floor's columns nothing is below.
  const eng::Vector2 off = world->BlockToWorldPos({at.x + 6, at.y});
  const std::string refused = Run("spawn coldpuff " + std::to_string(off.x) + "," + std::to_string(off.y));
  EXPECT_NE(refused.find("needs ground to stand on"), std::string::npos) << refused;
  step(2);
  EXPECT_EQ(Props("coldpuff").size(), 1u) << "nothing more was made";
}

}  // namespace
