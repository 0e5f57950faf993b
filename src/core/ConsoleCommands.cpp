// The console's built-in command table, in registration order, and the
// actions of the commands that serve the console itself.
#include <regex>

#include "body/Body.h"
#include "body/Limb.h"
#include "body/BodyServices.h"
#include "core/ConsoleCommandActions.h"
#include "core/ConsoleParsers.h"
#include "core/ConsoleScript.h"
#include "core/Locale.h"
#include "core/Sound.h"
#include "creatures/Talker.h"
#include "core/ZQConsoleLogSink.h"
#include "core/ZQPlatformPaths.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Clipboard.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/input/KeyCode.h"
#include "items/Item.h"
#include "player/PlayerCamera.h"
#include "run/MP3Menu.h"
#include "run/MusicManager.h"
#include "substances/Liquids.h"

using namespace console;
using Args = std::vector<std::string>;

namespace console_actions {

// A missing console becomes a CommandError, so callers can use the reference without a null check.
// When such a command runs through TryExecuteCommand, the error is caught there and shown as an
// orange line.
ConsoleScript& Console() {
  if (!ConsoleScript::instance) throw CommandError("The console is not running.");
  return *ConsoleScript::instance;
}

// Unlike Console(), this quietly does nothing when no console exists, so a command that has
// already done its work does not fail just because its report cannot be shown. With echo off,
// LogToConsole drops the text as well.
void Log(const std::string& text) {
  if (ConsoleScript::instance) ConsoleScript::instance->LogToConsole(text);
}

namespace {

// The whole list is logged as one entry with embedded line breaks, so it takes one slot of the
// kMaxLogs limit instead of one per command. It follows table order, which puts restored custom
// commands after the built-in ones.
void Help(const Args&) {
  std::string out;
  for (auto& c : ConsoleScript::Commands())
    out += c->GetShortDescription(false) + " - <alpha=#48>" + c->description + "<alpha=#FF>\n";
  out += "Scroll to see all commands.";
  Log(out);
}

// Word 0 is the command itself, so the text starts at word 1. Executed lines are split without
// empty words, so a run of several blanks comes out as one.
void LogCmd(const Args& a) { Log(JoinFrom(a, 1)); }

// PlayerCamera::main is used without a test because the command is registered with the world
// check, which throws when it is null. The body and its talker are not covered by that check and
// are tested here.
void Talk(const Args& a) {
  std::string text = JoinFrom(a, 1);
  Body* b = PlayerCamera::main->body;
  if (!b || !b->talker) throw CommandError("The player's body cannot speak.");
  b->talker->Talk(text, nullptr, false, false);
  Log("Made player say \"" + text + "\"");
}

void AlertCmd(const Args& a) {
  std::string text = JoinFrom(a, 2);
  // Parsed before anything is shown, so a first argument other than true or false fails the
  // command without displaying the alert.
  bool important = ParseBool(a[1]);
  PlayerCamera::main->DoAlert(text, important);
  Log("Displayed alert \"" + text + "\"");
}

void CopyLog(const Args&) {
  std::string all;
  auto& logs = Console().logs;
  for (size_t i = 0; i < logs.size(); ++i) {
    if (i) all += "\n";
    all += logs[i];
  }
  // Static, so the pattern is compiled once. It removes each "<" up to the next ">", turning
  // "[<alpha=#55>01:05<alpha=#FF>] hi" into "[01:05] hi". Text a user logged in angle brackets is
  // removed too.
  static const std::regex tags("<[^>]*>");
  eng::Clipboard::SetText(std::regex_replace(all, tags, ""));
  // Logged after the text was gathered, so the confirmation is not part of what was copied.
  Log("Copied console log to clipboard");
}

void Clear(const Args&) { Console().ClearLog(); }

// The section name is compared case-sensitively and selects the lookup. Most branches fill `text`
// for the shared quoted line at the end; "note" logs its own layout and returns early.
void LogLocale(const Args& a) {
  const std::string& section = a[1];
  const std::string& key = a[2];
  std::string text;
  if (section == "item") text = Locale::GetItem(key);
  else if (section == "building") text = Locale::GetBuilding(key);
  else if (section == "moodle") text = Locale::GetMoodle(key);
  else if (section == "other") text = Locale::GetOther(key);
  else if (section == "character") {
    // A character key maps to a list of lines, of which one is picked at random, so repeating the
    // command can log a different line. An empty list falls back to the key itself, which also
    // keeps the index from being taken out of an empty vector.
    auto lines = Locale::GetCharacter(key);
    text = lines.empty() ? key : lines[size_t(eng::Random::Range(0, int(lines.size())))];
  } else if (section == "note") {
    // Notes are looked up by number, so here the key has to parse as an integer; "note abc" fails
    // in ParseInt before the lookup.
    int index = ParseInt(key);
    LanguageNote n = Locale::GetNote(index);
    Log("text: \"" + n.Item1 + "\"\nsprite: \"" + n.Item2 + "\"\n font: \"" + n.Item3 + "\"");
    return;
  } else {
    throw CommandError("\"" + section + "\" is not a valid locale section!");
  }
  Log("\"" + text + "\"");
}

// Folders cannot be opened from the game here: the path goes to the clipboard.
void OpenInFileBrowser(const std::string& path) {
  eng::Clipboard::SetText(path);
  // Alert opens the console if it is closed and prints through the "log" command. The line break
  // before the path survives because console lines are split at blanks only.
  ConsoleScript::Alert("Folder access differs on this platform. The path was copied to the clipboard:\n" + path);
}

// The type must match one of the three names exactly, including case. An unknown type throws
// before the clipboard is touched.
void OpenFolder(const Args& a) {
  const std::string& type = a[1];
  if (type == "saves") {
    OpenInFileBrowser(eng::Files::DataDir().string());
    Log("Opened saves folder.");
  } else if (type == "locale") {
    OpenInFileBrowser(ZQPlatformPaths::LanguageDirectory());
    Log("Opened locale folder.");
  } else if (type == "music") {
    OpenInFileBrowser(ZQPlatformPaths::CustomMusicDirectory());
    Log("Opened custom music folder.");
  } else {
    throw CommandError("\"" + type + "\" is not a valid folder!");
  }
}

// Gives the music actions a reference they can use directly. The world check in front of "music"
// covers only the camera, so the manager needs this test of its own.
MusicManager& MusicPlayer() {
  if (!MusicManager::main) throw CommandError("There is no music player in this scene.");
  return *MusicManager::main;
}

void Music(const Args& a) {
  const std::string& action = a[1];
  if (action == "play") {
    // Only the idle timer is changed here; no track is chosen or started by this command itself.
    MusicPlayer().timeSinceFinishedPlaying = 9999;
    Log("Playing new biome track.");
    return;
  }
  if (action == "skiptime") {
    // The registered check asks for one argument because "play" and "menu" need no more. This
    // second check covers the extra number: "music skiptime" alone reports that 2 arguments were
    // expected and 1 was given.
    CheckArgumentCount(a, 2);
    const float seconds = ParseFloat(a[2]);
    try {
      MusicPlayer().SkipTime(seconds);
    } catch (const std::runtime_error& e) {
      // Rethrown with the same text, so that callers see the CommandError type the other failures
      // of this command use.
      throw CommandError(e.what());
    }
    return;
  }
  if (action == "menu") {
    // A missing camera and a menu that did not open are reported alike. The camera test must stay
    // first, because the second half dereferences it.
    if (!PlayerCamera::main || !MP3Menu::Open(PlayerCamera::main->mainCanvas))
      throw CommandError("There is no music player in this scene.");
    Log("Opened music menu.");
    return;
  }
  throw CommandError("\"" + action + "\" is not a valid music action!");
}

void Repeat(const Args& a) {
  ConsoleScript::RepeatCommandArgs r;
  r.times = ParseInt(a[1]);
  r.repeatTime = ParseFloat(a[2]);
  r.commands = a[3];
  ConsoleScript& c = Console();
  // The routine receives its arguments by value and so keeps its own copy of the command string
  // after this function and its word list are gone.
  c.StartRoutine(c.RepeatCommand(r));
}

void Echo(const Args& a) {
  bool on = ParseBool(a[1]);
  // Set before logging, because LogToConsole drops text while echo is off; in the other order
  // "Echo enabled." would be lost. Turning echo off therefore prints no confirmation.
  Console().echo = on;
  if (on) Log("Echo enabled.");
}

void Ui(const Args&) {
  eng::GameObject* canvas = PlayerCamera::main->mainCanvas;
  if (!canvas) throw CommandError("There is no interface to toggle.");
  // Toggles the canvas's own active flag, so running the command twice restores the earlier state.
  canvas->SetActive(!canvas->activeSelf());
  Log("Toggled UI.");
}

void Freecam(const Args&) {
  PlayerCamera* pc = PlayerCamera::main;
  pc->isFreecam = !pc->isFreecam;
  if (pc->isFreecam) {
    eng::Vector3 p = pc->transform().position();
    // Freecam starts from the camera's present position. Without this, Update would go on moving
    // freecamPos from wherever it was left the last time.
    Console().freecamPos = {p.x, p.y};
  }
  Log("Toggled freecam. Remember to use the arrow keys!");
}

void PlaySound(const Args& a) {
  Sound::Play(a[1], {0, 0}, true, false, nullptr, 1, 1);
  Log("Playing sound \"" + a[1] + "\"");
}

void ErrorLogging(const Args&) {
  // The old state is kept because the message below has to describe the change after the flag has
  // already been flipped.
  bool was = ZQConsoleLogSink::logErrors;
  ZQConsoleLogSink::logErrors = !was;
  Log(was ? "Disabled error logging." : "Enabled error logging.");
}

// Checks run in the order given, before the action.
struct Checks {
  bool cheat = false, world = false;
  // Zero means that no count check is made.
  int count = 0;
  bool countFirst = false;  // the count check precedes the world check
};

// Wraps an action so that its checks run first; any check that throws keeps the action from
// running. The closure holds its own copies of both, since it outlives the registration. The cheat
// mark comes first, so it is set even if a later check then refuses the command. countFirst
// decides which message appears when both a world and arguments are missing.
Command::Action Guard(Checks k, Command::Action act) {
  return [k, act](const Args& a) {
    if (k.cheat) CheckForCheats();
    if (k.countFirst && k.count) CheckArgumentCount(a, k.count);
    if (k.world) CheckForWorld();
    if (!k.countFirst && k.count) CheckArgumentCount(a, k.count);
    act(a);
  };
}

}  // namespace
}  // namespace console_actions

