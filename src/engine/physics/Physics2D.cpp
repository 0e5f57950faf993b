/*
 * Answers ray, line, box-cast and overlap queries against the Box2D world, and edits gravity and
 * the layer collision matrix. A query checks its arguments, flushes pending changes through W,
 * then gathers candidate fixtures from the broad phase and filters them with Accept. Exact shape
 * tests follow, and hits on fixtures are merged into one result per collider, since a collider can
 * own several fixtures. Query masks are tested against the collider's layer alone; the collision
 * matrix plays no part in them.
 */
#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsNative.h"

namespace eng {

bool Physics2D::queriesHitTriggers = true;
int Physics2D::velocityIterations = 8;
int Physics2D::positionIterations = 3;
bool Physics2D::queriesStartInColliders = true;
bool Physics2D::autoSyncTransforms = false;

namespace {

// Replaces an infinite distance, so that the end point and the distances computed from fractions
// stay finite.
constexpr float kLongRay = 100000.0f;

// Queries reach the world through here so that pending changes are applied before the broad phase
// is read. Take fixture pointers only after this call, because the flush may rebuild colliders.
PhysicsWorld::Impl& W() {
  PhysicsWorld& pw = PhysicsWorld::Get();
  pw.Flush(Physics2D::autoSyncTransforms);
  return pw.impl();
}

// The filter shared by the queries. The null checks come first because InMask dereferences the
// collider.
bool Accept(const b2Fixture* f, uint32_t mask) {
  ColliderRec* rec = RecOf(f);
  if (!rec || !rec->c) return false;
  if (f->IsSensor() && !Physics2D::queriesHitTriggers) return false;
  if (!f->GetBody()->IsEnabled()) return false;
  return Physics2D::InMask(rec->c, mask);
}

// Whether a fixture contains a point; edges and chains count their skin.
bool Contains(const b2Fixture* f, b2Vec2 p) {
  const b2Shape* shape = f->GetShape();
  // Box2D's own TestPoint is false for edges and chains whatever their radius, so these need the
  // distance test below.
  if (shape->GetType() != b2Shape::e_edge && shape->GetType() != b2Shape::e_chain)
    return f->TestPoint(p);
  // An edge no thicker than the library's default skin has no inside, so no point counts as
  // contained.
  if (shape->m_radius <= b2_polygonRadius) return false;
  const b2Transform& xf = f->GetBody()->GetTransform();
  // Vertices are stored in body space, so the point is moved there once instead of transforming
  // each edge.
  b2Vec2 local = b2MulT(xf, p);
  for (int32 i = 0; i < shape->GetChildCount(); ++i) {
    b2EdgeShape e;
    if (shape->GetType() == b2Shape::e_chain) static_cast<const b2ChainShape*>(shape)->GetChildEdge(&e, i);
    else e = *static_cast<const b2EdgeShape*>(shape);
    b2Vec2 d = e.m_vertex2 - e.m_vertex1;
    float len2 = b2Dot(d, d);
    // Projects the point on the segment and clamps to its ends. For (0,0)-(4,0) and the point
    // (5,1), 20/16 = 1.25 clamps to 1, so the closest point is (4,0) and the squared distance 2:
    // inside for radius 1.5, outside for radius 1. A zero-length segment takes t = 0, which avoids
    // dividing by zero.
    float t = len2 > 0 ? b2Clamp(b2Dot(local - e.m_vertex1, d) / len2, 0.0f, 1.0f) : 0.0f;
    b2Vec2 closest = e.m_vertex1 + t * d;
    if (b2DistanceSquared(local, closest) <= shape->m_radius * shape->m_radius) return true;
  }
  return false;
}

class AabbCollect : public b2QueryCallback {
 public:
  std::vector<b2Fixture*> found;
  bool ReportFixture(b2Fixture* f) override {
    found.push_back(f);
    return true;
  }
};

// Returns candidates only: the broad phase compares enlarged boxes, so callers must run an exact
// test. It reports per proxy, so a chain can appear once for each child whose box matches, and
// callers must cope with repeats.
std::vector<b2Fixture*> QueryBox(PhysicsWorld::Impl& w, const b2AABB& box) {
  AabbCollect cb;
  w.world.QueryAABB(&cb, box);
  // A member of a local object is not moved implicitly on return; without the move the vector
  // would be copied.
  return std::move(cb.found);
}

void AddUnique(std::vector<Collider2D*>& out, Collider2D* c) {
  if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
}

// Collects every collider overlapping a query shape placed at `xf`.
std::vector<Collider2D*> OverlapShape(const b2Shape& shape, const b2Transform& xf, uint32_t mask,
                                      const Collider2D* exclude = nullptr, bool first = false) {
  if (!std::isfinite(xf.p.x) || !std::isfinite(xf.p.y) || !std::isfinite(xf.q.s) || !std::isfinite(xf.q.c))
    return {};
  PhysicsWorld::Impl& w = W();
  b2AABB box;
  // Only child 0 of the query shape is measured here and tested below, so a chain has to be passed
  // edge by edge, as OverlapCollider does.
  shape.ComputeAABB(&box, xf, 0);
  if (!box.IsValid()) return {};
  std::vector<Collider2D*> out;
  for (b2Fixture* f : QueryBox(w, box)) {
    if (!Accept(f, mask)) continue;
    ColliderRec* rec = RecOf(f);
    if (exclude && (rec->c == exclude ||
                    (exclude->native() && rec->owner == static_cast<ColliderRec*>(exclude->native())->owner)))
      continue;
    for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
      // One overlapping child is enough to report the collider, hence the break after it.
      if (b2TestOverlap(f->GetShape(), i, &shape, 0, f->GetBody()->GetTransform(), xf)) {
        AddUnique(out, rec->c);
        break;
      }
    }
    if (first && !out.empty()) break;
  }
  return out;
}

class RayCollect : public b2RayCastCallback {
 public:
  uint32_t mask = 0;
  // When only the nearest hit is wanted, the ray is cut just beyond the
  // nearest hit so far: far shapes are never tested. The cut keeps every hit
  // whose distance could round to the nearest one's, so ties are still
  // broken as the full list breaks them.
  bool nearest = false;
  float cut = 1;
  std::vector<RaycastHit2D> hits;
  float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fraction) override {
    if (!Accept(f, mask)) return -1;  // ignore and go on
    RaycastHit2D h;
    h.collider = RecOf(f)->c;
    h.point = FromB2(p);
    h.normal = FromB2(n);
    h.fraction = fraction;
    hits.push_back(h);
    if (!nearest) return 1;  // keep collecting
    // Box2D may report fixtures in any order, so min keeps the tightest cut so far. A hit at 0.5
    // cuts the ray at about 0.500001. A hit at fraction 0 still returns 1e-6, because returning 0
    // would end the ray before ties are seen.
    cut = std::min(cut, std::max(fraction * (1 + 1e-6f), fraction + 1e-6f));
    return cut;
  }
};

