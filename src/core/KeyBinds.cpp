/*
 * Keeps one in-memory table in two forms: the action and key names as the file stores them, and
 * the key codes that lookups use. The first lookup or cached setting loads it; a load builds a
 * local table, converts its names to codes and only then replaces the shared one. Defaults step in
 * when the file is absent or unusable, and they are written to disk only if no file stands in the
 * way.
 */
#include "core/KeyBinds.h"

#include <stdexcept>

#include "core/Locale.h"
#include "core/Setting.h"
#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"

namespace {

// The optional is allocated once and not deleted here, so the pointer held by the reset hook stays
// valid. A reset empties it, and the next GetBind or CacheBind loads the file again.
std::optional<KeyBinds::Binds>& Current() {
  static std::optional<KeyBinds::Binds>* b = [] {
    auto* p = new std::optional<KeyBinds::Binds>();
    eng::Statics::RegisterReset("KeyBinds", [p] { p->reset(); });
    return p;
  }();
  return *b;
}

// A failed write is only logged: the caller carries on with its table in memory.
void WriteBinds(const KeyBinds::Binds& b) {
  eng::json binds = eng::json::object();
  for (const auto& [action, key] : b.binds) binds[action] = key;
  eng::json root = eng::json::object();
  root["binds"] = binds;
  if (!eng::Files::WriteAtomic(KeyBinds::bindFilePath(), eng::DumpJson(root, 2)))
    eng::Log::Warning("[KeyBinds] Could not write " + KeyBinds::bindFilePath());
}

}  // namespace

// Replaces the key in place, so an action appears once and keeps its position. Setting "jump" to
// "W" on the defaults changes the first entry and leaves 22 entries; an unknown action goes to the
// end.
void KeyBinds::Binds::SetBind(const std::string& action, const std::string& key) {
  for (auto& [a, k] : binds)
    if (a == action) {
      k = key;
      return;
    }
  binds.emplace_back(action, key);
}

std::string KeyBinds::bindFilePath() { return (eng::Files::DataDir() / kFileName).string(); }
bool KeyBinds::Loaded() { return Current().has_value(); }

// Each key name here must be one ParseKey accepts: UpdateCodes throws on a bad one, and the paths
// that install the defaults do not catch it.
KeyBinds::Binds KeyBinds::DefaultBinds() {
  Binds b;
  b.binds = {{"jump", "Space"},        {"up", "W"},
             {"left", "A"},            {"right", "D"},
             {"down", "S"},            {"woundview", "R"},
             {"throw", "T"},           {"switchhands", "Q"},
             {"toggleinventory", "Tab"}, {"speed1", "Alpha1"},
             {"speed2", "Alpha2"},     {"speed3", "Alpha3"},
             {"ragdoll", "X"},         {"expanddesc", "LeftShift"},
             {"attack", "Mouse0"},     {"iteminteract", "Mouse1"},
             {"pause", "Escape"},      {"console", "BackQuote"},
             {"restart", "Alpha0"},    {"craft", "C"},
             {"bark", "B"},            {"favourite", "F"}};
  return b;
}

// Stops at the first bad name with codeBinds partly filled, so callers pass a local table and
// publish it only after this returns. Two actions may share a key.
void KeyBinds::UpdateCodes(Binds& b) {
  b.codeBinds.clear();
  for (const auto& [action, key] : b.binds) {
    auto code = ParseKey(key);
    if (!code) throw std::runtime_error("'" + key + "' is not a key name");
    b.codeBinds[action] = *code;
  }
}

void KeyBinds::GenerateDefaultBinds() {
  Binds b = DefaultBinds();
  WriteBinds(b);
  UpdateCodes(b);
  Current() = std::move(b);
}

void KeyBinds::LoadBindsFromFile() {
  const std::string path = bindFilePath();
  if (eng::Files::Present(path)) {
    auto text = eng::Files::ReadText(path, kMaxFileBytes);
    if (!text) {
      // Perhaps only for now (permissions, a full disk): the player's binds stay
      // on disk untouched and the defaults hold for this run.
      eng::Log::Warning("[KeyBinds] keybinds.json cannot be read (unreadable or larger than " +
                        std::to_string(kMaxFileBytes) + " bytes); the defaults are used and the file is kept");
      Binds b = DefaultBinds();
      UpdateCodes(b);
      Current() = std::move(b);
      return;
    }
    try {
      std::string err;
      eng::json root = eng::ParseJson(*text, &err);
      if (root.is_discarded()) throw std::runtime_error(err);
      if (!root.is_object() || !root.contains("binds") || !root["binds"].is_object())
        throw std::runtime_error("no \"binds\" object");
      Binds b;
      // The file's entries are not merged with the defaults: if it binds only "jump",
      // GetBind("up") gives 0.
      for (auto it = root["binds"].begin(); it != root["binds"].end(); ++it) {
        if (!it->is_string()) throw std::runtime_error("a key name must be a string");
        b.SetBind(it.key(), it->get<std::string>());
      }
      // Inside the try on purpose: one unknown key name rejects the whole file, just as broken
      // JSON does.
      UpdateCodes(b);
      Current() = std::move(b);
      return;
    } catch (const std::exception& e) {
      // The player's file moves aside before the defaults take its place.
      if (auto aside = eng::Files::SetAside(path)) {
        // With the old file out of the way, control falls through to GenerateDefaultBinds, which
        // writes a new one.
        eng::Log::Warning(std::string("[KeyBinds] keybinds.json is invalid (") + e.what() + "); kept as " +
                          aside->filename().string() + " and the defaults are written");
      } else {
        eng::Log::Warning(std::string("[KeyBinds] keybinds.json is invalid (") + e.what() +
                          ") and could not be moved aside; the defaults are used and the file is kept");
        // Returning here skips GenerateDefaultBinds, which would overwrite the file that could not
        // be moved.
        Binds b = DefaultBinds();
        UpdateCodes(b);
        Current() = std::move(b);
        return;
      }
    }
  }
  GenerateDefaultBinds();
}

int KeyBinds::GetBind(const std::string& action) {
  if (!Current()) LoadBindsFromFile();
  auto it = Current()->codeBinds.find(action);
  return it == Current()->codeBinds.end() ? 0 : it->second;
}

std::string KeyBinds::GetBindName(const std::string& action) {
  int code = GetBind(action);
  return code == 0 ? Locale::GetOther("keybindnotset") : KeyName(code);
}

void KeyBinds::CacheBind(const SettingKeybind* setting) {
  if (!setting) return;
  // Loading first gives the change a full table to land in; the dereference below needs a value to
  // be present.
  if (!Current()) LoadBindsFromFile();
  Current()->codeBinds[setting->name] = setting->value.code;
  // Both forms are updated together, so UpdateCodes is not needed: code 32 is stored as 32 in
  // codeBinds and as "Space" in binds. The file is not written.
  Current()->SetBind(setting->name, KeyName(setting->value.code));
}
