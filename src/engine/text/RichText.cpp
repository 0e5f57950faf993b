/*
 * Turns text with inline tags into a flat list of styled runs. Parse walks the source once,
 * keeping a stack or counter per kind of style; tags change these, and text between tags takes a
 * snapshot of them as a TextRun. Each run records its byte offset in the source. A tag that is
 * unknown or has a bad value is kept as literal text, so plain text containing '<' survives.
 * ParseColor and ToHex convert between colours and their written form, and StripTags joins the
 * text of the parsed runs.
 */
#include "engine/text/RichText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "engine/core/TextUtil.h"

namespace eng {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

struct NamedColor {
  const char* name;
  Color color;
};
// Names must be lower case, since ParseColor lowers its input before comparing exactly.
constexpr NamedColor kNamed[] = {
    {"black", {0, 0, 0, 1}},
    {"white", {1, 1, 1, 1}},
    {"red", {1, 0, 0, 1}},
    {"green", {0, 1, 0, 1}},
    {"blue", {0, 0, 1, 1}},
    {"yellow", {1, 1, 0, 1}},
    {"orange", {1, 128 / 255.0f, 0, 1}},
    {"purple", {160 / 255.0f, 32 / 255.0f, 240 / 255.0f, 1}},
    {"grey", {0.5f, 0.5f, 0.5f, 1}},
    {"gray", {0.5f, 0.5f, 0.5f, 1}},
    {"cyan", {0, 1, 1, 1}},
    {"aqua", {0, 1, 1, 1}},
    {"magenta", {1, 0, 1, 1}},
    {"lime", {0, 1, 0, 1}},
    {"brown", {165 / 255.0f, 42 / 255.0f, 42 / 255.0f, 1}},
    {"maroon", {128 / 255.0f, 0, 0, 1}},
    {"navy", {0, 0, 128 / 255.0f, 1}},
    {"olive", {128 / 255.0f, 128 / 255.0f, 0, 1}},
    {"silver", {192 / 255.0f, 192 / 255.0f, 192 / 255.0f, 1}},
    {"teal", {0, 128 / 255.0f, 128 / 255.0f, 1}},
    {"lightblue", {173 / 255.0f, 216 / 255.0f, 230 / 255.0f, 1}},
    {"darkblue", {0, 0, 160 / 255.0f, 1}},
};

// Strips outer spaces, then one matching pair of quotes. Spaces inside the quotes stay, and so
// does a quote without a partner.
std::string_view Unquote(std::string_view v) {
  while (!v.empty() && (v.front() == ' ')) v.remove_prefix(1);
  while (!v.empty() && (v.back() == ' ')) v.remove_suffix(1);
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    v = v.substr(1, v.size() - 2);
  return v;
}

// A tag between '<' and '>': its name, its own value and further attributes.
struct Tag {
  bool closing = false;
  std::string name;  // lower case
  std::string value;
  std::vector<std::pair<std::string, std::string>> attrs;
  // The first attribute of that name wins; an absent one reads as empty. Keys are stored in lower
  // case, so `key` must be too.
  std::string Attr(std::string_view key) const {
    for (auto& [k, v] : attrs)
      if (k == key) return v;
    return {};
  }
};

// Takes the text between the angle brackets and checks form only; whether the name means anything
// is for Parse to decide. False makes the caller keep the tag as text. For "sprite index=5 tint=1"
// the name is "sprite", the value is empty and there are two attributes.
bool ParseTag(std::string_view body, Tag& tag) {
  // Limits a tag to 128 bytes; a longer stretch between brackets is treated as prose.
  if (body.empty() || body.size() > 128) return false;
  if (body.front() == '/') {
    tag.closing = true;
    body.remove_prefix(1);
  }
  size_t i = 0;
  while (i < body.size() && (std::isalnum(static_cast<unsigned char>(body[i])) || body[i] == '-')) ++i;
  if (i == 0) return false;
  tag.name = ToLower(body.substr(0, i));
  body.remove_prefix(i);
  // A closing tag may hold nothing but its name: "/color" passes, "/color=red" does not.
  if (tag.closing) return Trim(body).empty();
  if (!body.empty() && body.front() == '=') {
    body.remove_prefix(1);
    size_t end;
    if (!body.empty() && (body.front() == '"' || body.front() == '\'')) {
      // A quoted value may contain spaces and ends after its matching quote; without one it takes
      // the rest of the tag.
      end = body.find(body.front(), 1);
      end = end == std::string_view::npos ? body.size() : end + 1;
    } else {
      end = body.find(' ');
      if (end == std::string_view::npos) end = body.size();
    }
    tag.value = std::string(Unquote(body.substr(0, end)));
    body.remove_prefix(end);
  }
  // Further attributes: key=value separated by spaces.
  while (true) {
    while (!body.empty() && body.front() == ' ') body.remove_prefix(1);
    if (body.empty()) break;
    size_t eq = body.find('=');
    // A bare word such as the "x" in "b x" rejects the whole tag.
    if (eq == std::string_view::npos) return false;
    std::string key = ToLower(Trim(body.substr(0, eq)));
    body.remove_prefix(eq + 1);
    size_t end;
    if (!body.empty() && (body.front() == '"' || body.front() == '\'')) {
      end = body.find(body.front(), 1);
      end = end == std::string_view::npos ? body.size() : end + 1;
    } else {
      end = body.find(' ');
      if (end == std::string_view::npos) end = body.size();
    }
    tag.attrs.emplace_back(key, std::string(Unquote(body.substr(0, end))));
    body.remove_prefix(end);
  }
  return true;
}

bool ParseInt(std::string_view s, int& out) {
  std::string t(Trim(s));
  // Nine characters at most keep the value within a 32-bit int, so no overflow check is needed.
  if (t.empty() || t.size() > 9) return false;
  char* end = nullptr;
  long v = std::strtol(t.c_str(), &end, 10);
  // Anything left after the number rejects it, so "12px" is not read as 12.
  if (*end) return false;
  out = int(v);
  return true;
}

bool ParseFloat(std::string_view s, float& out) {
  std::string t(Trim(s));
  if (t.empty() || t.size() > 16) return false;
  char* end = nullptr;
  float v = std::strtof(t.c_str(), &end);
  // strtof also accepts "inf" and "nan", which would spoil the size arithmetic.
  if (*end || !std::isfinite(v)) return false;
  out = v;
  return true;
}

}  // namespace

