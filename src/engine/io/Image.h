#pragma once
// RGBA8 images decoded from and encoded to PNG and JPEG.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace eng {

struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // rows top-down, 4 bytes a pixel

  bool valid() const {
    return width > 0 && height > 0 && rgba.size() == size_t(width) * size_t(height) * 4;
  }
  // PNG (libpng) or JPEG (libjpeg-turbo), whatever their source. Images
  // larger than kMaxPixels are refused, so a hostile file cannot exhaust memory;
  // a damaged one is refused whole.
  static std::optional<Image> Decode(const void* data, size_t size, std::string* error = nullptr);
  // The same, refused before anything is decoded when the header gives more
  // than maxPixels (at most kMaxPixels): a few kilobytes of PNG can claim
  // hundreds of megabytes of pixels.
  static std::optional<Image> Decode(const void* data, size_t size, std::string* error, int64_t maxPixels);
  static std::optional<Image> LoadFile(const std::filesystem::path& file, std::string* error = nullptr);
  static constexpr int64_t kMaxPixels = 4096LL * 4096LL;

  // Width and height from the header alone (PNG IHDR, JPEG frame header),
  // checked for form; false, with the reason, for anything else.
  static bool ReadSize(const void* data, size_t size, int* width, int* height, std::string* error = nullptr);

  std::vector<uint8_t> EncodePng() const;
  std::vector<uint8_t> EncodeJpeg(int quality = 90) const;
  // Atomic writes (temporary file, rename); false on failure.
  bool WritePng(const std::filesystem::path& file) const;
  bool WriteJpeg(const std::filesystem::path& file, int quality = 90) const;

  uint32_t PixelRGBA(int x, int y) const;  // 0xRRGGBBAA
};

// Decoded pixels counted over a set of images (a skin package, a pack): each
// image is held to the per-image bound and to what is left of the total, both
// read from its header before it is decoded.
class ImageBudget {
 public:
  ImageBudget(int64_t perImage, int64_t total) : perImage_(perImage), left_(total) {}
  std::optional<Image> Decode(const void* data, size_t size, std::string* error = nullptr);
  int64_t left() const { return left_; }

 private:
  int64_t perImage_, left_;
};

}  // namespace eng
