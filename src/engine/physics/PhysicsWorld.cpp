#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsNative.h"
#include "engine/physics/ProxyPairing.h"
#include "engine/core/Statics.h"

namespace eng {

namespace {

PhysicsWorld* g_cached = nullptr;
std::vector<std::pair<int, std::function<void()>>> g_hooks;
int g_nextHook = 1;
bool g_inHooks = false;
Engine* g_cachedEngine = nullptr;

class Filter : public b2ContactFilter {
 public:
  explicit Filter(PhysicsWorld::Impl* w) : w_(w) {}
  bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
    ColliderRec* a = RecOf(fa);
    ColliderRec* b = RecOf(fb);
    if (!a || !b) return true;
    return w_->LayersAndGroupsMeet(a->layer & 31, FilterGroup(a), b->layer & 31, FilterGroup(b));
  }

 private:
  PhysicsWorld::Impl* w_;
};

class Listener : public b2ContactListener {
 public:
  explicit Listener(PhysicsWorld::Impl* w) : w_(w) {}
  // Called before the solver runs: velocities are those the bodies met with.
  void BeginContact(b2Contact* c) override {
    ++w_->contactInputs;
    ColliderRec* a = RecOf(c->GetFixtureA());
    ColliderRec* b = RecOf(c->GetFixtureB());
    if (!a || !b) return;
    Vector2 va = FromB2(c->GetFixtureA()->GetBody()->GetLinearVelocity());
    Vector2 vb = FromB2(c->GetFixtureB()->GetBody()->GetLinearVelocity());
    uint64_t ia = a->c->instanceId(), ib = b->c->instanceId();
    if (ia < ib) w_->beginVelocity.push_back({{ia, ib}, vb - va});
    else w_->beginVelocity.push_back({{ib, ia}, va - vb});
  }
  void EndContact(b2Contact*) override { ++w_->contactInputs; }
  // A grid's boxes meet flush, so an upright body (one that cannot turn: a walker's
  // standing collider) sliding along their tops can reach a seam with its side a hair
  // from the next box: Box2D then takes that box's upright side as the nearest face and
  // stops the body dead. A sideways contact whose points all lie on the rim of a grid
  // box's top is such a seam (a real wall reaches above its points), and it is left out
  // of this step. Things that can turn are left alone: they tip over a seam.
  //
  // Deeper in, each box parts itself from a body along its own nearest face, and beside a
  // seam that is the side the box shares with its neighbour, inside the rock: a body
  // pressed into a floor across a seam (between two chunks, or two boxes of one) was pushed
  // sideways by both boxes, toward each other, and sank down the seam. A side that another
  // grid box covers is no surface, so the contact is made as if the box went on through it.
  void PreSolve(b2Contact* c, const b2Manifold* old) override {
    const bool a = GridBox(c->GetFixtureA()), b = GridBox(c->GetFixtureB());
    if (a == b) return;
    const b2Fixture* grid = a ? c->GetFixtureA() : c->GetFixtureB();
    const b2Body* walker = (a ? c->GetFixtureB() : c->GetFixtureA())->GetBody();
    const b2Manifold* m = c->GetManifold();
    if (walker->GetType() != b2_dynamicBody || m->pointCount == 0) return;
    b2WorldManifold wm;
    c->GetWorldManifold(&wm);
    if (std::fabs(wm.normal.y) > kSideways) return;
    const auto* shape = static_cast<const b2PolygonShape*>(grid->GetShape());
    const b2Transform& xf = grid->GetBody()->GetTransform();
    b2AABB box{{b2_maxFloat, b2_maxFloat}, {-b2_maxFloat, -b2_maxFloat}};
    for (int32 i = 0; i < shape->m_count; ++i) {
      const b2Vec2 v = b2Mul(xf, shape->m_vertices[i]);
      box.lowerBound = b2Min(box.lowerBound, v);
      box.upperBound = b2Max(box.upperBound, v);
    }
    if (walker->IsFixedRotation()) {
      bool rim = true;
      for (int32 i = 0; i < m->pointCount; ++i) rim = rim && wm.points[i].y >= box.upperBound.y - kSeamRim;
      if (rim) {
        c->SetEnabled(false);
        return;
      }
    }
    if (std::fabs(xf.q.s) < 1e-6f && xf.q.c > 0) MakeThroughCoveredSides(c, old, a, box, wm.normal);
  }

 private:
  static constexpr float kSideways = 0.3f;  // |normal.y| below this: a side contact
  static constexpr float kSeamRim = 0.05f;  // how far below a top a seam's points lie
  static constexpr float kProbe = 0.02f;    // how far past a box's face its cover is looked for

  static bool GridBox(const b2Fixture* f) {
    const ColliderRec* r = RecOf(f);
    return r && r->gridCells && f->GetType() == b2Shape::e_polygon;
  }

  // Another grid box (of this grid or another) holding p.
  bool OtherGridBoxAt(const b2Fixture* self, b2Vec2 p) const {
    struct Query : b2QueryCallback {
      const b2Fixture* self = nullptr;
      b2Vec2 p;
      bool found = false;
      bool ReportFixture(b2Fixture* f) override {
        found = f != self && GridBox(f) && f->TestPoint(p);
        return !found;
      }
    } q;
    q.self = self;
    q.p = p;
    b2AABB at;
    at.lowerBound = p;
    at.upperBound = p;
    w_->world.QueryAABB(&q, at);
    return q.found;
  }

  // Only a body that stands out of an open top is concerned (one inside the rock is left as
  // Box2D parts it), and only a side covered just below the top (a step's wall above a lower
  // neighbour is a real one). The box is drawn out through each such side by more than the
  // body's size, so the contact's face is a real one: the top, or the far side.
  void MakeThroughCoveredSides(b2Contact* c, const b2Manifold* old, bool gridIsA, const b2AABB& box,
                               b2Vec2 normal) const {
    const b2Fixture* grid = gridIsA ? c->GetFixtureA() : c->GetFixtureB();
    const b2Fixture* other = gridIsA ? c->GetFixtureB() : c->GetFixtureA();
    const b2Transform& gx = grid->GetBody()->GetTransform();
    const b2Transform& ox = other->GetBody()->GetTransform();
    b2AABB body;
    other->GetShape()->ComputeAABB(&body, ox, 0);
    const float top = box.upperBound.y;
    if (body.upperBound.y <= top) return;
    const float mid = std::clamp(0.5f * (body.lowerBound.x + body.upperBound.x), box.lowerBound.x + kProbe,
                                 box.upperBound.x - kProbe);
    if (OtherGridBoxAt(grid, {mid, top + kProbe})) return;
    const b2Vec2 size = body.upperBound - body.lowerBound;
    const float reach = size.x + size.y + 1;
    b2PolygonShape drawn = *static_cast<const b2PolygonShape*>(grid->GetShape());
    b2Manifold made = *c->GetManifold();
    bool left = false, right = false;
    for (int tries = 0; tries < 2; ++tries) {
      const bool pushRight = (gridIsA ? normal.x : -normal.x) > 0;  // the way the contact moves the body
      bool& side = pushRight ? right : left;
      if (side) return;
      const float face = pushRight ? box.upperBound.x : box.lowerBound.x;
      if (!OtherGridBoxAt(grid, {face + (pushRight ? kProbe : -kProbe), top - kProbe})) break;
      side = true;
      const float faceLocal = face - gx.p.x;
      for (int32 i = 0; i < drawn.m_count; ++i) {
        b2Vec2& v = drawn.m_vertices[i];
        if (std::fabs(v.x - faceLocal) < kProbe) v.x += pushRight ? reach : -reach;
      }
      if (other->GetType() == b2Shape::e_polygon) {
        const auto* poly = static_cast<const b2PolygonShape*>(other->GetShape());
        if (gridIsA) b2CollidePolygons(&made, &drawn, gx, poly, ox);
        else b2CollidePolygons(&made, poly, ox, &drawn, gx);
      } else if (other->GetType() == b2Shape::e_circle && gridIsA) {
        b2CollidePolygonAndCircle(&made, &drawn, gx, static_cast<const b2CircleShape*>(other->GetShape()), ox);
      } else {
        return;
      }
      if (made.pointCount == 0) return;
      b2WorldManifold wm;
      wm.Initialize(&made, gridIsA ? gx : ox, gridIsA ? grid->GetShape()->m_radius : other->GetShape()->m_radius,
                    gridIsA ? ox : gx, gridIsA ? other->GetShape()->m_radius : grid->GetShape()->m_radius);
      normal = wm.normal;
      if (std::fabs(normal.y) > kSideways) break;
    }
    if (!left && !right) return;
    // Warm started from the contact made so last step, point by point.
    for (int32 i = 0; i < made.pointCount; ++i) {
      b2ManifoldPoint& p = made.points[i];
      p.normalImpulse = p.tangentImpulse = 0;
      // A contact new this step has no points yet and no manifold type set.
      if (old->pointCount == 0 || old->type != made.type) continue;
      for (int32 j = 0; j < old->pointCount; ++j)
        if (old->points[j].id.key == p.id.key) {
          p.normalImpulse = old->points[j].normalImpulse;
          p.tangentImpulse = old->points[j].tangentImpulse;
        }
    }
    *c->GetManifold() = made;
  }

