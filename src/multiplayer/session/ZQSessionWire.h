#pragma once
// Little-endian byte writer and bounded reader of the session frames.
// The reader faces the network: every read checks the remaining bytes, a
// failure latches with a reason and later reads return zero values.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class ZQByteWriter {
 public:
  ZQByteWriter() { bytes_.reserve(512); }
  void WriteByte(uint8_t v) { bytes_.push_back(v); }
  void WriteInt16(int16_t v) { WriteU16(static_cast<uint16_t>(v)); }
  void WriteU16(uint16_t v);
  void WriteInt32(int32_t v) { WriteU32(static_cast<uint32_t>(v)); }
  void WriteU32(uint32_t v);
  void WriteFloat(float v);
  void Write7BitLength(uint32_t v);
  // Cuts to maxUnits UTF-16 units (never inside a surrogate pair), repairs
  // invalid UTF-8 with U+FFFD so every value can be encoded, then writes the
  // byte count and the bytes.
  void WriteSafeString(std::string_view value, size_t maxUnits);
  const std::vector<uint8_t>& bytes() const { return bytes_; }
  std::vector<uint8_t> Take() { return std::move(bytes_); }

 private:
  std::vector<uint8_t> bytes_;
};

class ZQByteReader {
 public:
  explicit ZQByteReader(std::span<const uint8_t> data) : data_(data) {}
  uint8_t ReadByte(const char* field);
  int16_t ReadInt16(const char* field) { return static_cast<int16_t>(ReadU16(field)); }
  uint16_t ReadU16(const char* field);
  int32_t ReadInt32(const char* field) { return static_cast<int32_t>(ReadU32(field)); }
  uint32_t ReadU32(const char* field);
  float ReadFloat(const char* field);
  // Reads the whole field, checks it is valid UTF-8, then cuts to maxUnits.
  std::string ReadSafeString(const char* field, size_t maxUnits);
  // Skips up to n bytes (never past the end).
  void SkipAtMost(size_t n);

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  void Fail(std::string reason);
  size_t remaining() const { return ok() ? data_.size() - pos_ : 0; }
  size_t position() const { return pos_; }

 private:
  bool Need(size_t n, const char* field);
  std::span<const uint8_t> data_;
  size_t pos_ = 0;
  std::string error_;
};

// Replaces every invalid UTF-8 sequence by U+FFFD.
std::string ZQRepairUtf8(std::string_view s);
