/*
 * Turns the console's settings into one JSON object on disk and back. Read handles the file as
 * outside input: it turns away links and oversized files before parsing, fills a fresh record, and
 * gives up that whole record at the first bad entry, so a caller gets complete settings or
 * nothing. Write works from the colours in memory and derives their hex texts just before storing
 * them.
 */
#include "core/ConsoleSettings.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "core/ConsoleParsers.h"
#include "core/Command.h"
#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"

namespace {

std::filesystem::path ConfigPath() { return eng::Files::DataDir() / ConsoleSettings::kFileName; }

// Moves the unusable file out of the way (a rename: nothing outside the data
// folder is ever copied in) so the next write cannot destroy what the player had.
void SetAside(const std::filesystem::path& p, const std::string& why) {
  auto aside = eng::Files::SetAside(p);
  eng::Log::Warning("[Console] " + std::string(ConsoleSettings::kFileName) + " could not be used (" + why + "); " +
                    (aside ? "kept as " + aside->filename().string() : std::string("it could not be moved aside")) +
                    ", using the defaults");
}

}  // namespace

// Alpha is dropped. Each channel is scaled, rounded and clamped to one byte: 0.5 gives 127.5, then
// 128, then "80", while 1.2 gives 306 and ends as "FF".
std::string ConsoleSettings::ToHex(eng::Color c) {
  auto ch = [](float v) {
    // A NaN or infinite channel becomes 0 here, because converting such a float to int is
    // undefined.
    float s = std::isfinite(v) ? std::round(v * 255.0f) : 0.0f;
    return int(s < 0 ? 0 : s > 255 ? 255 : s);
  };
  // Exactly '#', six digits and the terminator; the clamp above keeps each channel to two digits.
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X", ch(c.r), ch(c.g), ch(c.b));
  return buf;
}

std::optional<ConsoleSettings> ConsoleSettings::Read() {
  std::filesystem::path p = ConfigPath();
  std::error_code ec;
  // symlink_status looks at the link itself, so a dangling link counts as present and reaches the
  // link test below instead of passing for a missing file.
  if (!std::filesystem::exists(std::filesystem::symlink_status(p, ec))) return std::nullopt;
  if (std::filesystem::is_symlink(std::filesystem::symlink_status(p, ec))) {
    eng::Log::Warning("[Console] console.json is a link; ignored, using the defaults");
    return std::nullopt;
  }
  auto size = std::filesystem::file_size(p, ec);
  if (ec || size > kMaxFileBytes) {
    SetAside(p, ec ? "unreadable" : "larger than " + std::to_string(kMaxFileBytes) + " bytes");
    return std::nullopt;
  }
  auto text = eng::Files::ReadText(p, kMaxFileBytes);
  if (!text) {
    eng::Log::Warning("[Console] console.json could not be read; using the defaults");
    return std::nullopt;
  }
  std::string err;
  eng::json j = eng::ParseJson(*text, &err);
  if (!err.empty() || !j.is_object()) {
    SetAside(p, err.empty() ? "not a JSON object" : err);
    return std::nullopt;
  }
  // Starts from the defaults, so a key absent from the file keeps its default value.
  ConsoleSettings s;
  try {
    if (auto it = j.find("consoleHeight"); it != j.end()) {
      if (!it->is_number() || !std::isfinite(it->get<double>())) throw CommandError("consoleHeight is not a number");
      s.consoleHeight = it->get<float>();
    }
    // A missing key leaves both the colour and its text untouched. The text is kept as the player
    // wrote it until the next Write.
    auto readHex = [&](const char* key, eng::Color& out, std::string& hex) {
      auto it = j.find(key);
      if (it == j.end()) return;
      if (!it->is_string()) throw CommandError(std::string(key) + " is not a string");
      hex = it->get<std::string>();
      out = console::ParseColor(hex);
    };
    readHex("hexBackgroundColor", s.backgroundColor, s.hexBackgroundColor);
    readHex("hexTextColor", s.textColor, s.hexTextColor);
    if (auto it = j.find("customCommands"); it != j.end()) {
      if (!it->is_array()) throw CommandError("customCommands is not a list");
      for (auto& e : *it) {
        if (!e.is_string()) throw CommandError("a custom command is not a string");
        s.customCommands.push_back(e.get<std::string>());
      }
    }
    if (auto it = j.find("customBinds"); it != j.end()) {
      if (!it->is_object()) throw CommandError("customBinds is not an object");
      for (auto& [k, v] : it->items()) {
        if (!v.is_string()) throw CommandError("the bind of " + k + " is not a string");
        s.customBinds.emplace_back(k, v.get<std::string>());
      }
    }
  } catch (const std::exception& e) {
    // The partly filled record is dropped along with the file, so valid entries read before the
    // bad one are not used either.
    SetAside(p, e.what());
    return std::nullopt;
  }
  return s;
}

bool ConsoleSettings::Write() {
  // The colours are the source: a hex text changed by hand in memory is overwritten here.
  hexTextColor = ToHex(textColor);
  hexBackgroundColor = ToHex(backgroundColor);
  eng::json j = eng::json::object();
  j["consoleHeight"] = eng::JsonFloat(consoleHeight);
  j["hexBackgroundColor"] = hexBackgroundColor;
  j["hexTextColor"] = hexTextColor;
  j["customCommands"] = eng::json::array();
  for (auto& c : customCommands) j["customCommands"].push_back(c);
  j["customBinds"] = eng::json::object();
  for (auto& [k, v] : customBinds) j["customBinds"][k] = v;
  if (!eng::Files::WriteAtomic(ConfigPath(), eng::DumpJson(j, 4))) {
    eng::Log::Warning("[Console] could not write console.json");
    return false;
  }
  return true;
}