  PhysicsWorld::Impl* w_;
};

float Det(const Affine2D& m) { return m.a * m.d - m.b * m.c; }

bool SameAffine(const Affine2D& x, const Affine2D& y) {
  const float e = 1e-5f;
  return std::fabs(x.a - y.a) < e && std::fabs(x.b - y.b) < e && std::fabs(x.c - y.c) < e &&
         std::fabs(x.d - y.d) < e && std::fabs(x.tx - y.tx) < e && std::fabs(x.ty - y.ty) < e;
}

bool ValidPolygon(const b2Vec2* pts, size_t n) {
  if (n < 3 || n > b2_maxPolygonVertices) return false;
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 1; j < n; ++j)
      if (b2DistanceSquared(pts[i], pts[j]) < 0.5f * b2_linearSlop * 0.5f * b2_linearSlop * 4) return false;
  float area = 0;
  for (size_t i = 0; i < n; ++i) area += b2Cross(pts[i], pts[(i + 1) % n]);
  return std::fabs(area) > 1e-6f;
}

}  // namespace

Transform& BodyRec::transform() const {
  if (rb) return rb->transform();
  return staticOwner->c->transform();
}

Affine2D BodyFrame(const Transform& t) {
  Vector3 p = t.position();
  return Affine2D::TRS({p.x, p.y, 0}, t.rotation(), {1, 1});
}

// --- Impl -------------------------------------------------------------------------

PhysicsWorld::Impl::Impl() {
  for (auto& m : layerMatrix) m = 0xFFFFFFFFu;
  b2BodyDef gd;
  ground = world.CreateBody(&gd);
}

BodyRec* PhysicsWorld::Impl::ResolveOwner(ColliderRec* rec) {
  for (GameObject* g = rec->c->gameObject(); g; g = g->parent()) {
    if (auto* rb = g->GetComponent<Rigidbody2D>())
      if (rb->native()) return static_cast<BodyRec*>(rb->native());
  }
  return nullptr;
}

void PhysicsWorld::Impl::Attach(ColliderRec* rec) {
  Unsynced();
  BodyRec* owner = ResolveOwner(rec);
  if (owner && owner == rec->owner) return;
  DestroyFixtures(rec, nullptr);
  if (rec->owner) {
    auto& v = rec->owner->colliders;
    v.erase(std::remove(v.begin(), v.end(), rec), v.end());
    if (rec->owner->rb) UpdateMass(rec->owner);
  }
  if (owner) {
    if (rec->ownBody) {
      world.DestroyBody(rec->ownBody->body);
      rec->ownBody.reset();
    }
    rec->owner = owner;
  } else {
    if (!rec->ownBody) {
      rec->ownBody = std::make_unique<BodyRec>();
      rec->ownBody->staticOwner = rec;
      b2BodyDef bd;
      bd.type = b2_staticBody;
      Transform& t = rec->c->transform();
      Vector3 p = t.position();
      bd.position = {p.x, p.y};
      bd.angle = t.rotation() * kDeg2Rad;
      rec->ownBody->body = world.CreateBody(&bd);
      rec->ownBody->lastPos = {p.x, p.y};
      rec->ownBody->lastRot = t.rotation();
    }
    rec->owner = rec->ownBody.get();
  }
  rec->owner->colliders.push_back(rec);
  rec->fullDirty = true;
  if (!rec->queued) {
    rec->queued = true;
    dirty.push_back(rec);
  }
}

void PhysicsWorld::Impl::DestroyFixtures(ColliderRec* rec, const std::vector<uint64_t>* parts) {
  Unsynced();
  if (!rec->owner) return;
  DropHeld(rec, parts);
  if (!rec->fixtures.empty()) StalePairSides();
  b2Body* body = rec->owner->body;
  // Newest first: the native body keeps its fixtures newest-first in a list,
  // so this order finds each one at (or near) the head.
  std::vector<std::pair<uint64_t, b2Fixture*>> kept;
  for (auto it = rec->fixtures.rbegin(); it != rec->fixtures.rend(); ++it) {
    bool drop = !parts || std::find(parts->begin(), parts->end(), it->first) != parts->end();
    if (drop) body->DestroyFixture(it->second);
    else kept.push_back(*it);
  }
  std::reverse(kept.begin(), kept.end());
  rec->fixtures.swap(kept);
}

void PhysicsWorld::Impl::CreateFixtures(ColliderRec* rec, const std::vector<ColliderShape>& shapes) {
  Unsynced();
  ++contactInputs;
  const Affine2D& m = rec->builtRel;
  bool mirrored = Det(m) < 0;
  float scale = std::sqrt(std::fabs(Det(m)));
  b2Body* body = rec->owner->body;
  for (const ColliderShape& s : shapes) {
    b2FixtureDef fd;
    fd.density = rec->c->density();
    fd.friction = rec->c->material().friction;
    fd.restitution = rec->c->material().bounciness;
    fd.isSensor = rec->c->isTrigger();
    fd.userData.pointer = reinterpret_cast<uintptr_t>(rec);
    auto apply = [&](Vector2 p) {
      Vector3 q = m.Apply({p.x, p.y, 0});
      return b2Vec2(q.x, q.y);
    };
    switch (s.kind) {
      case ColliderShape::Kind::Circle: {
        if (!(s.radius * scale > 1e-4f)) break;
        b2CircleShape cs;
        cs.m_p = apply(s.center);
        cs.m_radius = s.radius * scale;
        fd.shape = &cs;
        rec->fixtures.emplace_back(s.part, body->CreateFixture(&fd));
        ++unpairedProxies;
        break;
      }
      case ColliderShape::Kind::Polygon: {
        // On the stack: a layer's chunks build tens of thousands of boxes.
        const size_t n = s.points.size();
        if (n > b2_maxPolygonVertices) break;
        b2Vec2 pts[b2_maxPolygonVertices];
        for (size_t i = 0; i < n; ++i) pts[i] = apply(s.points[i]);
        if (mirrored) std::reverse(pts, pts + n);
        if (!ValidPolygon(pts, n)) break;
        b2PolygonShape ps;
        ps.Set(pts, static_cast<int32>(n));
        if (s.radius > 0) ps.m_radius = s.radius * scale;
        fd.shape = &ps;
        rec->fixtures.emplace_back(s.part, body->CreateFixture(&fd));
        ++unpairedProxies;
        break;
      }
      case ColliderShape::Kind::Segment: {
        if (s.points.size() < 2) break;
        b2Vec2 a = apply(s.points[0]), b = apply(s.points[1]);
        if (b2DistanceSquared(a, b) < b2_linearSlop * b2_linearSlop) break;
        b2EdgeShape es;
        es.SetTwoSided(a, b);
        if (s.radius > 0) es.m_radius = s.radius * scale;
        fd.shape = &es;
        rec->fixtures.emplace_back(s.part, body->CreateFixture(&fd));
        ++unpairedProxies;
        break;
      }
    }
  }
}

