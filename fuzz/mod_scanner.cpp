// Mod package scanner over arbitrary input: the bytes as an archive, and the
// bytes cut into the names, data and file kinds of a well-formed archive, so
// the entry rules, the manifest and the language files are reached often. It
// must refuse or accept without crashing.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string_view>

#include "CraftedZip.h"
#include "engine/io/Zip.h"
#include "mods/ZQModPackageScanner.h"

namespace {

void ScanBytes(std::string_view bytes) {
  std::string err;
  auto archive = eng::ZipArchive::OpenMemory(bytes, &err);
  if (!archive) return;
  try {
    ZQModPackageScanner::Scan(archive.get(), "");
  } catch (const std::exception&) {
  }
}

// Entries from the input: kind byte, name length, name, data length, data.
std::string Craft(const uint8_t* data, size_t size) {
  return fuzz::CraftZip(data, size, {"mod.json", "pack/mod.json", "en.json", "ko-KR.json", "a.dll", "Body/x.png"});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ScanBytes(std::string_view(reinterpret_cast<const char*>(data), size));
  ScanBytes(Craft(data, size));
  return 0;
}
