// The preference store's file over arbitrary bytes: it loads (whole, in part
// or not at all, the rest set aside), saves, and what it saved loads back to
// the same values.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "engine/core/Files.h"
#include "engine/core/Prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path dir = [] {
    auto d = std::filesystem::temp_directory_path() / ("vessrin-fuzz-prefs-" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    return d;
  }();
  const auto file = dir / "prefs.json";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  if (!eng::Files::WriteAtomic(file, std::string_view(reinterpret_cast<const char*>(data), size))) return 0;
  eng::PreferenceStore store(file);
  store.Load();
  if (!store.Save()) return 0;
  const std::string first = eng::Files::ReadText(file).value_or("");
  eng::PreferenceStore again(file);
  again.Load();
  again.Save();
  if (eng::Files::ReadText(file).value_or("") != first) std::abort();  // a saved store reads back as it was
  return 0;
}
