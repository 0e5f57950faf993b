#pragma once
// The graphics the last UI pass drew, with their boxes on the screen (pixels,
// top-left origin, before rotation) and the mask clipping them, for layout
// checks over the retained UI.
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace eng::ui {

class Graphic;

struct DrawnGraphic {
  Handle<Graphic> graphic;
  Rect box;
  Rect clip;  // the screen when no mask clips it
};

const std::vector<DrawnGraphic>& DrawnGraphics();

}  // namespace eng::ui
