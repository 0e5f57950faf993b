#include "engine/render/Light2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/HoledRegistry.h"
#include "engine/core/Statics.h"
#include "engine/render/ShadowCaster2D.h"

namespace eng {

namespace {
// The lights in creation order.
HoledRegistry<Light2D>& Lights() {
  static HoledRegistry<Light2D> l;
  return l;
}

// How far past the point where a ray enters a caster it still lights: the
// caster's face, about half a cell deep.
constexpr float kFaceDepth = 0.6f;
// A light's grid has at most this many cells a side, whatever its radius.
constexpr int kMaxGrid = 160;

// The casters whose bounds touch the square around a light of radius r at c (one list, reused: the
// rendering is single-threaded and each light uses it before the next asks).
struct HeldCaster {
  ShadowCaster2D* caster;
  Rect bounds;
};
// The active casters with bounds, in their order, while a CasterWalk is alive.
bool walking = false;
std::vector<HeldCaster>& WalkCasters() {
  static std::vector<HeldCaster> held;
  return held;
}

std::vector<ShadowCaster2D*>& NearCasters(Vector2 c, float r) {
  static std::vector<ShadowCaster2D*> near;
  const Rect area{c.x - r, c.y - r, 2 * r, 2 * r};
  near.clear();
  if (walking) {
    for (const HeldCaster& h : WalkCasters())
      if (h.bounds.Overlaps(area)) near.push_back(h.caster);
    return near;
  }
  ShadowCaster2D::ForEachActive([&](ShadowCaster2D* s) {
    const Rect b = s->shadowBounds();
    if (b.width > 0 && b.height > 0 && b.Overlaps(area)) near.push_back(s);
  });
  return near;
}

// The casters around a light of radius r at c, or false when none touches it.
bool BuildGrid(Vector2 c, float r, const std::vector<ShadowCaster2D*>& near, OccupancyGrid& g) {
  float cell = 2 * r / kMaxGrid;
  float finest = 1e9f;
  for (ShadowCaster2D* s : near) finest = std::min(finest, s->shadowCellSize());
  if (near.empty()) return false;
  cell = std::max(cell, finest);
  g.cell = cell;
  g.size = std::min(kMaxGrid + 2, int(std::ceil(2 * r / cell)) + 2);
  // On whole cells, so that grid cells fall on the casters' own cells.
  g.origin = {std::floor((c.x - g.size * cell * 0.5f) / cell) * cell, std::floor((c.y - g.size * cell * 0.5f) / cell) * cell};
  g.size += 1;
  g.solid.assign(size_t(g.size) * size_t(g.size), 0);
  for (ShadowCaster2D* s : near) s->Rasterize(g);
  return true;
}

// Length of the lit part of a ray from c along unit dir, at most r: up to the
// first solid cell it enters (cells solid where it starts, as a lamp set in a
// ceiling, are passed through), plus the face depth.
float RayLength(const OccupancyGrid& g, Vector2 c, Vector2 dir, float r) {
  float fx = (c.x - g.origin.x) / g.cell, fy = (c.y - g.origin.y) / g.cell;
  int i = int(std::floor(fx)), j = int(std::floor(fy));
  const int stepI = dir.x > 0 ? 1 : -1, stepJ = dir.y > 0 ? 1 : -1;
  const float inf = 1e30f;
  const float dtx = dir.x != 0 ? g.cell / std::abs(dir.x) : inf;
  const float dty = dir.y != 0 ? g.cell / std::abs(dir.y) : inf;
  float tx = dir.x != 0 ? ((dir.x > 0 ? (float(i) + 1 - fx) : (fx - float(i))) * g.cell) / std::abs(dir.x) : inf;
  float ty = dir.y != 0 ? ((dir.y > 0 ? (float(j) + 1 - fy) : (fy - float(j))) * g.cell) / std::abs(dir.y) : inf;
  bool leaving = g.At(i, j);
  float t = 0;
  while (t < r) {
    if (tx < ty) {
      t = tx;
      tx += dtx;
      i += stepI;
    } else {
      t = ty;
      ty += dty;
      j += stepJ;
    }
    if (t >= r) break;
    const bool solid = g.At(i, j);
    if (leaving) {
      leaving = solid;
      continue;
    }
    if (solid) return std::min(r, t + kFaceDepth * g.cell);
  }
  return r;
}

}  // namespace

Light2D::CasterWalk::CasterWalk() {
  std::vector<HeldCaster>& held = WalkCasters();
  held.clear();
  ShadowCaster2D::ForEachActive([&](ShadowCaster2D* s) {
    const Rect b = s->shadowBounds();
    if (b.width > 0 && b.height > 0) held.push_back({s, b});
  });
  walking = true;
}

Light2D::CasterWalk::~CasterWalk() {
  walking = false;
  WalkCasters().clear();
}

Light2D::Light2D() { Lights().Add(this, registryIndex_); }
Light2D::~Light2D() { Lights().Remove(this, registryIndex_); }

float Light2D::sceneExposure = 1;

namespace {
const bool kLightingReset = [] {
  Statics::RegisterReset("Light2D.sceneExposure", [] { Light2D::sceneExposure = 1; });
  return true;
}();
}  // namespace

std::vector<Vector2> Light2D::Outline() const {
  Cast();
  return outline_;
}

const std::vector<float>& Light2D::RayLengths() const {
  Cast();
  return rayLengths_;
}

void Light2D::Cast() const {
  const float r = pointLightOuterRadius;
  if (!castsShadows() || lightType != Light2DType::Point || !(r > 0)) {
    outline_.clear();
    rayLengths_.clear();
    outlineKept_ = false;
    return;
  }
  const Vector2 c = transform().position();
  std::vector<ShadowCaster2D*>& near = NearCasters(c, r);
  Vector2 up = transform().up().normalized();
  OutlineKey& key = castKey_;
  key.centre = c;
  key.up = up;
  key.radius = r;
  key.angle = pointLightOuterAngle;
  bool known = true;
  key.casters.clear();
  for (ShadowCaster2D* s : near) {
    uint64_t revision = 0;
    known = s->shadowRevision(&revision) && known;
    key.casters.push_back({s->instanceId(), revision, s->shadowBounds(), s->shadowCellSize()});
  }
  if (known && outlineKept_ && key == outlineKey_) return;
  OccupancyGrid g;
  const bool any = BuildGrid(c, r, near, g);
  const bool spot = pointLightOuterAngle < 360;
  const float span = spot ? std::max(0.0f, pointLightOuterAngle) * kDeg2Rad : 2 * kPi;
  const float base = spot ? std::atan2(up.y, up.x) - span * 0.5f : 0;
  // Ray ends about half a cell apart at the rim.
  const float cell = any ? g.cell : r;
  int rays = std::clamp(int(std::ceil(span * r / (0.5f * cell))), 12, 720);
  const int count = spot ? rays + 1 : rays;
  outline_.clear();
  rayLengths_.clear();
  outline_.reserve(size_t(count));
  rayLengths_.reserve(size_t(count));
  for (int k = 0; k < count; ++k) {
    const float a = base + span * float(k) / float(rays);
    const Vector2 dir{std::cos(a), std::sin(a)};
    const float len = any ? RayLength(g, c, dir, r) : r;
    outline_.push_back(c + dir * len);
    rayLengths_.push_back(Vector2::Distance(outline_.back(), c));
  }
  outlineKept_ = known;
  if (known) std::swap(outlineKey_, castKey_);
}

std::vector<Light2D*>& Light2D::Registered() {
  return Lights().Compacted([](Light2D* l) -> size_t& { return l->registryIndex_; });
}

std::vector<Light2D*> Light2D::Active() {
  std::vector<Light2D*> out;
  ForEachActive([&](Light2D* l) { out.push_back(l); });
  return out;
}

Color Light2D::LightAt(Vector2 w) {
  Color sum{0, 0, 0, 1};
  for (Light2D* l : Active()) {
    float k = l->intensity;
    if (l->lightType == Light2DType::Point) {
      const Vector2 c = l->transform().position();
      float d = Vector2::Distance(w, c);
      float outer = std::max(l->pointLightOuterRadius, 1e-4f);
      float inner = std::clamp(l->pointLightInnerRadius, 0.0f, outer);
      if (d >= outer) continue;
      float t = d <= inner ? 0.0f : (d - inner) / (outer - inner);
      k *= 1.0f - t;
      if (l->pointLightOuterAngle < 360 && d > 1e-5f) {
        Vector2 to = (w - c) / d;
        float cosA = Vector2::Dot(to, l->transform().up().normalized());
        float ang = std::acos(std::clamp(cosA, -1.0f, 1.0f)) * kRad2Deg;
        if (ang > l->pointLightOuterAngle / 2) continue;
      }
      if (l->castsShadows() && d > 1e-5f) {
        OccupancyGrid g;
        if (BuildGrid(c, outer, NearCasters(c, outer), g) && RayLength(g, c, (w - c) / d, outer) < d) {
          k *= 1.0f - std::clamp(l->shadowIntensity, 0.0f, 1.0f);
        }
      }
    } else if (l->lightType != Light2DType::Global) {
      continue;
    }
    sum.r += l->color.r * k;
    sum.g += l->color.g * k;
    sum.b += l->color.b * k;
  }
  sum.r *= sceneExposure;
  sum.g *= sceneExposure;
  sum.b *= sceneExposure;
  return sum;
}

}  // namespace eng
