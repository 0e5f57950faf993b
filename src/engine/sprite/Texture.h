#pragma once
// Textures are CPU-side RGBA8 images; the render backend uploads them lazily
// and again whenever `version` changes. Procedural sprites write pixels here.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

class Texture;
using TexturePtr = std::shared_ptr<Texture>;

enum class FilterMode { Point, Bilinear };
enum class WrapMode { Clamp, Repeat };

class Texture {
 public:
  Texture(int width, int height, Color fill = Color::clear());
  virtual ~Texture();

  static TexturePtr Create(int width, int height, Color fill = Color::clear()) {
    return std::make_shared<Texture>(width, height, fill);
  }
  // PNG or JPEG; nullptr (and a warning) when missing or undecodable.
  static TexturePtr LoadFile(const std::filesystem::path& file);
  static TexturePtr FromMemory(const void* data, size_t size);
  // A 1x1 white texture (shared).
  static TexturePtr White();
  // Pixel art from rows of characters, the first row at the top; `ink` gives a
  // character's colour (alpha 0 leaves the pixel clear). As wide as the longest
  // row, point-filtered; nullptr for no rows.
  static TexturePtr FromRows(const std::vector<std::string>& rows, const std::function<Color(char)>& ink,
                             std::string name = {});

  int width() const { return width_; }
  int height() const { return height_; }
  std::string name;
  FilterMode filterMode = FilterMode::Bilinear;
  WrapMode wrapMode = WrapMode::Clamp;

  // Row 0 is the top row.
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color c);
  void Fill(Color c);
  uint32_t GetPixelRGBA(int x, int y) const;  // 0xRRGGBBAA
  const std::vector<uint8_t>& pixels() const { return pixels_; }  // RGBA8, rows top-down
  std::vector<uint8_t>& mutablePixels() { MarkDirty(); return pixels_; }
  void Resize(int width, int height, Color fill = Color::clear());
  // Call after writing pixels directly (SetPixel/Fill do it).
  void MarkDirty() { ++version_; }
  uint64_t version() const { return version_; }
  uint64_t id() const { return id_; }

  // Ids of textures destroyed since the last call (the device frees their copies).
  static std::vector<uint64_t> TakeReleasedIds();

  // PNG of the pixels; false on failure.
  bool SavePng(const std::filesystem::path& file) const;
  std::vector<uint8_t> EncodePng() const;
  std::vector<uint8_t> EncodeJpeg(int quality = 75) const;
  // Replaces size and pixels with a decoded PNG or JPEG; false (unchanged) on bad data.
  bool LoadImage(const void* data, size_t size);

 protected:
  int width_, height_;
  std::vector<uint8_t> pixels_;
  uint64_t version_ = 1;
  uint64_t id_;
};

}  // namespace eng
