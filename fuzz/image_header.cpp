// Our own reading of PNG and JPEG headers over arbitrary bytes, behind each
// signature in turn so that the chunk and marker walks are reached at once:
// it refuses with a reason or gives a positive size, and never reads past the
// end (nothing is decoded here; the system libraries are not reached).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/io/Image.h"

namespace {
void Read(const std::string& bytes) {
  int w = 0, h = 0;
  std::string why;
  if (eng::Image::ReadSize(bytes.data(), bytes.size(), &w, &h, &why)) {
    if (w <= 0 || h <= 0) std::abort();
  } else if (why.empty()) {
    std::abort();
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  Read(bytes);
  Read(std::string("\x89PNG\r\n\x1a\n", 8) + bytes);
  Read(std::string("\xFF\xD8", 2) + bytes);
  return 0;
}