void PhysicsWorld::Impl::Build(ColliderRec* rec) {
  DestroyFixtures(rec, nullptr);
  rec->c->TakeDirtyParts();  // a full build covers every part
  Affine2D frame = BodyFrame(rec->owner->transform());
  rec->builtRel = frame.Inverse() * rec->c->transform().localToWorld();
  rec->layer = rec->c->gameObject()->layer();
  rec->trigger = rec->c->isTrigger();
  std::vector<ColliderShape> shapes;
  rec->c->BuildShapes(shapes, nullptr);
  CreateFixtures(rec, shapes);
  rec->built = true;
  rec->fullDirty = false;
  rec->partsDirty = false;
  if (rec->owner->rb) UpdateMass(rec->owner);
}

void PhysicsWorld::Impl::BuildParts(ColliderRec* rec, const std::vector<uint64_t>& parts) {
  DestroyFixtures(rec, &parts);
  std::vector<ColliderShape> shapes;
  rec->c->BuildShapes(shapes, &parts);
  CreateFixtures(rec, shapes);
  if (rec->owner->rb) UpdateMass(rec->owner);
}

void PhysicsWorld::Impl::UpdateMass(BodyRec* b) {
  if (!b->rb || b->body->GetType() != b2_dynamicBody) return;
  b->body->ResetMassData();
  b2MassData md;
  b->body->GetMassData(&md);
  float target = std::max(b->rb->mass(), 1e-4f);
  if (md.mass > 0) {
    float k = target / md.mass;
    md.I *= k;
  } else {
    md.center = {0, 0};
    md.I = target * 0.1f;
  }
  md.mass = target;
  b->body->SetMassData(&md);
}

void PhysicsWorld::Impl::ApplyBodySettings(BodyRec* b) {
  Unsynced();
  Rigidbody2D* rb = b->rb;
  b2Body* body = b->body;
  b2BodyType t = rb->bodyType() == RigidbodyType2D::Dynamic     ? b2_dynamicBody
                 : rb->bodyType() == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                                 : b2_staticBody;
  const bool enabled = rb->simulated() && rb->isActiveAndEnabled();
  // Either change ends the body's contacts, held ones included.
  if (body->GetType() != t || body->IsEnabled() != enabled)
    for (ColliderRec* rec : b->colliders) DropHeld(rec, nullptr);
  if (body->GetFixtureList()) StalePairSides();
  if (body->GetType() != t) body->SetType(t);
  body->SetGravityScale(rb->gravityScale());
  body->SetLinearDamping(rb->drag());
  body->SetAngularDamping(rb->angularDrag());
  body->SetFixedRotation(rb->freezeRotation());
  body->SetBullet(rb->collisionDetectionMode() == CollisionDetectionMode2D::Continuous);
  if (body->IsEnabled() != enabled) body->SetEnabled(enabled);
  UpdateMass(b);
  // A changed group must re-run the contact filter.
  for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
}

void PhysicsWorld::Impl::SyncBody(BodyRec* b) {
  Transform& t = b->transform();
  Vector3 p = t.position();
  float r = t.rotation();
  // A non-finite pose would corrupt the broad phase: the body keeps its last one.
  b->poseSynced = false;
  b->poseUnchanged = false;
  if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(r)) return;
  b->poseSynced = true;
  b->poseUnchanged = p.x == b->lastPos.x && p.y == b->lastPos.y && r == b->lastRot;
  if (!b->poseUnchanged) {
    ++contactInputs;
    b->body->SetTransform({p.x, p.y}, r * kDeg2Rad);
    b->body->SetAwake(true);
    b->lastPos = {p.x, p.y};
    b->lastRot = r;
  }
}

const std::vector<ColliderRec*>& PhysicsWorld::Impl::LiveColliders() {
  if (colliderHoles == 0) return colliders;
  size_t n = 0;
  for (ColliderRec* rec : colliders)
    if (rec) {
      rec->slot = n;
      colliders[n++] = rec;
    }
  colliders.resize(n);
  colliderHoles = 0;
  return colliders;
}

void PhysicsWorld::Impl::SyncAll() {
  posesAsSynced = syncedEpoch == Transform::poseEpoch();
  if (posesAsSynced) return;
  // With thousands of bodies these records outgrow the caches, and each pose
  // is a chain of dependent reads (record, component, object): the records a
  // few places ahead are fetched while this one is worked on.
  for (size_t i = 0, n = bodies.size(); i < n; ++i) {
    if (i + 16 < n) __builtin_prefetch(bodies[i + 16]);
    if (i + 8 < n) {
      if (Rigidbody2D* rb = bodies[i + 8]->rb) __builtin_prefetch(rb);
    }
    if (i + 4 < n) {
      if (Rigidbody2D* rb = bodies[i + 4]->rb) __builtin_prefetch(rb->gameObject());
    }
    SyncBody(bodies[i]);
  }
  const std::vector<ColliderRec*>& live = LiveColliders();
  for (size_t i = 0, n = live.size(); i < n; ++i) {
    if (i + 16 < n) __builtin_prefetch(live[i + 16]);
    if (i + 8 < n) __builtin_prefetch(live[i + 8]->c);
    if (i + 4 < n) __builtin_prefetch(live[i + 4]->c->gameObject());
    ColliderRec* rec = live[i];
    if (rec->ownBody) SyncBody(rec->ownBody.get());
    if (!rec->built || rec->fullDirty || !rec->owner) continue;
    int layer = rec->c->gameObject()->layer();
    if (layer != rec->layer) {
      rec->layer = layer;
      StalePairSides();
      for (auto& [part, f] : rec->fixtures) f->Refilter();
    }
    // Rebuilt when it moved relative to its body (a child of the body) or
    // its object's scale changed. Every body was synced above, so its frame
    // is the pose it was synced to (no walk up from its component).
    const BodyRec* owner = rec->owner;
    Affine2D frame = owner->poseSynced ? Affine2D::TRS({owner->lastPos.x, owner->lastPos.y, 0}, owner->lastRot, {1, 1})
                                       : BodyFrame(owner->transform());
    Affine2D rel = frame.Inverse() * rec->c->transform().localToWorld();
    if (!SameAffine(rel, rec->builtRel)) {
      Attach(rec);  // reparented under another body (or away from one)
      rec->fullDirty = true;
      if (!rec->queued) {
        rec->queued = true;
        dirty.push_back(rec);
      }
    }
  }
  // What this sync changed (a collider queued for a rebuild) marks itself unsynced later.
  syncedEpoch = Transform::poseEpoch();
}

