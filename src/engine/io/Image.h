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
  static std::optional<Image> LoadFile(const std::filesystem::path& file, std::string* error = nullptr);
  static constexpr int64_t kMaxPixels = 8192LL * 8192LL;

  std::vector<uint8_t> EncodePng() const;
  std::vector<uint8_t> EncodeJpeg(int quality = 90) const;
  // Atomic writes (temporary file, rename); false on failure.
  bool WritePng(const std::filesystem::path& file) const;
  bool WriteJpeg(const std::filesystem::path& file, int quality = 90) const;

  uint32_t PixelRGBA(int x, int y) const;  // 0xRRGGBBAA
};

}  // namespace eng
