#pragma once
// Sizes an element offers to layout groups and size fitters. A negative
// value means "no opinion"; among elements of one object the highest
// priority that has an opinion wins, and within a priority the largest value.
#include "engine/core/Component.h"

namespace eng::ui {

class RectTransform;

struct ILayoutElement {
  virtual ~ILayoutElement() = default;
  virtual float minWidth() const { return -1; }
  virtual float preferredWidth() const { return -1; }
  virtual float flexibleWidth() const { return -1; }
  virtual float minHeight() const { return -1; }
  virtual float preferredHeight() const { return -1; }
  virtual float flexibleHeight() const { return -1; }
  virtual int layoutPriority() const { return 0; }
};

// Overrides of an element's sizes, set by hand.
class LayoutElement : public Component, public ILayoutElement {
 public:
  bool ignoreLayout = false;
  float minWidthValue = -1, preferredWidthValue = -1, flexibleWidthValue = -1;
  float minHeightValue = -1, preferredHeightValue = -1, flexibleHeightValue = -1;
  int priority = 1;
  float minWidth() const override { return minWidthValue; }
  float preferredWidth() const override { return preferredWidthValue; }
  float flexibleWidth() const override { return flexibleWidthValue; }
  float minHeight() const override { return minHeightValue; }
  float preferredHeight() const override { return preferredHeightValue; }
  float flexibleHeight() const override { return flexibleHeightValue; }
  int layoutPriority() const override { return priority; }
};

class LayoutUtility {
 public:
  // axis 0 horizontal, 1 vertical.
  static float GetMinSize(const RectTransform* rt, int axis);
  // At least the minimum size.
  static float GetPreferredSize(const RectTransform* rt, int axis);
  static float GetFlexibleSize(const RectTransform* rt, int axis);
  static bool IgnoresLayout(const RectTransform* rt);
};

}  // namespace eng::ui
