/*
 * Keeps two process-wide tables: the sorting layers with their ids, and the list of live
 * renderers. A renderer stores a layer's id, which GetLayerValueFromID turns into a drawing
 * position, so layers can be reordered without touching renderers. Constructors and destructors of
 * Renderer maintain the list that All returns.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/core/Statics.h"
#include "engine/core/TextUtil.h"

namespace eng {

namespace {

struct LayerTable {
  std::vector<std::pair<int, std::string>> order{{0, "Default"}};  // drawing order: (id, name)
  int nextId = 1;
};

LayerTable& Layers() {
  static LayerTable t;
  static bool reg = [] {
    Statics::RegisterReset("eng::SortingLayer", [] { Layers() = LayerTable{}; });
    return true;
  }();
  (void)reg;
  return t;
}

std::vector<Renderer*>& Registry() {
  static std::vector<Renderer*> r;
  return r;
}

}  // namespace

int SortingLayer::NameToID(std::string_view name) {
  for (auto& [id, n] : Layers().order)
    if (n == name) return id;
  return 0;
}

std::string SortingLayer::IDToName(int id) {
  for (auto& [i, n] : Layers().order)
    if (i == id) return n;
  return {};
}

bool SortingLayer::Exists(std::string_view name) {
  for (auto& [id, n] : Layers().order)
    if (n == name) return true;
  return false;
}

// With the order B (2), Default (0), A (1), id 1 gives 2 and an unknown id 9 gives 1, the place of
// Default.
int SortingLayer::GetLayerValueFromID(int id) {
  auto& o = Layers().order;
  int defaultPos = 0;
  for (int i = 0; i < int(o.size()); ++i) {
    if (o[size_t(i)].first == id) return i;
    if (o[size_t(i)].first == 0) defaultPos = i;
  }
  return defaultPos;
}

int SortingLayer::Add(std::string_view name) {
  for (auto& [id, n] : Layers().order)
    if (n == name) return id;
  int id = Layers().nextId++;
  Layers().order.emplace_back(id, std::string(name));
  return id;
}

// Known names keep their ids, so renderers holding them stay valid. From Default 0, A 1, B 2, the
// list {B, C} gives Default 0, B 2, C 3; A's id 1 then sorts as Default. Repeated names count
// once, at their first place.
void SortingLayer::SetLayers(const std::vector<std::string>& names) {
  auto& t = Layers();
  std::vector<std::pair<int, std::string>> order;
  bool hasDefault = std::find(names.begin(), names.end(), "Default") != names.end();
  if (!hasDefault) order.emplace_back(0, "Default");
  for (auto& n : names) {
    bool dup = false;
    for (auto& [i, m] : order) dup = dup || m == n;
    if (dup) continue;
    int id = n == "Default" ? 0 : -1;
    for (auto& [i, m] : t.order)
      if (m == n) id = i;
    if (id < 0) id = t.nextId++;
    order.emplace_back(id, n);
  }
  t.order = std::move(order);
}

std::vector<std::string> SortingLayer::layers() {
  std::vector<std::string> out;
  for (auto& [id, n] : Layers().order) out.push_back(n);
  return out;
}

Renderer::Renderer() {
  registryIndex_ = Registry().size();
  Registry().push_back(this);
}

Renderer::~Renderer() {
  auto& r = Registry();
  // The last entry fills the gap and takes over this index, so removal needs no search but All
  // does not keep creation order.
  if (registryIndex_ < r.size() && r[registryIndex_] == this) {
    r[registryIndex_] = r.back();
    r[registryIndex_]->registryIndex_ = registryIndex_;
    r.pop_back();
  }
}

const std::vector<Renderer*>& Renderer::All() { return Registry(); }

MaterialPtr Renderer::material() {
  // SetSharedMaterial clears the flag, so the next call after it copies again.
  if (!instanced_) {
    auto copy = std::make_shared<Material>(*sharedMaterial());
    copy->name = copy->name + " (Instance)";
    sharedMaterial_ = copy;
    instanced_ = true;
  }
  return sharedMaterial_;
}

// Takes the extremes of all four corners, since a rotation or mirroring can make any of them the
// outermost: {0, 0, 2, 1} turned a quarter counter-clockwise becomes {-1, 0, 1, 2}.
Rect TransformRect(const Affine2D& m, const Rect& r) {
  Vector3 c[4] = {m.Apply(Vector3{r.x, r.y, 0}), m.Apply(Vector3{r.xMax(), r.y, 0}),
                  m.Apply(Vector3{r.xMax(), r.yMax(), 0}), m.Apply(Vector3{r.x, r.yMax(), 0})};
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (auto& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace eng
