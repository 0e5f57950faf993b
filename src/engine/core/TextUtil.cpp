/*
 * Free functions for rounding and formatting numbers, measuring and checking UTF-8, changing case
 * and coding Base64, with no state between calls. FormatNumber rounds through Fixed for its
 * decimal formats and then edits the resulting text. The UTF-8 functions take a sequence's length
 * from its lead byte alone, so each checks the bounds itself. Case changes touch only ASCII
 * letters and leave the bytes of longer sequences as they are.
 */
#include "engine/core/TextUtil.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace eng {

double RoundHalfEven(double v) {
  if (!std::isfinite(v)) return v;
  return std::nearbyint(v);  // default rounding mode is to nearest, ties to even
}

float RoundHalfEvenF(float v) {
  if (!std::isfinite(v)) return v;
  return std::nearbyintf(v);
}

double RoundHalfEven(double v, int digits) {
  if (!std::isfinite(v)) return v;
  // A negative count does not round to tens; like zero, it gives a whole number.
  if (digits <= 0) return RoundHalfEven(v);
  // Decide on the shortest decimal form so that 0.125 (exact) ties to even and
  // 1.005 (really 1.00499..) rounds down, like a decimal rounding would.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", digits, v);  // printf rounds the exact binary value, ties to even
  return std::strtod(buf, nullptr);
}

namespace {
std::string Fixed(double v, int decimals) {
  char buf[512];
  double r = RoundHalfEven(v, decimals);
  if (r == 0) r = 0;  // no "-0"
  std::snprintf(buf, sizeof buf, "%.*f", decimals, r);
  return buf;
}
// Expects an already formatted number. A comma goes before a digit when the digits left, counting
// it, are a multiple of three: "-1234567.5" becomes "-1,234,567.5". Empty text passes through, as
// s[0] is then the terminator.
std::string GroupThousands(const std::string& s) {
  size_t start = (s[0] == '-') ? 1 : 0;
  size_t dot = s.find('.');
  size_t intEnd = dot == std::string::npos ? s.size() : dot;
  std::string out = s.substr(0, start);
  std::string ip = s.substr(start, intEnd - start);
  for (size_t i = 0; i < ip.size(); ++i) {
    if (i > 0 && (ip.size() - i) % 3 == 0) out += ',';
    out += ip[i];
  }
  out += s.substr(intEnd);
  return out;
}
}  // namespace

