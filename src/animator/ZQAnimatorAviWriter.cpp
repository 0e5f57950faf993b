#include "animator/ZQAnimatorAviWriter.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace ZQAnimatorAvi {

namespace {
class LeWriter {
 public:
  explicit LeWriter(std::fstream& f) : f_(f) {}
  void U32(uint32_t v) {
    const char b[4] = {char(v & 0xff), char((v >> 8) & 0xff), char((v >> 16) & 0xff), char((v >> 24) & 0xff)};
    f_.write(b, 4);
  }
  void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
  void U16(uint16_t v) {
    const char b[2] = {char(v & 0xff), char((v >> 8) & 0xff)};
    f_.write(b, 2);
  }
  // A four-character code, one byte a character.
  void W4(const char* code) { f_.write(code, 4); }
  void Bytes(const std::vector<uint8_t>& b) { f_.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size())); }
  void Zero() { f_.put(0); }
  int64_t Pos() { return static_cast<int64_t>(f_.tellp()); }
  void PatchU32(int64_t at, uint32_t v) {
    const int64_t back = Pos();
    f_.seekp(at);
    U32(v);
    f_.seekp(back);
  }

 private:
  std::fstream& f_;
};
}  // namespace

void WriteAvi(const std::filesystem::path& path, const std::vector<std::vector<uint8_t>>& jpgs, int fps, int width,
              int height) {
  const int f = std::max(1, fps);
  const int n = static_cast<int>(jpgs.size());
  const int w = width, h = height;
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  std::filesystem::path tmp = path;
  tmp += ".part";
  {
    std::fstream file(tmp, std::ios::in | std::ios::out | std::ios::binary | std::ios::trunc);
    if (!file) throw std::runtime_error("Could not open " + path.string() + " for writing");
    LeWriter o(file);
    o.W4("RIFF");
    const int64_t riffSize = o.Pos();
    o.U32(0);
    o.W4("AVI ");
    o.W4("LIST");
    const int64_t hdrlSize = o.Pos();
    o.U32(0);
    const int64_t hdrlStart = o.Pos();
    o.W4("hdrl");
    o.W4("avih");
    o.U32(56);
    o.U32(static_cast<uint32_t>(1000000 / f));
    o.U32(0);
    o.U32(0);
    o.U32(0x10);
    o.I32(n);
    o.U32(0);
    o.U32(1);
    o.I32(w * h * 3);
    o.I32(w);
    o.I32(h);
    for (int i = 0; i < 4; ++i) o.U32(0);
    o.W4("LIST");
    const int64_t strlSize = o.Pos();
    o.U32(0);
    const int64_t strlStart = o.Pos();
    o.W4("strl");
    o.W4("strh");
    o.U32(56);
    o.W4("vids");
    o.W4("MJPG");
    o.U32(0);
    o.U16(0);
    o.U16(0);
    o.U32(0);
    o.U32(1);
    o.I32(f);
    o.U32(0);
    o.I32(n);
    o.I32(w * h * 3);
    o.I32(-1);
    o.U32(0);
    o.U16(0);
    o.U16(0);
    o.U16(static_cast<uint16_t>(w));
    o.U16(static_cast<uint16_t>(h));
    o.W4("strf");
    o.U32(40);
    o.U32(40);
    o.I32(w);
    o.I32(h);
    o.U16(1);
    o.U16(24);
    o.W4("MJPG");
    o.I32(w * h * 3);
    for (int i = 0; i < 4; ++i) o.U32(0);
    const int64_t strfEnd = o.Pos();
    o.PatchU32(strlSize, static_cast<uint32_t>(strfEnd - strlStart));
    o.PatchU32(hdrlSize, static_cast<uint32_t>(strfEnd - hdrlStart));
    o.W4("LIST");
    const int64_t moviSize = o.Pos();
    o.U32(0);
    const int64_t movi = o.Pos();
    o.W4("movi");
    std::vector<uint32_t> offsets;
    offsets.reserve(jpgs.size());
    for (const auto& jpg : jpgs) {
      offsets.push_back(static_cast<uint32_t>(o.Pos() - movi));
      o.W4("00dc");
      o.U32(static_cast<uint32_t>(jpg.size()));
      o.Bytes(jpg);
      if (jpg.size() % 2 == 1) o.Zero();
    }
    o.PatchU32(moviSize, static_cast<uint32_t>(o.Pos() - movi));
    o.W4("idx1");
    o.U32(static_cast<uint32_t>(16 * n));
    for (size_t i = 0; i < jpgs.size(); ++i) {
      o.W4("00dc");
      o.U32(0x10);
      o.U32(offsets[i]);
      o.U32(static_cast<uint32_t>(jpgs[i].size()));
    }
    o.PatchU32(riffSize, static_cast<uint32_t>(o.Pos() - 8));
    file.flush();
    if (!file) {
      file.close();
      std::filesystem::remove(tmp, ec);
      throw std::runtime_error("Could not write " + path.string());
    }
  }
  std::filesystem::rename(tmp, path, ec);
  if (ec) {
    std::filesystem::remove(tmp, ec);
    throw std::runtime_error("Could not write " + path.string());
  }
}

