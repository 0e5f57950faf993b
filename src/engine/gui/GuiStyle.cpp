/*
 * Measures and draws GUI content according to a style. Sizes start from MakeTextStyle, which turns
 * the style into text settings; unwrapped text then goes through a per-frame cache, while wrapped
 * heights are computed on each call. Draw picks a state with StateFor, paints its background, then
 * the image, then the text in the space the image leaves. Colours, the enabled flag and the
 * fallback font come from the current GUI state, so the same style can draw differently from call
 * to call.
 */
#include "engine/gui/GuiStyle.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/gui/Gui.h"
#include "engine/gui/GuiSystem.h"
#include "engine/render/RenderDraw.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"

namespace eng {

const GUIContent& GUIContent::none() {
  static const GUIContent k;
  return k;
}

// There is a single shared object, so a later call also wipes changes made through an earlier
// reference. Copy the style to keep a modified one.
GUIStyle& GUIStyle::none() {
  static GUIStyle s("none");
  s = GUIStyle("none");  // callers may have changed it; hand out the pristine one
  return s;
}

// Relies on TextAnchor listing its values row by row, three to a row. MiddleRight is 5: 5 % 3 = 2
// gives Right here, and 5 / 3 = 1 gives Middle in VerticalOf.
TextAlign HorizontalOf(TextAnchor a) {
  switch (static_cast<int>(a) % 3) {
    case 0: return TextAlign::Left;
    case 1: return TextAlign::Center;
    default: return TextAlign::Right;
  }
}

TextVAlign VerticalOf(TextAnchor a) {
  switch (static_cast<int>(a) / 3) {
    case 0: return TextVAlign::Top;
    case 1: return TextVAlign::Middle;
    default: return TextVAlign::Bottom;
  }
}

float GUIStyle::effectiveFontSize() const {
  if (fontSize > 0) return static_cast<float>(fontSize);
  return 14.0f;
}

// The style's own font wins over the current skin's. A null result means that neither names one;
// the static exists because a reference has to be returned.
const FontPtr& GUIStyle::effectiveFont() const {
  if (font) return font;
  if (GUI::skin() && GUI::skin()->font) return GUI::skin()->font;
  static FontPtr none;
  return none;
}

TextStyle GUIStyle::MakeTextStyle(Color color) const {
  TextStyle t;
  t.font = effectiveFont();
  t.size = effectiveFontSize();
  t.bold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic;
  t.italic = fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldAndItalic;
  t.color = color;
  t.richText = richText;
  t.align = HorizontalOf(alignment);
  t.valign = VerticalOf(alignment);
  return t;
}

namespace {
// Unwrapped text sizes of the current frame: every GUI event of a frame
// measures the same labels again (layout before each input event).
Vector2 MeasureCached(std::string_view text, const TextStyle& t) {
  struct Entry {
    Vector2 size;
  };
  // Keyed by font, size, text flags and text. Colour and alignment are not part of the key, so
  // styles that differ only in those share entries.
  static std::unordered_map<std::string, Entry> cache;
  static int64_t frame = -1;
  static bool registered = false;
  if (!registered) {
    registered = true;
    // Setting the frame to -1 makes the next call see a new frame and empty the cache, so no font
    // address from before the reset can match.
    Statics::RegisterReset("GUIStyle measure cache", [] { frame = -1; });
  }
  // The size limit bounds memory when one frame measures a great many different strings; passing
  // it merely costs measuring them again.
  if (Time::frameCount() != frame || cache.size() > 4096) {
    cache.clear();
    frame = Time::frameCount();
  }
  // The text goes last, so a '|' inside it cannot be confused with the separators. Without a font,
  // bold rich text "OK" at size 14 gives "0|14.000000b-r|OK".
  std::string key;
  key.reserve(text.size() + 32);
  key.append(std::to_string(reinterpret_cast<uintptr_t>(t.font.get())));
  key.push_back('|');
  key.append(std::to_string(t.size));
  key.push_back(t.bold ? 'b' : '-');
  key.push_back(t.italic ? 'i' : '-');
  key.push_back(t.richText ? 'r' : '-');
  key.push_back('|');
  key.append(text);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second.size;
  Vector2 v = TextLayout::Measure(text, t);
  cache.emplace(std::move(key), Entry{v});
  return v;
}

Vector2 ImageSize(const GUIContent& c) {
  if (!c.image) return {};
  return {static_cast<float>(c.image->width()), static_cast<float>(c.image->height())};
}
}  // namespace

float GUIStyle::lineHeight() const {
  TextStyle t = MakeTextStyle(Color::white());
  return MeasureCached("X", t).y;
}

// Image and text sit side by side: widths add up, the taller one sets the height. Text of 40x18
// with a 16x16 image and padding 6, 6, 3, 3 gives 16 + 40 + 12 = 68 by 18 + 6 = 24. Content with
// neither text nor image still takes one line, so an empty control does not collapse.
Vector2 GUIStyle::CalcSize(const GUIContent& content) const {
  Vector2 s;
  if (!content.text.empty()) s = MeasureCached(content.text, MakeTextStyle(Color::white()));
  else if (!content.image) s.y = lineHeight();
  Vector2 img = ImageSize(content);
  s.x += img.x;
  s.y = std::max(s.y, img.y);
  s.x += padding.horizontal();
  s.y += padding.vertical();
  if (fixedWidth > 0) s.x = fixedWidth;
  if (fixedHeight > 0) s.y = fixedHeight;
  return s;
}

float GUIStyle::CalcHeight(const GUIContent& content, float width) const {
  if (fixedHeight > 0) return fixedHeight;
  // The image takes its full width from the line: 100 wide with 12 of padding and a 16-pixel image
  // leaves 72 for text. The floor of 1 keeps the wrap width positive, since 0 is what the call
  // below passes for no wrapping.
  float inner = std::max(1.0f, width - padding.horizontal() - ImageSize(content).x);
  float h;
  if (content.text.empty()) h = content.image ? 0 : lineHeight();
  else h = TextLayout::Height(content.text, MakeTextStyle(Color::white()), wordWrap ? inner : 0);
  h = std::max(h, ImageSize(content).y);
  return h + padding.vertical();
}

void GUIStyle::CalcMinMaxWidth(const GUIContent& content, float& minWidth, float& maxWidth) const {
  if (fixedWidth > 0) {
    minWidth = maxWidth = fixedWidth;
    return;
  }
  maxWidth = CalcSize(content).x;
  if (!wordWrap) {
    minWidth = maxWidth;
    return;
  }
  // The widest single word bounds how far a wrapping style can shrink.
  float widest = 0;
  TextStyle t = MakeTextStyle(Color::white());
  const std::string& plain = content.text;
  size_t i = 0;
  while (i < plain.size()) {
    size_t j = plain.find_first_of(" \n\t", i);
    if (j == std::string::npos) j = plain.size();
    // Runs of separators give empty words, which are skipped.
    if (j > i) widest = std::max(widest, MeasureCached(std::string_view(plain).substr(i, j - i), t).x);
    i = j + 1;
  }
  // Padding and image do not shrink, so they are added to the widest word. The cap keeps minWidth
  // from exceeding maxWidth, for instance when words measured alone come out wider than the whole.
  minWidth = std::min(maxWidth, widest + padding.horizontal() + ImageSize(content).x);
}

const GUIStyleState& GUIStyle::StateFor(bool isHover, bool isActive, bool on, bool hasKeyboardFocus) const {
  // A state counts as present only if it has a background. Pressed beats keyboard focus, which
  // beats hover; a switched-on state falls back to onNormal and then to normal.
  auto pick = [](const GUIStyleState& want, const GUIStyleState& fallback) -> const GUIStyleState& {
    return want.background ? want : fallback;
  };
  if (on) {
    if (isActive) return pick(onActive, pick(onNormal, normal));
    if (hasKeyboardFocus) return pick(onFocused, pick(onNormal, normal));
    if (isHover) return pick(onHover, pick(onNormal, normal));
    return pick(onNormal, normal);
  }
  if (isActive) return pick(active, normal);
  if (hasKeyboardFocus) return pick(focused, normal);
  if (isHover) return pick(hover, normal);
  return normal;
}

void GUIStyle::Draw(const Rect& position, const GUIContent& content, bool isHover, bool isActive,
                    bool on, bool hasKeyboardFocus) const {
  if (!Draw::Ready()) return;
  const GUIStyleState& st = StateFor(isHover, isActive, on, hasKeyboardFocus);
  // Text colour follows the state even when that state has no background of its own.
  Color textColor = st.textColor;
  if (on && isActive) textColor = onActive.textColor;
  else if (isActive) textColor = active.textColor;
  else if (hasKeyboardFocus) textColor = (on ? onFocused : focused).textColor;
  else if (isHover) textColor = (on ? onHover : hover).textColor;
  else textColor = (on ? onNormal : normal).textColor;

  float disabled = GUI::enabled() ? 1.0f : 0.5f;
  Color bgTint = GUI::color() * GUI::backgroundColor();
  bgTint.a *= disabled;
  Color fgTint = GUI::color() * GUI::contentColor() * textColor;
  fgTint.a *= disabled;

  // Overflow enlarges only the background; content is placed from the original rectangle.
  Rect bg = overflow.Add(position);
  if (st.background) {
    if (border.horizontal() > 0 || border.vertical() > 0)
      Draw::SlicedQuad(*st.background, bg, static_cast<float>(border.left), static_cast<float>(border.top),
                       static_cast<float>(border.right), static_cast<float>(border.bottom), bgTint);
    else
      Draw::TexturedQuad(*st.background, bg, {0, 0, 1, 1}, bgTint);
  }
  Rect inner = padding.Remove(position);
  const Rect clipRect = inner;  // content offsets scroll inside the padding, not past it
  inner.x += contentOffset.x;
  inner.y += contentOffset.y;
  if (content.image) {
    float w = static_cast<float>(content.image->width()), h = static_cast<float>(content.image->height());
    // Images shrink to fit but are never enlarged, and keep their proportions. A 64x64 image in
    // 32x20 gets min(1, 0.5, 0.3125), so it is drawn at 20x20.
    float scale = std::min({1.0f, inner.width / std::max(w, 1.0f), inner.height / std::max(h, 1.0f)});
    w *= scale;
    h *= scale;
    float x = inner.x, y = inner.y;
    // Horizontal alignment moves the image only when it stands alone; next to text it stays at the
    // left edge.
    if (content.text.empty()) {
      if (HorizontalOf(alignment) == TextAlign::Center) x += (inner.width - w) / 2;
      else if (HorizontalOf(alignment) == TextAlign::Right) x += inner.width - w;
    }
    if (VerticalOf(alignment) == TextVAlign::Middle) y += (inner.height - h) / 2;
    else if (VerticalOf(alignment) == TextVAlign::Bottom) y += inner.height - h;
    // The state's text colour is left out, so a dark text colour does not darken the image.
    Color imgTint = GUI::color() * GUI::contentColor();
    imgTint.a *= disabled;
    Draw::TexturedQuad(*content.image, {x, y, w, h}, {0, 0, 1, 1}, imgTint);
    // The text gets what remains to the right of the image and is aligned within that.
    inner.x += w;
    inner.width -= w;
  }
  if (!content.text.empty()) {
    bool clip = clipping == TextClipping::Clip;
    GuiSystem* g = GuiSystem::active();
    if (clip) {
      // The system's PushClip applies the GUI matrix to the rectangle; the direct call takes it as
      // it is. The pop below must go the same way as the push, hence the one pointer for both.
      if (g) g->PushClip(clipRect);
      else Draw::PushClip(clipRect);
    }
    Draw::Text(inner, content.text, MakeTextStyle(fgTint), wordWrap);
    if (clip) {
      if (g) g->PopClip();
      else Draw::PopClip();
    }
  }
}

}  // namespace eng