void PhysicsWorld::Impl::Flush(bool syncTransforms) {
  // Poses first, so shapes are built relative to current body frames.
  if (syncTransforms) SyncAll();
  std::vector<ColliderRec*> todo;
  todo.swap(dirty);
  for (ColliderRec* rec : todo) {
    rec->queued = false;
    if (!rec->owner) continue;
    // Every proxy removal scans the broad phase's move buffer, which holds the
    // proxies made since the last pairing: a flush that rebuilds a whole layer
    // pairs them on the way, or its removals grow with the square of its size.
    if (unpairedProxies >= kPairEvery && !rec->fixtures.empty()) PairNewProxies();
    if (rec->fullDirty || !rec->built) {
      Build(rec);
    } else {
      std::vector<uint64_t> parts = rec->c->TakeDirtyParts();
      rec->partsDirty = false;
      if (!parts.empty()) BuildParts(rec, parts);
    }
  }
  // Only the joints that changed, in creation order; one that cannot be built
  // yet (its body is missing or inactive) waits for the next flush.
  if (!dirtyJoints.empty()) {
    std::vector<JointRec*> jtodo = dirtyJoints;
    std::sort(jtodo.begin(), jtodo.end(), [](const JointRec* a, const JointRec* b) { return a->seq < b->seq; });
    for (JointRec* jr : jtodo) {
      BuildJoint(jr);
      if (!jr->dirty) UnqueueJoint(jr);
    }
  }
  // New proxies wait in the broad phase's move buffer, which every proxy
  // removal scans; pairing them now keeps repeated rebuilds between steps linear.
  if (!todo.empty()) PairNewProxies();
}

namespace {
// The native pairing, with the pairs that cannot make a contact left out
// before they reach the contact manager: fixtures of one body, two bodies
// neither of which is dynamic, and pairs the layer filter refuses. The
// manager would return on each of them without a trace, but only after
// walking a body's contact list; a new layer's chunk bodies meet thousands
// of such pairs at once. Every other pair reaches it in the same order,
// through `ContactIndex`, which spares it the walk of a long list.
struct Pairer {
  b2ContactManager* cm;
  b2ContactFilter* filter;
  ContactIndex* index;
  int steps;
  void AddPair(void* a, void* b) {
    b2Fixture* fa = static_cast<b2FixtureProxy*>(a)->fixture;
    b2Fixture* fb = static_cast<b2FixtureProxy*>(b)->fixture;
    b2Body* ba = fa->GetBody();
    b2Body* bb = fb->GetBody();
    if (ba == bb) return;
    if (ba->GetType() != b2_dynamicBody && bb->GetType() != b2_dynamicBody) return;
    if (filter && !filter->ShouldCollide(fa, fb)) return;
    index->AddPair(*cm, a, b, steps);
  }
};
}  // namespace

void PhysicsWorld::Impl::PairNewProxies() {
  if (holdContacts) {
    HoldMovedPairs();
    unpairedProxies = 0;
    return;
  }
  auto& cm = const_cast<b2ContactManager&>(world.GetContactManager());
  Pairer pairer{&cm, cm.m_contactFilter, &contactIndex, steps};
  if (ProxyPairing::PairMovedProxies(cm.m_broadPhase, pairScratch)) {
    for (const auto& [a, b] : pairScratch) pairer.AddPair(a, b);
    pairScratch.clear();
  } else {
    cm.m_broadPhase.UpdatePairs(&pairer);
  }
  unpairedProxies = 0;
}

bool PhysicsWorld::Impl::IsTouching(const PairKey& key) const {
  auto it = std::lower_bound(touching.begin(), touching.end(), key,
                             [](const TouchingPair& t, const PairKey& k) { return t.key < k; });
  return it != touching.end() && it->key == key && !it->gone;
}

// Whether no receiver of `rec` listens to Stay of this kind: then a touching
// pair needs no Stay event. Unknown classes count as listening.
bool PhysicsWorld::Impl::StaySilent(ColliderRec* rec, bool trigger) {
  Collider2D* self = rec->c;
  GameObject* go = self->gameObject();
  if (!go) return false;
  Rigidbody2D* rb = self->attachedRigidbody();
  GameObject* bodyGo = rb && rb->gameObject() != go ? rb->gameObject() : nullptr;
  auto& cached = rec->stayReceivers;
  size_t n = go->components().size() + (bodyGo ? bodyGo->components().size() : 0);
  bool same = cached.size() == n;
  size_t k = 0;
  for (const auto& c : go->components())
    if (!same || cached[k++].get() != c.get()) {
      same = false;
      break;
    }
  if (same && bodyGo)
    for (const auto& c : bodyGo->components())
      if (cached[k++].get() != c.get()) {
        same = false;
        break;
      }
  if (!same) {
    cached.clear();
    for (const auto& c : go->components()) cached.emplace_back(c.get());
    if (bodyGo)
      for (const auto& c : bodyGo->components()) cached.emplace_back(c.get());
    rec->stayEpoch = 0;
  }
  if (rec->stayEpoch != silentEpoch) {
    uint8_t all = 3;
    for (const auto& h : cached) {
      Component* c = h.get();
      if (!c) continue;
      auto it = silentTypes.find(&typeid(*c));
      all &= it == silentTypes.end() ? 0 : it->second;
    }
    rec->staySilent = all;
    rec->stayEpoch = silentEpoch;
  }
  return (rec->staySilent & (trigger ? 2 : 1)) != 0;
}

// Touching pairs by key, as an ordered map would give them, but built in
// vectors kept from step to step: Enter and Stay in key order, then Exit in
// key order; a pair's points in the order of the native contact list.
void PhysicsWorld::Impl::GatherContacts() {
  if (!anyAwake && contactInputs == gatheredInputs) {
    ReplayStays();
    return;
  }
  gathered.clear();
  uint32_t seq = 0;
  for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) {
    if (!c->IsTouching()) continue;
    ColliderRec* a = RecOf(c->GetFixtureA());
    ColliderRec* b = RecOf(c->GetFixtureB());
    if (!a || !b || a == b) continue;
    bool swap = a->c->instanceId() > b->c->instanceId();
    if (swap) std::swap(a, b);
    gathered.push_back({{a->c->instanceId(), b->c->instanceId()}, seq++, c, a, b, swap});
  }
  std::sort(gathered.begin(), gathered.end(), [](const Gathered& x, const Gathered& y) {
    return x.key != y.key ? x.key < y.key : x.seq < y.seq;
  });
  // The first velocity recorded for a pair is the one it met with.
  if (beginVelocity.size() > 1)
    std::stable_sort(beginVelocity.begin(), beginVelocity.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
  nextTouching.clear();
  nextPoints.clear();
  exits.clear();
  const uint32_t gen = ++touchingGen;
  auto note = [gen](ColliderRec* rec, uint32_t at) {
    if (rec->touchingGen != gen) {
      rec->touchingGen = gen;
      rec->touchingAt.clear();
    }
    rec->touchingAt.push_back(at);
  };
  size_t old = 0;
  auto copyPoints = [this](const std::vector<ContactPoint2D>& from, ContactPair& p) {
    uint32_t first = static_cast<uint32_t>(eventPoints.size());
    eventPoints.insert(eventPoints.end(), from.begin() + p.firstPoint, from.begin() + p.firstPoint + p.pointCount);
    p.firstPoint = first;
  };
  for (size_t g = 0; g < gathered.size();) {
    const PairKey key = gathered[g].key;
    for (; old < touching.size() && touching[old].key < key; ++old)
      if (!touching[old].gone) exits.push_back(static_cast<uint32_t>(old));
    bool existed = false;
    if (old < touching.size() && touching[old].key == key) {
      existed = !touching[old].gone;
      if (!existed) ++old;
    }
    ColliderRec* recA = gathered[g].a;
    ColliderRec* recB = gathered[g].b;
    note(recA, static_cast<uint32_t>(nextTouching.size()));
    note(recB, static_cast<uint32_t>(nextTouching.size()));
    TouchingPair& tp = nextTouching.emplace_back();
    tp.key = key;
    ContactPair& p = tp.pair;
    if (existed) {
      p.a = std::move(touching[old].pair.a);
      p.b = std::move(touching[old].pair.b);
      ++old;
    } else {
      p.a = gathered[g].a->c;
      p.b = gathered[g].b->c;
    }
    p.firstPoint = static_cast<uint32_t>(nextPoints.size());
    for (; g < gathered.size() && gathered[g].key == key; ++g) {
      b2Contact* c = gathered[g].contact;
      bool sensor = c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor();
      p.trigger = p.trigger || sensor;
      if (sensor) continue;
      b2WorldManifold wm;
      c->GetWorldManifold(&wm);
      int n = c->GetManifold()->pointCount;
      Vector2 normal = FromB2(wm.normal);
      if (gathered[g].swap) normal = -normal;
      for (int i = 0; i < n; ++i) nextPoints.push_back({FromB2(wm.points[i]), normal, wm.separations[i]});
    }
    p.pointCount = static_cast<uint32_t>(nextPoints.size()) - p.firstPoint;
    // Stay only where someone listens.
    if (existed && StaySilent(recA, p.trigger) && StaySilent(recB, p.trigger)) continue;
    Collider2D* ca = p.a.get();
    Collider2D* cb = p.b.get();
    Rigidbody2D* ra = ca ? ca->attachedRigidbody() : nullptr;
    Rigidbody2D* rbb = cb ? cb->attachedRigidbody() : nullptr;
    Vector2 bodies = (rbb ? rbb->velocity() : Vector2{}) - (ra ? ra->velocity() : Vector2{});
    if (existed) {
      p.relVel = bodies;
    } else {
      auto bv = std::lower_bound(beginVelocity.begin(), beginVelocity.end(), key,
                                 [](const auto& e, const PairKey& k) { return e.first < k; });
      p.relVel = bv != beginVelocity.end() && bv->first == key ? bv->second : bodies;
    }
    events.push_back({existed ? Event::Stay : Event::Enter, p});
    copyPoints(nextPoints, events.back().pair);
  }
  for (; old < touching.size(); ++old)
    if (!touching[old].gone) exits.push_back(static_cast<uint32_t>(old));
  for (uint32_t k : exits) {
    events.push_back({Event::Exit, touching[k].pair});
    copyPoints(touchingPoints, events.back().pair);
  }
  touching.swap(nextTouching);
  touchingPoints.swap(nextPoints);
  beginVelocity.clear();
  gatheredInputs = contactInputs;
}

