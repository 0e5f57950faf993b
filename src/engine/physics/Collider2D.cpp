/*
 * Ties colliders to the physics world, answers queries about them, and builds capsule, polygon and
 * edge shapes from convex pieces. Enabling registers a collider; disabling, destroying or
 * destructing it removes it. Setters store a value and mark the shapes dirty, so fixtures lag
 * behind the fields until the world flushes. Bounds and point queries therefore flush before they
 * read the native record, while the touching queries read the contact pairs the world already
 * holds.
 */
#include "engine/physics/Collider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsNative.h"
#include "engine/physics/PolygonCollider2D.h"

namespace eng {

Collider2D::Collider2D() = default;
Collider2D::~Collider2D() {
  // Skipped when no native record is held; the world itself may also be gone by now, hence
  // GetIfExists and the null check.
  if (native_)
    if (auto* w = PhysicsWorld::GetIfExists()) w->RemoveCollider(this);
}

void Collider2D::OnEnable() { PhysicsWorld::Get().AddCollider(this); }
void Collider2D::OnDisable() {
  if (auto* w = PhysicsWorld::GetIfExists()) w->RemoveCollider(this);
}
void Collider2D::OnDestroy() {
  if (auto* w = PhysicsWorld::GetIfExists()) w->RemoveCollider(this);
}

// Does nothing while native_ is null. The true flag asks for every shape, where MarkPartsDirty
// passes false for a partial rebuild.
void Collider2D::MarkShapesDirty() {
  if (native_)
    if (auto* w = PhysicsWorld::GetIfExists()) w->MarkDirty(this, true);
}
void Collider2D::MarkPartsDirty() {
  if (native_)
    if (auto* w = PhysicsWorld::GetIfExists()) w->MarkDirty(this, false);
}

void Collider2D::SetTrigger(bool on) {
  if (isTrigger_ == on) return;
  isTrigger_ = on;
  MarkShapesDirty();
}
void Collider2D::SetOffset(Vector2 o) { offset_ = o; MarkShapesDirty(); }
void Collider2D::SetDensity(float d) {
  // NaN, infinite and negative densities are ignored and the previous value stays; zero is
  // accepted.
  if (std::isfinite(d) && d >= 0) density_ = d;
  MarkShapesDirty();
}
void Collider2D::SetMaterial(PhysicsMaterial2D m) { material_ = m; MarkShapesDirty(); }

// A registered collider answers from its record's owner, null when it has none. Without a record
// the object hierarchy is searched instead.
Rigidbody2D* Collider2D::attachedRigidbody() const {
  auto* rec = static_cast<ColliderRec*>(native_);
  if (rec) return rec->owner ? rec->owner->rb : nullptr;
  return GetComponentInParent<Rigidbody2D>();
}

Rect Collider2D::bounds() const {
  if (auto* w = PhysicsWorld::GetIfExists()) w->Flush(Physics2D::autoSyncTransforms);
  auto* rec = static_cast<ColliderRec*>(native_);
  // Without fixtures the result is a zero-sized rect at the transform's position, not at the world
  // origin.
  if (!rec || rec->fixtures.empty()) {
    Vector3 p = transform().position();
    return {p.x, p.y, 0, 0};
  }
  b2AABB box;
  box.lowerBound.Set(0, 0);
  box.upperBound.Set(0, 0);
  bool first = true;
  for (auto& [part, f] : rec->fixtures) {
    for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
      b2AABB a;
      f->GetShape()->ComputeAABB(&a, f->GetBody()->GetTransform(), i);
      // The first box replaces the placeholder; combining with it would stretch the bounds to
      // include (0, 0).
      if (first) box = a;
      else box.Combine(a);
      first = false;
    }
  }
  return {box.lowerBound.x, box.lowerBound.y, box.upperBound.x - box.lowerBound.x,
          box.upperBound.y - box.lowerBound.y};
}

bool Collider2D::OverlapPoint(Vector2 p) const {
  if (auto* w = PhysicsWorld::GetIfExists()) w->Flush(Physics2D::autoSyncTransforms);
  auto* rec = static_cast<ColliderRec*>(native_);
  if (!rec) return false;
  for (auto& [part, f] : rec->fixtures)
    if (FixtureContainsPoint(f, p)) return true;
  return false;
}

