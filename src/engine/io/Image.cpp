/*
 * Decodes PNG and JPEG to RGBA8 pixels and encodes them back. Decoding runs in stages: ReadSize
 * parses the header by hand, Decode holds that size against the pixel limit, then libpng or
 * libjpeg-turbo decodes and the resulting size must match the header. ImageBudget puts a running
 * total over a set of images in front of the same path. Encoding collects stb's output in a byte
 * vector, where an empty vector stands for failure, and the file writers pass that vector to
 * Files.
 */
#include "engine/io/Image.h"

#include <algorithm>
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

// The 64-bit parameters keep the product from wrapping: 65536 x 65536 is 4294967296 here and
// refused, while in 32 bits it would be 0 and pass.
bool DimensionsAllowed(int64_t w, int64_t h) { return w > 0 && h > 0 && w * h <= Image::kMaxPixels; }

const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// PNG and JPEG both store numbers high byte first. Reading byte by byte works on any host byte
// order and at unaligned addresses.
uint32_t Be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
uint16_t Be16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }

bool SizeFail(std::string* error, const char* why) {
  if (error) *error = why;
  return false;
}

// The first chunk of a PNG is its 13-byte IHDR: width, height, bit depth,
// colour type, compression, filter and interlace methods.
bool PngSize(const uint8_t* d, size_t n, int* w, int* h, std::string* error) {
  // 33 bytes are the 8-byte signature, 4 of chunk length, 4 of chunk type, the 13 of IHDR and 4 of
  // CRC, so the fixed offsets up to d[28] stay inside the data.
  if (n < 33) return SizeFail(error, "PNG: truncated header");
  if (Be32(d + 8) != 13 || std::memcmp(d + 12, "IHDR", 4) != 0) return SizeFail(error, "PNG: no IHDR chunk first");
  const uint32_t width = Be32(d + 16), height = Be32(d + 20);
  const int depth = d[24], type = d[25];
  // The upper bound also makes the casts to int below lossless.
  if (width == 0 || height == 0 || width > 0x7fffffffu || height > 0x7fffffffu)
    return SizeFail(error, "PNG: width or height out of range");
  // Each colour type permits its own bit depths: grey (0) takes all five, palette (3) stops at 8,
  // and the true colour and alpha types (2, 4, 6) take 8 or 16.
  const bool depthOk = (type == 0 && (depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16)) ||
                       (type == 3 && (depth == 1 || depth == 2 || depth == 4 || depth == 8)) ||
                       ((type == 2 || type == 4 || type == 6) && (depth == 8 || depth == 16));
  if (!depthOk || d[26] != 0 || d[27] != 0 || d[28] > 1) return SizeFail(error, "PNG: invalid IHDR fields");
  *w = static_cast<int>(width);
  *h = static_cast<int>(height);
  return true;
}

// Walks the JPEG markers up to the first frame header (SOF0..SOF15 but for
// DHT, JPG and DAC), which holds the height and width.
bool JpegSize(const uint8_t* d, size_t n, int* w, int* h, std::string* error) {
  // Starts after the two-byte start marker, which ReadSize has already matched.
  size_t i = 2;
  while (i + 4 <= n) {
    if (d[i] != 0xFF) return SizeFail(error, "JPEG: malformed marker");
    const uint8_t m = d[i + 1];
    if (m == 0xFF) {  // fill byte
      ++i;
      continue;
    }
    if (m == 0xD8 || m == 0x01 || (m >= 0xD0 && m <= 0xD7)) {  // markers without a length
      i += 2;
      continue;
    }
    if (m == 0xD9 || m == 0xDA) return SizeFail(error, "JPEG: no frame header before the image data");
    // The length counts its own two bytes but not the marker, hence the minimum of 2 and the step
    // of 2 + len. A segment FF E0 00 10 at i = 2 has len 16, so the next marker is at 20.
    const size_t len = Be16(d + i + 2);
    if (len < 2 || i + 2 + len > n) return SizeFail(error, "JPEG: truncated segment");
    if (m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC) {
      // Length (2), precision (1), height (2), width (2) and component count (1) make 8 bytes.
      // Together with the bounds check above this keeps the reads up to d[i + 8] inside the data.
      // Height is stored before width.
      if (len < 8) return SizeFail(error, "JPEG: short frame header");
      const int height = Be16(d + i + 5), width = Be16(d + i + 7);
      // A height of 0 (given later by a DNL marker) is not accepted.
      if (width == 0 || height == 0) return SizeFail(error, "JPEG: width or height out of range");
      *w = width;
      *h = height;
      return true;
    }
    i += 2 + len;
  }
  return SizeFail(error, "JPEG: truncated header");
}

Result DecodePng(const uint8_t* data, size_t size, std::string* error) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, data, size)) return Fail(error, std::string("PNG: ") + png.message);
  if (!DimensionsAllowed(png.width, png.height)) {
    png_image_free(&png);
    return Fail(error, "image dimensions out of range");
  }
  // The format has to be set before PNG_IMAGE_SIZE and the final read, as both depend on it.
  // libpng then converts every colour type to four bytes a pixel.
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
  // Destroys the decoder on each return path. The returned value is built before the destructor
  // runs, so tjGetErrorStr2 still gets a live handle.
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
  // Exactly what the decoder writes: the pitch of 0 passed below means rows packed without
  // padding.
  img.rgba.resize(size_t(w) * size_t(h) * 4);
  // A damaged file is refused rather than shown half decoded; a progressive
  // file of endless scans is cut off instead of decoded for minutes.
  if (tjDecompress2(tj, in, length, img.rgba.data(), w, 0, h, TJPF_RGBA, TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS) != 0)
    return Fail(error, std::string("JPEG: ") + tjGetErrorStr2(tj));
  return img;
}

}  // namespace