// The order of CastRay's list: nearest first, then by collider.
bool Nearer(const RaycastHit2D& a, const RaycastHit2D& b) {
  if (a.distance != b.distance) return a.distance < b.distance;
  // The id breaks ties, so the order does not depend on the hash map or the broad phase.
  return a.collider->instanceId() < b.collider->instanceId();
}

// Every hit along the ray, one per collider, nearest first; with `nearest`
// only the first of that list.
std::vector<RaycastHit2D> CastRay(Vector2 origin, Vector2 direction, float distance, uint32_t mask,
                                  bool nearest = false) {
  std::vector<RaycastHit2D> out;
  if (!std::isfinite(origin.x) || !std::isfinite(origin.y)) return out;
  Vector2 dir = direction.normalized();
  // Written as a negated comparison so that a NaN distance is rejected along with negative ones.
  if (dir.sqrMagnitude() == 0 || !(distance >= 0)) return out;
  float len = std::isfinite(distance) ? distance : kLongRay;
  PhysicsWorld::Impl& w = W();
  RayCollect cb;
  cb.mask = mask;
  // On a very short ray a fraction's slack could round distances together.
  cb.nearest = nearest && len >= 1e-3f;
  Vector2 end = origin + dir * len;
  // Box2D asserts on a zero-length ray. With distance 0 only the origin test below can produce a
  // hit.
  if (len > 0) w.world.RayCast(&cb, ToB2(origin), ToB2(end));
  std::unordered_map<Collider2D*, RaycastHit2D> best;
  for (auto& h : cb.hits) {
    h.distance = h.fraction * len;
    auto it = best.find(h.collider);
    // Keeps the nearest hit of each collider, which may be struck on several fixtures or chain
    // children.
    if (it == best.end() || h.distance < it->second.distance) best[h.collider] = h;
  }
  // Box2D's ray test does not report a circle or polygon that contains the ray's start, so these
  // are found with a tiny box around the origin and an exact containment test.
  if (Physics2D::queriesStartInColliders) {
    b2AABB box;
    box.lowerBound = ToB2(origin) - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = ToB2(origin) + b2Vec2(1e-4f, 1e-4f);
    for (b2Fixture* f : QueryBox(w, box)) {
      if (!Accept(f, mask) || !Contains(f, ToB2(origin))) continue;
      RaycastHit2D h;
      h.collider = RecOf(f)->c;
      h.point = origin;
      h.normal = -dir;
      h.fraction = 0;
      h.distance = 0;
      // Replaces a hit the ray found further along the same collider; distance 0 cannot be beaten.
      best[h.collider] = h;
    }
  }
  if (nearest) {
    // A single pass for the minimum under the same ordering as the sort below, so the result
    // equals the first entry of the full list.
    const RaycastHit2D* first = nullptr;
    for (auto& [c, h] : best)
      if (!first || Nearer(h, *first)) first = &h;
    if (first) {
      out.push_back(*first);
      out.back().centroid = out.back().point;
    }
    return out;
  }
  for (auto& [c, h] : best) {
    h.centroid = h.point;
    out.push_back(h);
  }
  std::sort(out.begin(), out.end(), Nearer);
  return out;
}

