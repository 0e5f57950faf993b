#pragma once
// The entry controls' design grid: 480 × 270 design units over the 1920 × 1080
// reference canvas, one unit four canvas units. A coordinate above 0 counts
// from the right (x) or top (y) edge, 0 or below from the left or bottom, so
// every element stays by its nearest edges on wider or narrower screens.
#include <string>

#include "engine/core/Math.h"

namespace eng {
class GameObject;
namespace ui {
class Image;
class RectTransform;
}  // namespace ui
}  // namespace eng

namespace ZQEntryLayout {
constexpr float Unit = 4.0f;
void Place(eng::ui::RectTransform* rect, float x, float y, eng::Vector2 sizeUnits);
// The element's picture: its image (added when missing) with the art, white, a raycast target.
eng::ui::Image* AddArt(eng::GameObject* element, const std::string& art);
// The key bound to an action, or `fallback` when none is bound or the lookup fails.
int Bind(const std::string& action, int fallback);
}  // namespace ZQEntryLayout
