/*
 * Measures and places UI children one axis at a time. Sizes flow upward: a group's Calc gathers
 * what its children offer through LayoutUtility, and because a group is itself a layout element, a
 * nested group answers its parent the same way. Positions flow downward: RunLayout sizes and
 * places a parent before it visits the children, so each level divides a size that is already
 * settled. Nothing measured is cached, so every query works from the current tree.
 */
#include "engine/ui/UiLayoutGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/UiRectTransform.h"

namespace eng::ui {

namespace {

float Axis(Vector2 v, int a) { return a == 0 ? v.x : v.y; }

// The winning opinion of an object's layout elements for one property.
template <class F>
float Property(const RectTransform* rt, F get, float fallback) {
  // Starts below ordinary priorities so that the first opinion found wins. Elements offering 80 at
  // priority 0 and 50 at priority 1 give 50; offering 80 and 30 at the same priority gives 80.
  int best = -1000000;
  float value = fallback;
  for (auto& c : rt->gameObject()->components()) {
    if (c->pendingDestroy() || !c->enabled()) continue;
    auto* e = dynamic_cast<const ILayoutElement*>(c.get());
    if (!e) continue;
    // An element that opts out of layout offers no sizes either, though other elements on the same
    // object still count.
    if (auto* le = dynamic_cast<const LayoutElement*>(c.get()); le && le->ignoreLayout) continue;
    float v = get(*e);
    if (v < 0) continue;
    int p = e->layoutPriority();
    if (p > best) {
      best = p;
      value = v;
    } else if (p == best) {
      value = std::max(value, v);
    }
  }
  return value;
}

}  // namespace

bool LayoutUtility::IgnoresLayout(const RectTransform* rt) {
  for (auto* le : rt->gameObject()->GetComponents<LayoutElement>())
    if (le->enabled() && le->ignoreLayout) return true;
  return false;
}

float LayoutUtility::GetMinSize(const RectTransform* rt, int axis) {
  return axis == 0 ? Property(rt, [](const ILayoutElement& e) { return e.minWidth(); }, 0)
                   : Property(rt, [](const ILayoutElement& e) { return e.minHeight(); }, 0);
}

float LayoutUtility::GetPreferredSize(const RectTransform* rt, int axis) {
  float pref = axis == 0 ? Property(rt, [](const ILayoutElement& e) { return e.preferredWidth(); }, 0)
                         : Property(rt, [](const ILayoutElement& e) { return e.preferredHeight(); }, 0);
  // Raising the result to the minimum gives callers preferred >= minimum, which the clamp and the
  // interpolation in SetLayout rely on.
  return std::max(pref, GetMinSize(rt, axis));
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rt, int axis) {
  return axis == 0 ? Property(rt, [](const ILayoutElement& e) { return e.flexibleWidth(); }, 0)
                   : Property(rt, [](const ILayoutElement& e) { return e.flexibleHeight(); }, 0);
}

// --- LayoutGroup -------------------------------------------------------------------

std::vector<RectTransform*> LayoutGroup::Children() const {
  std::vector<RectTransform*> out;
  for (auto& ch : gameObject()->children()) {
    // Skipped children take no space and no spacing, since gaps are counted over this list.
    if (!ch->activeSelf() || ch->pendingDestroy()) continue;
    auto* rt = ch->GetComponent<RectTransform>();
    if (rt && !LayoutUtility::IgnoresLayout(rt)) out.push_back(rt);
  }
  return out;
}

float LayoutGroup::StartOffset(int axis, float required) const {
  auto* rt = gameObject()->GetComponent<RectTransform>();
  float pad = axis == 0 ? static_cast<float>(padding.horizontal()) : static_cast<float>(padding.vertical());
  float available = rt ? Axis(rt->size(), axis) : 0;
  // Negative when the content is larger than the room; centred content then sticks out on both
  // sides.
  float surplus = available - (required + pad);
  int a = static_cast<int>(childAlignment);
  // The alignment is read as row * 3 + column, so each axis yields 0, 0.5 or 1. With width 200,
  // padding 10 on both sides and required 100, the surplus is 80, and a centred column starts at
  // 10 + 40 = 50.
  float along = axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
  return (axis == 0 ? padding.left : padding.top) + surplus * along;
}

void HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform* child, int axis, float& mn, float& pref,
                                                 float& flex) const {
  bool control = axis == 0 ? childControlWidth : childControlHeight;
  bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  // A child whose size is not controlled offers its size delta as both minimum and preferred size,
  // so it neither shrinks nor grows.
  if (!control) {
    mn = Axis(child->sizeDelta(), axis);
    pref = mn;
    flex = 0;
  } else {
    mn = LayoutUtility::GetMinSize(child, axis);
    pref = LayoutUtility::GetPreferredSize(child, axis);
    flex = LayoutUtility::GetFlexibleSize(child, axis);
  }
  // Force-expand gives a child at least one share of spare room; a larger flexible size of its own
  // is kept.
  if (expand) flex = std::max(flex, 1.0f);
}