b2PolygonShape BoxShape(Vector2 size, float angle) {
  b2PolygonShape s;
  // Takes half extents, ignores the sign of the size and keeps a minimum thickness so the polygon
  // never collapses: size (2, 0) gives half extents 1 and 0.005.
  s.SetAsBox(std::max(std::fabs(size.x) * 0.5f, 0.005f), std::max(std::fabs(size.y) * 0.5f, 0.005f),
             b2Vec2(0, 0), angle * kDeg2Rad);
  return s;
}

std::vector<RaycastHit2D> CastBox(Vector2 origin, Vector2 size, float angle, Vector2 direction,
                                  float distance, uint32_t mask) {
  std::vector<RaycastHit2D> out;
  Vector2 dir = direction.normalized();
  if (dir.sqrMagnitude() == 0 || !(distance >= 0)) return out;
  if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(size.x) ||
      !std::isfinite(size.y) || !std::isfinite(angle))
    return out;
  float len = std::isfinite(distance) ? distance : kLongRay;
  PhysicsWorld::Impl& w = W();
  // The shape itself stays unrotated because the angle is already in both transforms; giving it
  // here too would turn the box twice.
  b2PolygonShape box = BoxShape(size, 0);
  b2Transform xf(ToB2(origin), b2Rot(angle * kDeg2Rad));
  b2Transform xfEnd(ToB2(origin + dir * len), b2Rot(angle * kDeg2Rad));
  b2AABB a0, a1, sweep;
  box.ComputeAABB(&a0, xf, 0);
  box.ComputeAABB(&a1, xfEnd, 0);
  // The box slides without turning, so the box around its start and end placements also covers
  // everything between them.
  sweep.Combine(a0, a1);
  std::unordered_map<Collider2D*, RaycastHit2D> best;
  for (b2Fixture* f : QueryBox(w, sweep)) {
    if (!Accept(f, mask)) continue;
    Collider2D* c = RecOf(f)->c;
    const b2Shape* shape = f->GetShape();
    const b2Transform& fxf = f->GetBody()->GetTransform();
    for (int32 i = 0; i < shape->GetChildCount(); ++i) {
      RaycastHit2D h;
      h.collider = c;
      // A child already touching at the start is handled apart from the sweep: it becomes a hit at
      // distance 0 facing back along the cast, or is skipped when such hits are turned off. The
      // skip covers this child only, so another child of the same collider can still be hit.
      if (b2TestOverlap(shape, i, &box, 0, fxf, xf)) {
        if (!Physics2D::queriesStartInColliders) continue;
        h.point = origin;
        h.normal = -dir;
        h.fraction = 0;
        h.distance = 0;
        h.centroid = origin;
      } else {
        b2ShapeCastInput in;
        in.proxyA.Set(shape, i);
        in.proxyB.Set(&box, 0);
        in.transformA = fxf;
        in.transformB = xf;
        in.translationB = ToB2(dir * len);
        b2ShapeCastOutput o;
        // A lambda above 1 would lie beyond the end of the sweep.
        if (!b2ShapeCast(&o, &in) || o.lambda > 1) continue;
        h.point = FromB2(o.point);
        h.normal = FromB2(o.normal);
        // Makes the normal face against the motion, whichever way the shape cast reported it.
        if (Vector2::Dot(h.normal, dir) > 0) h.normal = -h.normal;
        h.fraction = o.lambda;
        // Lambda is the share of the sweep covered: 0.25 of a length of 8 gives distance 2, and
        // the centroid lies 2 units from the origin.
        h.distance = o.lambda * len;
        h.centroid = origin + dir * h.distance;
      }
      auto it = best.find(c);
      if (it == best.end() || h.distance < it->second.distance) best[c] = h;
    }
  }
  for (auto& [c, h] : best) out.push_back(h);
  // The map has no useful order, so hits are sorted by distance, then by id, as Nearer does for
  // rays.
  std::sort(out.begin(), out.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.collider->instanceId() < b.collider->instanceId();
  });
  return out;
}

}  // namespace

