#pragma once
// Layout of UI children: horizontal and vertical groups (padding, spacing,
// child alignment, control and force-expand of child sizes) and a size
// fitter that sizes an element to its content. Layouts run before each
// frame's raycasts and drawing (Canvas::ForceUpdateCanvases).
#include <vector>

#include "engine/core/Component.h"
#include "engine/gui/GuiStyle.h"
#include "engine/ui/UiLayoutElement.h"

namespace eng {
class GameObject;
}

namespace eng::ui {

class RectTransform;

class LayoutGroup : public Component, public ILayoutElement {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  float minWidth() const override { return Calc(0).min; }
  float preferredWidth() const override { return Calc(0).preferred; }
  float flexibleWidth() const override { return Calc(0).flexible; }
  float minHeight() const override { return Calc(1).min; }
  float preferredHeight() const override { return Calc(1).preferred; }
  float flexibleHeight() const override { return Calc(1).flexible; }

  // Places the children along one axis (0 horizontal, 1 vertical).
  virtual void SetLayout(int axis) = 0;
  // Children taking part, in sibling order.
  std::vector<RectTransform*> Children() const;

 protected:
  struct Totals {
    float min = 0, preferred = 0, flexible = 0;
  };
  virtual Totals Calc(int axis) const = 0;
  // Offset of content of `required` size (padding excluded) along an axis.
  float StartOffset(int axis, float required) const;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;
  bool childControlWidth = true;
  bool childControlHeight = true;
  bool reverseArrangement = false;
  void SetLayout(int axis) override;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
  Totals Calc(int axis) const override;

 private:
  void ChildSizes(RectTransform* child, int axis, float& mn, float& pref, float& flex) const;
  bool vertical_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

class ContentSizeFitter : public Component {
 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;
  void SetLayout(int axis);
};

// Runs fitters and layout groups under `root`: widths first, then heights.
void RunLayout(GameObject* root);

}  // namespace eng::ui