void PhysicsWorld::Impl::ReplayStays() {
  if (stayComponents != GameObject::componentsEpoch() || stayPoses != Transform::poseEpoch() ||
      staySilentEpoch != silentEpoch || stayGen != touchingGen) {
    stayPairs.clear();
    for (uint32_t k = 0; k < touching.size(); ++k) {
      const ContactPair& p = touching[k].pair;
      Collider2D* ca = p.a.get();
      Collider2D* cb = p.b.get();
      if (!ca || !cb) continue;
      auto* recA = static_cast<ColliderRec*>(ca->native_);
      auto* recB = static_cast<ColliderRec*>(cb->native_);
      if (!recA || !recB || (StaySilent(recA, p.trigger) && StaySilent(recB, p.trigger))) continue;
      stayPairs.push_back(k);
    }
    stayComponents = GameObject::componentsEpoch();
    stayPoses = Transform::poseEpoch();
    staySilentEpoch = silentEpoch;
    stayGen = touchingGen;
  }
  for (uint32_t k : stayPairs) {
    const ContactPair& p = touching[k].pair;
    Rigidbody2D* ra = p.a->attachedRigidbody();
    Rigidbody2D* rbb = p.b->attachedRigidbody();
    events.push_back({Event::Stay, p});
    ContactPair& e = events.back().pair;
    e.relVel = (rbb ? rbb->velocity() : Vector2{}) - (ra ? ra->velocity() : Vector2{});
    uint32_t first = static_cast<uint32_t>(eventPoints.size());
    eventPoints.insert(eventPoints.end(), touchingPoints.begin() + p.firstPoint,
                       touchingPoints.begin() + p.firstPoint + p.pointCount);
    e.firstPoint = first;
  }
}

namespace {
// Components that hear about a collider's contacts: its object's and its
// body's. Pushed on the shared stack (a callback may dispatch again).
void PushReceivers(std::vector<Handle<Component>>& out, Collider2D* self) {
  GameObject* go = self->gameObject();
  for (auto& c : go->components()) out.emplace_back(c.get());
  Rigidbody2D* rb = self->attachedRigidbody();
  if (rb && rb->gameObject() != go)
    for (auto& c : rb->gameObject()->components()) out.emplace_back(c.get());
}

void FillCollision(Collision2D& col, const ContactPair& p, const std::vector<ContactPoint2D>& points, bool forA) {
  Collider2D* self = forA ? p.a.get() : p.b.get();
  Collider2D* other = forA ? p.b.get() : p.a.get();
  col.collider = other;
  col.otherCollider = self;
  col.rigidbody = other ? other->attachedRigidbody() : nullptr;
  col.otherRigidbody = self ? self->attachedRigidbody() : nullptr;
  // relVel is b - a; normals point from a to b.
  col.relativeVelocity = forA ? p.relVel : -p.relVel;
  col.contacts.clear();
  for (uint32_t i = 0; i < p.pointCount; ++i) {
    const ContactPoint2D& cp = points[p.firstPoint + i];
    col.contacts.push_back({cp.point, forA ? -cp.normal : cp.normal, cp.separation});
  }
}
}  // namespace

void PhysicsWorld::Impl::Dispatch(const Event& e, const std::vector<ContactPoint2D>& points) {
  if (dispatchDepth >= static_cast<int>(collisions.size())) collisions.push_back(std::make_unique<Collision2D>());
  Collision2D& col = *collisions[static_cast<size_t>(dispatchDepth)];
  ++dispatchDepth;
  struct Leave {
    int& depth;
    ~Leave() { --depth; }
  } leave{dispatchDepth};
  for (int side = 0; side < 2; ++side) {
    Collider2D* self = side == 0 ? e.pair.a.get() : e.pair.b.get();
    Collider2D* other = side == 0 ? e.pair.b.get() : e.pair.a.get();
    if (!self || !other || self->pendingDestroy() || !self->gameObject()) continue;
    if (!self->gameObject()->activeInHierarchy()) continue;
    size_t start = receivers.size();
    PushReceivers(receivers, self);
    size_t end = receivers.size();
    const uint8_t bit = e.pair.trigger ? 2 : 1;
    // A Stay to a class known not to listen is skipped; the first one to a
    // class shows whether it does (its default callback marks it).
    auto stay = [&](Component* c, auto&& call) {
      const std::type_info& type = typeid(*c);
      auto it = silentTypes.find(&type);
      if (it != silentTypes.end() && (it->second & bit)) return;
      detail::stayDefaultReached = nullptr;
      call();
      if (detail::stayDefaultReached == c) {
        silentTypes[&type] |= bit;
        ++silentEpoch;
      }
    };
    if (e.pair.trigger) {
      Handle<Collider2D> oh(other);
      for (size_t i = start; i < end; ++i) {
        Component* c = receivers[i].get();
        if (!c || c->pendingDestroy() || !oh) continue;
        if (e.kind == Event::Enter) c->OnTriggerEnter2D(oh.get());
        else if (e.kind == Event::Stay) stay(c, [&] { c->OnTriggerStay2D(oh.get()); });
        else c->OnTriggerExit2D(oh.get());
      }
    } else {
      bool filled = false;
      for (size_t i = start; i < end; ++i) {
        Component* c = receivers[i].get();
        if (!c || c->pendingDestroy()) continue;
        if (!filled) {
          FillCollision(col, e.pair, points, side == 0);
          filled = true;
        }
        if (e.kind == Event::Enter) c->OnCollisionEnter2D(col);
        else if (e.kind == Event::Stay) stay(c, [&] { c->OnCollisionStay2D(col); });
        else c->OnCollisionExit2D(col);
      }
    }
    receivers.resize(start);
  }
}

