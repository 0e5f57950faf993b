#pragma once
// A well-formed archive cut from fuzz input, so the entry rules behind the
// archive reader are reached often: per entry a kind byte (links, folders,
// false sizes), a name (a known one or raw bytes), a data length and the data.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "../tests/mods/ZipFixture.h"

namespace fuzz {

inline std::string CraftZip(const uint8_t* data, size_t size, const std::array<const char*, 6>& knownNames) {
  test::ZipFixture z;
  size_t i = 0;
  auto take = [&](size_t n) {
    std::string s(reinterpret_cast<const char*>(data + i), std::min(n, size - i));
    i += s.size();
    return s;
  };
  for (int e = 0; e < 16 && i < size; ++e) {
    uint8_t kind = data[i++];
    std::string name =
        (kind & 8) && i < size ? knownNames[data[i++] % knownNames.size()] : take(i < size ? data[i++] % 64 : 0);
    size_t len = i < size ? data[i++] : 0;
    test::ZipFixture::Entry entry{name, take(len)};
    if ((kind & 3) == 1) entry.unixMode = 0120777;
    if ((kind & 3) == 2) entry.unixMode = 0040755;
    if (kind & 4) entry.declaredSize = static_cast<int64_t>(len) * 1000003;
    z.Add(entry);
  }
  return z.Bytes();
}

}  // namespace fuzz
