#include "engine/io/Image.h"

#include <cstring>
#include <utility>
#include <vector>

#include "engine/core/Files.h"
#include "engine/core/Log.h"

#define STB_IMAGE_IMPLEMENTATION
// The game reads PNG and JPEG only; the other decoders stay out of the build
// (the PNM one overflows its buffer on crafted 16-bit files).
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_NO_STDIO_WRITE_FILE
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#endif
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace eng {

namespace {

uint32_t BigEndian32(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// Walks the chunks of a PNG before the decoder sees it. A chunk that claims
// more bytes than the file holds is refused: the decoder would reserve that
// much (up to 2 GiB for a file of a few bytes) before noticing. IDAT chunks of
// length zero are legal but the decoder copies the first of them from a null
// buffer, so they are dropped. Returns false with a reason for a refused file;
// `mended` holds the file without empty IDAT chunks when there were some.
bool CheckPng(const uint8_t* data, size_t size, std::vector<uint8_t>& mended, std::string& why) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (size < 8 || std::memcmp(data, kSignature, 8) != 0) return true;  // not PNG: the decoder decides
  std::vector<std::pair<size_t, size_t>> keep;  // [begin, end) runs of bytes to keep
  size_t pos = 8, runStart = 0;
  bool dropped = false;
  while (pos + 8 <= size) {  // a chunk header: length and type
    uint32_t length = BigEndian32(data + pos);
    if (size - pos < 12 || length > size - pos - 12) {
      why = "PNG chunk longer than the file";
      return false;
    }
    size_t next = pos + 12 + length;
    if (length == 0 && std::memcmp(data + pos + 4, "IDAT", 4) == 0) {
      keep.emplace_back(runStart, pos);
      runStart = next;
      dropped = true;
    }
    if (std::memcmp(data + pos + 4, "IEND", 4) == 0) break;
    pos = next;
  }
  if (!dropped) return true;
  keep.emplace_back(runStart, size);
  mended.reserve(size);
  for (auto [b, e] : keep) mended.insert(mended.end(), data + b, data + e);
  return true;
}

// Checks every Huffman table segment of a JPEG before the decoder sees it: the
// decoder's table holds 256 codes and writes past it when a segment's sixteen
// counts add up to more. FF C4 can only be a marker (entropy-coded data stuffs
// every FF with 00), so a plain scan finds them all. The decoder takes a file
// for JPEG even behind fill bytes (FF FF … D8), so anything not PNG is scanned.
bool CheckJpeg(const uint8_t* data, size_t size, std::string& why) {
  static const uint8_t kPng[4] = {0x89, 'P', 'N', 'G'};
  if (size >= 4 && std::memcmp(data, kPng, 4) == 0) return true;
  for (size_t pos = 0; pos + 4 <= size; ++pos) {
    if (data[pos] != 0xFF || data[pos + 1] != 0xC4) continue;
    const size_t length = (size_t(data[pos + 2]) << 8) | data[pos + 3];
    const size_t end = pos + 2 + length;
    if (length < 2 || end > size) {
      why = "JPEG Huffman table longer than the file";
      return false;
    }
    for (size_t t = pos + 4; t < end;) {
      if (end - t < 17) {
        why = "JPEG Huffman table cut short";
        return false;
      }
      size_t codes = 0;
      for (int i = 0; i < 16; ++i) codes += data[t + 1 + size_t(i)];
      if (codes > 256 || codes > end - t - 17) {
        why = "JPEG Huffman table with too many codes";
        return false;
      }
      t += 17 + codes;
    }
    pos = end - 1;
  }
  return true;
}

}  // namespace

std::optional<Image> Image::Decode(const void* data, size_t size, std::string* error) {
  auto fail = [&](std::string m) -> std::optional<Image> {
    if (error) *error = std::move(m);
    return std::nullopt;
  };
  if (!data || size == 0) return fail("empty image data");
  if (size > size_t(1) << 30) return fail("image data too large");
  int w = 0, h = 0, n = 0;
  auto* bytes = static_cast<const stbi_uc*>(data);
  std::vector<uint8_t> mended;
  std::string why;
  if (!CheckPng(bytes, size, mended, why) || !CheckJpeg(bytes, size, why)) return fail(why);
  if (!mended.empty()) {
    bytes = mended.data();
    size = mended.size();
  }
  if (!stbi_info_from_memory(bytes, int(size), &w, &h, &n)) return fail(stbi_failure_reason());
  if (w <= 0 || h <= 0 || int64_t(w) * int64_t(h) > kMaxPixels) return fail("image dimensions out of range");
  stbi_uc* px = stbi_load_from_memory(bytes, int(size), &w, &h, &n, 4);
  if (!px) return fail(stbi_failure_reason() ? stbi_failure_reason() : "decode failed");
  Image img;
  img.width = w;
  img.height = h;
  img.rgba.assign(px, px + size_t(w) * size_t(h) * 4);
  stbi_image_free(px);
  return img;
}

std::optional<Image> Image::LoadFile(const std::filesystem::path& file, std::string* error) {
  auto text = Files::ReadText(file, 256u << 20);
  if (!text) {
    if (error) *error = "cannot read " + file.string();
    return std::nullopt;
  }
  return Decode(text->data(), text->size(), error);
}

namespace {
void AppendBytes(void* ctx, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(ctx);
  auto* p = static_cast<const uint8_t*>(data);
  out->insert(out->end(), p, p + size);
}
}  // namespace

std::vector<uint8_t> Image::EncodePng() const {
  std::vector<uint8_t> out;
  if (!valid()) return out;
  if (!stbi_write_png_to_func(AppendBytes, &out, width, height, 4, rgba.data(), width * 4)) out.clear();
  return out;
}

std::vector<uint8_t> Image::EncodeJpeg(int quality) const {
  std::vector<uint8_t> out;
  if (!valid()) return out;
  quality = quality < 1 ? 1 : (quality > 100 ? 100 : quality);
  if (!stbi_write_jpg_to_func(AppendBytes, &out, width, height, 4, rgba.data(), quality)) out.clear();
  return out;
}

static bool WriteBytes(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
  if (bytes.empty()) return false;
  if (file.has_parent_path()) Files::CreateDirectories(file.parent_path());
  return Files::WriteAtomic(file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool Image::WritePng(const std::filesystem::path& file) const {
  bool ok = WriteBytes(file, EncodePng());
  if (!ok) Log::Warning("Could not write PNG " + file.string());
  return ok;
}

bool Image::WriteJpeg(const std::filesystem::path& file, int quality) const {
  bool ok = WriteBytes(file, EncodeJpeg(quality));
  if (!ok) Log::Warning("Could not write JPEG " + file.string());
  return ok;
}

uint32_t Image::PixelRGBA(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  const uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

}  // namespace eng