std::optional<Color> RichText::ParseColor(std::string_view value) {
  value = Unquote(value);
  if (value.empty()) return std::nullopt;
  if (value.front() == '#') {
    std::string_view h = value.substr(1);
    // All digits are checked first, so the two helpers below never see the -1 of HexDigit.
    for (char c : h)
      if (HexDigit(c) < 0) return std::nullopt;
    auto byte = [&](size_t i) { return (HexDigit(h[i]) * 16 + HexDigit(h[i + 1])) / 255.0f; };
    // Multiplying by 17 doubles the digit: 8 becomes 136, which is 0x88, and F becomes 255. So
    // "#F80" equals "#FF8800".
    auto nib = [&](size_t i) { return HexDigit(h[i]) * 17 / 255.0f; };
    switch (h.size()) {
      case 3: return Color{nib(0), nib(1), nib(2), 1};
      case 4: return Color{nib(0), nib(1), nib(2), nib(3)};
      case 6: return Color{byte(0), byte(2), byte(4), 1};
      case 8: return Color{byte(0), byte(2), byte(4), byte(6)};
      default: return std::nullopt;
    }
  }
  std::string n = ToLower(value);
  for (auto& c : kNamed)
    if (n == c.name) return c.color;
  return std::nullopt;
}

std::string RichText::ToHex(Color c, bool withAlpha) {
  static const char* d = "0123456789ABCDEF";
  std::string s = "#";
  auto put = [&](float v) {
    // Clamped first, so `b` stays within 0 to 255 and both digit lookups stay in range. 0.5 gives
    // 127.5, rounded to 128 and written "80".
    int b = int(std::lround(mathf::Clamp01(v) * 255.0f));
    s += d[b >> 4];
    s += d[b & 15];
  };
  put(c.r);
  put(c.g);
  put(c.b);
  if (withAlpha) put(c.a);
  return s;
}

