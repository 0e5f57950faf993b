// Mod package scanner over arbitrary input: the bytes as an archive, and the
// bytes cut into the names, data and file kinds of a well-formed archive, so
// the entry rules, the manifest and the language files are reached often. It
// must refuse or accept without crashing.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string_view>

#include "../tests/mods/ZipFixture.h"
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
  static const char* const kNames[] = {"mod.json", "pack/mod.json", "en.json", "ko-KR.json", "a.dll", "Body/x.png"};
  test::ZipFixture z;
  size_t i = 0;
  auto take = [&](size_t n) {
    std::string s(reinterpret_cast<const char*>(data + i), std::min(n, size - i));
    i += s.size();
    return s;
  };
  for (int e = 0; e < 16 && i < size; ++e) {
    uint8_t kind = data[i++];
    std::string name = (kind & 8) && i < size ? kNames[data[i++] % 6] : take(i < size ? data[i++] % 64 : 0);
    size_t len = i < size ? data[i++] : 0;
    test::ZipFixture::Entry entry{name, take(len)};
    if ((kind & 3) == 1) entry.unixMode = 0120777;
    if ((kind & 3) == 2) entry.unixMode = 0040755;
    if (kind & 4) entry.declaredSize = static_cast<int64_t>(len) * 1000003;
    z.Add(entry);
  }
  return z.Bytes();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ScanBytes(std::string_view(reinterpret_cast<const char*>(data), size));
  ScanBytes(Craft(data, size));
  return 0;
}
