#pragma once
// Lays text out in pixels (origin at the top-left of the text box, y down):
// rich-text runs, font fallback per character, word wrap, alignment, and the
// per-glyph positions that carets, typewriters and glyph walks read.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/Font.h"
#include "engine/core/Math.h"
#include "engine/text/RichText.h"

namespace eng {

class Sprite;

enum class TextAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };

struct TextStyle {
  FontPtr font;            // nullptr: Font::Default()
  float size = 16;         // pixel size
  bool bold = false;
  bool italic = false;
  Color color = Color::white();
  bool richText = true;
  TextAlign align = TextAlign::Left;
  TextVAlign valign = TextVAlign::Top;
  float lineSpacing = 1.0f;  // multiplier of the font's line height
  // Sprites for <sprite index=N>, drawn one line high.
  std::shared_ptr<const std::vector<std::shared_ptr<Sprite>>> sprites;
};

struct GlyphInfo {
  char32_t codepoint = 0;   // 0 for an inline sprite
  size_t sourceOffset = 0;  // byte offset in the source text (tags included)
  int line = 0;
  int run = 0;              // index into TextLayoutResult::runs
  float x = 0, y = 0;       // pen position: left of the advance box, top of the line
  float advance = 0;
  float baseline = 0;       // y of the baseline
  float size = 0;
  Color color;
  bool bold = false, italic = false;
  const Font* font = nullptr;  // the face that draws it; nullptr if no font has it
  int spriteIndex = -1;
  bool spriteTint = false;
  bool visible = true;      // false for white space and line breaks
  bool missing = false;     // no font in the chain has this character
};

struct LineInfo {
  float y = 0;        // top
  float height = 0;
  float ascent = 0;
  float width = 0;    // advance width of the line's glyphs, trailing white space excluded
  int firstGlyph = 0;
  int glyphCount = 0;
};

struct TextLayoutResult {
  std::vector<TextRun> runs;
  std::vector<GlyphInfo> glyphs;
  std::vector<LineInfo> lines;
  Vector2 size;  // width of the widest line, height of all lines
  int missingCount = 0;
  // Characters (visible glyphs and sprites) counted like a typewriter does.
  int VisibleCount() const;
};

class TextLayout {
 public:
  // wrapWidth <= 0: no wrapping (only '\n' breaks lines). Alignment applies
  // inside wrapWidth when it is > 0, else inside the widest line.
  static TextLayoutResult Layout(std::string_view text, const TextStyle& style, float wrapWidth = 0);
  // Width and height of the laid-out text.
  static Vector2 Measure(std::string_view text, const TextStyle& style, float wrapWidth = 0);
  // Height for a wrap width (the preferred height of a wrapped label).
  static float Height(std::string_view text, const TextStyle& style, float wrapWidth) {
    return Measure(text, style, wrapWidth).y;
  }
  // Index of the glyph nearest a point in layout space, for carets (-1 when empty).
  static int GlyphAt(const TextLayoutResult& layout, Vector2 point);
};

}  // namespace eng
