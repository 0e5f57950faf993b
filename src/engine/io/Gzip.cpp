/*
 * Converts a byte string to a gzip stream and back in memory through zlib. Compression is a single
 * deflate call into a buffer sized beforehand. Decompression cannot know its output size, so it
 * loops over a fixed buffer and checks a limit as the output grows.
 */
#include "engine/io/Gzip.h"

#include <zlib.h>

namespace eng {

std::string GzipCompress(std::string_view data) {
  z_stream zs{};
  // 15 selects the 32 KB window; adding 16 makes zlib write a gzip header and trailer instead of
  // its own.
  if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
  std::string out;
  out.resize(deflateBound(&zs, static_cast<uLong>(data.size())) + 32);
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  zs.avail_in = static_cast<uInt>(data.size());
  zs.next_out = reinterpret_cast<Bytef*>(out.data());
  zs.avail_out = static_cast<uInt>(out.size());
  int rc = deflate(&zs, Z_FINISH);
  out.resize(zs.total_out);
  deflateEnd(&zs);
  return rc == Z_STREAM_END ? out : std::string();
}

bool GzipDecompress(std::string_view data, std::string& out, std::string* error, size_t maxBytes) {
  auto fail = [&](const char* why) {
    if (error) *error = why;
    out.clear();
    return false;
  };
  out.clear();
  // 18 bytes are the 10-byte header plus the 8-byte trailer.
  if (data.size() < 18 || static_cast<unsigned char>(data[0]) != 0x1f || static_cast<unsigned char>(data[1]) != 0x8b)
    return fail("not a gzip stream");
  z_stream zs{};
  if (inflateInit2(&zs, 15 + 16) != Z_OK) return fail("inflate could not start");
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  zs.avail_in = static_cast<uInt>(data.size());
  char buf[16384];
  int rc = Z_OK;
  while (rc != Z_STREAM_END) {
    zs.next_out = reinterpret_cast<Bytef*>(buf);
    zs.avail_out = sizeof buf;
    rc = inflate(&zs, Z_NO_FLUSH);
    if (rc != Z_OK && rc != Z_STREAM_END) {
      inflateEnd(&zs);
      return fail("corrupt gzip stream");
    }
    out.append(buf, sizeof buf - zs.avail_out);
    if (out.size() > maxBytes) {
      inflateEnd(&zs);
      return fail("gzip stream too large");
    }
    // With input used up and room left in buf, inflate has nothing pending, so the stream's end is
    // missing.
    if (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0) {
      inflateEnd(&zs);
      return fail("gzip stream cut short");
    }
  }
  inflateEnd(&zs);
  return true;
}

}  // namespace eng
