/*
 * Lays text out in a rectangle for drawing, measuring and caret placement. Each path builds its
 * style with MakeStyle at the size from fontSizeUsed, so they agree on where glyphs fall. Layout
 * coordinates run down from the top left; the caret methods convert to and from the rectangle's
 * upward y, while DrawGraphic works in the scaled draw box.
 */
#include "engine/ui/UiText.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderDraw.h"
#include "engine/ui/UiRectTransform.h"

namespace eng::ui {

TextStyle Text::MakeStyle(float size) const {
  TextStyle s;
  s.font = font;
  s.size = size;
  s.bold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic;
  s.italic = fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldAndItalic;
  // White is a neutral start; DrawGraphic puts the real colour in.
  s.color = Color::white();
  s.richText = richText;
  s.align = HorizontalOf(alignment);
  s.valign = VerticalOf(alignment);
  s.lineSpacing = lineSpacing;
  s.sprites = sprites;
  return s;
}

float Text::fontSizeUsed() const {
  if (!enableAutoSizing || text_.empty()) return fontSize;
  Rect r = rectTransform()->rect();
  SizeCache& c = sizeCache_;
  // Fitting measures the text many times, so the result is reused until one of these inputs
  // changes. A size of -1 marks a cache with no result yet.
  if (c.size >= 0 && c.text == text_ && c.box == Vector2{r.width, r.height} && c.min == fontSizeMin &&
      c.max == fontSizeMax && c.lineSpacing == lineSpacing && c.font == font.get() && c.style == fontStyle &&
      c.wrap == enableWordWrapping && c.rich == richText)
    return c.size;
  c = {text_, {r.width, r.height}, fontSizeMin, fontSizeMax, lineSpacing, font.get(), fontStyle, enableWordWrapping,
       richText, -1};
  c.size = FitSize(r);
  return c.size;
}

// Bisects between the limits, relying on a larger size never fitting where a smaller one fails.
// From 10 to 40, nine halvings bring the gap below 0.1.
float Text::FitSize(const Rect& r) const {
  float wrap = enableWordWrapping ? r.width : 0;
  auto fits = [&](float size) {
    Vector2 m = TextLayout::Measure(text_, MakeStyle(size), wrap);
    // With wrapping the width is already the wrap limit, so only the height decides. The 0.01
    // absorbs rounding errors.
    return m.y <= r.height + 0.01f && (enableWordWrapping || m.x <= r.width + 0.01f);
  };
  // A maximum below the minimum is raised to it, leaving one size to try.
  float lo = std::max(1.0f, fontSizeMin), hi = std::max(lo, fontSizeMax);
  if (fits(hi)) return hi;
  // Text too large even at the minimum still gets the minimum and overflows. Past this test lo
  // fits and hi does not, which the loop preserves.
  if (!fits(lo)) return lo;
  // Largest size that fits, to a tenth of a pixel.
  while (hi - lo > 0.1f) {
    float mid = (lo + hi) / 2;
    if (fits(mid)) lo = mid;
    else hi = mid;
  }
  // Rounds down, towards sizes that fit: 17.38 becomes 17.3.
  return std::floor(lo * 10) / 10;
}

TextLayoutResult Text::Layout() const {
  Rect r = rectTransform()->rect();
  return TextLayout::Layout(text_, MakeStyle(fontSizeUsed()), enableWordWrapping ? r.width : 0);
}

bool Text::IsTruncated() const {
  Rect r = rectTransform()->rect();
  return TextLayout::Measure(text_, MakeStyle(fontSizeUsed()), enableWordWrapping ? r.width : 0).y > r.height + 0.01f;
}

// Measured without a wrap width, unlike preferredHeight, which depends on the rectangle's current
// width; a layout has to settle the width first.
float Text::preferredWidth() const { return TextLayout::Measure(text_, MakeStyle(fontSizeUsed())).x; }

float Text::preferredHeight() const {
  Rect r = rectTransform()->rect();
  return TextLayout::Measure(text_, MakeStyle(fontSizeUsed()), enableWordWrapping ? r.width : 0).y;
}

namespace {
// Top-left of a layout inside a box of the given size (y down), as drawn.
Vector2 LayoutOrigin(const TextLayoutResult& lay, const TextStyle& style, float w, float h, bool wrap) {
  Vector2 o;
  // When wrapping, the layout has already aligned its lines within the width, so a shift here
  // would count twice.
  if (!wrap) {
    if (style.align == TextAlign::Center) o.x = (w - lay.size.x) / 2;
    else if (style.align == TextAlign::Right) o.x = w - lay.size.x;
  }
  if (style.valign == TextVAlign::Middle) o.y = (h - lay.size.y) / 2;
  else if (style.valign == TextVAlign::Bottom) o.y = h - lay.size.y;
  return o;
}
}  // namespace

// Places the caret at the first glyph that starts at or after the offset, so an offset inside a
// markup tag moves on to the next glyph. Past the last glyph it takes that glyph's right edge: in
// "abc", offset 3 lands after the c.
void Text::CaretLocal(size_t offset, Vector2& top, float& height) const {
  Rect r = rectTransform()->rect();
  TextStyle style = MakeStyle(fontSizeUsed());
  TextLayoutResult lay = TextLayout::Layout(text_, style, enableWordWrapping ? r.width : 0);
  Vector2 o = LayoutOrigin(lay, style, r.width, r.height, enableWordWrapping);
  float x = 0, y = 0;
  // Gives the caret a height when there is no line to take it from.
  height = TextLayout::Measure("X", style).y;
  if (lay.glyphs.empty()) {
    if (style.align == TextAlign::Center) x = r.width / 2;
    else if (style.align == TextAlign::Right) x = r.width;
    if (style.valign == TextVAlign::Middle) y = (r.height - height) / 2;
    else if (style.valign == TextVAlign::Bottom) y = r.height - height;
    // The alignment is already in x and y here, so the origin must not add it again.
    o = {};
  } else {
    const GlyphInfo* at = nullptr;
    for (auto& g : lay.glyphs)
      if (g.sourceOffset >= offset) {
        at = &g;
        break;
      }
    const GlyphInfo& g = at ? *at : lay.glyphs.back();
    x = at ? g.x : g.x + g.advance;
    const LineInfo& line = lay.lines[static_cast<size_t>(std::clamp<int>(g.line, 0, static_cast<int>(lay.lines.size()) - 1))];
    y = line.y;
    height = line.height;
  }
  // For a rectangle whose top is at 50, an origin of 10 and a line at 20 give 50 - 30 = 20.
  top = {r.x + o.x + x - scrollOffset, r.yMax() - (o.y + y)};
}

size_t Text::OffsetAtLocal(Vector2 local) const {
  Rect r = rectTransform()->rect();
  TextStyle style = MakeStyle(fontSizeUsed());
  TextLayoutResult lay = TextLayout::Layout(text_, style, enableWordWrapping ? r.width : 0);
  if (lay.glyphs.empty()) return 0;
  Vector2 o = LayoutOrigin(lay, style, r.width, r.height, enableWordWrapping);
  Vector2 p{local.x - r.x - o.x + scrollOffset, r.yMax() - local.y - o.y};
  int gi = TextLayout::GlyphAt(lay, p);
  // A point that hits no glyph means the end of the text.
  if (gi < 0 || static_cast<size_t>(gi) >= lay.glyphs.size()) return text_.size();
  const GlyphInfo& g = lay.glyphs[static_cast<size_t>(gi)];
  size_t off = std::min(g.sourceOffset, text_.size());
  // Right of the glyph's middle the caret goes after it: with x = 10 and advance 8, a point at 15
  // is past 14. Stepping by code point keeps the offset out of the middle of a multi-byte
  // character.
  if (p.x > g.x + g.advance / 2) {
    size_t i = off;
    if (i < text_.size()) NextCodePoint(text_, i);
    off = i;
  }
  return off;
}

void Text::DrawGraphic(const UiDrawContext& ctx) {
  if (text_.empty()) return;
  UiDrawBox b;
  if (!ComputeDrawBox(ctx, b)) return;
  Color c = DrawColor(ctx);
  if (c.a <= 0) return;
  // Laid out at the scaled size, so all positions below are in draw-box units; scrollOffset
  // therefore needs the scale too.
  TextStyle style = MakeStyle(fontSizeUsed() * b.scale);
  style.color = c;
  float wrap = enableWordWrapping ? b.box.width : 0;
  TextLayoutResult lay = TextLayout::Layout(text_, style, wrap);
  // Vertical alignment inside the box; horizontal alignment is the layout's when wrapping.
  Vector2 origin = Vector2{b.box.x, b.box.y} + LayoutOrigin(lay, style, b.box.width, b.box.height, wrap > 0);
  origin.x -= scrollOffset * b.scale;

  int visible = maxVisibleCharacters;
  // Scrolled text is clipped in every overflow mode, since the shift can push it out of the box.
  bool clip = overflowMode == Overflow::Masking || scrollOffset != 0;
  bool ellipsis = false;
  if (overflowMode == Overflow::Truncate || overflowMode == Overflow::Ellipsis) {
    // Only whole lines that fit the box are shown.
    int lastLine = -1;
    for (size_t i = 0; i < lay.lines.size(); ++i)
      if (lay.lines[i].y + lay.lines[i].height <= b.box.height + 0.5f) lastLine = static_cast<int>(i);
    if (lastLine + 1 < static_cast<int>(lay.lines.size())) {
      // Counts shown glyphs and sprites on the lines that fit. If two fitting lines hold 12 and
      // 10, the limit is 22, or 15 if maxVisibleCharacters is 15.
      int count = 0;
      for (auto& g : lay.glyphs)
        if (g.line <= lastLine && (g.visible || g.spriteIndex >= 0)) ++count;
      visible = visible < 0 ? count : std::min(visible, count);
      ellipsis = overflowMode == Overflow::Ellipsis && lastLine >= 0;
      // A centred or bottom-aligned layout taller than the box would start above it, so cut text
      // starts at the top.
      origin.y = b.box.y;
    }
  }
  Draw::SetMatrix(b.matrix);
  if (clip) Draw::PushClip(b.box);
  if (ellipsis && visible > 0) {
    // Drop the last character to make room for the ellipsis after it.
    --visible;
    // Finds the last glyph still drawn: with visible lowered from 22 to 21, the loop stops with
    // the 21st in last. If only one was allowed, last stays null and no ellipsis is drawn.
    int seen = 0;
    const GlyphInfo* last = nullptr;
    for (auto& g : lay.glyphs) {
      if (!(g.visible || g.spriteIndex >= 0)) continue;
      if (seen++ == visible) break;
      last = &g;
    }
    Draw::Layout(lay, origin, 1, visible, &style);
    if (last) {
      // Plain, left and top aligned, so the ellipsis begins exactly at the given point; colour and
      // size come from the last glyph, which markup may have changed.
      TextStyle es = style;
      es.richText = false;
      es.align = TextAlign::Left;
      es.valign = TextVAlign::Top;
      es.color = last->color;
      es.size = last->size;
      auto el = TextLayout::Layout("\u2026", es);
      Draw::Layout(el, {origin.x + last->x + last->advance, origin.y + last->y}, 1, -1, &es);
    }
  } else {
    Draw::Layout(lay, origin, 1, visible, &style);
  }
  if (clip) Draw::PopClip();
  Draw::SetMatrix(Affine2D{});
}

}  // namespace eng::ui
