#pragma once
// Text and number helpers used across the game (one place for each rule).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace eng {

// Rounds halves to even (what players see). Never use std::round for display.
double RoundHalfEven(double v);
float RoundHalfEvenF(float v);
// Rounds halves to even at `digits` decimals.
double RoundHalfEven(double v, int digits);
inline double TruncateTowardZero(double v) { return static_cast<double>(static_cast<long long>(v)); }

// Number formats with the invariant culture: "F1", "F2", "D2", "N0", "0",
// "0.0", "0.##", "0.00", "#,0", "P0". Halves round to even, as every number
// shown to players does.
std::string FormatNumber(double v, std::string_view format);

// Count of UTF-16 code units of a UTF-8 string.
size_t Utf16Length(std::string_view utf8);
// Cuts to at most maxUnits UTF-16 units, never inside a surrogate pair or a UTF-8 sequence.
std::string TruncateUtf16(std::string_view utf8, size_t maxUnits);
// Whether the bytes form valid UTF-8.
bool IsValidUtf8(std::string_view s);

// Standard Base64 (RFC 4648, "+" and "/", "=" padding, no line breaks).
std::string Base64Encode(const uint8_t* data, size_t size);
// False for anything that is not canonical Base64 of that form.
bool Base64Decode(std::string_view text, std::string& out);

std::string ToLower(std::string_view s);
std::string ToUpper(std::string_view s);
std::string Trim(std::string_view s);
bool StartsWith(std::string_view s, std::string_view prefix);
bool EndsWith(std::string_view s, std::string_view suffix);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace eng