// --- PhysicsWorld ----------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
  impl_->filter = std::make_unique<Filter>(impl_.get());
  impl_->listener = std::make_unique<Listener>(impl_.get());
  impl_->world.SetContactFilter(impl_->filter.get());
  impl_->world.SetContactListener(impl_->listener.get());
}

PhysicsWorld::~PhysicsWorld() {
  // Normally every component left before the engine drops its systems; any
  // that remain lose their native records here (the native world owns them).
  for (ColliderRec* rec : impl_->LiveColliders()) {
    rec->c->native_ = nullptr;
    delete rec;
  }
  for (BodyRec* b : impl_->bodies) {
    b->rb->native_ = nullptr;
    b->rb->body_ = nullptr;
    delete b;
  }
  for (JointRec* jr : impl_->joints) {
    jr->j->native_ = nullptr;
    delete jr;
  }
  if (g_cached == this) {
    g_cached = nullptr;
    g_cachedEngine = nullptr;
  }
}

PhysicsWorld* PhysicsWorld::GetIfExists() {
  Engine* e = Engine::currentOrNull();
  if (!e) return nullptr;
  if (g_cachedEngine == e && g_cached) return g_cached;
  g_cached = e->GetSystem<PhysicsWorld>();
  g_cachedEngine = g_cached ? e : nullptr;
  return g_cached;
}

PhysicsWorld& PhysicsWorld::Get() {
  if (PhysicsWorld* w = GetIfExists()) return *w;
  static bool registered = false;
  if (!registered) {
    registered = true;
    Statics::RegisterReset("PhysicsWorld", [] {
      g_cached = nullptr;
      g_cachedEngine = nullptr;
      Physics2D::queriesHitTriggers = true;
      Physics2D::queriesStartInColliders = true;
      Physics2D::autoSyncTransforms = false;
      Physics2D::velocityIterations = 8;
      Physics2D::positionIterations = 3;
    });
  }
  Engine& e = Engine::current();
  g_cached = e.AddOwnedSystem<PhysicsWorld>();
  g_cachedEngine = &e;
  return *g_cached;
}

int PhysicsWorld::stepCount() const { return impl_->steps; }

void PhysicsWorld::HoldContactsUntilStep() {
  if (!impl_->holdContacts) impl_->StartHold();
  impl_->holdContacts = true;
}

void PhysicsWorld::Flush(bool syncTransforms) {
  if (!g_inHooks && !g_hooks.empty()) {
    g_inHooks = true;
    auto hooks = g_hooks;
    for (auto& [id, h] : hooks) h();
    g_inHooks = false;
  }
  impl_->Flush(syncTransforms);
}

int PhysicsWorld::AddFlushHook(std::function<void()> hook) {
  static bool registered = false;
  if (!registered) {
    registered = true;
    Statics::RegisterReset("PhysicsWorld.hooks", [] { g_hooks.clear(); });
  }
  g_hooks.emplace_back(g_nextHook, std::move(hook));
  return g_nextHook++;
}

void PhysicsWorld::RemoveFlushHook(int id) {
  g_hooks.erase(std::remove_if(g_hooks.begin(), g_hooks.end(), [id](auto& h) { return h.first == id; }),
                g_hooks.end());
}

void PhysicsWorld::PhysicsStep(float dt) {
  Impl& w = *impl_;
  Flush();
  w.MakeHeldContacts();
  w.holdContacts = false;
  using Saved = Impl::Saved;
  std::vector<Saved>& saved = w.saved;
  saved.clear();
  bool awake = false;
  const uint64_t epoch = Transform::poseEpoch();  // parents change only with it
  // Nothing awake, nothing driven, and nothing that decides contacts changed
  // since the last gather (no proxy moved): the step can neither wake nor move
  // a body, so there is nothing to save or write back.
  bool quiet = w.contactInputs == w.gatheredInputs;
  for (size_t i = 0, n = w.bodies.size(); quiet && i < n; ++i) {
    const BodyRec* b = w.bodies[i];
    const b2Body* body = b->body;
    quiet = !b->hasMove && !b->hasMoveRot &&
            (!body->IsAwake() || !body->IsEnabled() || body->GetType() == b2_staticBody);
  }
  // The loops over every body fetch the records a few places ahead (see SyncAll).
  for (size_t i = 0, n = quiet ? 0 : w.bodies.size(); i < n; ++i) {
    if (i + 16 < n) __builtin_prefetch(w.bodies[i + 16]);
    if (i + 8 < n) {
      __builtin_prefetch(w.bodies[i + 8]->body);
      __builtin_prefetch(w.bodies[i + 8]->rb);
    }
    if (i + 4 < n) {
      if (Rigidbody2D* rb = w.bodies[i + 4]->rb) __builtin_prefetch(rb->gameObject());
    }
    BodyRec* b = w.bodies[i];
    b2Body* body = b->body;
    if (!body->IsEnabled() || body->GetType() == b2_staticBody) continue;
    awake = awake || body->IsAwake();
    int cons = b->rb->constraints();
    if (b->depthEpoch != epoch) {
      b->depth = 0;
      for (GameObject* g = b->rb->gameObject()->parent(); g; g = g->parent()) ++b->depth;
      b->depthEpoch = epoch;
    }
    Saved s{b, body->GetPosition(), body->GetLinearVelocity(), body->GetAngle(), false, b->depth};
    if (b->hasMove || b->hasMoveRot) {
      b2Vec2 v = body->GetLinearVelocity();
      float av = body->GetAngularVelocity();
      if (b->hasMove) v = (1.0f / dt) * (ToB2(b->moveTarget) - body->GetPosition());
      if (b->hasMoveRot) av = (b->moveRot * kDeg2Rad - body->GetAngle()) / dt;
      body->SetLinearVelocity(v);
      body->SetAngularVelocity(av);
      body->SetAwake(true);
      s.restoreVel = true;
    }
    if (cons & (RigidbodyConstraints2D::FreezePositionX | RigidbodyConstraints2D::FreezePositionY)) {
      b2Vec2 v = body->GetLinearVelocity();
      if (cons & RigidbodyConstraints2D::FreezePositionX) v.x = 0;
      if (cons & RigidbodyConstraints2D::FreezePositionY) v.y = 0;
      body->SetLinearVelocity(v);
    }
    saved.push_back(s);
  }
  w.stepping = true;
  w.world.Step(dt, std::max(1, Physics2D::velocityIterations), std::max(1, Physics2D::positionIterations));
  w.unpairedProxies = 0;  // the step pairs what it finds in the move buffer
  w.stepping = false;
  ++w.steps;
  // Parents first: a body's world pose written into its transform stays put
  // only if no body above it in the hierarchy moves afterwards.
  auto byDepth = [](const Saved& x, const Saved& y) { return x.depth < y.depth; };
  // Usually all at one depth: skip the sort (and its buffer) then.
  if (!std::is_sorted(saved.begin(), saved.end(), byDepth)) std::stable_sort(saved.begin(), saved.end(), byDepth);
  for (size_t i = 0, n = saved.size(); i < n; ++i) {
    if (i + 8 < n) {
      __builtin_prefetch(saved[i + 8].b->body);
      __builtin_prefetch(saved[i + 8].b->rb);
    }
    if (i + 4 < n) __builtin_prefetch(saved[i + 4].b->rb->gameObject());
    Saved& s = saved[i];
    BodyRec* b = s.b;
    b2Body* body = b->body;
    awake = awake || body->IsAwake();
    int cons = b->rb->constraints();
    if (cons & (RigidbodyConstraints2D::FreezePositionX | RigidbodyConstraints2D::FreezePositionY)) {
      b2Vec2 p = body->GetPosition();
      b2Vec2 v = body->GetLinearVelocity();
      if (cons & RigidbodyConstraints2D::FreezePositionX) { p.x = s.pos.x; v.x = 0; }
      if (cons & RigidbodyConstraints2D::FreezePositionY) { p.y = s.pos.y; v.y = 0; }
      if (p.x != body->GetPosition().x || p.y != body->GetPosition().y) ++w.contactInputs;
      body->SetTransform(p, body->GetAngle());
      body->SetLinearVelocity(v);
    }
    if (s.restoreVel) {
      if (b->hasMove) body->SetLinearVelocity(b->rb->isKinematic() ? b2Vec2_zero : s.vel);
      if (b->hasMoveRot) body->SetAngularVelocity(0);
      b->hasMove = b->hasMoveRot = false;
    }
    b2Vec2 p = body->GetPosition();
    float angle = body->GetAngle();
    // A body that did not move (asleep, or at rest) since its last write-back,
    // under a transform nobody touched since, would be written the same pose.
    const bool same = b->written && (b->poseUnchanged || (w.posesAsSynced && b->poseSynced)) && p.x == b->writtenPos.x && p.y == b->writtenPos.y &&
                      angle == b->writtenAngle;
    b->poseUnchanged = false;
    if (same) continue;
    Transform& t = b->transform();
    Vector3 old = t.position();
    t.SetPosition({p.x, p.y, old.z});
    t.SetRotation(angle * kRad2Deg);
    // What the transform reports after the write (rounded through its
    // parents), so the next sync sees no move.
    Vector3 np = t.position();
    b->lastPos = {np.x, np.y};
    b->lastRot = t.rotation();
    b->written = true;
    b->writtenPos = p;
    b->writtenAngle = angle;
  }
  w.posesAsSynced = false;
  // Joints that broke.
  std::vector<JointRec*> broken;
  for (size_t i = 0, n = w.joints.size(); i < n; ++i) {
    if (i + 16 < n) __builtin_prefetch(w.joints[i + 16]);
    if (i + 8 < n) {
      __builtin_prefetch(w.joints[i + 8]->j);
      __builtin_prefetch(w.joints[i + 8]->joint);
    }
    JointRec* jr = w.joints[i];
    if (!jr->joint) continue;
    float limit = jr->j->breakForce();
    if (limit < 1e29f && jr->joint->GetReactionForce(1.0f / dt).Length() > limit) broken.push_back(jr);
  }
  std::sort(broken.begin(), broken.end(), [](const JointRec* a, const JointRec* b) { return a->seq < b->seq; });
  std::vector<Joint2D*> breaking;
  for (JointRec* jr : broken) breaking.push_back(jr->j);
  for (Joint2D* j : breaking) Engine::Destroy(j);
  w.anyAwake = awake;
  w.GatherContacts();
}

