/*
 * Places GUI controls automatically, in two phases that share one tree of nodes. In a layout event
 * each call adds a node to the group on top of a stack and gets a dummy rectangle; End() then
 * computes the real ones. In other events the same calls walk the tree with one cursor per open
 * group, and the rectangles go on to the drawing functions in GUI. An OnGUI must therefore make
 * the same layout calls in the same order for each event, with Begin and End calls paired.
 */
#include "engine/gui/GuiLayout.h"

#include <algorithm>

#include "engine/gui/GuiLayoutCache.h"
#include "engine/gui/GuiSystem.h"
#include "engine/core/Log.h"

namespace eng {

namespace {
constexpr float kScrollbar = 14;
// Answer given while the tree is being built; real rectangles exist only after Compute().
const Rect kDummy{0, 0, 1, 1};

using Node = GuiLayoutNode;
using Kind = GuiLayoutNode::Kind;

// These helpers pick the vertical side when v is true, so Gaps and Distribute serve both axes.
float MainMin(const Node& n, bool v) { return v ? n.minH : n.minW; }
float MainMax(const Node& n, bool v) { return v ? n.maxH : n.maxW; }
bool MainExpand(const Node& n, bool v) { return v ? n.expandH : n.expandW; }
int MarginStart(const Node& n, bool v) { return v ? n.margin.top : n.margin.left; }
int MarginEnd(const Node& n, bool v) { return v ? n.margin.bottom : n.margin.right; }

// Space between children along the main axis: margins of neighbours collapse.
float Gaps(const Node& g, bool v) {
  // Margins 4, 4 followed by 6, 2 give 4 + max(4, 6) + 2 = 12. The outer margins count in full,
  // and an empty group gives 0.
  float total = 0;
  for (size_t i = 0; i < g.children.size(); ++i) {
    const Node& c = *g.children[i];
    total += i == 0 ? MarginStart(c, v) : std::max(MarginEnd(*g.children[i - 1], v), MarginStart(c, v));
  }
  if (!g.children.empty()) total += MarginEnd(*g.children.back(), v);
  return total;
}

// A negative fixed size means none is set. A fixed size overrides both limits; otherwise the
// maximum is raised to the minimum, so 50 to 30 becomes 50 to 50.
void FinishFixed(Node& n) {
  if (n.fixedW >= 0) n.minW = n.maxW = n.fixedW;
  if (n.fixedH >= 0) n.minH = n.maxH = n.fixedH;
  n.maxW = std::max(n.maxW, n.minW);
  n.maxH = std::max(n.maxH, n.minH);
}

// Works bottom-up, deriving a group's limits from its children. A vertical group needs the widest
// child with its margins; a horizontal one needs the sum of widths and gaps.
void MeasureWidth(Node& n) {
  if (n.kind == Kind::Scroll) {
    MeasureWidth(*n.content);
    if (n.fixedW < 0) {
      // The view may be narrower than its content because the rest scrolls: content needing 300
      // asks for 32 here, content needing 20 asks for 20.
      n.minW = std::min(32.0f, n.content->minW);
      n.maxW = n.content->maxW + kScrollbar;
    }
    FinishFixed(n);
    return;
  }
  if (n.kind != Kind::Group && n.kind != Kind::Area) {
    FinishFixed(n);
    return;
  }
  for (auto& c : n.children) MeasureWidth(*c);
  float mn = 0, mx = 0;
  if (n.vertical) {
    for (auto& c : n.children) {
      mn = std::max(mn, c->minW + c->margin.horizontal());
      mx = std::max(mx, c->maxW + c->margin.horizontal());
    }
  } else {
    for (auto& c : n.children) {
      mn += c->minW;
      mx += c->maxW;
    }
    mn += Gaps(n, false);
    mx += Gaps(n, false);
  }
  n.minW = mn + n.padding.horizontal();
  n.maxW = mx + n.padding.horizontal();
  FinishFixed(n);
}

// Sizes of children along an axis for the available length.
std::vector<float> Distribute(const Node& g, bool v, float avail) {
  // Between the two sums each child grows by the same fraction of its own range. Ranges 20-60 and
  // 40-40 in 80 pixels give (80 - 60) / (100 - 60) = 0.5, so both get 40. At or below the summed
  // minimums, children keep their minimum and may overflow the group.
  std::vector<float> out;
  float sumMin = 0, sumMax = 0;
  int expanders = 0;
  for (auto& c : g.children) {
    sumMin += MainMin(*c, v);
    sumMax += MainMax(*c, v);
    if (MainExpand(*c, v)) ++expanders;
  }
  for (auto& c : g.children) {
    float mn = MainMin(*c, v), mx = MainMax(*c, v);
    float s;
    if (avail <= sumMin) s = mn;
    else if (avail < sumMax) s = mn + (mx - mn) * (avail - sumMin) / (sumMax - sumMin);
    else {
      // Surplus goes to expanding children in equal shares; with none, it stays empty at the
      // group's end.
      s = mx;
      if (MainExpand(*c, v) && expanders > 0) s += (avail - sumMax) / expanders;
    }
    out.push_back(s);
  }
  return out;
}

// PlaceX and PlaceChildrenX call each other, so one has to be declared ahead.
void PlaceX(Node& n, float x, float w);
void MeasureHeight(Node& n);
void PlaceY(Node& n, float y, float h);

void PlaceChildrenX(Node& n) {
  float inner = n.rect.width - n.padding.horizontal();
  if (n.vertical) {
    for (auto& c : n.children) {
      // Across the group each child is sized on its own, and its minimum wins even if it
      // overflows. With 100 inside and margins of 5 on both sides, a 30-60 child gets 60, or 90 if
      // it expands.
      float avail = std::max(0.0f, inner - c->margin.horizontal());
      float w = c->expandW ? avail : std::min(c->maxW, avail);
      w = std::max(w, c->minW);
      PlaceX(*c, n.rect.x + n.padding.left + c->margin.left, w);
    }
  } else {
    // Gaps are taken out before the sizes are shared; the loop below adds the same collapsed
    // margins back, so both must follow one rule.
    auto sizes = Distribute(n, false, inner - Gaps(n, false));
    float x = n.rect.x + n.padding.left;
    for (size_t i = 0; i < n.children.size(); ++i) {
      Node& c = *n.children[i];
      x += i == 0 ? c.margin.left : std::max<float>(n.children[i - 1]->margin.right, c.margin.left);
      PlaceX(c, x, sizes[i]);
      x += sizes[i];
    }
  }
}

void PlaceX(Node& n, float x, float w) {
  n.rect.x = x;
  n.rect.width = w;
  if (n.kind == Kind::Scroll) {
    // Content starts at 0 because its coordinates are local to the view. Keeping at least its
    // minimum width makes a narrow view scroll sideways instead of crushing it.
    PlaceX(*n.content, 0, std::max(w, n.content->minW));
    return;
  }
  if (n.kind == Kind::Group || n.kind == Kind::Area) PlaceChildrenX(n);
}

// PlaceX must have run first, since wrapped text takes its height from the final rect.width.
void MeasureHeight(Node& n) {
  if (n.kind == Kind::Leaf && n.wrapStyle && n.fixedH < 0) {
    float h = n.wrapStyle->CalcHeight(n.wrapContent, n.rect.width);
    // The measured height replaces minH and maxH, so limits from options are stored apart and
    // applied again here. The maximum comes last and wins a conflict.
    if (n.optMinH >= 0) h = std::max(h, n.optMinH);
    if (n.optMaxH >= 0) h = std::min(h, n.optMaxH);
    n.minH = n.maxH = h;
  }
  if (n.kind == Kind::Scroll) {
    MeasureHeight(*n.content);
    if (n.fixedH < 0) {
      n.minH = std::min(32.0f, n.content->minH);
      n.maxH = n.content->maxH;
    }
    FinishFixed(n);
    return;
  }
  if (n.kind != Kind::Group && n.kind != Kind::Area) {
    FinishFixed(n);
    return;
  }
  for (auto& c : n.children) MeasureHeight(*c);
  float mn = 0, mx = 0;
  if (!n.vertical) {
    for (auto& c : n.children) {
      mn = std::max(mn, c->minH + c->margin.vertical());
      mx = std::max(mx, c->maxH + c->margin.vertical());
    }
  } else {
    for (auto& c : n.children) {
      mn += c->minH;
      mx += c->maxH;
    }
    mn += Gaps(n, true);
    mx += Gaps(n, true);
  }
  n.minH = mn + n.padding.vertical();
  n.maxH = mx + n.padding.vertical();
  FinishFixed(n);
}

void PlaceY(Node& n, float y, float h) {
  n.rect.y = y;
  n.rect.height = h;
  if (n.kind == Kind::Scroll) {
    Node& c = *n.content;
    if (c.maxH > h && n.rect.width > kScrollbar) {
      // A vertical scrollbar takes room from the content's width.
      PlaceX(c, 0, std::max(n.rect.width - kScrollbar, c.minW));
      // Less width can wrap text onto more lines, so heights are measured again. A view 200 wide
      // leaves its content 186, or the content's minimum if that is larger.
      MeasureHeight(c);
    }
    // The content gets its full maximum height even past the view's edge, so it is not compressed,
    // and a flexible space directly in it finds no surplus to fill.
    PlaceY(c, 0, c.maxH);
    return;
  }
  if (n.kind != Kind::Group && n.kind != Kind::Area) return;
  float inner = h - n.padding.vertical();
  if (!n.vertical) {
    for (auto& c : n.children) {
      float avail = std::max(0.0f, inner - c->margin.vertical());
      float ch = c->expandH ? avail : std::min(c->maxH, avail);
      ch = std::max(ch, c->minH);
      PlaceY(*c, n.rect.y + n.padding.top + c->margin.top, ch);
    }
  } else {
    auto sizes = Distribute(n, true, inner - Gaps(n, true));
    float cy = n.rect.y + n.padding.top;
    for (size_t i = 0; i < n.children.size(); ++i) {
      Node& c = *n.children[i];
      cy += i == 0 ? c.margin.top : std::max<float>(n.children[i - 1]->margin.bottom, c.margin.top);
      PlaceY(c, cy, sizes[i]);
      cy += sizes[i];
    }
  }
}

// Null when no GUI system is active or no event is being handled, so callers must test the result.
GuiLayoutCache* Cache() {
  GuiSystem* g = GuiSystem::active();
  return g && g->ctx().event ? g->EnsureLayout() : nullptr;
}

}  // namespace

// --- Cache ------------------------------------------------------------------------

void GuiLayoutCache::Begin(bool layoutEvent, Rect screen) {
  building_ = layoutEvent;
  stack_.clear();
  // roots_[0] is the main tree; areas follow from index 1 in the order they were opened.
  nextArea_ = 1;
  screen_ = screen;
  if (building_) {
    root_ = std::make_unique<Node>();
    root_->kind = Kind::Area;
    root_->vertical = true;
    root_->areaRect = screen;
    roots_.assign(1, root_.get());
    areas_.clear();
    warned_ = false;
  } else if (!root_) {
    // An event that arrives before the first layout still needs a bottom stack entry. This root
    // has no children, so Take() finds nothing in it.
    root_ = std::make_unique<Node>();
    root_->kind = Kind::Area;
    roots_.assign(1, root_.get());
  }
  stack_.push_back({root_.get(), 0});
}

void GuiLayoutCache::End() {
  if (building_) Compute();
  stack_.clear();
}

void GuiLayoutCache::Compute() {
  for (Node* r : roots_) {
    // The order matters: heights depend on final widths, and each Place pass needs the limits from
    // the Measure pass before it.
    MeasureWidth(*r);
    PlaceX(*r, 0, r->areaRect.width);
    MeasureHeight(*r);
    PlaceY(*r, 0, r->areaRect.height);
  }
}

// Options act in the order given, so a later one can override an earlier one. A new limit pushes
// the opposite one along: MaxWidth(100) on a control with minimum 120 lowers both to 100. Width
// and MaxWidth also stop stretching, unless ExpandWidth(true) follows.
void GuiLayoutCache::ApplyOptions(Node& n, GUILayoutOptions o) {
  using T = GUILayoutOption::Type;
  for (const auto& op : o) {
    switch (op.type) {
      case T::Width: n.fixedW = op.value; n.expandW = false; break;
      case T::Height: n.fixedH = op.value; n.expandH = false; break;
      case T::MinWidth: n.minW = op.value; n.maxW = std::max(n.maxW, op.value); break;
      case T::MaxWidth: n.maxW = op.value; n.minW = std::min(n.minW, op.value); n.expandW = false; break;
      case T::MinHeight: n.minH = op.value; n.maxH = std::max(n.maxH, op.value); n.optMinH = op.value; break;
      case T::MaxHeight:
        n.maxH = op.value; n.minH = std::min(n.minH, op.value); n.optMaxH = op.value; n.expandH = false;
        break;
      case T::ExpandWidth: n.expandW = op.value != 0; break;
      case T::ExpandHeight: n.expandH = op.value != 0; break;
    }
  }
}

// The open group takes ownership; the returned pointer stays valid until a later layout event
// replaces the tree.
GuiLayoutNode* GuiLayoutCache::Add(std::unique_ptr<Node> n) {
  Node* raw = n.get();
  stack_.back().node->children.push_back(std::move(n));
  return raw;
}

// Matches by position and kind alone, not by content. On a mismatch the cursor stays put, so a
// later call can still claim the waiting node, and only one warning is logged until the next
// layout event.
GuiLayoutNode* GuiLayoutCache::Take(Kind k) {
  Cursor& cur = stack_.back();
  if (cur.next < cur.node->children.size() && cur.node->children[cur.next]->kind == k)
    return cur.node->children[cur.next++].get();
  if (!warned_) {
    warned_ = true;
    Log::Warning("[GUI] Layout changed between the layout event and this event; controls skipped");
  }
  return nullptr;
}

Rect GuiLayoutCache::Leaf(const GUIContent& c, const GUIStyle& s, GUILayoutOptions o) {
  if (!building_) {
    Node* n = Take(Kind::Leaf);
    last_ = n ? n->rect : Rect{};
    return last_;
  }
  auto n = std::make_unique<Node>();
  float mn = 0, mx = 0;
  s.CalcMinMaxWidth(c, mn, mx);
  n->minW = mn;
  n->maxW = mx;
  Vector2 size = s.CalcSize(c);
  n->minH = n->maxH = size.y;
  // A fixed size in the style rules out stretching by the style; options applied below can still
  // turn it on.
  n->expandW = s.stretchWidth && s.fixedWidth <= 0;
  n->expandH = s.stretchHeight && s.fixedHeight <= 0;
  if (s.fixedWidth > 0) n->fixedW = s.fixedWidth;
  if (s.fixedHeight > 0) n->fixedH = s.fixedHeight;
  n->margin = s.margin;
  if (s.wordWrap && s.fixedHeight <= 0) {
    // Style and text are kept because the height can only be computed once PlaceX has set the
    // width.
    n->wrapStyle = s;
    n->wrapContent = c;
  }
  ApplyOptions(*n, o);
  Add(std::move(n));
  last_ = kDummy;
  return kDummy;
}

Rect GuiLayoutCache::FixedLeaf(float w, float h, const GUIStyle* s, GUILayoutOptions o) {
  if (!building_) {
    Node* n = Take(Kind::Leaf);
    last_ = n ? n->rect : Rect{};
    return last_;
  }
  auto n = std::make_unique<Node>();
  // Equal limits keep the size constant unless options change it; a style adds only its margin.
  n->minW = n->maxW = w;
  n->minH = n->maxH = h;
  if (s) n->margin = s->margin;
  ApplyOptions(*n, o);
  Add(std::move(n));
  last_ = kDummy;
  return kDummy;
}

void GuiLayoutCache::Space(float px) {
  if (!building_) {
    // The node itself is not needed, but taking it moves the cursor on so that later controls
    // still match.
    Take(Kind::Space);
    return;
  }
  auto n = std::make_unique<Node>();
  n->kind = Kind::Space;
  if (stack_.back().node->vertical) n->minH = n->maxH = px;
  else n->minW = n->maxW = px;
  Add(std::move(n));
}

void GuiLayoutCache::Flexible() {
  if (!building_) {
    Take(Kind::Flexible);
    return;
  }
  auto n = std::make_unique<Node>();
  n->kind = Kind::Flexible;
  // Stretching only along the group's direction makes Distribute hand it the surplus: two flexible
  // spaces as the only expanders split 30 spare pixels into 15 each.
  if (stack_.back().node->vertical) n->expandH = true;
  else n->expandW = true;
  Add(std::move(n));
}

Rect GuiLayoutCache::BeginGroup(bool vertical, const GUIStyle* s, GUILayoutOptions o) {
  if (!building_) {
    Node* n = Take(Kind::Group);
    if (!n) {
      // Keep the stack balanced with an empty stand-in.
      static Node empty;
      empty.children.clear();
      stack_.push_back({&empty, 0});
      return {};
    }
    stack_.push_back({n, 0});
    last_ = n->rect;
    return n->rect;
  }
  auto n = std::make_unique<Node>();
  n->kind = Kind::Group;
  n->vertical = vertical;
  n->expandW = true;
  if (s) {
    n->padding = s->padding;
    n->margin = s->margin;
    if (s->fixedWidth > 0) n->fixedW = s->fixedWidth;
    if (s->fixedHeight > 0) n->fixedH = s->fixedHeight;
  }
  // Applied after the style and the default stretch, so that the caller's options win.
  ApplyOptions(*n, o);
  Node* raw = Add(std::move(n));
  stack_.push_back({raw, 0});
  return kDummy;
}

void GuiLayoutCache::EndGroup() {
  // The root entry must stay, because Add() and Take() use the top of the stack unchecked; a
  // surplus EndGroup() is ignored.
  if (stack_.size() > 1) {
    last_ = stack_.back().node->rect;
    stack_.pop_back();
  }
}

Rect GuiLayoutCache::BeginScroll(GUILayoutOptions o, Vector2* contentSize) {
  if (!building_) {
    Node* n = Take(Kind::Scroll);
    if (!n) {
      static Node empty;
      empty.children.clear();
      stack_.push_back({&empty, 0});
      *contentSize = {};
      return {};
    }
    // The content, not the view, becomes the open group, so controls inside are matched against
    // the content's children.
    stack_.push_back({n->content, 0});
    *contentSize = {n->content->rect.width, n->content->rect.height};
    return n->rect;
  }
  auto n = std::make_unique<Node>();
  n->kind = Kind::Scroll;
  n->expandW = n->expandH = true;
  ApplyOptions(*n, o);
  auto content = std::make_unique<Node>();
  content->kind = Kind::Group;
  content->vertical = true;
  content->expandW = true;
  // The child list owns the content; this is a plain pointer to the same node, which the measuring
  // and placing passes follow.
  n->content = content.get();
  n->children.push_back(std::move(content));
  Node* raw = Add(std::move(n));
  stack_.push_back({raw->content, 0});
  *contentSize = {1, 1};
  return kDummy;
}

void GuiLayoutCache::EndScroll() { EndGroup(); }

// An area is a root of its own, so it takes no room in the surrounding group.
void GuiLayoutCache::BeginArea(const Rect& r) {
  if (!building_) {
    if (nextArea_ < roots_.size()) {
      stack_.push_back({roots_[nextArea_++], 0});
    } else {
      static Node empty;
      empty.children.clear();
      stack_.push_back({&empty, 0});
    }
    return;
  }
  auto n = std::make_unique<Node>();
  n->kind = Kind::Area;
  n->vertical = true;
  // The position is dropped because GUI::BeginGroup() already moves the origin to the area's
  // corner.
  n->areaRect = {0, 0, r.width, r.height};
  Node* raw = n.get();
  areas_.push_back(std::move(n));
  roots_.push_back(raw);
  stack_.push_back({raw, 0});
}

void GuiLayoutCache::EndArea() {
  if (stack_.size() > 1) stack_.pop_back();
}

// --- GUILayout ----------------------------------------------------------------------

void GUILayout::BeginArea(const Rect& r) {
  GUI::BeginGroup(r);
  if (auto* c = Cache()) c->BeginArea(r);
}

void GUILayout::BeginArea(const Rect& r, const GUIContent& content, const GUIStyle& s) {
  GUI::BeginGroup(r, content, s);
  if (auto* c = Cache()) c->BeginArea(r);
}

void GUILayout::EndArea() {
  // Closes in the reverse order of BeginArea(), so the layout entry stays nested in the GUI group.
  if (auto* c = Cache()) c->EndArea();
  GUI::EndGroup();
}

void GUILayout::BeginHorizontal(GUILayoutOptions o) {
  if (auto* c = Cache()) c->BeginGroup(false, nullptr, o);
}

void GUILayout::BeginHorizontal(const GUIStyle& s, GUILayoutOptions o) {
  if (auto* c = Cache()) {
    Rect r = c->BeginGroup(false, &s, o);
    // The background needs a real rectangle, so it is skipped while building. It comes before the
    // children, which are then drawn over it.
    if (!c->building()) GUI::Box(r, GUIContent::none(), s);
  }
}

void GUILayout::EndHorizontal() {
  if (auto* c = Cache()) c->EndGroup();
}

void GUILayout::BeginVertical(GUILayoutOptions o) {
  if (auto* c = Cache()) c->BeginGroup(true, nullptr, o);
}

void GUILayout::BeginVertical(const GUIStyle& s, GUILayoutOptions o) {
  if (auto* c = Cache()) {
    Rect r = c->BeginGroup(true, &s, o);
    if (!c->building()) GUI::Box(r, GUIContent::none(), s);
  }
}

void GUILayout::EndVertical() {
  if (auto* c = Cache()) c->EndGroup();
}

Vector2 GUILayout::BeginScrollView(Vector2 scrollPosition, GUILayoutOptions o) {
  return BeginScrollView(scrollPosition, false, false, o);
}

Vector2 GUILayout::BeginScrollView(Vector2 scrollPosition, bool alwaysH, bool alwaysV, GUILayoutOptions o) {
  auto* c = Cache();
  if (!c) return scrollPosition;
  Vector2 content;
  Rect r = c->BeginScroll(o, &content);
  // The view rectangle starts at 0, 0 to match the local origin that PlaceX and PlaceY give the
  // content.
  return GUI::BeginScrollView(r, scrollPosition, {0, 0, content.x, content.y}, alwaysH, alwaysV);
}

void GUILayout::EndScrollView() {
  if (auto* c = Cache()) c->EndScroll();
  GUI::EndScrollView(true);
}

void GUILayout::Space(float px) {
  if (auto* c = Cache()) c->Space(px);
}

void GUILayout::FlexibleSpace() {
  if (auto* c = Cache()) c->Flexible();
}

namespace {
// Looked up on each call, so a SetSkin() in the middle of an OnGUI affects the controls after it.
GUISkin& SkinNow() { return GUI::skin() ? *GUI::skin() : GUISkin::Default(); }
}  // namespace

void GUILayout::Label(const GUIContent& c, GUILayoutOptions o) { Label(c, SkinNow().label, o); }
void GUILayout::Label(const GUIContent& c, const GUIStyle& s, GUILayoutOptions o) {
  // One GetRect() call per control and event adds the node during layout and fetches its rectangle
  // afterwards, which keeps the cursor in step.
  GUI::Label(GUILayoutUtility::GetRect(c, s, o), c, s);
}
void GUILayout::Box(const GUIContent& c, GUILayoutOptions o) { Box(c, SkinNow().box, o); }
void GUILayout::Box(const GUIContent& c, const GUIStyle& s, GUILayoutOptions o) {
  GUI::Box(GUILayoutUtility::GetRect(c, s, o), c, s);
}
bool GUILayout::Button(const GUIContent& c, GUILayoutOptions o) { return Button(c, SkinNow().button, o); }
bool GUILayout::Button(const GUIContent& c, const GUIStyle& s, GUILayoutOptions o) {
  return GUI::Button(GUILayoutUtility::GetRect(c, s, o), c, s);
}
bool GUILayout::RepeatButton(const GUIContent& c, GUILayoutOptions o) {
  const GUIStyle& s = SkinNow().button;
  return GUI::RepeatButton(GUILayoutUtility::GetRect(c, s, o), c, s);
}
bool GUILayout::Toggle(bool value, const GUIContent& c, GUILayoutOptions o) {
  return Toggle(value, c, SkinNow().toggle, o);
}
bool GUILayout::Toggle(bool value, const GUIContent& c, const GUIStyle& s, GUILayoutOptions o) {
  return GUI::Toggle(GUILayoutUtility::GetRect(c, s, o), value, c, s);
}
std::string GUILayout::TextField(std::string_view text, int maxLength, GUILayoutOptions o) {
  return TextField(text, maxLength, SkinNow().textField, o);
}
std::string GUILayout::TextField(std::string_view text, int maxLength, const GUIStyle& s, GUILayoutOptions o) {
  // An empty field is measured as one space instead of an empty string; the real text is still
  // what gets edited.
  GUIContent c{std::string(text.empty() ? std::string_view(" ") : text)};
  return GUI::TextField(GUILayoutUtility::GetRect(c, s, o), text, maxLength, s);
}
float GUILayout::HorizontalSlider(float value, float leftValue, float rightValue, GUILayoutOptions o) {
  const GUIStyle& s = SkinNow().horizontalSlider;
  // With no content to measure, the style and the options decide the size.
  Rect r = GUILayoutUtility::GetRect(GUIContent::none(), s, o);
  return GUI::HorizontalSlider(r, value, leftValue, rightValue, s, SkinNow().horizontalSliderThumb);
}

Rect GUILayoutUtility::GetRect(const GUIContent& c, const GUIStyle& s, GUILayoutOptions o) {
  auto* cache = Cache();
  return cache ? cache->Leaf(c, s, o) : Rect{};
}

Rect GUILayoutUtility::GetRect(float width, float height, GUILayoutOptions o) {
  auto* cache = Cache();
  return cache ? cache->FixedLeaf(width, height, nullptr, o) : Rect{};
}

Rect GUILayoutUtility::GetRect(float width, float height, const GUIStyle& s, GUILayoutOptions o) {
  auto* cache = Cache();
  return cache ? cache->FixedLeaf(width, height, &s, o) : Rect{};
}

// Spaces and areas do not update this value; outside the GUI pass it is an empty rectangle.
Rect GUILayoutUtility::GetLastRect() {
  auto* cache = Cache();
  return cache ? cache->lastRect() : Rect{};
}

}  // namespace eng
