// The text forms of extension messages: escaping, splitting, numbers.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <stdexcept>

#include "engine/core/TextUtil.h"
#include "multiplayer/sync/ZQMultiplayerExtensions.h"

namespace {

bool Unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Length of the valid UTF-8 sequence at b[i], or 0 when none starts there.
size_t ValidSeq(const std::string& b, size_t i) {
  unsigned char c = static_cast<unsigned char>(b[i]);
  size_t n;
  uint32_t cp;
  if (c < 0x80) return 1;
  if ((c & 0xE0) == 0xC0) { n = 2; cp = c & 0x1F; }
  else if ((c & 0xF0) == 0xE0) { n = 3; cp = c & 0x0F; }
  else if ((c & 0xF8) == 0xF0) { n = 4; cp = c & 0x07; }
  else return 0;
  if (i + n > b.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    unsigned char d = static_cast<unsigned char>(b[i + k]);
    if ((d & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (d & 0x3F);
  }
  static const uint32_t minOf[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < minOf[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view TrimView(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// .NET-style general format of `v` with `digits` significant digits.
std::string General(float v, int digits) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*e", digits - 1, static_cast<double>(v));
  // buf: [-]d.ddddde[+-]xx
  std::string s(buf);
  bool neg = s[0] == '-';
  if (neg) s.erase(0, 1);
  size_t e = s.find('e');
  int exp = std::atoi(s.c_str() + e + 1);
  std::string mant;
  for (size_t i = 0; i < e; ++i)
    if (s[i] != '.') mant += s[i];
  while (mant.size() > 1 && mant.back() == '0') mant.pop_back();
  std::string out = neg ? "-" : "";
  if (exp >= digits || exp < -4) {
    out += mant[0];
    if (mant.size() > 1) out += "." + mant.substr(1);
    char eb[16];
    std::snprintf(eb, sizeof eb, "E%c%02d", exp < 0 ? '-' : '+', std::abs(exp));
    return out + eb;
  }
  if (exp < 0) return out + "0." + std::string(static_cast<size_t>(-exp - 1), '0') + mant;
  if (static_cast<int>(mant.size()) <= exp + 1) return out + mant + std::string(exp + 1 - mant.size(), '0');
  return out + mant.substr(0, exp + 1) + "." + mant.substr(exp + 1);
}

}  // namespace

std::string ZQMultiplayerExtensions::E(std::string_view text) {
  if (eng::Utf16Length(text) >= MaxEscapeUnits) throw std::length_error("extension text too long to escape");
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  for (unsigned char c : text) {
    if (Unreserved(c)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::string ZQMultiplayerExtensions::D(std::string_view text) {
  auto escapeAt = [&](size_t i) {
    return i + 2 < text.size() && text[i] == '%' && Hex(text[i + 1]) >= 0 && Hex(text[i + 2]) >= 0;
  };
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    if (!escapeAt(i)) {
      out += text[i++];
      continue;
    }
    // A run of escapes: decode the bytes, keep those that form UTF-8 and leave
    // the others as written.
    std::string bytes;
    size_t runStart = i;
    while (escapeAt(i)) {
      bytes += static_cast<char>(Hex(text[i + 1]) * 16 + Hex(text[i + 2]));
      i += 3;
    }
    for (size_t k = 0; k < bytes.size();) {
      size_t n = ValidSeq(bytes, k);
      if (n) {
        out.append(bytes, k, n);
        k += n;
      } else {
        out.append(text.substr(runStart + k * 3, 3));
        ++k;
      }
    }
  }
  return out;
}

std::string ZQMultiplayerExtensions::F(float v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  if (v == 0) return std::signbit(v) ? "-0" : "0";
  std::string s7 = General(v, 7);
  if (std::strtof(s7.c_str(), nullptr) == v) return s7;
  return General(v, 9);
}

std::vector<std::string> ZQMultiplayerExtensions::Split(std::string_view payload) {
  std::vector<std::string> fields;
  if (payload.empty()) return fields;
  size_t start = 0;
  for (;;) {
    size_t bar = payload.find('|', start);
    if (bar == std::string_view::npos) {
      fields.emplace_back(payload.substr(start));
      return fields;
    }
    fields.emplace_back(payload.substr(start, bar - start));
    start = bar + 1;
  }
}

bool ZQMultiplayerExtensions::TryFloat(std::string_view text, float& value) {
  std::string_view s = TrimView(text);
  if (s.empty()) return false;
  if (s == "NaN") { value = std::numeric_limits<float>::quiet_NaN(); return true; }
  if (s == "Infinity" || s == "+Infinity") { value = std::numeric_limits<float>::infinity(); return true; }
  if (s == "-Infinity") { value = -std::numeric_limits<float>::infinity(); return true; }
  size_t i = 0;
  if (s[i] == '+' || s[i] == '-') ++i;
  size_t digits = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') { ++i; ++digits; }
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') { ++i; ++digits; }
  }
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t ed = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') { ++i; ++ed; }
    if (ed == 0) return false;
  }
  if (i != s.size()) return false;
  std::string copy(s);
  value = std::strtof(copy.c_str(), nullptr);  // overflow reads as an infinity, as the invariant parse does
  return true;
}

bool ZQMultiplayerExtensions::TryInt(std::string_view text, int32_t& value) {
  std::string_view s = TrimView(text);
  if (s.empty()) return false;
  size_t i = 0;
  bool neg = false;
  if (s[0] == '+' || s[0] == '-') { neg = s[0] == '-'; i = 1; }
  if (i == s.size()) return false;
  long long v = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
    if (v > 2147483648LL) return false;
  }
  if (neg) v = -v;
  if (v > std::numeric_limits<int32_t>::max() || v < std::numeric_limits<int32_t>::min()) return false;
  value = static_cast<int32_t>(v);
  return true;
}