bool Collider2D::IsTouching(const Collider2D* other) const {
  auto* w = PhysicsWorld::GetIfExists();
  if (!w || !other) return false;
  uint64_t a = instanceId(), b = other->instanceId();
  // Pairs are keyed with the smaller id first, so a.IsTouching(b) and b.IsTouching(a) look up the
  // same entry.
  auto key = a < b ? std::make_pair(a, b) : std::make_pair(b, a);
  return w->impl().IsTouching(key);
}

bool Collider2D::IsTouchingLayers(uint32_t mask) const {
  auto* w = PhysicsWorld::GetIfExists();
  if (!w) return false;
  uint64_t id = instanceId();
  // Scans all touching pairs, skipping those marked gone or not involving this collider. Side a of
  // the pair goes with key.first, so the other collider is taken from the opposite side, and may
  // be null.
  for (auto& [key, p, gone] : w->impl().touching) {
    if (gone || (key.first != id && key.second != id)) continue;
    Collider2D* other = key.first == id ? p.b.get() : p.a.get();
    if (other && Physics2D::InMask(other, mask)) return true;
  }
  return false;
}

// --- Shapes ------------------------------------------------------------------------

namespace shapes {

ColliderShape Box(Vector2 c, Vector2 size, float angleDeg, float skin) {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Polygon;
  // Absolute values keep the corners counter-clockwise even when one size component is negative.
  float hx = std::fabs(size.x) * 0.5f, hy = std::fabs(size.y) * 0.5f;
  // Most boxes are upright (every tilemap box): cos and sin of a zero angle
  // are exactly 1 and that zero, without the library calls.
  const float a = angleDeg * kDeg2Rad;
  const float cs = a == 0 ? 1.0f : std::cos(a), sn = a == 0 ? a : std::sin(a);
  const Vector2 corners[4] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
  s.points.reserve(4);
  for (Vector2 p : corners) s.points.push_back({c.x + p.x * cs - p.y * sn, c.y + p.x * sn + p.y * cs});
  s.radius = skin;
  return s;
}

ColliderShape Circle(Vector2 c, float r) {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Circle;
  s.center = c;
  s.radius = r;
  return s;
}

namespace {
// Twice the signed area of triangle o, a, b: positive when b lies to the left of the line from o
// to a, zero when the three are collinear.
float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }
// Shoelace sum, positive for counter-clockwise order. The unit square from (0, 0) through (1, 0)
// sums to 2 and gives 1.
float SignedArea(const std::vector<Vector2>& p) {
  float a = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const Vector2& u = p[i];
    const Vector2& v = p[(i + 1) % p.size()];
    a += u.x * v.y - v.x * u.y;
  }
  return a * 0.5f;
}
// Expects counter-clockwise points. The small negative tolerance lets collinear corners pass.
bool IsConvex(const std::vector<Vector2>& p) {
  for (size_t i = 0; i < p.size(); ++i)
    if (Cross(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]) < -1e-7f) return false;
  return true;
}
// Needs a counter-clockwise triangle; points on an edge count as inside.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}
ColliderShape Poly(std::vector<Vector2> pts) {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Polygon;
  s.points = std::move(pts);
  return s;
}
}  // namespace

