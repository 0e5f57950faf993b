#pragma once
// Keeps a liquid container's picture showing its fill: the window rows of its
// picture follow the contents' amount and colour.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class LiquidFillPicture : public eng::Component {
 public:
  void Start() override { Refresh(); }
  void LateUpdate() override { Refresh(); }
  // Redraws when the shown rows or the colour changed.
  void Refresh();
  int shownRows() const { return rows_; }

 private:
  int rows_ = -1;
  eng::Color color_;
};