std::vector<TextRun> RichText::Parse(std::string_view src, Color baseColor, float baseSize, bool baseBold,
                                     bool baseItalic) {
  std::vector<TextRun> runs;
  // colors and sizes start with the base value, which closing tags never pop, so back() is valid
  // at any time. The other stacks may be empty, meaning no such tag is open.
  std::vector<Color> colors{baseColor};
  std::vector<float> sizes{baseSize};
  std::vector<Color> marks;
  std::vector<float> alphas;
  std::vector<int> aligns;
  // Counters, so nested tags must each be closed. They are added to baseBold and baseItalic, which
  // no tag can switch off.
  int bold = 0, italic = 0;

  auto current = [&]() {
    TextRun r;
    r.color = colors.back();
    // An open alpha tag replaces the colour's own alpha, even when the colour tag was opened after
    // it.
    if (!alphas.empty()) r.color.a = alphas.back();
    r.align = aligns.empty() ? -1 : aligns.back();
    r.size = sizes.back();
    r.bold = baseBold || bold > 0;
    r.italic = baseItalic || italic > 0;
    r.marked = !marks.empty();
    if (r.marked) r.markColor = marks.back();
    return r;
  };
  // Sprite runs never match, so text on either side of a sprite stays apart.
  auto sameStyle = [](const TextRun& a, const TextRun& b) {
    return a.spriteIndex < 0 && b.spriteIndex < 0 && a.color == b.color && a.size == b.size &&
           a.bold == b.bold && a.italic == b.italic && a.marked == b.marked && a.align == b.align &&
           (!a.marked || a.markColor == b.markColor);
  };
  auto appendText = [&](std::string_view text, size_t offset) {
    TextRun r = current();
    // Merges only pieces that also touch in the source, so byte k of a run's text lies at
    // sourceOffset + k. In "a<b></b>c" the styles match, but "a" ends at 1 and "c" starts at 8, so
    // they stay two runs.
    if (!runs.empty() && sameStyle(runs.back(), r) &&
        runs.back().sourceOffset + runs.back().text.size() == offset) {
      runs.back().text.append(text);
      return;
    }
    r.text = std::string(text);
    r.sourceOffset = offset;
    runs.push_back(std::move(r));
  };

  size_t i = 0;
  while (i < src.size()) {
    if (src[i] == '<') {
      size_t close = src.find('>', i + 1);
      size_t nextOpen = src.find('<', i + 1);
      // A '<' followed by another '<' before any '>' cannot open a tag. In "<<b>" the first is
      // literal and the second starts the bold tag.
      if (close != std::string_view::npos && (nextOpen == std::string_view::npos || nextOpen > close)) {
        Tag tag;
        bool handled = false;
        if (ParseTag(src.substr(i + 1, close - i - 1), tag)) {
          handled = true;
          const std::string& n = tag.name;
          if (n == "b") {
            // A closing tag with nothing open is still consumed and leaves no text; the other
            // closing tags below do the same.
            bold += tag.closing ? (bold > 0 ? -1 : 0) : 1;
          } else if (n == "i") {
            italic += tag.closing ? (italic > 0 ? -1 : 0) : 1;
          } else if (n == "color") {
            if (tag.closing) {
              if (colors.size() > 1) colors.pop_back();
            } else if (auto c = ParseColor(tag.value)) {
              colors.push_back(*c);
            } else {
              handled = false;
            }
          } else if (n == "align") {
            const std::string v = ToLower(tag.value);
            if (tag.closing) {
              if (!aligns.empty()) aligns.pop_back();
            } else if (v == "left" || v == "center" || v == "right") {
              aligns.push_back(v == "left" ? 0 : v == "center" ? 1 : 2);
            } else {
              handled = false;
            }
          } else if (n == "alpha") {
            if (tag.closing) {
              if (!alphas.empty()) alphas.pop_back();
            } else if (tag.value.size() == 3 && tag.value[0] == '#' && HexDigit(tag.value[1]) >= 0 &&
                       HexDigit(tag.value[2]) >= 0) {
              alphas.push_back((HexDigit(tag.value[1]) * 16 + HexDigit(tag.value[2])) / 255.0f);
            } else {
              handled = false;
            }
          } else if (n == "size") {
            if (tag.closing) {
              if (sizes.size() > 1) sizes.pop_back();
            } else {
              std::string v = tag.value;
              float f = 0;
              // Sizes are kept within what the rasteriser draws (1..512 pixels).
              auto clampSize = [](float x) { return std::clamp(x, 1.0f, 512.0f); };
              // Percentages and signed values refer to baseSize, not to the enclosing size tag:
              // with base 20, "150%" gives 30 and "+4" gives 24 at any depth. '%' is tested first,
              // so "+50%" means half the base size.
              if (!v.empty() && v.back() == '%' && ParseFloat(v.substr(0, v.size() - 1), f)) {
                sizes.push_back(clampSize(baseSize * f / 100.0f));
              } else if (!v.empty() && (v[0] == '+' || v[0] == '-') && ParseFloat(v, f)) {
                sizes.push_back(clampSize(baseSize + f));
              } else if (ParseFloat(v, f) && f > 0) {
                sizes.push_back(clampSize(f));
              } else {
                handled = false;
              }
            }
          } else if (n == "mark") {
            if (tag.closing) {
              if (!marks.empty()) marks.pop_back();
            } else if (tag.value.empty()) {
              marks.push_back(Color{1, 1, 0, 0.25f});
            } else if (auto c = ParseColor(tag.value)) {
              marks.push_back(*c);
            } else {
              handled = false;
            }
          } else if (n == "sprite" && !tag.closing) {
            // A sprite has no closing form, so "</sprite>" stays as text. The tag's own value
            // takes precedence over an index attribute. The run has style but no text.
            int index = -1;
            std::string iv = tag.value.empty() ? tag.Attr("index") : tag.value;
            if (ParseInt(iv, index) && index >= 0) {
              TextRun r = current();
              r.spriteIndex = index;
              r.spriteTint = tag.Attr("tint") == "1";
              r.sourceOffset = i;
              runs.push_back(std::move(r));
            } else {
              handled = false;
            }
          } else {
            handled = false;
          }
        }
        if (handled) {
          i = close + 1;
          continue;
        }
      }
    }
    // Literal text up to the next '<' (or just this '<').
    size_t next = src.find('<', i + 1);
    if (next == std::string_view::npos) next = src.size();
    appendText(src.substr(i, next - i), i);
    i = next;
  }
  return runs;
}

// Rejected tags remain in the result and sprites vanish, as their runs hold no text. The colour
// and size passed in do not affect it.
std::string RichText::StripTags(std::string_view source) {
  std::string out;
  for (auto& r : Parse(source, Color::white(), 16)) out += r.text;
  return out;
}

}  // namespace eng
