// The settings file over arbitrary bytes: it loads (the entries it can) or is
// set aside, the player's bytes are never lost (the file stays, or a set-aside
// copy next to it holds them), and what is saved then loads back to the same
// file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "core/Settings.h"
#include "core/ZQPrefs.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace fs = std::filesystem;
  static const fs::path dir = [] {
    auto d = fs::temp_directory_path() / ("vessrin-fuzz-settings-" + std::to_string(::getpid()));
    fs::create_directories(d);
    eng::EngineConfig cfg;  // applying the settings reaches the engine's options
    cfg.headless = true;
    cfg.dataDir = d;
    new eng::Engine(cfg);
    return d;
  }();
  fs::remove_all(dir);
  fs::create_directories(dir);
  // The one-time migrations are done, so a file that loads is not rewritten by them.
  ZQPrefs::SetInt("zq13.autojump.defaulted", 1);
  ZQPrefs::SetInt("zq13.los.defaulted", 1);
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const fs::path file = Settings::filePath();
  if (!eng::Files::WriteAtomic(file, bytes)) return 0;
  Settings::LoadSettings();
  bool kept = false;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.is_regular_file() && eng::Files::ReadText(e.path()).value_or("\x01never") == bytes) kept = true;
  if (!kept) std::abort();  // the player's file, as it was, is still somewhere in the folder
  Settings::SaveSettings();
  const std::string first = eng::Files::ReadText(file).value_or("");
  Settings::LoadSettings();
  Settings::SaveSettings();
  if (eng::Files::ReadText(file).value_or("") != first) std::abort();  // saved settings read back as they were
  return 0;
}
