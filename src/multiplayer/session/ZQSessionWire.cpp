/*
 * Encodes and decodes the primitive fields that session frames are made of. The writer only
 * appends to its byte vector, while the reader moves a cursor over a span it does not own, so the
 * bytes must outlive the reader. The first failed read is remembered, and later reads give zero or
 * empty values without moving the cursor, so a caller can read a run of fields and test ok() once
 * at the end. Both string directions cut to UTF-16 units, but the writer repairs bad UTF-8 where
 * the reader rejects it.
 */
#include "multiplayer/session/ZQSessionWire.h"

#include <algorithm>
#include <cstring>

#include "engine/core/TextUtil.h"

namespace {

size_t SeqLen(unsigned char c) {
  if (c < 0x80) return 1;
  if ((c & 0xE0) == 0xC0) return 2;
  if ((c & 0xF0) == 0xE0) return 3;
  if ((c & 0xF8) == 0xF0) return 4;
  return 0;
}

// Length of the valid UTF-8 sequence at s[i], or 0 when it is not one.
size_t ValidSeqAt(std::string_view s, size_t i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  size_t n = SeqLen(c);
  // A sequence cut off by the end of the text counts as invalid, which also keeps substr from
  // handing on a shortened piece.
  if (n == 0 || i + n > s.size()) return 0;
  if (n == 1) return 1;
  return eng::IsValidUtf8(s.substr(i, n)) ? n : 0;
}

}  // namespace

std::string ZQRepairUtf8(std::string_view s) {
  if (eng::IsValidUtf8(s)) return std::string(s);
  std::string out;
  out.reserve(s.size() + 8);
  for (size_t i = 0; i < s.size();) {
    size_t n = ValidSeqAt(s, i);
    if (n == 0) {
      out += "\xEF\xBF\xBD";
      // Passing over one byte only lets a good character after a broken lead byte survive: C3 41
      // becomes U+FFFD followed by 'A'.
      ++i;
    } else {
      out.append(s.substr(i, n));
      i += n;
    }
  }
  return out;
}

void ZQByteWriter::WriteU16(uint16_t v) {
  const uint8_t b[2] = {static_cast<uint8_t>(v & 0xFF), static_cast<uint8_t>(v >> 8)};
  bytes_.insert(bytes_.end(), b, b + 2);
}

void ZQByteWriter::WriteU32(uint32_t v) {
  const uint8_t b[4] = {static_cast<uint8_t>(v & 0xFF), static_cast<uint8_t>((v >> 8) & 0xFF),
                        static_cast<uint8_t>((v >> 16) & 0xFF), static_cast<uint8_t>(v >> 24)};
  bytes_.insert(bytes_.end(), b, b + 4);
}

void ZQByteWriter::WriteFloat(float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  WriteU32(bits);
}

void ZQByteWriter::Write7BitLength(uint32_t v) {
  // Seven bits go out per byte, lowest group first, with the top bit meaning that more follow: 300
  // becomes AC 02.
  while (v >= 0x80) {
    bytes_.push_back(static_cast<uint8_t>(v | 0x80));
    v >>= 7;
  }
  bytes_.push_back(static_cast<uint8_t>(v));
}

void ZQByteWriter::WriteSafeString(std::string_view value, size_t maxUnits) {
  // The repair comes before the cut so that units are counted on valid text; the prefix then holds
  // the bytes left after both steps.
  std::string text = eng::TruncateUtf16(ZQRepairUtf8(value), maxUnits);
  Write7BitLength(static_cast<uint32_t>(text.size()));
  bytes_.insert(bytes_.end(), text.begin(), text.end());
}

void ZQByteReader::Fail(std::string reason) {
  // The reason must not be empty, because ok() is judged by error_ being empty.
  if (error_.empty()) error_ = std::move(reason);
}

bool ZQByteReader::Need(size_t n, const char* field) {
  if (!ok()) return false;
  // Subtracting cannot wrap, since pos_ never passes the end, whereas pos_ + n could for a huge n.
  if (data_.size() - pos_ < n) {
    Fail(std::string("frame ends inside field '") + field + "'");
    return false;
  }
  return true;
}

uint8_t ZQByteReader::ReadByte(const char* field) {
  if (!Need(1, field)) return 0;
  return data_[pos_++];
}

uint16_t ZQByteReader::ReadU16(const char* field) {
  if (!Need(2, field)) return 0;
  uint16_t v = static_cast<uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
  pos_ += 2;
  return v;
}

uint32_t ZQByteReader::ReadU32(const char* field) {
  if (!Need(4, field)) return 0;
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(data_[pos_ + i]) << (8 * i);
  pos_ += 4;
  return v;
}

float ZQByteReader::ReadFloat(const char* field) {
  uint32_t bits = ReadU32(field);
  float v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

std::string ZQByteReader::ReadSafeString(const char* field, size_t maxUnits) {
  if (!ok()) return {};
  // Unsigned LEB128 of at most five groups; the count must fit a signed 32-bit value.
  uint32_t length = 0;
  int shift = 0;
  for (int i = 0;; ++i) {
    if (i == 5) {
      Fail(std::string("malformed length prefix of '") + field + "'");
      return {};
    }
    if (!Need(1, field)) return {};
    uint8_t b = data_[pos_++];
    // The fifth group starts at bit 28, so only its low three bits may be set; this holds the
    // length to 0x7FFFFFFF and also refuses a continuation bit.
    if (i == 4 && (b & 0xF8) != 0) {
      Fail(std::string("malformed length prefix of '") + field + "'");
      return {};
    }
    length |= static_cast<uint32_t>(b & 0x7F) << shift;
    shift += 7;
    if ((b & 0x80) == 0) break;
  }
  if (length > data_.size() - pos_) {
    Fail(std::string("length of '") + field + "' (" + std::to_string(length) +
         " bytes) runs past the end of the frame");
    return {};
  }
  std::string_view raw(reinterpret_cast<const char*>(data_.data() + pos_), length);
  // The cursor passes the whole field before the text is cut, so an overlong string does not
  // misalign the next field.
  pos_ += length;
  if (!eng::IsValidUtf8(raw)) {
    Fail(std::string("field '") + field + "' is not valid UTF-8");
    return {};
  }
  return eng::TruncateUtf16(raw, maxUnits);
}

void ZQByteReader::SkipAtMost(size_t n) {
  if (!ok()) return;
  pos_ += std::min(n, data_.size() - pos_);
}
