/*
 * Translates rich text markup in one pass from left to right. Convert copies plain characters,
 * cuts out each tag, and turns the known ones into legacy tags through Push and Close, which keep
 * a stack of open kinds beside the output. The stack is what keeps the result properly nested even
 * where the source is not. Both buffers are static and reused, so Convert must not be entered
 * again while it runs.
 */
#include "port/frontend/ZQTmpLegacyRichText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/core/TextUtil.h"

namespace {
struct Buffers {
  std::string sb;
  std::vector<std::string> open;
  Buffers() {
    sb.reserve(256);
    open.reserve(8);
  }
};
Buffers& B() {
  static Buffers b;
  return b;
}

// An invariant number: blanks around it, a sign, a decimal point and an exponent.
std::optional<double> Number(std::string_view s) {
  std::string t = eng::Trim(s);
  // std::from_chars does not accept a leading plus sign, so it is removed here.
  if (!t.empty() && t[0] == '+') t.erase(0, 1);
  if (t.empty()) return std::nullopt;
  double v = 0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::general);
  // Trailing characters make the whole text invalid, so "12abc" is no number; infinities and NaN
  // are refused too.
  if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

void Push(const std::string& kind, const std::string& openTag) {
  B().sb += openTag;
  B().open.push_back(kind);
}

// Closes the innermost open tag of this kind and, before it, the tags opened inside it.
// "<b><i>x</b>y</i>" becomes "<b><i>x</i></b>y": the first closing tag ends both, and the later
// one finds nothing on the stack and writes nothing.
void Close(const std::string& kind) {
  auto& open = B().open;
  for (size_t k = open.size(); k-- > 0;) {
    if (open[k] != kind) continue;
    for (size_t i = open.size(); i-- > k;) B().sb += ZQTmpLegacyRichText::CloseTag(open[i]);
    open.erase(open.begin() + static_cast<std::ptrdiff_t>(k), open.end());
    return;
  }
}

std::string Hex2(float channel) {
  static const char* digits = "0123456789ABCDEF";
  // 0.5 gives 127.5, rounds to 128 and is written as "80".
  const int v = std::clamp(static_cast<int>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255)), 0, 255);
  return {digits[v >> 4], digits[v & 15]};
}

std::string StripQuotes(std::string v) {
  while (!v.empty() && (v.front() == '"' || v.front() == '\'')) v.erase(0, 1);
  while (!v.empty() && (v.back() == '"' || v.back() == '\'')) v.pop_back();
  return v;
}
}  // namespace

std::string ZQTmpLegacyRichText::CloseTag(const std::string& kind) {
  if (kind == "b") return "</b>";
  if (kind == "i") return "</i>";
  if (kind == "size") return "</size>";
  return "</color>";  // colour, and alpha written as a colour
}

bool ZQTmpLegacyRichText::IsHex(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
  });
}

// The forms are tried in a fixed order, with the result in whole pixels. For base size 20, "50%"
// gives 10, "1.5em" 30, "+4" 24, "-4" 16, and "24px" or "24" gives 24. The percent test comes
// before the sign test, so "+50%" is a share of the base and not an offset.
int ZQTmpLegacyRichText::ParseSize(const std::string& value, int baseSize) {
  if (value.empty()) return 0;
  const std::string v = eng::ToLower(eng::Trim(value));
  std::optional<double> size;
  if (!v.empty() && v.back() == '%') {
    std::string rest = v;
    while (!rest.empty() && rest.back() == '%') rest.pop_back();
    if (auto n = Number(rest)) size = *n * baseSize / 100;
  }
  if (!size && v.size() >= 2 && v.compare(v.size() - 2, 2, "em") == 0)
    if (auto n = Number(std::string_view(v).substr(0, v.size() - 2))) size = *n * baseSize;
  if (!size && !v.empty() && (v[0] == '+' || v[0] == '-')) {
    auto n = Number(v);
    if (!n) return 0;
    size = *n + baseSize;
  }
  if (!size) {
    std::string_view px = v;
    if (px.size() >= 2 && px.substr(px.size() - 2) == "px") px.remove_suffix(2);
    auto n = Number(px);
    if (!n) return 0;
    size = *n;
  }
  const double r = eng::RoundHalfEven(*size);
  // A valid number never returns 0, since 0 means that no size was read: "0" or a large negative
  // offset ends as 1. The upper bound keeps the cast within the range of int.
  return r < 2 ? 1 : static_cast<int>(std::min(r, 1e6));
}

std::string ZQTmpLegacyRichText::Convert(const std::string& text, int baseSize, eng::Color baseColor) {
  // Without a "<" there is no markup, and the shared buffers stay untouched.
  if (text.empty() || text.find('<') == std::string::npos) return text;
  auto& b = B();
  b.sb.clear();
  b.open.clear();
  bool alpha = false;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '<') {
      b.sb += text[i++];
      continue;
    }
    const size_t end = text.find('>', i + 1);
    if (end == std::string::npos) {
      // A "<" with no ">" after it is plain text, so the rest is copied as it stands.
      b.sb.append(text, i, std::string::npos);
      break;
    }
    std::string body = eng::Trim(std::string_view(text).substr(i + 1, end - i - 1));
    i = end + 1;
    if (body.empty()) continue;
    const bool closing = body[0] == '/';
    if (closing) body = eng::Trim(std::string_view(body).substr(1));
    std::string name, value;
    if (const size_t eq = body.find('='); eq != std::string::npos) {
      name = eng::Trim(std::string_view(body).substr(0, eq));
      value = StripQuotes(eng::Trim(std::string_view(body).substr(eq + 1)));
    } else {
      const size_t sp = body.find(' ');
      name = sp != std::string::npos && sp > 0 ? body.substr(0, sp) : body;
    }
    std::string kind = eng::ToLower(name);
    // The short form "<#FF0000>" has its value in the place of the name. The value is taken from
    // the name and not from the lowercased kind, so its letter case survives.
    if (!closing && !kind.empty() && kind[0] == '#') {
      kind = "color";
      value = name;
    }
    if (kind == "b" || kind == "i") {
      if (closing) Close(kind);
      else Push(kind, "<" + kind + ">");
    } else if (kind == "color") {
      if (closing) Close("color");
      else if (!value.empty()) Push("color", "<color=" + value + ">");
    } else if (kind == "size") {
      if (closing) {
        Close("size");
      } else if (const int size = ParseSize(value, baseSize); size > 0) {
        Push("size", "<size=" + std::to_string(size) + ">");
      }
    } else if (kind == "alpha") {
      if (closing) {
        if (alpha) Close("alpha");
        alpha = false;
        continue;
      }
      // A new alpha replaces the former one instead of nesting. If an outer closing tag has
      // already ended that one, the flag is still set, but Close finds no entry and writes
      // nothing.
      if (alpha) Close("alpha");
      std::string a = value;
      while (!a.empty() && a[0] == '#') a.erase(0, 1);
      // One digit is doubled, so "8" means "88". Over a white base "#80" writes
      // "<color=#FFFFFF80>"; "FF" is full opacity and needs no tag.
      if (a.size() == 1) a += a;
      if (a.size() == 2 && IsHex(a) && eng::ToLower(a) != "ff") {
        Push("alpha", "<color=#" + Hex2(baseColor.r) + Hex2(baseColor.g) + Hex2(baseColor.b) + a + ">");
        alpha = true;
      } else {
        alpha = false;
      }
    } else if (kind == "br") {
      b.sb += '\n';
    }
  }
  for (size_t k = b.open.size(); k-- > 0;) b.sb += CloseTag(b.open[k]);
  return b.sb;
}
