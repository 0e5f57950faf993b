/*
 * Fits, measures and draws a string inside its rect. Measuring and drawing both take their style
 * from MakeStyle and their size from fontSizeUsed, so preferred sizes, the truncation test and the
 * drawn text follow the same settings. DrawGraphic makes its own layout at the box's scale instead
 * of calling Layout(), and puts the matrix back to identity once it has drawn.
 */
#include "engine/UiText.h"

#include <algorithm>
#include <cmath>

#include "engine/RenderDraw.h"
#include "engine/UiRectTransform.h"

namespace eng::ui {

TextStyle Text::MakeStyle(float size) const {
  TextStyle s;
  s.font = font;
  s.size = size;
  s.bold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic;
  s.italic = fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldAndItalic;
  // DrawGraphic overwrites this with the final colour; the measuring callers leave it white.
  s.color = Color::white();
  s.richText = richText;
  s.align = HorizontalOf(alignment);
  s.valign = VerticalOf(alignment);
  s.lineSpacing = lineSpacing;
  return s;
}

float Text::fontSizeUsed() const {
  if (!enableAutoSizing || text_.empty()) return fontSize;
  Rect r = rectTransform()->rect();
  // A wrap of 0 means no wrapping. With wrapping on, only the height decides whether a size fits.
  float wrap = enableWordWrapping ? r.width : 0;
  auto fits = [&](float size) {
    Vector2 m = TextLayout::Measure(text_, MakeStyle(size), wrap);
    return m.y <= r.height + 0.01f && (enableWordWrapping || m.x <= r.width + 0.01f);
  };
  // A maximum below the minimum is raised to it, which leaves a single candidate size.
  float lo = std::max(1.0f, fontSizeMin), hi = std::max(lo, fontSizeMax);
  if (fits(hi)) return hi;
  // From here on lo fits and hi does not, and the bisection keeps it so. When even lo is too large
  // it is used anyway and the text overflows.
  if (!fits(lo)) return lo;
  // Largest size that fits, to a tenth of a pixel.
  while (hi - lo > 0.1f) {
    float mid = (lo + hi) / 2;
    if (fits(mid)) lo = mid;
    else hi = mid;
  }
  // Rounds down, since rounding up could pass the size that was found to fit: 17.46 gives 17.4.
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

float Text::preferredWidth() const { return TextLayout::Measure(text_, MakeStyle(fontSizeUsed())).x; }

float Text::preferredHeight() const {
  Rect r = rectTransform()->rect();
  return TextLayout::Measure(text_, MakeStyle(fontSizeUsed()), enableWordWrapping ? r.width : 0).y;
}

void Text::DrawGraphic(const UiDrawContext& ctx) {
  if (text_.empty()) return;
  UiDrawBox b;
  if (!ComputeDrawBox(ctx, b)) return;
  Color c = DrawColor(ctx);
  if (c.a <= 0) return;
  TextStyle style = MakeStyle(fontSizeUsed() * b.scale);
  style.color = c;
  float wrap = enableWordWrapping ? b.box.width : 0;
  TextLayoutResult lay = TextLayout::Layout(text_, style, wrap);
  // Vertical alignment inside the box; horizontal alignment is the layout's.
  Vector2 origin{b.box.x, b.box.y};
  // Unwrapped, the layout knows no box width to align in, so the shift is made here: a 120 wide
  // text in a 200 wide box moves 40 for centre, 80 for right.
  if (wrap <= 0) {
    if (style.align == TextAlign::Center) origin.x += (b.box.width - lay.size.x) / 2;
    else if (style.align == TextAlign::Right) origin.x += b.box.width - lay.size.x;
  }
  if (style.valign == TextVAlign::Middle) origin.y += (b.box.height - lay.size.y) / 2;
  else if (style.valign == TextVAlign::Bottom) origin.y += b.box.height - lay.size.y;

  int visible = maxVisibleCharacters;
  bool clip = overflowMode == Overflow::Masking;
  bool ellipsis = false;
  if (overflowMode == Overflow::Truncate || overflowMode == Overflow::Ellipsis) {
    // Only whole lines that fit the box are shown.
    int lastLine = -1;
    // With a box height of 50 and lines ending at 20, 40 and 60, lastLine becomes 1.
    for (size_t i = 0; i < lay.lines.size(); ++i)
      if (lay.lines[i].y + lay.lines[i].height <= b.box.height + 0.5f) lastLine = static_cast<int>(i);
    if (lastLine + 1 < static_cast<int>(lay.lines.size())) {
      int count = 0;
      for (auto& g : lay.glyphs)
        if (g.line <= lastLine && (g.visible || g.spriteIndex >= 0)) ++count;
      // A negative limit means no limit. The count takes in the same glyphs as the ellipsis loop
      // below: visible ones and sprites.
      visible = visible < 0 ? count : std::min(visible, count);
      ellipsis = overflowMode == Overflow::Ellipsis && lastLine >= 0;
      // The offset above came from the full text's height; a 100 tall text centred in a 60 tall
      // box would start 20 above it and lose its first lines.
      origin.y = b.box.y;
    }
  }
  Draw::SetMatrix(b.matrix);
  if (clip) Draw::PushClip(b.box);
  if (ellipsis && visible > 0) {
    // Drop the last character to make room for the ellipsis after it.
    --visible;
    int seen = 0;
    const GlyphInfo* last = nullptr;
    for (auto& g : lay.glyphs) {
      if (!(g.visible || g.spriteIndex >= 0)) continue;
      // With five characters allowed, visible is now 4, and the loop stops with last on the
      // fourth.
      if (seen++ == visible) break;
      last = &g;
    }
    Draw::Layout(lay, origin, 1, visible, &style);
    if (last) {
      TextStyle es = style;
      es.richText = false;
      es.align = TextAlign::Left;
      es.valign = TextVAlign::Top;
      // Colour and size come from the last glyph, so the ellipsis matches a rich text run that
      // ends there.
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