// Does not flush, unlike the queries: it tests the fixture as it stands, at its body's current
// transform.
bool FixtureContainsPoint(const b2Fixture* f, Vector2 p) { return Contains(f, ToB2(p)); }

Rigidbody2D* RaycastHit2D::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
Transform* RaycastHit2D::transform() const { return collider ? &collider->transform() : nullptr; }
GameObject* Collision2D::gameObject() const { return collider ? collider->gameObject() : nullptr; }
Transform* Collision2D::transform() const { return collider ? &collider->transform() : nullptr; }

Vector2 Physics2D::gravity() { return FromB2(PhysicsWorld::Get().impl().world.GetGravity()); }
void Physics2D::SetGravity(Vector2 g) {
  if (!std::isfinite(g.x) || !std::isfinite(g.y)) return;
  auto& w = PhysicsWorld::Get().impl();
  w.world.SetGravity(ToB2(g));
  // Sleeping bodies are not integrated, so without waking them they would ignore the new gravity
  // until something else disturbed them.
  for (b2Body* b = w.world.GetBodyList(); b; b = b->GetNext()) b->SetAwake(true);
}

namespace {
// Writes both halves of the pair to keep the matrix symmetric: ignoring 3 and 5 clears bit 5 of
// row 3 and bit 3 of row 5. When a equals b, the same bit is written twice, with no further
// effect.
void SetLayerPair(PhysicsWorld::Impl& w, int a, int b, bool ignore) {
  if (ignore) {
    w.layerMatrix[a] &= ~(1u << b);
    w.layerMatrix[b] &= ~(1u << a);
  } else {
    w.layerMatrix[a] |= 1u << b;
    w.layerMatrix[b] |= 1u << a;
  }
}
// A changed matrix does not affect existing contacts by itself. Refilter flags them to be checked
// again and touches the proxies, so newly allowed pairs can form.
void RefilterAll(PhysicsWorld::Impl& w) {
  for (ColliderRec* rec : w.LiveColliders())
    for (auto& [p, f] : rec->fixtures) f->Refilter();
}
}  // namespace

