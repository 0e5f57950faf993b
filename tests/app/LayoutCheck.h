#pragma once
// The layout check over what the GUI drew in its last repaint: no two texts or
// controls overlap unless one lies inside the other (declared nested), nothing
// lies off the screen, no caption is cut or wider than its box. Every finding
// is listed, named by its owner and text.
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "engine/gui/GuiSystem.h"

namespace apptest {

inline eng::Rect Clipped(const eng::GuiControlRecord& r) {
  const eng::Rect& a = r.screenRect;
  const eng::Rect& c = r.clip;
  float x0 = std::max(a.x, c.x), y0 = std::max(a.y, c.y);
  float x1 = std::min(a.xMax(), c.xMax()), y1 = std::min(a.yMax(), c.yMax());
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

inline bool Inside(const eng::Rect& inner, const eng::Rect& outer, float slack = 1) {
  return inner.x >= outer.x - slack && inner.y >= outer.y - slack && inner.xMax() <= outer.xMax() + slack &&
         inner.yMax() <= outer.yMax() + slack;
}

inline float OverlapArea(const eng::Rect& a, const eng::Rect& b) {
  float w = std::min(a.xMax(), b.xMax()) - std::max(a.x, b.x);
  float h = std::min(a.yMax(), b.yMax()) - std::max(a.y, b.y);
  return w > 0 && h > 0 ? w * h : 0;
}

inline std::string Name(const eng::GuiControlRecord& r) {
  std::string t = r.text.substr(0, 40);
  std::replace(t.begin(), t.end(), '\n', ' ');
  return r.owner + " " + r.kind + " \"" + t + "\"";
}

// What a player reads or presses: texts, and the controls that take input.
inline bool Seen(const eng::GuiControlRecord& r) {
  if (r.kind == "label" || r.kind == "button" || r.kind == "repeatbutton" || r.kind == "toggle")
    return !r.text.empty() || r.kind != "label";
  return r.kind == "textfield" || r.kind == "slider";
}

inline std::vector<std::string> CheckLayout(const std::vector<eng::GuiControlRecord>& drawn, eng::Vector2 screen) {
  std::vector<std::string> out;
  const eng::Rect whole{0, 0, screen.x, screen.y};
  std::vector<const eng::GuiControlRecord*> seen;
  for (const auto& r : drawn) {
    if (!Seen(r) || r.covered) continue;  // beneath an open modal, behind its backdrop
    const eng::Rect v = Clipped(r);
    if (v.width <= 0.5f || v.height <= 0.5f) continue;  // scrolled out of its view
    seen.push_back(&r);
    if (!Inside(v, whole)) out.push_back("off screen: " + Name(r));
    if (r.textWidth > r.screenRect.width + 1.5f)
      out.push_back("caption wider than its box (" + std::to_string(int(r.textWidth)) + " > " +
                    std::to_string(int(r.screenRect.width)) + "): " + Name(r));
    if (r.textHeight > r.screenRect.height + 1.5f)
      out.push_back("text cut (" + std::to_string(int(r.textHeight)) + " > " + std::to_string(int(r.screenRect.height)) +
                    "): " + Name(r));
    if (r.text.size() > 3 && r.text.compare(r.text.size() - 3, 3, "\xE2\x80\xA6") == 0)
      out.push_back("caption cut with an ellipsis: " + Name(r));
  }
  for (size_t i = 0; i < seen.size(); ++i)
    for (size_t j = i + 1; j < seen.size(); ++j) {
      const eng::Rect a = Clipped(*seen[i]), b = Clipped(*seen[j]);
      const float area = OverlapArea(a, b);
      if (area < 4) continue;
      if (Inside(a, b, 2) || Inside(b, a, 2)) continue;  // one inside the other
      out.push_back("overlap: " + Name(*seen[i]) + " and " + Name(*seen[j]));
    }
  return out;
}

inline std::string Join(const std::vector<std::string>& lines) {
  std::ostringstream s;
  for (const auto& l : lines) s << "  " << l << "\n";
  return s.str();
}

}  // namespace apptest
