/*
 * Keeps an image in memory as RGBA bytes, four per pixel, row after row, and converts it from and
 * to encoded files. Every method that changes the pixels finishes with MarkDirty. Each texture
 * draws a unique id from an atomic counter; its destructor queues that id under a mutex until
 * TakeReleasedIds collects it.
 */
#include "engine/sprite/Texture.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include "engine/core/Files.h"
#include "engine/io/Image.h"
#include "engine/core/Log.h"

namespace eng {

namespace {
std::atomic<uint64_t> gNextTextureId{1};
// Clamps to 0..1, then adds a half so the cast rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, and
// 1 gives 255.
uint8_t ToByte(float v) {
  v = v < 0 ? 0 : (v > 1 ? 1 : v);
  return uint8_t(v * 255.0f + 0.5f);
}
}  // namespace

// Sizes below 1 become 1, so a texture made here has at least one pixel. Ids start at 1, so 0 is
// not handed out.
Texture::Texture(int width, int height, Color fill)
    : width_(width > 0 ? width : 1), height_(height > 0 ? height : 1), id_(gNextTextureId++) {
  pixels_.resize(size_t(width_) * size_t(height_) * 4);
  if (fill == Color::clear()) MarkDirty();  // the new pixels are clear already
  else Fill(fill);
}

namespace {
// Ids of destroyed textures, for the backends to free their copies. Never
// destroyed itself: textures held by statics are released after every
// function-local static is gone, at the very end of the process.
struct ReleasedIds {
  // Guards ids, since the last reference to a texture may be dropped on any thread.
  std::mutex mu;
  std::vector<uint64_t> ids;
};
ReleasedIds& Released() {
  static auto* r = new ReleasedIds();
  return *r;
}
}  // namespace

Texture::~Texture() {
  ReleasedIds& r = Released();
  std::lock_guard<std::mutex> lk(r.mu);
  r.ids.push_back(id_);
}

std::vector<uint64_t> Texture::TakeReleasedIds() {
  ReleasedIds& r = Released();
  std::lock_guard<std::mutex> lk(r.mu);
  std::vector<uint64_t> out;
  // The swap empties the queue while the lock is held, so each id is handed out once; the caller
  // must pass it on to whoever still keeps a copy.
  out.swap(r.ids);
  return out;
}

TexturePtr Texture::FromMemory(const void* data, size_t size) {
  std::string err;
  auto img = Image::Decode(data, size, &err);
  if (!img) {
    Log::Warning("Texture decode failed: " + err);
    return nullptr;
  }
  auto t = std::make_shared<Texture>(img->width, img->height);
  // The decoded bytes replace the constructor's buffer. They must amount to width * height * 4,
  // because the pixel accessors check only x and y against the size.
  t->pixels_ = std::move(img->rgba);
  t->MarkDirty();
  return t;
}

TexturePtr Texture::LoadFile(const std::filesystem::path& file) {
  auto bytes = Files::ReadText(file, 256u << 20);
  if (!bytes) {
    Log::Warning("Texture not found: " + file.string());
    return nullptr;
  }
  auto t = FromMemory(bytes->data(), bytes->size());
  if (t) t->name = file.stem().string();
  return t;
}

TexturePtr Texture::FromRows(const std::vector<std::string>& rows, const std::function<Color(char)>& ink,
                             std::string name) {
  int w = 0;
  // The widest row sets the width; shorter rows leave their right end at the default fill. No
  // rows, or only empty ones, give nullptr.
  for (const auto& r : rows) w = std::max(w, static_cast<int>(r.size()));
  if (w == 0) return nullptr;
  auto tex = Create(w, static_cast<int>(rows.size()));
  tex->name = std::move(name);
  tex->filterMode = FilterMode::Point;
  for (size_t y = 0; y < rows.size(); ++y)
    for (size_t x = 0; x < rows[y].size(); ++x) {
      const Color c = ink(rows[y][x]);
      // Characters whose ink has zero alpha are not written and keep the fill as well.
      if (c.a > 0) tex->SetPixel(static_cast<int>(x), static_cast<int>(y), c);
    }
  return tex;
}

TexturePtr Texture::White() {
  // Built on first use and shared by all callers, so drawing into it would change it for everyone.
  static TexturePtr white = [] {
    auto t = std::make_shared<Texture>(1, 1, Color::white());
    t->name = "white";
    return t;
  }();
  return white;
}

Color Texture::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
  // Widening y first makes the index size_t arithmetic, so it can't overflow an int on large
  // images.
  const uint8_t* p = &pixels_[(size_t(y) * width_ + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

uint32_t Texture::GetPixelRGBA(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  const uint8_t* p = &pixels_[(size_t(y) * width_ + x) * 4];
  // Red lands in the top byte and alpha in the lowest: opaque red is 0xFF0000FF.
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

void Texture::SetPixel(int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = &pixels_[(size_t(y) * width_ + x) * 4];
  p[0] = ToByte(c.r);
  p[1] = ToByte(c.g);
  p[2] = ToByte(c.b);
  p[3] = ToByte(c.a);
  MarkDirty();
}

void Texture::Fill(Color c) {
  // The colour is converted once, ahead of the loop, and the texture marked once, unlike a
  // SetPixel per pixel.
  const uint8_t v[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
  for (size_t i = 0; i < pixels_.size(); i += 4)
    for (int k = 0; k < 4; ++k) pixels_[i + k] = v[k];
  MarkDirty();
}

// The old image is discarded, not scaled, and the id stays the same.
void Texture::Resize(int width, int height, Color fill) {
  width_ = width > 0 ? width : 1;
  height_ = height > 0 ? height : 1;
  pixels_.assign(size_t(width_) * size_t(height_) * 4, 0);
  // Clear already (render targets are resized for every cache build of a new size).
  if (fill == Color::clear()) MarkDirty();
  else Fill(fill);
}

std::vector<uint8_t> Texture::EncodePng() const {
  Image img;
  img.width = width_;
  img.height = height_;
  // Encoding works on a full copy of the pixels, as do EncodeJpeg and SavePng.
  img.rgba = pixels_;
  return img.EncodePng();
}

std::vector<uint8_t> Texture::EncodeJpeg(int quality) const {
  Image img;
  img.width = width_;
  img.height = height_;
  img.rgba = pixels_;
  return img.EncodeJpeg(quality);
}

// Decodes into a separate image first, so on failure the texture keeps its size and pixels. On
// success it keeps its id and everyone holding it sees the new picture.
bool Texture::LoadImage(const void* data, size_t size) {
  std::string err;
  auto img = Image::Decode(data, size, &err);
  if (!img) {
    Log::Warning("Texture decode failed: " + err);
    return false;
  }
  width_ = img->width;
  height_ = img->height;
  pixels_ = std::move(img->rgba);
  MarkDirty();
  return true;
}

bool Texture::SavePng(const std::filesystem::path& file) const {
  Image img;
  img.width = width_;
  img.height = height_;
  img.rgba = pixels_;
  return img.WritePng(file);
}

}  // namespace eng
