// Console lines and "console.json" over arbitrary bytes: parsing, hints,
// completion and running any line must not crash or hang. Input starting with
// '{' is a console file (read and restored as at start); anything else is one
// line per '\n'. Runs on a headless engine in a temporary data folder.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "core/ConsoleScript.h"
#include "core/ConsoleSettings.h"
#include "core/ZQInput.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"

namespace {
eng::Engine* Boot() {
  static eng::Engine* engine = [] {
    eng::EngineConfig cfg;
    cfg.headless = true;
    auto dir = std::filesystem::temp_directory_path() / ("vessrin-fuzz-console-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    cfg.dataDir = dir;
    auto* e = new eng::Engine(cfg);
    ZQInput::Bootstrap();
    ConsoleScript::CheckForConsole();
    e->Step(1.0f / 60);
    return e;
  }();
  return engine;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 8192) return 0;
  eng::Engine* e = Boot();
  ConsoleScript* c = ConsoleScript::instance;
  if (!c) return 0;
  std::string in(reinterpret_cast<const char*>(data), size);
  // Each input starts from the built-in table.
  ConsoleScript::Commands().clear();
  ConsoleScript::RegisterAllCommands();
  c->customBinds.clear();
  c->settings = ConsoleSettings::defaultSettings();
  if (!in.empty() && in[0] == '{') {
    auto file = eng::Files::DataDir() / ConsoleSettings::kFileName;
    std::ofstream(file, std::ios::binary | std::ios::trunc) << in;
    if (auto s = ConsoleSettings::Read()) {
      try {
        for (auto& line : s->customCommands) c->AddCustomCommand(SplitConsoleWords(line, true));
      } catch (const std::exception&) {
      }
      for (auto& [name, cmd] : s->customBinds) c->RunCommandString(cmd);
    }
    return 0;
  }
  size_t start = 0;
  int lines = 0;
  while (start <= in.size() && lines++ < 16) {
    size_t nl = in.find('\n', start);
    std::string line = in.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    c->DescriptionFor(SplitConsoleWords(line, true));
    c->CompletionFor(SplitConsoleWords(line, true), line);
    ConsoleScript::ExecuteCommand(line);
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  e->Step(1.0f / 60);
  if (c->logs.size() > ConsoleScript::kMaxLogs) __builtin_trap();
  return 0;
}