void PhysicsWorld::AfterPhysicsStep() {
  Impl& w = *impl_;
  // Take the batch (a callback may step again), leaving the spare buffers in its place.
  std::vector<Impl::Event> events;
  std::vector<ContactPoint2D> points;
  events.swap(w.spareEvents);
  points.swap(w.sparePoints);
  events.swap(w.events);
  points.swap(w.eventPoints);
  for (const auto& e : events) w.Dispatch(e, points);
  events.clear();
  points.clear();
  if (events.capacity() > w.spareEvents.capacity()) w.spareEvents.swap(events);
  if (points.capacity() > w.sparePoints.capacity()) w.sparePoints.swap(points);
}

void PhysicsWorld::AddBody(Rigidbody2D* rb) {
  impl_->Unsynced();
  Impl& w = *impl_;
  if (rb->native_) return;
  auto* b = new BodyRec();
  b->rb = rb;
  b2BodyDef bd;
  bd.type = b2_dynamicBody;
  Transform& t = rb->transform();
  Vector3 p = t.position();
  bd.position = {p.x, p.y};
  bd.angle = t.rotation() * kDeg2Rad;
  bd.linearVelocity = ToB2(rb->pendingVelocity_);
  bd.angularVelocity = rb->pendingAngular_ * kDeg2Rad;
  b->body = w.world.CreateBody(&bd);
  b->lastPos = {p.x, p.y};
  b->lastRot = t.rotation();
  rb->native_ = b;
  rb->body_ = b->body;
  b->slot = w.bodies.size();
  w.bodies.push_back(b);
  w.ApplyBodySettings(b);
  // Colliders below this body now belong to it.
  for (Collider2D* c : rb->gameObject()->GetComponentsInChildren<Collider2D>(true))
    if (c->native_) w.Attach(static_cast<ColliderRec*>(c->native_));
}

void PhysicsWorld::RemoveBody(Rigidbody2D* rb) {
  impl_->Unsynced();
  Impl& w = *impl_;
  auto* b = static_cast<BodyRec*>(rb->native_);
  if (!b) return;
  b2Vec2 v = b->body->GetLinearVelocity();
  rb->pendingVelocity_ = FromB2(v);
  rb->pendingAngular_ = b->body->GetAngularVelocity() * kRad2Deg;
  // Joints on this body go first (their native joints die with it).
  std::vector<JointRec*> attached = b->joints;
  for (JointRec* jr : attached) {
    w.DestroyJoint(jr);
    w.QueueJoint(jr);
  }
  std::vector<ColliderRec*> cols = b->colliders;
  for (ColliderRec* rec : cols) {
    w.DestroyFixtures(rec, nullptr);
    rec->owner = nullptr;
    rec->built = false;
  }
  b->colliders.clear();
  rb->native_ = nullptr;
  rb->body_ = nullptr;
  // The body list's order does not matter (each body writes its own pose).
  w.bodies[b->slot] = w.bodies.back();
  w.bodies[b->slot]->slot = b->slot;
  w.bodies.pop_back();
  w.world.DestroyBody(b->body);
  delete b;
  for (ColliderRec* rec : cols) w.Attach(rec);
}

void PhysicsWorld::UpdateBodySettings(Rigidbody2D* rb) {
  if (auto* b = static_cast<BodyRec*>(rb->native_)) impl_->ApplyBodySettings(b);
}

void PhysicsWorld::AddCollider(Collider2D* c) {
  impl_->Unsynced();
  if (c->native_) return;
  auto* rec = new ColliderRec();
  rec->c = c;
  c->native_ = rec;
  rec->slot = impl_->colliders.size();
  impl_->colliders.push_back(rec);
  impl_->Attach(rec);
}

void PhysicsWorld::RemoveCollider(Collider2D* c) {
  impl_->Unsynced();
  Impl& w = *impl_;
  auto* rec = static_cast<ColliderRec*>(c->native_);
  if (!rec) return;
  // Contacts it was part of end now; the other side hears of it at once. They
  // stay in the touching list, marked, until the next step rebuilds it.
  std::vector<Impl::Event> exits;
  std::vector<ContactPoint2D> exitPoints;
  if (rec->touchingGen == w.touchingGen)
    for (uint32_t k : rec->touchingAt) {
      TouchingPair& tp = w.touching[k];
      if (tp.gone) continue;
      tp.gone = true;
      exits.push_back({Impl::Event::Exit, tp.pair});
      ContactPair& p = exits.back().pair;
      uint32_t first = static_cast<uint32_t>(exitPoints.size());
      exitPoints.insert(exitPoints.end(), w.touchingPoints.begin() + p.firstPoint,
                        w.touchingPoints.begin() + p.firstPoint + p.pointCount);
      p.firstPoint = first;
    }
  w.DestroyFixtures(rec, nullptr);
  if (rec->owner) {
    auto& v = rec->owner->colliders;
    v.erase(std::remove(v.begin(), v.end(), rec), v.end());
    if (rec->owner->rb) w.UpdateMass(rec->owner);
  }
  if (rec->ownBody) w.world.DestroyBody(rec->ownBody->body);
  w.colliders[rec->slot] = nullptr;
  ++w.colliderHoles;
  if (rec->queued) w.dirty.erase(std::remove(w.dirty.begin(), w.dirty.end(), rec), w.dirty.end());
  c->native_ = nullptr;
  delete rec;
  if (!Engine::IsUnloadingScene())
    for (auto& e : exits) w.Dispatch(e, exitPoints);
}