std::string FormatNumber(double v, std::string_view format) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  if (format.empty() || format == "G") {
    char buf[64];
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 prints as 0.3.
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
  }
  char kind = format[0];
  bool standard = (kind == 'F' || kind == 'f' || kind == 'D' || kind == 'd' || kind == 'N' || kind == 'n' ||
                   kind == 'P' || kind == 'p') &&
                  (format.size() == 1 || std::isdigit(static_cast<unsigned char>(format[1])));
  if (standard) {
    // -1 marks a missing precision, which means two decimals for F, N and P and no padding for D.
    int prec = format.size() > 1 ? std::atoi(std::string(format.substr(1)).c_str()) : -1;
    switch (kind) {
      case 'F': case 'f': return Fixed(v, prec < 0 ? 2 : prec);
      case 'N': case 'n': return GroupThousands(Fixed(v, prec < 0 ? 2 : prec));
      // 0.125 with "P0" is 12.5 before rounding and prints as "12 %", the half going to even.
      case 'P': case 'p': return GroupThousands(Fixed(v * 100.0, prec < 0 ? 2 : prec)) + " %";
      case 'D': case 'd': {
        // D cuts the fraction instead of rounding, and the minus is not counted in the width: -7.9
        // with "D3" gives "-007".
        long long iv = static_cast<long long>(v);
        std::string digits = std::to_string(iv < 0 ? -iv : iv);
        if (prec > 0 && static_cast<int>(digits.size()) < prec) digits.insert(0, prec - digits.size(), '0');
        return (iv < 0 ? "-" : "") + digits;
      }
    }
  }
  // Custom pattern: [#,]0[.0…#…]
  std::string_view f = format;
  bool group = f.find(',') != std::string_view::npos;
  size_t dot = f.find('.');
  int required = 0, optional = 0;
  if (dot != std::string_view::npos)
    for (size_t i = dot + 1; i < f.size(); ++i) {
      if (f[i] == '0') ++required;
      else if (f[i] == '#') ++optional;
    }
  // Only whether this is zero matters later: "#,0" has one, so the value 0 still prints as "0".
  int minInt = 0;
  for (size_t i = 0; i < (dot == std::string_view::npos ? f.size() : dot); ++i)
    if (f[i] == '0') ++minInt;
  std::string s = Fixed(v, required + optional);
  // Prints all decimals first, then trims zeros back to the required ones: 2.5 with "0.0#" goes
  // from "2.50" to "2.5", and 3 with "0.##" from "3.00" to "3".
  if (optional > 0) {
    size_t p = s.find('.');
    size_t keep = p + 1 + required;
    while (s.size() > keep && s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  // Without a zero before the dot, 0.5 becomes ".5", -0.5 becomes "-.5" and 0 becomes empty text.
  if (minInt == 0) {
    // "#.##" drops a lone leading zero.
    if (s.rfind("0.", 0) == 0) s.erase(0, 1);
    else if (s.rfind("-0.", 0) == 0) s.erase(1, 1);
    else if (s == "0") s = "";
  }
  if (s == "-0") s = "0";
  if (group) s = GroupThousands(s);
  return s;
}

namespace {
// Length of the UTF-8 sequence starting with byte c (1 for invalid lead bytes).
size_t SeqLen(unsigned char c) {
  // The result is at least 1, so loops that step by it end.
  if (c < 0x80) return 1;
  if ((c >> 5) == 0x6) return 2;
  if ((c >> 4) == 0xE) return 3;
  if ((c >> 3) == 0x1E) return 4;
  return 1;
}
}  // namespace

size_t Utf16Length(std::string_view s) {
  size_t units = 0;
  for (size_t i = 0; i < s.size();) {
    size_t n = SeqLen(static_cast<unsigned char>(s[i]));
    // A sequence cut off by the end of the text is taken byte by byte, which keeps i within the
    // text.
    if (i + n > s.size()) n = 1;
    // Four-byte sequences lie above U+FFFF and need a surrogate pair; shorter ones take one unit.
    units += (n == 4) ? 2 : 1;
    i += n;
  }
  return units;
}

std::string TruncateUtf16(std::string_view s, size_t maxUnits) {
  size_t units = 0, i = 0;
  while (i < s.size()) {
    size_t n = SeqLen(static_cast<unsigned char>(s[i]));
    if (i + n > s.size()) n = 1;
    size_t u = (n == 4) ? 2 : 1;
    // Stops before a character that does not fit whole: two emoji of 2 units each with a limit of
    // 3 leave just the first.
    if (units + u > maxUnits) break;
    units += u;
    i += n;
  }
  return std::string(s.substr(0, i));
}

bool IsValidUtf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t n = SeqLen(c);
    // SeqLen also gives 1 for bad lead bytes, so the byte's value tells them from ASCII.
    if (n == 1 && c >= 0x80) return false;
    if (i + n > s.size()) return false;
    // The mask keeps the lead byte's payload, and each further byte adds six bits: C3 A9 gives 3,
    // then 3 * 64 + 41 = 233, which is U+00E9.
    uint32_t cp = n == 1 ? c : (n == 2 ? c & 0x1F : (n == 3 ? c & 0x0F : c & 0x07));
    for (size_t k = 1; k < n; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Refuses overlong forms, values past U+10FFFF and surrogates. C0 80 decodes to 0, which fits
    // in one byte, so it fails.
    if ((n == 2 && cp < 0x80) || (n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += n;
  }
  return true;
}

std::string ToLower(std::string_view s) {
  std::string o(s);
  for (char& c : o)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return o;
}

std::string ToUpper(std::string_view s) {
  std::string o(s);
  for (char& c : o)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return o;
}

std::string Trim(std::string_view s) {
  // isspace needs a non-negative value, hence the casts. For text of white space only, b meets e
  // and the result is empty.
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return std::string(s.substr(b, e - b));
}

bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }
bool EndsWith(std::string_view s, std::string_view x) {
  // The size test comes first because the subtraction would wrap for a suffix longer than s.
  return s.size() >= x.size() && s.substr(s.size() - x.size()) == x;
}
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

std::string Base64Encode(const uint8_t* data, size_t size) {
  static const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((size + 2) / 3 * 4);
  for (size_t i = 0; i < size; i += 3) {
    // Three bytes fill 24 bits, read back as four 6-bit indexes. A lone "M" gives indexes 19 and
    // 16, then two pads: "TQ==".
    uint32_t v = static_cast<uint32_t>(data[i]) << 16;
    if (i + 1 < size) v |= static_cast<uint32_t>(data[i + 1]) << 8;
    if (i + 2 < size) v |= data[i + 2];
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += i + 1 < size ? kAlphabet[(v >> 6) & 63] : '=';
    out += i + 2 < size ? kAlphabet[v & 63] : '=';
  }
  return out;
}

bool Base64Decode(std::string_view text, std::string& out) {
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  out.clear();
  // Empty text passes this test and decodes to empty output with true.
  if (text.size() % 4 != 0) return false;
  out.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    int v[4];
    int pad = 0;
    for (int k = 0; k < 4; ++k) {
      char c = text[i + k];
      // Padding may stand only third or fourth in the last group, and nothing but padding may
      // follow it: "TQ=A" fails. After a failure, out may hold the groups decoded so far.
      if (c == '=' && last && k >= 2) {
        v[k] = 0;
        ++pad;
      } else if (pad > 0 || (v[k] = value(c)) < 0) {
        return false;
      }
    }
    uint32_t n = (static_cast<uint32_t>(v[0]) << 18) | (static_cast<uint32_t>(v[1]) << 12) |
                 (static_cast<uint32_t>(v[2]) << 6) | static_cast<uint32_t>(v[3]);
    out += static_cast<char>((n >> 16) & 0xFF);
    // Each pad drops one byte, so "TQ==" yields just "M".
    if (pad < 2) out += static_cast<char>((n >> 8) & 0xFF);
    if (pad < 1) out += static_cast<char>(n & 0xFF);
  }
  return true;
}

}  // namespace eng
