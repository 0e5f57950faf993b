// Image decoding over arbitrary bytes: a bad file is refused, a good one
// decodes to a consistent image that encodes again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/io/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string err;
  auto img = eng::Image::Decode(data, size, &err);
  if (!img) return 0;
  if (!img->valid()) std::abort();
  if (int64_t(img->width) * img->height <= 256 * 256 && img->EncodePng().empty()) std::abort();
  return 0;
}
