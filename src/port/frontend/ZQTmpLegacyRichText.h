#pragma once
// Rewrites the markup of a rich mesh text for a legacy text that shows it:
// bold, italic, colour, size, alpha and line breaks become the legacy tag set
// ("b", "i", "color", "size"), every other tag is dropped, and whatever is
// still open at the end is closed. Shared buffers: main thread only.
#include <string>

#include "engine/core/Math.h"

class ZQTmpLegacyRichText {
 public:
  // `baseSize` is the legacy text's font size, `baseColor` the source's colour.
  static std::string Convert(const std::string& text, int baseSize, eng::Color baseColor);
  // A size value in the legacy text's pixels; 0 writes no size tag.
  static int ParseSize(const std::string& value, int baseSize);
  static bool IsHex(const std::string& text);
  static std::string CloseTag(const std::string& kind);
};
