#pragma once
// Keeps a liquid container's picture showing its fill: the window rows of its
// picture follow the contents' amount and colour.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class LiquidFillPicture : public eng::Component {
 public:
  // The template adds it after the liquid container, which has its default
  // contents by then, so a fresh container is drawn filled from the start.
  void Awake() override { Refresh(); }
  void LateUpdate() override { Refresh(); }
  // Redraws when the shown rows or the colour changed.
  void Refresh();
  int shownRows() const { return rows_; }

 private:
  int rows_ = -1;
  eng::Color color_;
};
