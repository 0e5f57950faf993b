// Skin packages over arbitrary bytes: as the gzip package a peer sends, and
// as the raw entry list inside one, so the entry checks and our own image
// header checks in front of the system decoders are reached. A package is
// refused, or every picture in it is within the per-picture and total bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>

#include "engine/io/Gzip.h"
#include "multiplayer/sync/ZQMultiplayerSkinSync.h"

namespace {
void Decode(const std::string& package) {
  try {
    int64_t pixels = 0;
    for (const auto& [name, tex] : ZQMultiplayerSkinSync::DecodePackage(package)) {
      const int64_t p = int64_t(tex->width()) * tex->height();
      if (p > ZQMultiplayerSkinSync::MaxImagePixels) std::abort();
      pixels += p;
    }
    if (pixels > ZQMultiplayerSkinSync::MaxPackagePixels) std::abort();
  } catch (const std::exception&) {
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  Decode(bytes);
  Decode(eng::GzipCompress(bytes));
  return 0;
}
