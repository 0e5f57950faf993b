#pragma once
// Rich-text markup: <color=#rrggbb[aa]>, <color=name>, <color="name">,
// <alpha=#aa>, <b>, <i>, <size=N>, <size=N%>, <mark[=#rrggbbaa]>, <align=left|center|right>,
// <sprite index=N [tint=1]> and their closing tags. Unknown tags stay as
// text; unclosed tags run to the end; a stray closing tag is dropped.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

struct TextRun {
  std::string text;     // UTF-8, tags removed (empty for a sprite run)
  Color color;          // text colour with <alpha> applied
  bool bold = false;
  bool italic = false;
  float size = 0;       // pixel size
  bool marked = false;  // <mark>: a highlight behind the run
  Color markColor{1, 1, 0, 0.25f};
  int spriteIndex = -1;     // >= 0: an inline sprite from the text's sprite set
  bool spriteTint = false;  // tint=1: the sprite takes the run's colour
  size_t sourceOffset = 0;  // byte offset of the run's first character in the source
  int align = -1;           // <align>: 0 left, 1 center, 2 right of the lines it starts; -1 the text's own
};

class RichText {
 public:
  // Splits `source` into runs starting from the given base colour and size.
  // Contiguous characters of the source with the same attributes share a run.
  static std::vector<TextRun> Parse(std::string_view source, Color baseColor, float baseSize,
                                    bool baseBold = false, bool baseItalic = false);
  // The text without tags (sprites removed).
  static std::string StripTags(std::string_view source);
  // "#rgb", "#rgba", "#rrggbb", "#rrggbbaa" or a colour name ("red", "white",
  // "black", "yellow", "green", "blue", "orange", "purple", "grey"/"gray", ...).
  static std::optional<Color> ParseColor(std::string_view value);
  // "#rrggbb" / "#rrggbbaa" of a colour (upper case hex).
  static std::string ToHex(Color c, bool withAlpha = false);
};

}  // namespace eng
