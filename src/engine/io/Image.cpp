#include "engine/io/Image.h"

#include <cstring>
#include <utility>
#include <vector>

#include "engine/core/Files.h"
#include "engine/core/Log.h"

#include <png.h>
#include <turbojpeg.h>

// Only the encoder of stb is used: every image read, shipped or from outside
// (mods, skin packs, imported media), goes through libpng or libjpeg-turbo.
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
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace eng {

namespace {

using Result = std::optional<Image>;

Result Fail(std::string* error, std::string m) {
  if (error) *error = std::move(m);
  return std::nullopt;
}

bool DimensionsAllowed(int64_t w, int64_t h) { return w > 0 && h > 0 && w * h <= Image::kMaxPixels; }

Result DecodePng(const uint8_t* data, size_t size, std::string* error) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, data, size)) return Fail(error, std::string("PNG: ") + png.message);
  if (!DimensionsAllowed(png.width, png.height)) {
    png_image_free(&png);
    return Fail(error, "image dimensions out of range");
  }
  png.format = PNG_FORMAT_RGBA;
  Image img;
  img.width = static_cast<int>(png.width);
  img.height = static_cast<int>(png.height);
  img.rgba.resize(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, img.rgba.data(), 0, nullptr)) {
    std::string why = png.message;
    png_image_free(&png);
    return Fail(error, "PNG: " + why);
  }
  png_image_free(&png);
  return img;
}

Result DecodeJpeg(const uint8_t* data, size_t size, std::string* error) {
  tjhandle tj = tjInitDecompress();
  if (!tj) return Fail(error, "JPEG: decoder unavailable");
  struct Closer {
    tjhandle h;
    ~Closer() { tjDestroy(h); }
  } closer{tj};
  int w = 0, h = 0, subsampling = 0, colorspace = 0;
  auto* in = const_cast<unsigned char*>(data);
  const auto length = static_cast<unsigned long>(size);
  if (tjDecompressHeader3(tj, in, length, &w, &h, &subsampling, &colorspace) != 0)
    return Fail(error, std::string("JPEG: ") + tjGetErrorStr2(tj));
  if (!DimensionsAllowed(w, h)) return Fail(error, "image dimensions out of range");
  Image img;
  img.width = w;
  img.height = h;
  img.rgba.resize(size_t(w) * size_t(h) * 4);
  // A damaged file is refused rather than shown half decoded; a progressive
  // file of endless scans is cut off instead of decoded for minutes.
  if (tjDecompress2(tj, in, length, img.rgba.data(), w, 0, h, TJPF_RGBA, TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS) != 0)
    return Fail(error, std::string("JPEG: ") + tjGetErrorStr2(tj));
  return img;
}

}  // namespace

std::optional<Image> Image::Decode(const void* data, size_t size, std::string* error) {
  if (!data || size == 0) return Fail(error, "empty image data");
  if (size > size_t(1) << 30) return Fail(error, "image data too large");
  static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  auto* bytes = static_cast<const uint8_t*>(data);
  if (size >= 8 && std::memcmp(bytes, kPng, 8) == 0) return DecodePng(bytes, size, error);
  if (size >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return DecodeJpeg(bytes, size, error);
  return Fail(error, "not a PNG or JPEG image");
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
