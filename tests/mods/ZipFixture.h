/*
 * Entries queue up through chained Add calls, and nothing is encoded until Bytes runs. Bytes makes
 * one pass that fills two buffers, the local headers with their data and the central directory,
 * then joins them and appends the end record. Write puts the same bytes on disk. Bytes leaves the
 * queue as it was, so one fixture can be written repeatedly or extended in between.
 */
#pragma once
// Builds ZIP archives byte by byte (stored entries), so tests can craft what a
// normal writer refuses: hostile names, links, lying sizes.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace test {

class ZipFixture {
 public:
  struct Entry {
    std::string name;
    std::string data;
    uint32_t unixMode = 0100644;   // regular file
    // Wider than the 32-bit field, so -1 stays free as the marker and 0 can still be declared as a
    // lie.
    int64_t declaredSize = -1;     // -1: the real size
    int64_t declaredCrc = -1;      // -1: the real CRC
  };
  ZipFixture& Add(std::string name, std::string data) {
    entries_.push_back({std::move(name), std::move(data)});
    return *this;
  }
  ZipFixture& Add(Entry e) {
    entries_.push_back(std::move(e));
    return *this;
  }
  std::string Bytes() const {
    std::string out, central;
    for (const auto& e : entries_) {
      uint32_t crc = e.declaredCrc >= 0 ? static_cast<uint32_t>(e.declaredCrc) : Crc32(e.data);
      uint32_t usize = e.declaredSize >= 0 ? static_cast<uint32_t>(e.declaredSize) : static_cast<uint32_t>(e.data.size());
      // Always the real length, even when declaredSize lies, so the stored data still ends where
      // the next header begins.
      uint32_t csize = static_cast<uint32_t>(e.data.size());
      // Must be read before this entry's header is appended. After a first entry "a" holding "hi",
      // the second starts at 30 + 1 + 2 = 33.
      uint32_t offset = static_cast<uint32_t>(out.size());
      Put32(out, 0x04034b50); Put16(out, 20); Put16(out, 0); Put16(out, 0); Put16(out, 0); Put16(out, 0x21);
      Put32(out, crc); Put32(out, csize); Put32(out, usize);
      Put16(out, static_cast<uint16_t>(e.name.size())); Put16(out, 0);
      out += e.name;
      out += e.data;
      Put32(central, 0x02014b50); Put16(central, 0x031e); Put16(central, 20); Put16(central, 0); Put16(central, 0);
      Put16(central, 0); Put16(central, 0x21); Put32(central, crc); Put32(central, csize); Put32(central, usize);
      Put16(central, static_cast<uint16_t>(e.name.size())); Put16(central, 0); Put16(central, 0); Put16(central, 0);
      // The mode sits in the upper 16 bits of the external attributes; the 3 in the high byte of
      // 0x031e marks them as Unix ones.
      Put16(central, 0); Put32(central, e.unixMode << 16); Put32(central, offset);
      central += e.name;
    }
    uint32_t cdOffset = static_cast<uint32_t>(out.size());
    out += central;
    Put32(out, 0x06054b50); Put16(out, 0); Put16(out, 0);
    Put16(out, static_cast<uint16_t>(entries_.size())); Put16(out, static_cast<uint16_t>(entries_.size()));
    Put32(out, static_cast<uint32_t>(central.size())); Put32(out, cdOffset); Put16(out, 0);
    return out;
  }
  void Write(const std::filesystem::path& p) const {
    std::ofstream f(p, std::ios::binary);
    std::string b = Bytes();
    f.write(b.data(), static_cast<std::streamsize>(b.size()));
  }
  static uint32_t Crc32(const std::string& d) {
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : d) {
      c ^= b;
      // The subtraction gives an all-ones mask when the low bit is set and zero otherwise,
      // applying the polynomial without a branch.
      for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
  }

 private:
  static void Put16(std::string& s, uint16_t v) { s += static_cast<char>(v & 0xff); s += static_cast<char>(v >> 8); }
  // Low half first, as ZIP fields are little-endian, whatever the host's byte order.
  static void Put32(std::string& s, uint32_t v) { Put16(s, static_cast<uint16_t>(v & 0xffff)); Put16(s, static_cast<uint16_t>(v >> 16)); }
  std::vector<Entry> entries_;
};

}  // namespace test