void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
  // The range check protects both the row index and the shift, which is undefined for 32 or more.
  if (a < 0 || a > 31 || b < 0 || b > 31) return;
  auto& w = PhysicsWorld::Get().impl();
  SetLayerPair(w, a, b, ignore);
  RefilterAll(w);
}
void Physics2D::IgnoreLayerCollision(std::string_view a, std::string_view b, bool ignore) {
  int la = LayerMask::NameToLayer(a), lb = LayerMask::NameToLayer(b);
  if (la < 0 || lb < 0) {
    Log::Warning("IgnoreLayerCollision: unknown layer \"" + std::string(la < 0 ? a : b) + "\"");
    return;
  }
  IgnoreLayerCollision(la, lb, ignore);
}

bool Physics2D::GetIgnoreLayerCollision(int a, int b) {
  // An invalid layer reads as not ignored.
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return (PhysicsWorld::Get().impl().layerMatrix[a] & (1u << b)) == 0;
}
uint32_t Physics2D::GetLayerCollisionMask(int layer) {
  if (layer < 0 || layer > 31) return 0;
  return PhysicsWorld::Get().impl().layerMatrix[layer];
}
void Physics2D::SetLayerCollisionMask(int layer, uint32_t mask) {
  if (layer < 0 || layer > 31) return;
  // One refilter for the whole row: each refilter queues every proxy in the
  // broad phase again, and the next pairing would query each copy. A proxy
  // queued twice pairs as if queued once (the later copies only find pairs
  // already made or refused), so the result is that of one call per layer.
  auto& w = PhysicsWorld::Get().impl();
  // Updates the column as well as the row. For layer 2 and mask 5 (bits 0 and 2), layer 2 collides
  // with layers 0 and 2 only, and bit 2 in the other rows is cleared.
  for (int o = 0; o < 32; ++o) SetLayerPair(w, layer, o, (mask & (1u << o)) == 0);
  RefilterAll(w);
}
bool Physics2D::InMask(const Collider2D* c, uint32_t mask) {
  int l = c->gameObject()->layer();
  return l >= 0 && l < 32 && (mask & (1u << l)) != 0;
}

RaycastHit2D Physics2D::Raycast(Vector2 o, Vector2 d, float dist, uint32_t mask) {
  auto first = CastRay(o, d, dist, mask, true);
  return first.empty() ? RaycastHit2D{} : first.front();
}
std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 o, Vector2 d, float dist, uint32_t mask) {
  return CastRay(o, d, dist, mask);
}
RaycastHit2D Physics2D::Linecast(Vector2 s, Vector2 e, uint32_t mask) {
  Vector2 d = e - s;
  float len = d.magnitude();
  // A line too short to give a reliable direction is answered by the point query in LinecastAll.
  auto first = len < 1e-6f ? LinecastAll(s, e, mask) : CastRay(s, d, len, mask, true);
  return first.empty() ? RaycastHit2D{} : first.front();
}
std::vector<RaycastHit2D> Physics2D::LinecastAll(Vector2 s, Vector2 e, uint32_t mask) {
  Vector2 d = e - s;
  float len = d.magnitude();
  if (len < 1e-6f) {
    std::vector<RaycastHit2D> out;
    if (queriesStartInColliders)
      for (Collider2D* c : OverlapPointAll(s, mask)) {
        // Fraction, distance and normal keep their zero defaults, as a point has no direction to
        // derive a normal from.
        RaycastHit2D h;
        h.collider = c;
        h.point = h.centroid = s;
        out.push_back(h);
      }
    return out;
  }
  return CastRay(s, d, len, mask);
}