// Appends without looking for duplicates, so Start calls it only when the table is empty. The
// order of the entries is visible to users: help lists them in it, and Tab completion takes the
// first name that contains the typed text.
void ConsoleScript::RegisterAllCommands() {
  using namespace console_actions;
  // The callback looks the console up on each line instead of capturing a pointer, so it stays
  // valid when the console is destroyed or created anew.
  ZQConsoleLogSink::AttachConsole([](const std::string& line) {
    if (ConsoleScript::instance) ConsoleScript::instance->LogToConsole(line);
  });
  auto& cmds = Commands();
  using A = Command::ArgDescription;
  using Fill = std::map<int, std::vector<std::string>>;
  // Shared path for the built-in commands. Guard is applied here, so no entry can be added without
  // stating its checks. Note that this helper takes the argument descriptions before the
  // suggestions, while Command's constructor takes them the other way round.
  auto add = [&](const char* name, const char* desc, Checks k, Command::Action act, std::vector<A> args = {},
                 Fill fill = {}) {
    cmds.push_back(std::make_shared<Command>(name, desc, Guard(k, std::move(act)), std::move(fill), std::move(args)));
  };
  const Checks none{};
  const Checks cheatWorld{true, true, 0};
  // Without a world, "spawncategory" typed alone reports the missing world, because cw checks the
  // count last.
  auto cw = [](int n) { return Checks{true, true, n}; };          // cheat, world, n
  // Without a world, "addxp" typed alone reports the missing arguments, because cnw checks the
  // count first.
  auto cnw = [](int n) { return Checks{true, true, n, true}; };   // cheat, n, world
  auto n = [](int c) { return Checks{false, false, c}; };
  auto nw = [](int c) { return Checks{false, true, c, true}; };   // n, world

  // The liquid ids and key names are copied once at this point to serve as suggestions. They only
  // feed the hint and Tab completion; they do not restrict what a command accepts.
  std::vector<std::string> liquidIds;
  for (auto& [id, l] : Liquids::Registry()) liquidIds.push_back(id);
  std::vector<std::string> keyNames{"add", "clear", "list"};
  std::vector<std::string> allKeys;
  for (auto& [code, name] : eng::AllKeyCodes()) allKeys.push_back(name);

  add("help", "Shows the command list.", none, Help);
  add("heal", "Fully heals the player character.", cheatWorld, Heal,
      {{"bool ignoreDismember", "If true, will not reattach dismembered limbs."}});
  add("coagulate", "Stops all bleeding on the player character.", cheatWorld, Coagulate);
  add("kill", "Instantly kills the player character by setting their brain health to 0.", cheatWorld, Kill);
  // Only the id is required by the check; the other arguments are optional. The id suggestions are
  // not given here, but are filled in by RegisterSpawnEntities when the console is first opened.
  add("spawn", "Spawns an item/building at a given position.", cw(1), Spawn,
      {{"string id", "The ID of the entity to spawn"},
       {"position", "Where to spawn the item"},
       {"float condition", "Optional item condition, ranging 0-1, if applicable"},
       {"int amount", "Optional amount of the entity to spawn"}});
  add("spawncategory", "Spawns all items from a given loot pool with zero gravity.", cw(2), SpawnCategory,
      {{"string id", "The ID of the category to spawn from"}, {"position", "Where to spawn the item"}});
  add("tp", "Teleports the player to a given position. Defaults to cursor if empty.", cheatWorld, Teleport,
      {{"position", "Where to teleport to"}});
  add("skiplayer",
      "Instantly skips to the next layer if not provided with a layer index, or goes directly to a provided layer "
      "index.",
      cheatWorld, SkipLayer, {{"int index", "The layer index to go to."}});
  add("log", "Adds text to the console history.", n(1), LogCmd, {{"string text", "The text to log."}});
  add("talk", "Makes the player character say something.", nw(1), Talk,
      {{"string text", "The text make the character speak"}});
  add("alert", "Displays an in-game alert.", nw(2), AlertCmd,
      {{"bool important", "If true, displays the alert in the center of the screen."},
       {"string text", "The text of the alert."}});
  add("saveandquit",
      "Instantly saves the game and exits to the main menu. Loading the save will put you at the beginning of the "
      "current layer.",
      cheatWorld, SaveAndQuit);
  add("resetskills", "Sets all the character skills to zero.", cheatWorld, ResetSkills);
  add("timescale", "Sets the timescale to a desired value. Note that you cannot set the timescale to 0.", cnw(1),
      TimeScale, {{"float", "The speed to set the timescale to."}});
  add("setconsoleheight", "Sets the console height to a desired value.", n(1), SetConsoleHeight,
      {{"float height", "(Default: 300) the height of the console log window"}});
  // Suggestion keys count arguments from 0 after the command word. With "setconsolecolor te"
  // typed, the word being edited is argument 0, so "text" is offered.
  add("setconsolecolor", "Sets the color of one of the console's elements.", n(2), SetConsoleColor,
      {{"element", "Which part of the console to color"}, {"color", "Hex color code"}}, {{0, {"text", "background"}}});
  add("copylog", "Copies the entire console log into the clipboard.", none, CopyLog);
  add("clear", "Clears the console log.", none, Clear);
  add("addxp", "Give the character experience in a selected skill.", cnw(2), AddXp,
      {{"type", "The skill to affect"}, {"float experience", "How much experience to give"}},
      {{0, {"str", "res", "int"}}});
  add("applylayermodifier", "Applies a specific modifier for the layer.", cnw(1), ApplyLayerModifier,
      {{"int index", "Index of the modifier to apply"}});
  add("loglocale", "Gets a locale string and logs it to the console.", n(2), LogLocale,
      {{"string type", "The locale file section to look in"}, {"string key", "The locale key to look for"}},
      {{0, {"item", "building", "moodle", "other", "character", "note"}}});
  // Sets only the cheat flag, so this works without a world and with no arguments.
  add("nukeplayerprefs", "Deletes the stored preferences, and with them all progress.", Checks{true}, NukePlayerPrefs,
      {{"string key", "If given, only this key is deleted; otherwise every stored preference."}});
  add("openfolder", "Opens one of the game's data folders.", n(1), OpenFolder,
      {{"string type", "Which folder type to go to"}}, {{0, {"saves", "locale", "music"}}});
  // The field suggestions of this command and of "setlimbfield" are added later by
  // RegisterPlayerDetails, once a player body exists.
  add("setbodyfield", "Sets a variable in the player body.", cw(2), SetBodyField,
      {{"string field", "The field you want to set"}, {"object value", "Value to set the field to"}});
  add("setlimbfield", "Sets a variable in either of the player's limbs.", cw(3), SetLimbField,
      {{"string limb", "Name of your desired limb"},
       {"string field", "The field you want to set"},
       {"object value", "Value to set the field to"}});
  add("amputate", "Instantly dismembers a limb.", cw(1), Amputate, {{"string limb", "Name of your desired limb"}});
  add("reattach", "Reattaches a dismembered limb.", cw(1), Reattach, {{"string limb", "Name of your desired limb"}});
  add("unchipped", "Sets unchipped mode on/off.", cw(1), Unchipped, {{"bool", "Enable unchipped?"}});
  add("addcustomcommand", "Adds a custom command to the list.", n(3), AddCustomCommandCmd,
      {{"string name", "Name of the command, no spaces"},
       {"string description", "Description of the command, spaces replaced by _"},
       {"string action", "Commands to run, separated by ; and spaces replaced by _"}});
  add("addliquid", "Adds a specified amount of liquid to the item held in your main hand.", cnw(2), AddLiquid,
      {{"string id", "ID of the liquid to add"}, {"float amount", "mL amount of the liquid to add"}},
      {{0, liquidIds}});
  add("locate", "Searches for any objects with a specified name and teleports you to one.", cnw(1), Locate,
      {{"string id", "Name of object to search for. Object name has to contain this string to be found"},
       {"int index", "Index of the object to teleport to"}});
  add("removecustomcommand", "Removes an added custom command from the list.", n(1), RemoveCustomCommand,
      {{"string name", "Name of the command to remove"}});
  add("music",
      "Manages background music. Can play a new track, skip time in the current track or open the MP3 menu.", nw(1),
      Music,
      {{"string action", "play to play a new track, skiptime to skip time in the current track, menu to open the MP3 "
                         "menu"},
       {"float time", "(if skipping time) How much time to skip by"}},
      {{0, {"play", "skiptime", "menu"}}});
  // One argument is enough for "clear" and "list", so the key and command string that "add" also
  // needs are outside this check. Suggestions cover the action and the key.
  add("bind", "Manages custom command binds, by either adding/removing/listing them.", n(1), Bind,
      {{"string action", "add to add new binds, clear to clear all binds and list to list all binds"},
       {"keycode", "(if adding) Keyboard button to bind"},
       {"string action", "(if adding) Commands to run, separated by ; and spaces replaced by _"}},
      {{0, keyNames}, {1, allKeys}});
  add("repeat", "Runs a specified series of commands a specified amount of times with a delay.", n(3), Repeat,
      {{"int times", "How many times to repeat the command"},
       {"float delay", "How long to wait between each repeat, in seconds"},
       {"string command", "Commands to run, separated by ; and spaces replaced by _"}});
  add("explode", "Explodes at a given position with optional parameters.", cnw(1), Explode, ExplodeArguments());
  add("floodfill",
      "Fills a specified position with a specified liquid. Won't work if you try to fill more than 2048 tiles at "
      "once.",
      cnw(2), FloodFill,
      {{"position", "Where to floodfill"}, {"byte liquidtype", "What type of liquid to fill the position with"}});
  add("spawncharacter", "Spawns a chosen character.", cnw(2), SpawnCharacter,
      {{"int character", "Index of the character"}, {"position", "Where to spawn the character"}});
  add("echo", "Toggles all new command logs on/off.", n(1), Echo, {{"bool", "Enable logging?"}});
  add("ui", "Toggles the main GUI.", Checks{false, true}, Ui);
  add("freecam", "Makes the camera controlled separately via arrow keys.", Checks{false, true}, Freecam);
  add("starterkit",
      "Spawns in a semi-randomized kit with basic containers, tools and medicine. Gives XP depending on the current "
      "layer.",
      cheatWorld, StarterKit);
  add("noclip", "Toggles no-clip (enables flight and disables player collision).", cheatWorld, NoClip);
  add("playsound", "Plays a sound with a provided ID.", n(1), PlaySound, {{"string id", "ID of the sound to play"}});
  add("fullbright", "Toggles debug lighting.", Checks{true}, FullBright);
  add("plushies", "Creates every type of in-game plushie at the player, in a line.", cheatWorld, Plushies);
  add("dunemode", "we are duned (This is permanent until you close the game!)", Checks{true}, DuneModeCmd);
  add("errorlogging", "Toggles logging application errors on/off.", none, ErrorLogging);
  // "setachievement" exists only inside the engine's editor, which this build never is.
}

