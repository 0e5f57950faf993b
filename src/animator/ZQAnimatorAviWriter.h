#pragma once
// Motion-JPEG AVI files: one video stream of JPEG frames with an index. The
// layout is fixed (a 224-byte header, the frames in a "movi" list, then
// "idx1"), so standard players open it and our reader checks it.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace ZQAnimatorAvi {

constexpr int kHeaderBytes = 224;
constexpr int kMoviCodeOffset = 220;

// Writes the file (through a temporary file renamed into place). Throws
// std::runtime_error when it cannot be written.
void WriteAvi(const std::filesystem::path& path, const std::vector<std::vector<uint8_t>>& jpgs, int fps, int width,
              int height);

// What a reader finds in such a file.
struct AviInfo {
  uint32_t microsecondsPerFrame = 0;
  uint32_t totalFrames = 0;
  uint32_t width = 0, height = 0;
  uint32_t rate = 0, scale = 0;
  std::string handler, compression;
  uint32_t flags = 0;
  struct Frame {
    uint32_t offset = 0;  // from the "movi" code
    uint32_t size = 0;
    uint32_t flags = 0;
  };
  std::vector<Frame> index;    // from idx1
  std::vector<Frame> chunks;   // "00dc" chunks found walking the movi list
};

// Walks the RIFF structure with bounds checks; false with *error when the file
// is not a well-formed MJPEG AVI of this layout or its index disagrees with
// its chunks.
bool ReadAvi(const std::vector<uint8_t>& bytes, AviInfo& out, std::string* error);

}  // namespace ZQAnimatorAvi
