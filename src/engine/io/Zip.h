#pragma once
// Reading ZIP archives: the entry list (raw names, declared sizes, file kinds)
// and bounded reads of entry data. Nothing here writes files.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace eng {

struct ZipEntryInfo {
  // Full name as stored; the reader ends names at a NUL byte, so none reaches a path.
  std::string name;
  uint64_t size = 0;         // declared uncompressed size
  uint64_t compressedSize = 0;
  // Kind from the Unix mode bits when the archive carries them; entries
  // without a Unix mode are regular files (or folders by a trailing "/").
  bool isDirectory = false;
  bool isSymlink = false;
  bool isOtherSpecial = false;  // device, fifo, socket
  bool encrypted = false;
};

class ZipArchive {
 public:
  ~ZipArchive();
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  // nullptr with *error on failure.
  static std::unique_ptr<ZipArchive> Open(const std::filesystem::path& file, std::string* error);
  static std::unique_ptr<ZipArchive> OpenMemory(std::string_view bytes, std::string* error);

  uint64_t EntryCount() const;
  // False with *error when the entry cannot be described.
  bool Entry(uint64_t index, ZipEntryInfo& out, std::string* error) const;
  // Streams the entry's data in chunks. Fails when the data exceeds maxBytes,
  // when the sink returns false, or on a read, decompression or CRC error.
  // *produced receives the number of bytes handed to the sink.
  bool Stream(uint64_t index, uint64_t maxBytes, const std::function<bool(const char*, size_t)>& sink,
              uint64_t* produced, std::string* error) const;
  // The whole entry when it holds at most maxBytes.
  bool Read(uint64_t index, uint64_t maxBytes, std::string& out, std::string* error) const;

 private:
  ZipArchive() = default;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
