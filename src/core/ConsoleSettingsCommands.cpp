// The console commands that change "console.json": height, colours, custom
// commands and command binds.
#include <algorithm>

#include "core/ConsoleCommandActions.h"
#include "core/ConsoleParsers.h"
#include "core/ConsoleScript.h"
#include "engine/core/TextUtil.h"
#include "engine/input/KeyCode.h"
#include "engine/render/Screen.h"

using namespace console;

namespace console_actions {

namespace {
// The change in memory stands even when the write fails; only this confirmation is left out, and
// Write logs the warning.
void Save(ConsoleScript& c) {
  if (c.settings.Write()) Log("Saved console config to disk.");
}
}  // namespace

void SetConsoleHeight(const Args& a) {
  ConsoleScript& c = Console();
  float h = ParseFloat(a[1]);
  // The screen limit is applied last, so it wins on a very low window: with a screen height of 80,
  // a request for 20 becomes 100 and then 80.
  h = std::max(h, 100.0f);
  h = std::min(h, float(eng::Screen::height()));
  c.settings.consoleHeight = h;
  c.ApplySettings();
  Log("Console height set to " + a[1] + ".");
  Save(c);
}

void SetConsoleColor(const Args& a) {
  ConsoleScript& c = Console();
  // Parsed before the element name is checked, and nothing is assigned until both are accepted, so
  // a refused line leaves the settings as they were.
  eng::Color color = ParseColor(a[2]);
  if (a[1] == "text") {
    c.settings.textColor = color;
    Log("Console text color set to " + a[2] + ".");
  } else if (a[1] == "background") {
    c.settings.backgroundColor = color;
    Log("Console background color set to " + a[2] + ".");
  } else {
    throw CommandError("\"" + a[1] + "\" is not a valid console element!");
  }
  Save(c);
  c.ApplySettings();
}

void AddCustomCommandCmd(const Args& a) {
  ConsoleScript& c = Console();
  // The comparison ignores case, so "Foo" is refused while "foo" is registered.
  for (auto& cmd : ConsoleScript::Commands())
    if (eng::EqualsIgnoreCase(cmd->name, a[1])) throw CommandError("Command named \"" + a[1] + "\" already exists!");
  // a[0] is the word that invoked this command; the new command's own words start at a[1].
  Args rest(a.begin() + 1, a.end());
  c.AddCustomCommand(rest);
  // Stored only after the registration returned. The line begins with the name, which is what
  // RemoveCustomCommand matches on.
  c.settings.customCommands.push_back(JoinFrom(a, 1));
  Log("Added command \"" + a[1] + "\"");
  Save(c);
}

void RemoveCustomCommand(const Args& a) {
  ConsoleScript& c = Console();
  Command* cmd = ConsoleScript::SearchExact(a[1]);
  if (!cmd) throw CommandError("Couldn't find command \"" + a[1] + "\"!");
  if (!cmd->custom) throw CommandError("Command \"" + a[1] + "\" is not a custom command!");
  // Copied because the erase below can destroy the command that cmd points to.
  std::string name = cmd->name;
  auto& cmds = ConsoleScript::Commands();
  cmds.erase(std::find_if(cmds.begin(), cmds.end(), [cmd](auto& p) { return p.get() == cmd; }));
  auto& stored = c.settings.customCommands;
  // The name is the text up to the first space: "hi echo hello" gives "hi". A line without a space
  // is compared whole, since find then returns npos.
  auto it = std::find_if(stored.begin(), stored.end(),
                         [&](const std::string& line) { return line.substr(0, line.find(' ')) == name; });
  if (it != stored.end()) stored.erase(it);
  Log("Removed command \"" + name + "\"");
  Save(c);
}

// Binds live in two lists, by key code for the running console and by key name for the file. Both
// must change together, or the stored binds differ from the active ones.
void Bind(const Args& a) {
  ConsoleScript& c = Console();
  const std::string& action = a[1];
  if (action == "add") {
    // Checked only for "add", as the other actions take no further arguments.
    CheckArgumentCount(a, 3);
    int key = ParseKeycode(a[2]);
    // One command string per key: a bound key is refused, not replaced.
    for (auto& [k, cmd] : c.customBinds)
      if (k == key) throw CommandError("\"" + a[2] + "\" is already bound!");
    c.customBinds.emplace_back(key, a[3]);
    c.settings.customBinds.emplace_back(eng::KeyCodeName(key), a[3]);
    Log("Bound \"" + a[2] + "\" to \"" + a[3] + "\".");
    Save(c);
  } else if (action == "clear") {
    c.customBinds.clear();
    c.settings.customBinds.clear();
    Log("Cleared all custom binds.");
    Save(c);
  } else if (action == "list") {
    if (c.settings.customBinds.empty()) {
      Log("No command binds active.");
      return;
    }
    std::string out;
    // Joined into one text, with a line break before each entry but the first, so the list is
    // logged in a single call.
    for (size_t i = 0; i < c.settings.customBinds.size(); ++i) {
      if (i) out += "\n";
      out += "\"" + c.settings.customBinds[i].first + "\" bound to \"" + c.settings.customBinds[i].second + "\"";
    }
    Log(out);
  } else {
    throw CommandError("\"" + action + "\" is not a valid bind action!");
  }
}

}  // namespace console_actions
