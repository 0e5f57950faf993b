#pragma once
// SHA-256 (FIPS 180-4): fingerprints and the hashes of secrets that must not be
// kept in the clear.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace eng {

std::array<uint8_t, 32> Sha256(std::string_view data);
// The digest as 64 lower-case hexadecimal digits.
std::string Sha256Hex(std::string_view data);

}  // namespace eng
