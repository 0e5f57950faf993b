// Mod package scanner over arbitrary archive bytes: it must refuse or accept
// without crashing, and never read an entry past its limit.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string_view>

#include "engine/Zip.h"
#include "mods/ZQModPackageScanner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string err;
  auto archive = eng::ZipArchive::OpenMemory(std::string_view(reinterpret_cast<const char*>(data), size), &err);
  if (!archive) return 0;
  try {
    ZQModPackageScanner::Scan(archive.get(), "");
  } catch (const std::exception&) {
  }
  return 0;
}
