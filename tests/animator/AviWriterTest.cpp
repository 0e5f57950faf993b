// The Motion-JPEG AVI container: header fields, chunk padding and the index.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "animator/ZQAnimatorAviExporter.h"
#include "animator/ZQAnimatorAviWriter.h"
#include "engine/io/Image.h"
#include "support/EngineFixture.h"

namespace {

// Writes clips with the AVI writer, reads them back as bytes and checks them twice: through the
// AviInfo that ReadAvi fills and, for some fields at fixed places, straight from the bytes with
// U32. The raw look catches a mistake that writer and reader might share. Damaged copies of a good
// clip must be refused with a message. The exporter's frame count, scaling and JPEG encoding are
// tested apart from the container, the last two on generated gradients.
std::vector<uint8_t> ReadAll(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

// Little-endian read with no bounds check, so at + 3 must lie inside b. The top byte is cast
// before its shift because a byte promotes to int, where 0x80 or more shifted by 24 would reach
// the sign bit.
uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24;
}

eng::Image Gradient(int w, int h, int shift) {
  eng::Image img;
  img.width = w;
  img.height = h;
  img.rgba.resize(size_t(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &img.rgba[(size_t(y) * w + x) * 4];
      // The cast wraps once shift is added: with w 1280 and shift 4, x 1279 gives 254 + 4 = 258,
      // stored as 2.
      p[0] = uint8_t(x * 255 / w + shift);
      p[1] = uint8_t(y * 255 / h);
      p[2] = uint8_t(shift * 3);
      p[3] = 255;
    }
  return img;
}

TEST(AnimatorAvi, FramesPaddingAndIndexFollowTheLayout) {
  test::TempDir dir;
  const auto path = dir.path() / "Exports" / "clip.avi";
  // Lengths 5 (odd, padded), 6 and 3 (odd, last).
  const std::vector<std::vector<uint8_t>> frames = {{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10, 11}, {12, 13, 14}};
  ZQAnimatorAvi::WriteAvi(path, frames, 30, 1280, 720);
  const auto b = ReadAll(path);
  ZQAnimatorAvi::AviInfo info;
  std::string error;
  ASSERT_TRUE(ZQAnimatorAvi::ReadAvi(b, info, &error)) << error;
  EXPECT_EQ(info.microsecondsPerFrame, 33333u);
  EXPECT_EQ(info.totalFrames, 3u);
  EXPECT_EQ(info.width, 1280u);
  EXPECT_EQ(info.height, 720u);
  EXPECT_EQ(info.rate, 30u);
  EXPECT_EQ(info.scale, 1u);
  EXPECT_EQ(info.handler, "MJPG");
  EXPECT_EQ(info.compression, "MJPG");
  EXPECT_EQ(info.flags, 0x10u);
  ASSERT_EQ(info.index.size(), 3u);
  // Offsets count from the list's own tag, four bytes before the first chunk: 4, then 4 + 14 = 18,
  // then 18 + 14 = 32. The recorded sizes leave the pad byte out.
  EXPECT_EQ(info.index[0].offset, 4u);
  EXPECT_EQ(info.index[0].size, 5u);
  EXPECT_EQ(info.index[1].offset, 4u + 8 + 5 + 1);  // the pad byte moves the next chunk
  EXPECT_EQ(info.index[2].offset, 4u + 8 + 6 + 8 + 6);
  EXPECT_EQ(info.index[2].size, 3u);
  for (const auto& e : info.index) EXPECT_EQ(e.flags, 0x10u);
  // Fixed header values and the pad byte itself.
  EXPECT_EQ(U32(b, 60), 1280u * 720 * 3);
  EXPECT_EQ(U32(b, 148), 0xFFFFFFFFu);
  EXPECT_EQ(b[224 + 8 + 5], 0);
  EXPECT_EQ(U32(b, 4), b.size() - 8);
  // The list size takes in its four-byte tag and the padded chunks, 4 + 14 + 14 + 12 = 44, so the
  // last frame is padded too.
  EXPECT_EQ(U32(b, 216), 4u + (8 + 5 + 1) + (8 + 6) + (8 + 3 + 1));
  EXPECT_FALSE(std::filesystem::exists(path.string() + ".part"));
}

TEST(AnimatorAvi, FrameRatesAndCounts) {
  test::TempDir dir;
  const struct {
    int fps;
    uint32_t micros, rate;
  } rates[] = {{0, 1000000, 1}, {1, 1000000, 1}, {24, 41666, 24}, {240, 4166, 240}};
  for (const auto& r : rates) {
    const auto path = dir.path() / ("r" + std::to_string(r.fps) + ".avi");
    // A rate of 0 counts as 1, and the frame time is cut, not rounded: 1000000 / 24 = 41666.67
    // gives 41666.
    ZQAnimatorAvi::WriteAvi(path, {{0xFF, 0xD8}}, r.fps, 64, 36);
    ZQAnimatorAvi::AviInfo info;
    std::string error;
    ASSERT_TRUE(ZQAnimatorAvi::ReadAvi(ReadAll(path), info, &error)) << error;
    EXPECT_EQ(info.microsecondsPerFrame, r.micros) << r.fps;
    EXPECT_EQ(info.rate, r.rate) << r.fps;
    EXPECT_EQ(info.index.size(), 1u);
  }
  EXPECT_EQ(ZQAnimatorAviExporter::FrameCount(30, 30), 900);
  EXPECT_EQ(ZQAnimatorAviExporter::FrameCount(2.5f, 24), 60);
  EXPECT_EQ(ZQAnimatorAviExporter::FrameCount(3, 0), 3);
  EXPECT_EQ(ZQAnimatorAviExporter::FrameCount(0.001f, 30), 1);
  EXPECT_EQ(ZQAnimatorAviExporter::FrameCount(0, 30), 1);
}

TEST(AnimatorAvi, TheReaderRefusesDamagedFiles) {
  test::TempDir dir;
  const auto path = dir.path() / "good.avi";
  ZQAnimatorAvi::WriteAvi(path, {{1, 2, 3}, {4, 5, 6, 7}}, 30, 32, 32);
  const auto good = ReadAll(path);
  auto damaged = [&](auto change) {
    auto b = good;
    change(b);
    ZQAnimatorAvi::AviInfo info;
    std::string error;
    return !ZQAnimatorAvi::ReadAvi(b, info, &error) && !error.empty();
  };
  EXPECT_TRUE(damaged([](auto& b) { b.resize(100); }));
  EXPECT_TRUE(damaged([](auto& b) { b.pop_back(); }));
  EXPECT_TRUE(damaged([](auto& b) { b[0] = 'X'; }));
  EXPECT_TRUE(damaged([](auto& b) { b[228] = 0xFF; b[229] = 0xFF; }));  // first chunk size past the list
  // An index entry ends in offset and size, four bytes each, so size() - 8 is the last offset: 16
  // becomes 18 and no longer meets a chunk.
  EXPECT_TRUE(damaged([&](auto& b) { b[b.size() - 8] += 2; }));       // last index offset
}

TEST(AnimatorAvi, EncodedFramesAreJpegsOfTheTargetSize) {
  const eng::Image small = Gradient(640, 360, 0);
  const auto jpg = ZQAnimatorAviExporter::EncodeFrame(small, 1280, 720);
  ASSERT_GT(jpg.size(), 100u);
  EXPECT_EQ(jpg[0], 0xFF);
  EXPECT_EQ(jpg[1], 0xD8);
  auto back = eng::Image::Decode(jpg.data(), jpg.size());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width, 1280);
  EXPECT_EQ(back->height, 720);
  // The stretch keeps the picture: the right edge stays red, the bottom green.
  const uint32_t px = back->PixelRGBA(1270, 700);
  // Pixel (1270, 700) comes from about (635, 350) of the small picture, where red is 253 and green
  // 247, so a bound of 200 leaves room for JPEG loss.
  EXPECT_GT(px >> 24, 200u);
  EXPECT_GT((px >> 16) & 0xff, 200u);
  const eng::Image exact = Gradient(1280, 720, 4);
  EXPECT_EQ(ZQAnimatorAviExporter::ScaleTo(exact, 1280, 720).rgba, exact.rgba);  // no rescaling at the target size
  EXPECT_THROW(ZQAnimatorAviExporter::EncodeFrame(eng::Image{}, 1280, 720), std::runtime_error);
}

}  // namespace
