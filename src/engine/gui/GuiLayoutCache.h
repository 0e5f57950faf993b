#pragma once
// Per-component state of the GUI's automatic layout (engine internal): the
// element tree built by the layout event and handed out by later events.
#include <memory>
#include <optional>
#include <vector>

#include "engine/gui/GuiLayout.h"

namespace eng {

struct GuiLayoutNode {
  enum class Kind { Leaf, Group, Space, Flexible, Scroll, Area };
  Kind kind = Kind::Leaf;
  bool vertical = true;
  float minW = 0, maxW = 0, minH = 0, maxH = 0;
  bool expandW = false, expandH = false;
  float fixedW = -1, fixedH = -1;
  float optMinH = -1, optMaxH = -1;  // height limits of wrapping leaves
  RectOffset margin, padding;
  // Wrapping leaves keep what they need to measure their height for a width.
  std::optional<GUIStyle> wrapStyle;
  GUIContent wrapContent;
  Rect rect;       // in the coordinates of its root
  Rect areaRect;   // Area: where it sits (current group coordinates)
  std::vector<std::unique_ptr<GuiLayoutNode>> children;
  GuiLayoutNode* content = nullptr;  // Scroll: the laid-out content (children[0])
};

class GuiLayoutCache {
 public:
  void Begin(bool layoutEvent, Rect screen);
  void End();
  bool building() const { return building_; }

  // Layout event: add; other events: take the next element's rectangle.
  Rect Leaf(const GUIContent& c, const GUIStyle& s, GUILayoutOptions o);
  Rect FixedLeaf(float w, float h, const GUIStyle* s, GUILayoutOptions o);
  void Space(float px);
  void Flexible();
  // Groups: returns the group's rect (dummy during layout).
  Rect BeginGroup(bool vertical, const GUIStyle* s, GUILayoutOptions o);
  void EndGroup();
  // Scroll views: the outer rect and the content size.
  Rect BeginScroll(GUILayoutOptions o, Vector2* contentSize);
  void EndScroll();
  void BeginArea(const Rect& r);
  void EndArea();
  Rect lastRect() const { return last_; }

 private:
  struct Cursor {
    GuiLayoutNode* node;
    size_t next = 0;
  };
  GuiLayoutNode* Add(std::unique_ptr<GuiLayoutNode> n);
  GuiLayoutNode* Take(GuiLayoutNode::Kind k);
  static void ApplyOptions(GuiLayoutNode& n, GUILayoutOptions o);
  void Compute();

  bool building_ = false;

  bool warned_ = false;
  std::unique_ptr<GuiLayoutNode> root_;
  std::vector<std::unique_ptr<GuiLayoutNode>> areas_;
  std::vector<GuiLayoutNode*> roots_;  // root_ and every area, in order
  std::vector<Cursor> stack_;
  size_t nextArea_ = 0;
  Rect screen_;
  Rect last_{0, 0, 1, 1};
};

}  // namespace eng
