/*
 * Layout splits the text into runs, then into one flat glyph array, and the later steps work on
 * indices into it. Line breaking yields half-open glyph ranges, positioning fills in x, y, line
 * and baseline, and a last pass shifts glyphs for alignment. The order matters: wrapping needs
 * advances with kerning already added, and alignment needs the width of the widest line. Measure
 * runs the same complete layout and keeps just its size, while GlyphAt reads a finished result. A
 * null base font is handled by estimating sizes from the pixel size.
 */
#include "engine/text/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/sprite/Sprite.h"

namespace eng {

int TextLayoutResult::VisibleCount() const {
  int n = 0;
  for (auto& g : glyphs)
    if (g.visible) ++n;
  return n;
}

namespace {

bool BreaksAround(char32_t cp) {
  // CJK text wraps between any two characters, except before closing punctuation.
  return IsCjk(cp) && !(cp == 0x3001 || cp == 0x3002 || cp == 0xFF0C || cp == 0xFF0E || cp == 0x300D ||
                        cp == 0x300F || cp == 0xFF09 || cp == 0xFF01 || cp == 0xFF1F);
}

// Scales the sprite to the run's size in height and keeps its aspect ratio: a 32 x 16 rect at size
// 20 advances 40. Without a sprite set, or with an index out of range, a null entry or a zero
// height, the sprite counts as a square.
float SpriteAdvance(const TextStyle& style, int index, float size) {
  if (style.sprites && index >= 0 && index < int(style.sprites->size())) {
    const auto& s = (*style.sprites)[size_t(index)];
    if (s && s->rect.height > 0) return size * s->rect.width / s->rect.height;
  }
  return size;
}

}  // namespace

TextLayoutResult TextLayout::Layout(std::string_view text, const TextStyle& style, float wrapWidth) {
  TextLayoutResult out;
  FontPtr base = style.font ? style.font : Font::Default();
  if (style.richText) {
    out.runs = RichText::Parse(text, style.color, style.size, style.bold, style.italic);
  } else {
    // One run with source offset 0, so markup stays as literal text and glyph offsets equal byte
    // positions.
    TextRun r;
    r.text = std::string(text);
    r.color = style.color;
    r.size = style.size;
    r.bold = style.bold;
    r.italic = style.italic;
    out.runs.push_back(std::move(r));
  }

  // 1. Glyphs with their fonts and advances.
  auto& glyphs = out.glyphs;
  for (int ri = 0; ri < int(out.runs.size()); ++ri) {
    const TextRun& run = out.runs[size_t(ri)];
    if (run.spriteIndex >= 0) {
      GlyphInfo g;
      g.sourceOffset = run.sourceOffset;
      g.run = ri;
      g.size = run.size;
      g.color = run.color;
      g.spriteIndex = run.spriteIndex;
      g.spriteTint = run.spriteTint;
      g.advance = SpriteAdvance(style, run.spriteIndex, run.size);
      glyphs.push_back(g);
      continue;
    }
    const std::string& t = run.text;
    for (size_t i = 0; i < t.size();) {
      // NextCodePoint moves i past the character, so its first byte is kept here for sourceOffset.
      size_t at = i;
      char32_t cp = NextCodePoint(t, i);
      if (cp == '\r') continue;
      GlyphInfo g;
      g.codepoint = cp;
      g.sourceOffset = run.sourceOffset + at;
      g.run = ri;
      g.size = run.size;
      g.color = run.color;
      g.bold = run.bold;
      g.italic = run.italic;
      if (cp == '\n') {
        g.visible = false;
      } else if (cp == '\t') {
        g.visible = false;
        g.font = base.get();
        // Four spaces wide wherever the pen stands; there are no tab stops.
        g.advance = base ? base->Glyph(' ', run.size).advance * 4 : run.size;
      } else if (base) {
        const Font* f = base->FontFor(cp);
        g.missing = f == nullptr;
        // A missing character still gets a face and an advance, so it takes up room in its line.
        if (g.missing) {
          ++out.missingCount;
          f = base->FontFor(0xFFFD);
          if (!f) f = base.get();
        }
        g.font = f;
        g.advance = f->Glyph(cp, run.size, run.bold, run.italic).advance;
        if (!glyphs.empty()) {
          // Kerning is added to the previous glyph's advance, so the pen sums below include it
          // without a special case. It needs the same face and size on both sides.
          const GlyphInfo& prev = glyphs.back();
          if (prev.font == f && prev.size == g.size && prev.spriteIndex < 0 && prev.codepoint != '\n')
            glyphs.back().advance += f->Kerning(prev.codepoint, cp, run.size);
        }
        g.visible = !IsWhiteSpace(cp);
      } else {
        g.missing = true;
        ++out.missingCount;
        g.advance = run.size * 0.5f;
      }
      glyphs.push_back(g);
    }
  }

  // 2. Line breaks: '\n', then greedy wrapping at white space or CJK boundaries.
  std::vector<std::pair<int, int>> lineRanges;  // [first, end)
  int lineStart = 0;
  float pen = 0;
  int lastBreak = -1;  // glyph index a new line may start at
  for (int i = 0; i < int(glyphs.size()); ++i) {
    GlyphInfo& g = glyphs[size_t(i)];
    if (g.codepoint == '\n' && g.spriteIndex < 0) {
      lineRanges.push_back({lineStart, i + 1});
      lineStart = i + 1;
      pen = 0;
      lastBreak = -1;
      continue;
    }
    bool space = g.spriteIndex < 0 && IsWhiteSpace(g.codepoint);
    // White space never starts a wrap; it hangs past the edge instead. The i > lineStart test
    // leaves at least one glyph on each wrapped line, even if that glyph alone is too wide.
    if (wrapWidth > 0 && !space && i > lineStart && pen + g.advance > wrapWidth + 0.01f) {
      bool cjkHere = g.spriteIndex < 0 && BreaksAround(g.codepoint);
      bool cjkPrev = glyphs[size_t(i - 1)].spriteIndex < 0 && IsCjk(glyphs[size_t(i - 1)].codepoint);
      // With advances of 10 and a width of 40, "ab cd" overflows at d: lastBreak is 3, so the line
      // is [0, 3) and c moves down, giving pen 10 before d is added. A word with no earlier break
      // is split at i.
      int at = (cjkHere || cjkPrev) ? i : (lastBreak > lineStart ? lastBreak : i);
      lineRanges.push_back({lineStart, at});
      lineStart = at;
      pen = 0;
      for (int k = at; k < i; ++k) pen += glyphs[size_t(k)].advance;
      lastBreak = -1;
    }
    pen += g.advance;
    if (space) lastBreak = i + 1;
    else if (g.spriteIndex < 0 && BreaksAround(g.codepoint)) lastBreak = i + 1;
  }
  // Text ending in '\n' gets a last line with no glyphs, so "a\n" has two lines and a caret has
  // somewhere to go.
  if (lineStart < int(glyphs.size()) || lineRanges.empty() ||
      (!glyphs.empty() && glyphs.back().codepoint == '\n'))
    lineRanges.push_back({lineStart, int(glyphs.size())});
  if (glyphs.empty()) lineRanges.clear();

  // 3. Positions.
  float y = 0, widest = 0;
  for (int li = 0; li < int(lineRanges.size()); ++li) {
    auto [first, end] = lineRanges[size_t(li)];
    LineInfo line;
    line.firstGlyph = first;
    line.glyphCount = end - first;
    float maxSize = 0;
    for (int k = first; k < end; ++k) maxSize = std::max(maxSize, glyphs[size_t(k)].size);
    if (maxSize <= 0) {
      // An empty line (only '\n') takes the size of the glyph that ends it or the base size.
      maxSize = end > first ? glyphs[size_t(first)].size : style.size;
    }
    // Without a font, the metrics are fractions of the size: 20 gives 16, 4 and 24.
    FontMetrics m = base ? base->Metrics(maxSize) : FontMetrics{maxSize * 0.8f, maxSize * 0.2f, maxSize * 1.2f};
    line.ascent = m.ascent;
    line.height = m.lineHeight * style.lineSpacing;
    line.y = y;
    float x = 0, width = 0;
    for (int k = first; k < end; ++k) {
      GlyphInfo& g = glyphs[size_t(k)];
      g.line = li;
      g.x = x;
      g.y = y;
      g.baseline = y + line.ascent;
      x += g.advance;
      bool trailing = g.spriteIndex < 0 && (IsWhiteSpace(g.codepoint));
      // Width stops at the last glyph that is not white space, so trailing spaces do not push
      // centred or right-aligned text off its place.
      if (!trailing) width = x;
    }
    line.width = width;
    widest = std::max(widest, width);
    y += line.height;
    out.lines.push_back(line);
  }
  out.size = {widest, y};

  float boxWidth = wrapWidth > 0 ? wrapWidth : widest;
  for (auto& line : out.lines) {
    // A line takes the <align> of the run it starts with, else the text's own.
    TextAlign align = style.align;
    if (line.glyphCount > 0) {
      const int run = glyphs[size_t(line.firstGlyph)].run;
      if (run >= 0 && run < int(out.runs.size()) && out.runs[size_t(run)].align >= 0)
        align = static_cast<TextAlign>(out.runs[size_t(run)].align);
    }
    if (align == TextAlign::Left) continue;
    // A line of 60 in a box of 100 moves by 20 when centred and 40 when right-aligned. A line
    // wider than the box gets a negative shift and starts left of 0.
    float shift = boxWidth - line.width;
    if (align == TextAlign::Center) shift *= 0.5f;
    for (int k = line.firstGlyph; k < line.firstGlyph + line.glyphCount; ++k) glyphs[size_t(k)].x += shift;
  }
  return out;
}

Vector2 TextLayout::Measure(std::string_view text, const TextStyle& style, float wrapWidth) {
  return Layout(text, style, wrapWidth).size;
}

int TextLayout::GlyphAt(const TextLayoutResult& layout, Vector2 p) {
  if (layout.glyphs.empty()) return -1;
  int line = 0;
  for (int i = 0; i < int(layout.lines.size()); ++i)
    if (p.y >= layout.lines[size_t(i)].y) line = i;
  const LineInfo& L = layout.lines[size_t(line)];
  int best = L.firstGlyph;
  for (int k = L.firstGlyph; k < L.firstGlyph + L.glyphCount; ++k) {
    const GlyphInfo& g = layout.glyphs[size_t(k)];
    if (p.x >= g.x + g.advance * 0.5f) best = k + 1;
  }
  return std::min(best, int(layout.glyphs.size()));
}

}  // namespace eng
