// The key binds file over arbitrary bytes: it loads, or the defaults take its
// place, and the player's bytes are never lost (the file stays, or a set-aside
// copy next to it holds them); every action has a key code afterwards.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "core/KeyBinds.h"
#include "engine/core/Files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace fs = std::filesystem;
  static const fs::path dir = [] {
    auto d = fs::temp_directory_path() / ("vessrin-fuzz-keybinds-" + std::to_string(::getpid()));
    fs::create_directories(d);
    eng::Files::SetDataDir(d);
    return d;
  }();
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  if (!eng::Files::WriteAtomic(KeyBinds::bindFilePath(), bytes)) return 0;
  KeyBinds::LoadBindsFromFile();
  if (!KeyBinds::Loaded()) std::abort();
  for (const auto& [action, key] : KeyBinds::DefaultBinds().binds)
    if (KeyBinds::GetBind(action) < 0) std::abort();
  bool kept = false;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.is_regular_file() && eng::Files::ReadText(e.path()).value_or("\x01never") == bytes) kept = true;
  if (!kept) std::abort();  // the player's file, as it was, is still somewhere in the folder
  return 0;
}
