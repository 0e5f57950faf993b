#include "support/HostileInput.h"

#include <zlib.h>

#include <fstream>
#include <sstream>
#include <vector>

namespace test {

namespace {

void Be32(std::string& out, uint32_t v) {
  for (int i = 3; i >= 0; --i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

void Chunk(std::string& png, const char* type, const std::string& data) {
  Be32(png, static_cast<uint32_t>(data.size()));
  std::string body = std::string(type, 4) + data;
  png += body;
  Be32(png, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

int64_t StatusKb(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(field, 0) == 0) {
      std::istringstream s(line.substr(line.find(':') + 1));
      int64_t kb = 0;
      s >> kb;
      return kb;
    }
  return 0;
}

}  // namespace

std::string BombPng(uint32_t w, uint32_t h) {
  std::string png("\x89PNG\r\n\x1a\n", 8);
  std::string ihdr;
  Be32(ihdr, w);
  Be32(ihdr, h);
  ihdr += std::string("\x01\x00\x00\x00\x00", 5);  // 1-bit greyscale, no interlace
  Chunk(png, "IHDR", ihdr);
  // Rows of a filter byte and ceil(w / 8) zero bytes, deflated as they stream.
  const size_t row = 1 + (w + 7) / 8;
  std::vector<Bytef> zeros(row, 0), out(1 << 16);
  std::string idat;
  z_stream z{};
  deflateInit(&z, 9);
  for (uint32_t y = 0; y <= h; ++y) {
    z.next_in = zeros.data();
    z.avail_in = y < h ? static_cast<uInt>(row) : 0;
    const int flush = y < h ? Z_NO_FLUSH : Z_FINISH;
    do {
      z.next_out = out.data();
      z.avail_out = static_cast<uInt>(out.size());
      deflate(&z, flush);
      idat.append(reinterpret_cast<char*>(out.data()), out.size() - z.avail_out);
    } while (z.avail_out == 0);
  }
  deflateEnd(&z);
  Chunk(png, "IDAT", idat);
  Chunk(png, "IEND", "");
  return png;
}

int64_t PeakMemoryRise(const std::function<void()>& work) {
  std::ofstream("/proc/self/clear_refs") << "5";  // peak := current
  const int64_t before = StatusKb("VmRSS:");
  work();
  return (StatusKb("VmHWM:") - before) * 1024;
}

}  // namespace test