namespace {
struct Reader {
  const std::vector<uint8_t>& b;
  bool Has(size_t at, size_t n) const { return at <= b.size() && n <= b.size() - at; }
  uint32_t U32(size_t at) const {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
  }
  std::string Code(size_t at) const { return std::string(reinterpret_cast<const char*>(&b[at]), 4); }
};
bool Fail(std::string* error, const std::string& m) {
  if (error) *error = m;
  return false;
}
}  // namespace

bool ReadAvi(const std::vector<uint8_t>& bytes, AviInfo& out, std::string* error) {
  Reader r{bytes};
  out = AviInfo{};
  if (!r.Has(0, kHeaderBytes)) return Fail(error, "shorter than the header");
  if (r.Code(0) != "RIFF" || r.Code(8) != "AVI ") return Fail(error, "not a RIFF AVI file");
  if (uint64_t(r.U32(4)) + 8 != bytes.size()) return Fail(error, "RIFF size does not match the file");
  if (r.Code(12) != "LIST" || r.Code(20) != "hdrl" || r.Code(24) != "avih") return Fail(error, "no header list");
  if (r.U32(16) != 192 || r.U32(92) != 116) return Fail(error, "header list sizes are wrong");
  out.microsecondsPerFrame = r.U32(32);
  out.flags = r.U32(44);
  out.totalFrames = r.U32(48);
  out.width = r.U32(64);
  out.height = r.U32(68);
  if (r.Code(88) != "LIST" || r.Code(96) != "strl" || r.Code(100) != "strh" || r.Code(108) != "vids")
    return Fail(error, "no video stream header");
  out.handler = r.Code(112);
  out.scale = r.U32(128);
  out.rate = r.U32(132);
  if (r.Code(164) != "strf") return Fail(error, "no stream format");
  out.compression = r.Code(188);
  if (r.Code(212) != "LIST" || r.Code(kMoviCodeOffset) != "movi") return Fail(error, "no movi list");
  const uint64_t moviSize = r.U32(216);
  const uint64_t moviEnd = uint64_t(kMoviCodeOffset) + moviSize;
  if (moviEnd > bytes.size()) return Fail(error, "movi list runs past the end");
  size_t at = kMoviCodeOffset + 4;
  while (at < moviEnd) {
    if (!r.Has(at, 8) || at + 8 > moviEnd) return Fail(error, "truncated chunk header");
    const std::string code = r.Code(at);
    const uint32_t size = r.U32(at + 4);
    if (at + 8 + uint64_t(size) > moviEnd) return Fail(error, "chunk runs past the movi list");
    if (code == "00dc") out.chunks.push_back({uint32_t(at - kMoviCodeOffset), size, 0});
    at += 8 + size + (size & 1);
  }
  if (at != moviEnd) return Fail(error, "movi list size is off by the padding");
  if (!r.Has(at, 8) || r.Code(at) != "idx1") return Fail(error, "no idx1 index");
  const uint32_t idxSize = r.U32(at + 4);
  if (idxSize % 16 != 0 || !r.Has(at + 8, idxSize)) return Fail(error, "index size is wrong");
  for (size_t e = at + 8; e < at + 8 + idxSize; e += 16) {
    if (r.Code(e) != "00dc") return Fail(error, "index entry of another stream");
    out.index.push_back({r.U32(e + 8), r.U32(e + 12), r.U32(e + 4)});
  }
  if (out.index.size() != out.chunks.size()) return Fail(error, "index and chunks differ in number");
  for (size_t i = 0; i < out.index.size(); ++i)
    if (out.index[i].offset != out.chunks[i].offset || out.index[i].size != out.chunks[i].size)
      return Fail(error, "index entry " + std::to_string(i) + " does not point at its chunk");
  return true;
}

}  // namespace ZQAnimatorAvi
