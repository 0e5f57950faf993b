#pragma once
// gzip streams (RFC 1952) in memory, over zlib.
#include <cstddef>
#include <string>
#include <string_view>

namespace eng {

// Compresses `data` into one gzip stream at zlib's default level.
std::string GzipCompress(std::string_view data);
// Decompresses one gzip stream; false (with a reason in *error) for a stream
// that is not gzip, is cut short, or would inflate beyond `maxBytes`.
bool GzipDecompress(std::string_view data, std::string& out, std::string* error = nullptr,
                    size_t maxBytes = 64u << 20);

}  // namespace eng