Collider2D* Physics2D::OverlapPoint(Vector2 p, uint32_t mask) {
  auto v = OverlapPointAll(p, mask);
  // The first match in broad-phase order, not the nearest or topmost. OverlapCircle and OverlapBox
  // pick theirs the same way.
  return v.empty() ? nullptr : v.front();
}
std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 p, uint32_t mask) {
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) return {};
  PhysicsWorld::Impl& w = W();
  b2AABB box;
  box.lowerBound = ToB2(p) - b2Vec2(1e-4f, 1e-4f);
  box.upperBound = ToB2(p) + b2Vec2(1e-4f, 1e-4f);
  std::vector<Collider2D*> out;
  for (b2Fixture* f : QueryBox(w, box))
    if (Accept(f, mask) && Contains(f, ToB2(p))) AddUnique(out, RecOf(f)->c);
  return out;
}
Collider2D* Physics2D::OverlapCircle(Vector2 c, float r, uint32_t mask) {
  auto v = OverlapCircleAll(c, r, mask);
  return v.empty() ? nullptr : v.front();
}
std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 c, float r, uint32_t mask) {
  if (!std::isfinite(r)) return {};
  // A zero or negative radius becomes a point test; NaN and infinity have already been turned
  // away.
  if (!(r > 0)) return OverlapPointAll(c, mask);
  b2CircleShape s;
  s.m_radius = r;
  return OverlapShape(s, b2Transform(ToB2(c), b2Rot(0)), mask);
}
Collider2D* Physics2D::OverlapBox(Vector2 c, Vector2 size, float angle, uint32_t mask) {
  auto v = OverlapBoxAll(c, size, angle, mask);
  return v.empty() ? nullptr : v.front();
}
std::vector<Collider2D*> Physics2D::OverlapBoxAll(Vector2 c, Vector2 size, float angle, uint32_t mask) {
  b2PolygonShape s = BoxShape(size, 0);
  // A non-finite centre or angle makes the transform non-finite, which OverlapShape answers with
  // an empty list.
  return OverlapShape(s, b2Transform(ToB2(c), b2Rot(angle * kDeg2Rad)), mask);
}
std::vector<Collider2D*> Physics2D::OverlapCollider(const Collider2D* collider, uint32_t mask) {
  std::vector<Collider2D*> out;
  if (!collider || !collider->native()) return out;
  // Flushes before the fixture list is walked. OverlapShape flushes again inside the loop, and a
  // rebuild happening there would change the list during iteration.
  W();
  auto* rec = static_cast<ColliderRec*>(collider->native());
  for (auto& [part, f] : rec->fixtures) {
    const b2Transform& xf = f->GetBody()->GetTransform();
    for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
      // Chains test child by child through their edges.
      b2EdgeShape edge;
      const b2Shape* shape = f->GetShape();
      if (shape->GetType() == b2Shape::e_chain) {
        static_cast<const b2ChainShape*>(shape)->GetChildEdge(&edge, i);
        shape = &edge;
      }
      // Parts and edges can touch the same collider, so results are merged. Passing the collider
      // as the exclusion leaves out itself and others with the same owner.
      for (Collider2D* c : OverlapShape(*shape, xf, mask, collider)) AddUnique(out, c);
    }
  }
  return out;
}

RaycastHit2D Physics2D::BoxCast(Vector2 o, Vector2 size, float angle, Vector2 d, float dist, uint32_t mask) {
  // Runs the full sweep and takes the first entry; unlike Raycast, it has no early cut, so it
  // costs as much as BoxCastAll.
  auto all = CastBox(o, size, angle, d, dist, mask);
  return all.empty() ? RaycastHit2D{} : all.front();
}
std::vector<RaycastHit2D> Physics2D::BoxCastAll(Vector2 o, Vector2 size, float angle, Vector2 d, float dist,
                                                uint32_t mask) {
  return CastBox(o, size, angle, d, dist, mask);
}

void Physics2D::SyncTransforms() { PhysicsWorld::Get().Flush(); }

void Physics2D::Simulate(float dt) {
  PhysicsWorld& w = PhysicsWorld::Get();
  // The step must come before its follow-up call; a caller that needs both should use this method
  // rather than PhysicsStep alone.
  w.PhysicsStep(dt);
  w.AfterPhysicsStep();
}

}  // namespace eng
