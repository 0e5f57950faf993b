// The mod installer over arbitrary packages: the bytes as a ZIP file, and the
// bytes cut into the entries of a well-formed archive (links, folders, false
// sizes, hostile names). An install succeeds with regular files only, inside
// its new folder under the mods root, or fails with a message and leaves no
// folder; nothing is ever written outside the mods root.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "CraftedZip.h"
#include "engine/core/Files.h"
#include "mods/ZQModInstaller.h"
#include "mods/ZQModManager.h"

namespace {

namespace fs = std::filesystem;

// Entries from the input: kind byte, name length (or a known name), name, data length, data.
std::string Craft(const uint8_t* data, size_t size) {
  return fuzz::CraftZip(data, size, {"mod.json", "pack/mod.json", "../up.txt", "/abs.txt", "a/../../b", "Body/x.png"});
}

void InstallBytes(const fs::path& dir, const std::string& bytes) {
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  const fs::path zip = dir / "package.zip";
  if (!eng::Files::WriteAtomic(zip, bytes)) return;
  std::string installed, message;
  const bool ok = ZQModInstaller::Install(zip.string(), installed, message);
  const fs::path root = ZQModManager::Root();
  // Outside the mods root only the package itself (and the data folder's own files) may exist.
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path() != zip && e.path() != dir / "data") std::abort();
  for (const auto& e : fs::directory_iterator(dir / "data"))
    if (e.path() != root && !e.is_regular_file()) std::abort();
  if (!ok) {
    if (message.empty()) std::abort();  // a failure says why
    if (fs::exists(root) && !fs::is_empty(root)) std::abort();  // and leaves no folder
    return;
  }
  const fs::path dest = fs::weakly_canonical(installed);
  const std::string rootText = fs::weakly_canonical(root).string() + "/";
  if (dest.string().rfind(rootText, 0) != 0) std::abort();
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (!e.is_directory() && !fs::is_symlink(e.symlink_status()) && !e.is_regular_file()) std::abort();
    else if (fs::is_symlink(e.symlink_status())) std::abort();  // only regular files are written
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fs::path dir = [] {
    auto d = fs::temp_directory_path() / ("vessrin-fuzz-install-" + std::to_string(::getpid()));
    fs::create_directories(d / "data");
    eng::Files::SetDataDir(d / "data");
    return d;
  }();
  InstallBytes(dir, std::string(reinterpret_cast<const char*>(data), size));
  InstallBytes(dir, Craft(data, size));
  return 0;
}
