// Rich-text markup and layout over arbitrary bytes: parsing must not crash,
// runs must keep to the source, and layout must give finite positions.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/text/RichText.h"
#include "engine/text/TextLayout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  std::string_view src(reinterpret_cast<const char*>(data), size);
  auto runs = eng::RichText::Parse(src, eng::Color::white(), 16);
  for (auto& r : runs) {
    if (r.sourceOffset > size || r.text.size() > size) std::abort();
    if (!(r.size >= 1 && r.size <= 512)) std::abort();
  }
  eng::TextStyle st;
  st.size = 14;
  auto l = eng::TextLayout::Layout(src, st, 120);
  for (auto& g : l.glyphs)
    if (!std::isfinite(g.x) || !std::isfinite(g.y) || g.line < 0 || g.line >= int(l.lines.size())) std::abort();
  return 0;
}