std::vector<ColliderShape> ConvexPieces(const std::vector<Vector2>& polygon) {
  std::vector<ColliderShape> out;
  std::vector<Vector2> p = polygon;
  // Drop repeated points (closing point included).
  p.erase(std::unique(p.begin(), p.end()), p.end());
  // The repeat check above compares neighbours only, so a closing point equal to the first is
  // removed here: A, A, B, C, A ends as A, B, C.
  if (p.size() > 1 && p.front() == p.back()) p.pop_back();
  if (p.size() < 3) return out;
  // The convexity and ear tests below assume counter-clockwise order, so clockwise input is
  // reversed.
  if (SignedArea(p) < 0) std::reverse(p.begin(), p.end());
  if (IsConvex(p)) {
    // A fan of pieces of at most eight vertices.
    if (p.size() <= 8) {
      out.push_back(Poly(p));
      return out;
    }
    size_t i = 1;
    while (i + 1 < p.size()) {
      std::vector<Vector2> piece{p[0]};
      // Each piece is p[0] plus up to seven consecutive points, and the next starts on the last
      // point used, so neighbours share an edge. Twelve points give p0, p1 to p7, then p0, p7 to
      // p11.
      size_t end = std::min(i + 6, p.size() - 1);
      for (size_t k = i; k <= end; ++k) piece.push_back(p[k]);
      out.push_back(Poly(piece));
      i = end;
    }
    return out;
  }
  // Ear clipping into triangles.
  std::vector<Vector2> ring = p;
  size_t guard = ring.size() * ring.size() + 8;
  while (ring.size() > 3 && guard-- > 0) {
    bool clipped = false;
    for (size_t i = 0; i < ring.size(); ++i) {
      size_t ip = (i + ring.size() - 1) % ring.size(), in = (i + 1) % ring.size();
      Vector2 a = ring[ip], b = ring[i], c = ring[in];
      // Reflex and nearly collinear corners cannot be ears.
      if (Cross(a, b, c) <= 1e-9f) continue;
      bool inside = false;
      // Another vertex in or on the triangle blocks the ear. In the L-shape (0,0), (2,0), (2,1),
      // (1,1), (1,2), (0,2), corner (0,0) is refused because (1,1) lies on its cut.
      for (size_t k = 0; k < ring.size() && !inside; ++k)
        if (k != ip && k != i && k != in && InTriangle(ring[k], a, b, c)) inside = true;
      if (inside) continue;
      out.push_back(Poly({a, b, c}));
      ring.erase(ring.begin() + static_cast<long>(i));
      clipped = true;
      // Erasing shifts the indices, so the search restarts on the smaller ring.
      break;
    }
    if (!clipped) break;  // self-intersecting input: keep what was clipped
  }
  if (ring.size() == 3 && Cross(ring[0], ring[1], ring[2]) > 1e-9f) out.push_back(Poly(ring));
  return out;
}

}  // namespace shapes

void CapsuleCollider2D::BuildShapes(std::vector<ColliderShape>& out, const std::vector<uint64_t>*) const {
  Vector2 c = offset();
  float w = std::fabs(size_.x), h = std::fabs(size_.y);
  bool vertical = direction_ == CapsuleDirection2D::Vertical;
  float r = (vertical ? w : h) * 0.5f;
  // Length of the straight part. The default 0.5 by 1 vertical capsule has r = 0.25 and len = 0.5,
  // with circle centres 0.25 above and below the middle. When the size across exceeds the length,
  // this clamps to 0 and one circle of radius r remains.
  float len = std::max((vertical ? h : w) - 2 * r, 0.0f);
  if (len <= 1e-4f) {
    out.push_back(shapes::Circle(c, r));
    return;
  }
  Vector2 axis = vertical ? Vector2{0, len * 0.5f} : Vector2{len * 0.5f, 0};
  out.push_back(shapes::Box(c, vertical ? Vector2{2 * r, len} : Vector2{len, 2 * r}));
  out.push_back(shapes::Circle(c + axis, r));
  out.push_back(shapes::Circle(c - axis, r));
}

void PolygonCollider2D::SetPath(int i, std::vector<Vector2> points) {
  if (i < 0) return;
  // Setting an index past the end fills the gap with empty paths, which produce no shapes.
  if (static_cast<size_t>(i) >= paths_.size()) paths_.resize(static_cast<size_t>(i) + 1);
  paths_[static_cast<size_t>(i)] = std::move(points);
  MarkShapesDirty();
}

void PolygonCollider2D::BuildShapes(std::vector<ColliderShape>& out, const std::vector<uint64_t>*) const {
  // Each path is split on its own and its pieces are added, so a path inside another does not cut
  // a hole.
  for (const auto& path : paths_) {
    std::vector<Vector2> moved;
    for (Vector2 p : path) moved.push_back(p + offset());
    for (auto& piece : shapes::ConvexPieces(moved)) out.push_back(std::move(piece));
  }
}

void EdgeCollider2D::BuildShapes(std::vector<ColliderShape>& out, const std::vector<uint64_t>*) const {
  size_t n = points_.size();
  if (n < 2) return;
  // A loop adds a segment from the last point to the first: four points give four segments instead
  // of three. Two points stay one segment, as closing them would only repeat it.
  size_t segs = loop_ && n > 2 ? n : n - 1;
  for (size_t i = 0; i < segs; ++i) {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Segment;
    s.points = {points_[i] + offset(), points_[(i + 1) % n] + offset()};
    s.radius = edgeRadius_;
    out.push_back(std::move(s));
  }
}

}  // namespace eng