void PhysicsWorld::MarkDirty(Collider2D* c, bool full) {
  auto* rec = static_cast<ColliderRec*>(c->native_);
  if (!rec) return;
  if (full) rec->fullDirty = true;
  else rec->partsDirty = true;
  if (!rec->queued) {
    rec->queued = true;
    impl_->dirty.push_back(rec);
  }
}

void PhysicsWorld::AddJoint(Joint2D* j) {
  if (j->native_) return;
  auto* jr = new JointRec();
  jr->j = j;
  j->native_ = jr;
  jr->seq = impl_->nextJointSeq++;
  jr->slot = impl_->joints.size();
  impl_->joints.push_back(jr);
  impl_->QueueJoint(jr);  // built at the next flush
}

void PhysicsWorld::RemoveJoint(Joint2D* j) {
  auto* jr = static_cast<JointRec*>(j->native_);
  if (!jr) return;
  impl_->DestroyJoint(jr);
  impl_->UnqueueJoint(jr);
  auto& v = impl_->joints;
  v[jr->slot] = v.back();
  v[jr->slot]->slot = jr->slot;
  v.pop_back();
  j->native_ = nullptr;
  delete jr;
}

}  // namespace eng

namespace eng {

void PhysicsWorld::Impl::DestroyJoint(JointRec* jr) {
  if (jr->joint) world.DestroyJoint(jr->joint);
  jr->joint = nullptr;
  for (BodyRec* b : {jr->bodyA, jr->bodyB})
    if (b) std::erase(b->joints, jr);
  jr->bodyA = jr->bodyB = nullptr;
}

void PhysicsWorld::Impl::QueueJoint(JointRec* jr) {
  jr->dirty = true;
  if (jr->queued) return;
  jr->queued = true;
  jr->dirtySlot = dirtyJoints.size();
  dirtyJoints.push_back(jr);
}

void PhysicsWorld::Impl::UnqueueJoint(JointRec* jr) {
  if (!jr->queued) return;
  jr->queued = false;
  dirtyJoints[jr->dirtySlot] = dirtyJoints.back();
  dirtyJoints[jr->dirtySlot]->dirtySlot = jr->dirtySlot;
  dirtyJoints.pop_back();
}

void PhysicsWorld::Impl::BuildJoint(JointRec* jr) {
  DestroyJoint(jr);
  jr->dirty = true;
  Joint2D* j = jr->j;
  if (!j->isActiveAndEnabled()) return;
  Rigidbody2D* rbA = j->attachedRigidbody();
  if (!rbA || !rbA->native()) return;
  b2Body* a = static_cast<BodyRec*>(rbA->native())->body;
  Rigidbody2D* rbB = j->connectedBody();
  if (j->wantsConnected_ && !rbB) return;
  b2Body* b = rbB && rbB->native() ? static_cast<BodyRec*>(rbB->native())->body : ground;
  if (rbB && !rbB->native()) return;  // waits for the connected body
  if (a == b) return;
  // The anchors are measured on the transforms, so the two bodies take their
  // transforms' poses first (a query's flush does not sync them).
  SyncBody(static_cast<BodyRec*>(rbA->native()));
  if (rbB) SyncBody(static_cast<BodyRec*>(rbB->native()));
  // Anchors are given in each object's local space (scale included).
  Vector2 worldA = rbA->transform().TransformPoint({j->anchor().x, j->anchor().y, 0});
  if (j->autoConfigureConnectedAnchor()) {
    j->connectedAnchor_ = rbB ? Vector2(rbB->transform().InverseTransformPoint({worldA.x, worldA.y, 0}))
                              : worldA;
  }
  Vector2 worldB = rbB ? Vector2(rbB->transform().TransformPoint({j->connectedAnchor().x, j->connectedAnchor().y, 0}))
                       : j->connectedAnchor();
  b2Vec2 localA = a->GetLocalPoint(ToB2(worldA));
  b2Vec2 localB = b->GetLocalPoint(ToB2(worldB));
  switch (j->kind()) {
    case Joint2D::Kind::Hinge: {
      auto* h = static_cast<HingeJoint2D*>(j);
      // The native joint measures its second body against its first: this
      // body relative to the connected one (or the world), as limits, motor
      // and joint angle are given.
      b2RevoluteJointDef d;
      d.bodyA = b;
      d.bodyB = a;
      d.localAnchorA = localB;
      d.localAnchorB = localA;
      d.referenceAngle = a->GetAngle() - b->GetAngle();
      d.collideConnected = j->enableCollision();
      d.enableLimit = h->useLimits();
      float lo = h->limits().min * kDeg2Rad, hi = h->limits().max * kDeg2Rad;
      d.lowerAngle = std::min(lo, hi);
      d.upperAngle = std::max(lo, hi);
      d.enableMotor = h->useMotor();
      d.motorSpeed = h->motor().motorSpeed * kDeg2Rad;
      d.maxMotorTorque = h->motor().maxMotorTorque;
      jr->joint = world.CreateJoint(&d);
      break;
    }
    case Joint2D::Kind::Fixed: {
      auto* f = static_cast<FixedJoint2D*>(j);
      b2WeldJointDef d;
      d.bodyA = a;
      d.bodyB = b;
      d.localAnchorA = localA;
      d.localAnchorB = localB;
      d.referenceAngle = b->GetAngle() - a->GetAngle();
      d.collideConnected = j->enableCollision();
      if (f->frequency() > 0) b2AngularStiffness(d.stiffness, d.damping, f->frequency(), f->dampingRatio(), a, b);
      jr->joint = world.CreateJoint(&d);
      break;
    }
    case Joint2D::Kind::Spring: {
      auto* s = static_cast<SpringJoint2D*>(j);
      if (!rbB && s->distance() <= 0) {
        // A spring pulling the anchor to a world point that can move.
        b2MouseJointDef m;
        m.bodyA = ground;
        m.bodyB = a;
        m.target = ToB2(worldA);
        m.maxForce = 1e7f;
        b2LinearStiffness(m.stiffness, m.damping, std::max(s->frequency(), 0.01f), s->dampingRatio(), ground, a);
        auto* mj = static_cast<b2MouseJoint*>(world.CreateJoint(&m));
        mj->SetTarget(ToB2(worldB));
        jr->joint = mj;
        break;
      }
      b2DistanceJointDef d;
      d.bodyA = a;
      d.bodyB = b;
      d.localAnchorA = localA;
      d.localAnchorB = localB;
      d.collideConnected = j->enableCollision();
      d.length = std::max(s->distance(), 0.0f);
      d.minLength = 0;
      d.maxLength = 1e6f;
      b2LinearStiffness(d.stiffness, d.damping, std::max(s->frequency(), 0.01f), s->dampingRatio(), a, b);
      jr->joint = world.CreateJoint(&d);
      break;
    }
  }
  jr->dirty = false;
  if (!jr->joint) return;
  // Remembered on both bodies, so removing a body finds its joints at once.
  jr->bodyA = static_cast<BodyRec*>(rbA->native());
  jr->bodyB = rbB ? static_cast<BodyRec*>(rbB->native()) : nullptr;
  jr->bodyA->joints.push_back(jr);
  if (jr->bodyB) jr->bodyB->joints.push_back(jr);
}

}  // namespace eng