// Adds the suggestions that depend on a live player. It returns without setting the flag while
// there is no console or body, so a later call can still succeed; after one success, further calls
// do nothing for that console.
void ConsoleScript::RegisterPlayerDetails() {
  ConsoleScript* c = instance;
  if (!c || c->playerDetailsRegistered) return;
  Body* body = PlayerCamera::main ? PlayerCamera::main->body : nullptr;
  if (!body) return;
  c->playerDetailsRegistered = true;
  std::vector<std::string> limbNames;
  // Empty limb slots are skipped, so the suggestions hold only limbs that are present at this
  // moment.
  for (Limb* l : body->limbs)
    if (l) limbNames.push_back(l->name());
  // With `replace` the command's whole suggestion map is exchanged; without it only the given
  // argument positions are overwritten. The map is taken by value, so its lists can be moved out.
  // A name that is not registered is ignored.
  auto set = [](const char* name, std::map<int, std::vector<std::string>> fill, bool replace) {
    if (Command* cmd = SearchExact(name)) {
      if (replace) cmd->argAutofill = std::move(fill);
      else for (auto& [k, v] : fill) cmd->argAutofill[k] = std::move(v);
    }
  };
  set("setbodyfield", {{0, console_actions::BodyFieldNames()}}, true);
  set("setlimbfield", {{1, console_actions::LimbFieldNames()}, {0, limbNames}}, true);
  set("spawncategory", {{0, console_actions::LootCategories()}}, false);
  std::vector<std::string> clips;
  for (auto& p : eng::AudioClip::List("Sounds")) clips.push_back(p);
  set("playsound", {{0, clips}}, true);
  set("amputate", {{0, limbNames}}, true);
  set("reattach", {{0, limbNames}}, true);
}

// Called on the first opening of the console, guarded by the flag set here. Indexing with [0]
// creates or replaces the list for the first argument and leaves the other positions alone.
void ConsoleScript::RegisterSpawnEntities() {
  registeredSpawnEntities = true;
  if (Command* cmd = SearchExact("spawn")) cmd->argAutofill[0] = console_actions::SpawnableIds();
}