// The leading bytes choose the parser, not a file name. *width and *height are written only on
// success, and either pointer may be null.
bool Image::ReadSize(const void* data, size_t size, int* width, int* height, std::string* error) {
  int w = 0, h = 0;
  auto* bytes = static_cast<const uint8_t*>(data);
  bool ok = false;
  if (!data || size == 0) ok = SizeFail(error, "empty image data");
  else if (size >= 8 && std::memcmp(bytes, kPngSignature, 8) == 0) ok = PngSize(bytes, size, &w, &h, error);
  else if (size >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) ok = JpegSize(bytes, size, &w, &h, error);
  else ok = SizeFail(error, "not a PNG or JPEG image");
  if (ok) {
    if (width) *width = w;
    if (height) *height = h;
  }
  return ok;
}

std::optional<Image> Image::Decode(const void* data, size_t size, std::string* error) {
  return Decode(data, size, error, kMaxPixels);
}

std::optional<Image> Image::Decode(const void* data, size_t size, std::string* error, int64_t maxPixels) {
  // 1 GiB at most, which also keeps the later cast to unsigned long from dropping bits where that
  // type has 32.
  if (size > size_t(1) << 30) return Fail(error, "image data too large");
  // Our own reading of the header comes first: the system libraries see only
  // files whose size is known and allowed.
  int w = 0, h = 0;
  if (!ReadSize(data, size, &w, &h, error)) return std::nullopt;
  // A caller can lower the limit but not raise it above kMaxPixels. One factor is widened first so
  // the product is computed in 64 bits.
  if (int64_t(w) * h > std::min(maxPixels, kMaxPixels))
    return Fail(error, "image of " + std::to_string(w) + " x " + std::to_string(h) + " pixels is too large");
  auto* bytes = static_cast<const uint8_t*>(data);
  // ReadSize has accepted one of two signatures, and their first bytes differ (0x89 or 0xFF), so
  // one byte is enough to choose.
  Result img = bytes[0] == 0x89 ? DecodePng(bytes, size, error) : DecodeJpeg(bytes, size, error);
  // Callers such as ImageBudget count pixels from the header, so a decoder that sees another size
  // must not get its image through.
  if (img && (img->width != w || img->height != h)) return Fail(error, "image size differs from its header");
  return img;
}

// The total is charged only when decoding succeeds. With 100 pixels per image and 150 in total, a
// first 10 x 10 image leaves 50, and a second one is refused because the images together are too
// large.
std::optional<Image> ImageBudget::Decode(const void* data, size_t size, std::string* error) {
  int w = 0, h = 0;
  if (!Image::ReadSize(data, size, &w, &h, error)) return std::nullopt;
  const int64_t pixels = int64_t(w) * h;
  if (pixels > perImage_) return Fail(error, "image of " + std::to_string(w) + " x " + std::to_string(h) + " pixels is too large");
  if (pixels > left_) return Fail(error, "the images together have too many pixels");
  // Decode reads the header again and still applies kMaxPixels, which matters when perImage_ is
  // set higher.
  auto img = Image::Decode(data, size, error, pixels);
  if (img) left_ -= pixels;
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
// Callback for stb, which may deliver one image in several pieces; ctx is the vector being filled.
void AppendBytes(void* ctx, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(ctx);
  auto* p = static_cast<const uint8_t*>(data);
  out->insert(out->end(), p, p + size);
}
}  // namespace

std::vector<uint8_t> Image::EncodePng() const {
  std::vector<uint8_t> out;
  // stb gets a bare pointer without a length, so the buffer must really hold width x height x 4
  // bytes.
  if (!valid()) return out;
  if (!stbi_write_png_to_func(AppendBytes, &out, width, height, 4, rgba.data(), width * 4)) out.clear();
  return out;
}

// JPEG has no alpha channel, so stb drops the fourth byte of each pixel. A quality outside 1 to
// 100 is clamped.
std::vector<uint8_t> Image::EncodeJpeg(int quality) const {
  std::vector<uint8_t> out;
  if (!valid()) return out;
  quality = quality < 1 ? 1 : (quality > 100 ? 100 : quality);
  if (!stbi_write_jpg_to_func(AppendBytes, &out, width, height, 4, rgba.data(), quality)) out.clear();
  return out;
}

static bool WriteBytes(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
  // Empty bytes mean that encoding failed; stopping here keeps an existing file from being
  // replaced with nothing.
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

// Coordinates outside the image give 0, the same value as a fully transparent black pixel. In an
// image 4 wide, (1, 2) starts at byte (2 * 4 + 1) * 4 = 36, and opaque red reads as 0xFF0000FF.
uint32_t Image::PixelRGBA(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  const uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

}  // namespace eng
