#pragma once
// Styles of the immediate-mode GUI: per-state background and text colour,
// padding, margin, nine-slice border, font, alignment, wrapping and fixed size.
// Styles are plain values; copying one and changing the copy is the usual way
// to derive a style.
#include <string>
#include <string_view>

#include "engine/text/Font.h"
#include "engine/core/Math.h"
#include "engine/text/TextLayout.h"
#include "engine/sprite/Texture.h"

namespace eng {

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
enum class TextClipping { Overflow, Clip };

struct RectOffset {
  int left = 0, right = 0, top = 0, bottom = 0;
  constexpr RectOffset() = default;
  constexpr RectOffset(int l, int r, int t, int b) : left(l), right(r), top(t), bottom(b) {}
  constexpr int horizontal() const { return left + right; }
  constexpr int vertical() const { return top + bottom; }
  constexpr Rect Add(const Rect& r) const {
    return {r.x - left, r.y - top, r.width + horizontal(), r.height + vertical()};
  }
  constexpr Rect Remove(const Rect& r) const {
    return {r.x + left, r.y + top, r.width - horizontal(), r.height - vertical()};
  }
  constexpr bool operator==(const RectOffset&) const = default;
};

struct GUIStyleState {
  TexturePtr background;  // drawn nine-sliced with the style's border
  Color textColor = Color::white();
};

// What a control shows: text, an optional image and a tooltip.
struct GUIContent {
  std::string text;
  TexturePtr image;
  std::string tooltip;
  GUIContent() = default;
  GUIContent(std::string_view t) : text(t) {}  // NOLINT: implicit, so text can stand for content
  GUIContent(const char* t) : text(t ? t : "") {}  // NOLINT
  GUIContent(std::string t) : text(std::move(t)) {}  // NOLINT
  GUIContent(std::string_view t, std::string_view tip) : text(t), tooltip(tip) {}
  explicit GUIContent(TexturePtr img, std::string_view tip = {}) : image(std::move(img)), tooltip(tip) {}
  static const GUIContent& none();
};

class GUIStyle {
 public:
  GUIStyle() = default;
  explicit GUIStyle(std::string n) : name(std::move(n)) {}

  std::string name;
  GUIStyleState normal, hover, active, focused, onNormal, onHover, onActive, onFocused;
  RectOffset border, padding, margin, overflow;
  FontPtr font;          // nullptr: the skin's font
  int fontSize = 0;      // 0: the skin's default size
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wordWrap = false;
  bool richText = true;
  TextClipping clipping = TextClipping::Clip;
  Vector2 contentOffset;
  float fixedWidth = 0;   // 0: sized by content / layout
  float fixedHeight = 0;
  bool stretchWidth = true;
  bool stretchHeight = false;

  // Size of the content with padding (fixed sizes win); no wrapping.
  Vector2 CalcSize(const GUIContent& content) const;
  // Height of the content wrapped at `width` (padding included).
  float CalcHeight(const GUIContent& content, float width) const;
  // Smallest and largest sensible widths (wrapping styles can shrink to one word).
  void CalcMinMaxWidth(const GUIContent& content, float& minWidth, float& maxWidth) const;
  // Line height of the style's font and size.
  float lineHeight() const;

  // Draws background and content for a state. Colours are modulated by the
  // GUI colour state (background colour for the background, content colour
  // for the text) and halved in alpha while the GUI is disabled.
  void Draw(const Rect& position, const GUIContent& content, bool isHover, bool isActive, bool on,
            bool hasKeyboardFocus) const;
  // The state a control shows.
  const GUIStyleState& StateFor(bool isHover, bool isActive, bool on, bool hasKeyboardFocus) const;
  // Text settings for drawing/measuring with this style.
  TextStyle MakeTextStyle(Color color) const;
  float effectiveFontSize() const;
  const FontPtr& effectiveFont() const;

  static GUIStyle& none();
};

TextAlign HorizontalOf(TextAnchor a);
TextVAlign VerticalOf(TextAnchor a);

}  // namespace eng