LayoutGroup::Totals HorizontalOrVerticalLayoutGroup::Calc(int axis) const {
  Totals t;
  auto kids = Children();
  // True when the axis is the one the children are lined up on: width in a horizontal group,
  // height in a vertical one. Sizes add up along it, while across it the largest child decides.
  bool along = (axis == 1) == vertical_;
  float pad = axis == 0 ? static_cast<float>(padding.horizontal()) : static_cast<float>(padding.vertical());
  for (size_t i = 0; i < kids.size(); ++i) {
    float mn, pref, flex;
    ChildSizes(kids[i], axis, mn, pref, flex);
    if (along) {
      float gap = i > 0 ? spacing : 0;
      t.min += mn + gap;
      t.preferred += pref + gap;
      t.flexible += flex;
    } else {
      t.min = std::max(t.min, mn);
      t.preferred = std::max(t.preferred, pref);
      t.flexible = std::max(t.flexible, flex);
    }
  }
  t.min += pad;
  // Keeps preferred from falling below minimum, so the divisor in SetLayout's interpolation is
  // positive whenever the two differ.
  t.preferred = std::max(t.preferred + pad, t.min);
  return t;
}

namespace {
// Places a child from the parent's top-left (vertical axis measured downward).
void Place(RectTransform* child, int axis, float pos, float size, bool setSize) {
  using E = RectTransform::Edge;
  // The size must be read before the next call, which collapses the anchors to one edge and would
  // change a stretched child's size.
  if (!setSize) size = Axis(child->size(), axis);
  child->SetInsetAndSizeFromParentEdge(axis == 0 ? E::Left : E::Top, pos, size);
}
}  // namespace

void HorizontalOrVerticalLayoutGroup::SetLayout(int axis) {
  auto* self = gameObject()->GetComponent<RectTransform>();
  if (!self) return;
  auto kids = Children();
  if (reverseArrangement) std::reverse(kids.begin(), kids.end());
  bool control = axis == 0 ? childControlWidth : childControlHeight;
  bool along = (axis == 1) == vertical_;
  float size = Axis(self->size(), axis);
  float pad = axis == 0 ? static_cast<float>(padding.horizontal()) : static_cast<float>(padding.vertical());
  if (!along) {
    float inner = size - pad;
    for (auto* c : kids) {
      float mn, pref, flex;
      ChildSizes(c, axis, mn, pref, flex);
      // With inner 180, minimum 50 and preferred 100, a child without flexibility gets 100 and a
      // flexible one 180. Taking the max with mn keeps the upper bound from dropping below the
      // lower, which std::clamp requires.
      float required = control ? std::clamp(inner, mn, flex > 0 ? std::max(size, mn) : pref)
                               : Axis(c->size(), axis);
      Place(c, axis, StartOffset(axis, required), required, control);
    }
    return;
  }
  Totals t = Calc(axis);
  float pos = axis == 0 ? static_cast<float>(padding.left) : static_cast<float>(padding.top);
  float flexMultiplier = 0;
  float surplus = size - t.preferred;
  if (surplus > 0) {
    // With no flexible child the spare room stays empty and the whole row is shifted by the
    // alignment. The padding is taken off because StartOffset adds it again.
    if (t.flexible == 0) pos = StartOffset(axis, t.preferred - pad);
    else flexMultiplier = surplus / t.flexible;
  }
  // Where the group's size lies between its minimum and preferred totals. With minimum 100,
  // preferred 200 and size 150 it is 0.5, so each child gets half the way from its own minimum to
  // its preferred size. Below the minimum it stays 0 and the children overflow.
  float minMaxLerp = t.min != t.preferred ? mathf::Clamp01((size - t.min) / (t.preferred - t.min)) : 0;
  for (auto* c : kids) {
    float mn, pref, flex;
    ChildSizes(c, axis, mn, pref, flex);
    // Spare room is shared in proportion to flexibility: a surplus of 60 over shares 1 and 2 gives
    // a multiplier of 20, so the children gain 20 and 40.
    float s = mathf::LerpUnclamped(mn, pref, minMaxLerp) + flex * flexMultiplier;
    if (!control) s = Axis(c->size(), axis);
    Place(c, axis, pos, s, control);
    pos += s + spacing;
  }
}

// --- ContentSizeFitter ---------------------------------------------------------------

void ContentSizeFitter::SetLayout(int axis) {
  auto* rt = gameObject()->GetComponent<RectTransform>();
  if (!rt) return;
  FitMode m = axis == 0 ? horizontalFit : verticalFit;
  if (m == FitMode::Unconstrained) return;
  // The measured elements are those on this same object, so a layout group beside the fitter
  // supplies the size of its children.
  float s = m == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis) : LayoutUtility::GetPreferredSize(rt, axis);
  rt->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, s);
}

// --- Running -------------------------------------------------------------------------

namespace {
void RunAxis(GameObject* go, int axis) {
  if (!go->activeSelf()) return;
  // Fitters go before groups because a group divides the size its own object has at that moment.
  // Children come last, as their sizes may just have been set by the group.
  for (auto* f : go->GetComponents<ContentSizeFitter>())
    if (f->enabled()) f->SetLayout(axis);
  for (auto* g : go->GetComponents<LayoutGroup>())
    if (g->enabled()) g->SetLayout(axis);
  for (auto& ch : go->children()) RunAxis(ch.get(), axis);
}
}  // namespace

void RunLayout(GameObject* root) {
  if (!root) return;
  // Widths are finished for the whole tree before any height is measured, so a height that depends
  // on a width sees the final one.
  RunAxis(root, 0);
  RunAxis(root, 1);
}

}  // namespace eng::ui
