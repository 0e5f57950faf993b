// Image decoding over arbitrary bytes: a bad file is refused, a good one
// decodes to a consistent image that encodes again. Our own header reading in
// front of the system libraries agrees with what they decode, and a budget
// never lets more pixels through than it holds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/io/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string err;
  auto img = eng::Image::Decode(data, size, &err);
  if (!img) return 0;
  if (!img->valid()) std::abort();
  int w = 0, h = 0;
  if (!eng::Image::ReadSize(data, size, &w, &h) || w != img->width || h != img->height) std::abort();
  eng::ImageBudget budget(int64_t(w) * h, int64_t(w) * h * 2 - 1);
  if (!budget.Decode(data, size) || budget.Decode(data, size) || budget.left() != int64_t(w) * h - 1) std::abort();
  if (int64_t(img->width) * img->height <= 256 * 256 && img->EncodePng().empty()) std::abort();
  return 0;
}
