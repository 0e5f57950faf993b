/*
 * Builds 2D affine poses with a separate z offset and derives world values from local ones by
 * walking up the parents on each call. Parents and children belong to the game objects, so this
 * code reaches them through owner_ and reorders siblings directly in the list that holds them. The
 * world setters store only converted local values, which makes their result depend on the parent
 * at the time of the call.
 */
#include "engine/core/Transform.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace eng {

// Scales, then rotates, then moves. At 90 degrees with scale (2, 1), a is about 0 and b is 2, so
// (1, 0) lands at (0, 2) plus t.
Affine2D Affine2D::TRS(Vector3 t, float rotDeg, Vector2 s) {
  float r = rotDeg * kDeg2Rad;
  float cs = std::cos(r), sn = std::sin(r);
  Affine2D m;
  m.a = cs * s.x;
  m.b = sn * s.x;
  m.c = -sn * s.y;
  m.d = cs * s.y;
  m.tx = t.x;
  m.ty = t.y;
  m.tz = t.z;
  return m;
}

// The product applies o first and this second; z offsets simply add up.
Affine2D Affine2D::operator*(const Affine2D& o) const {
  Affine2D m;
  m.a = a * o.a + c * o.b;
  m.b = b * o.a + d * o.b;
  m.c = a * o.c + c * o.d;
  m.d = b * o.c + d * o.d;
  m.tx = a * o.tx + c * o.ty + tx;
  m.ty = b * o.tx + d * o.ty + ty;
  m.tz = tz + o.tz;
  return m;
}

Vector3 Affine2D::Apply(Vector3 p) const {
  return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, p.z + tz};
}

Affine2D Affine2D::Inverse() const {
  float dt = det();
  Affine2D m;
  // A zero scale on either axis leaves nothing to invert, so this only negates the translation and
  // avoids the division.
  if (std::fabs(dt) < 1e-12f) {
    m.tx = -tx;
    m.ty = -ty;
    m.tz = -tz;
    return m;
  }
  float inv = 1.0f / dt;
  m.a = d * inv;
  m.b = -b * inv;
  m.c = -c * inv;
  m.d = a * inv;
  // The offset goes through the inverted linear part: scale 2 with tx 6 gives a = 0.5 and tx = -3,
  // which takes 6 back to 0.
  m.tx = -(m.a * tx + m.c * ty);
  m.ty = -(m.b * tx + m.d * ty);
  m.tz = -tz;
  return m;
}

Transform* Transform::parent() const {
  auto* p = owner_->parent();
  return p ? &p->transform() : nullptr;
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent()) t = t->parent();
  return t;
}

int Transform::childCount() const { return static_cast<int>(owner_->children().size()); }

Transform* Transform::GetChild(int i) const {
  auto& ch = owner_->children();
  if (i < 0 || i >= static_cast<int>(ch.size())) return nullptr;
  return &ch[i]->transform();
}

void Transform::SetParent(Transform* p, bool worldPositionStays) {
  owner_->SetParent(p ? p->gameObject() : nullptr, worldPositionStays);
}

int Transform::GetSiblingIndex() const {
  // Objects without a parent have the scene's roots as siblings; LiveRoots closes holes first, so
  // indexes have no gaps.
  const auto* list = owner_->parent() ? &owner_->parent()->children_
                                      : (owner_->scene_ ? &owner_->scene_->LiveRoots() : nullptr);
  if (!list) return 0;
  for (size_t i = 0; i < list->size(); ++i)
    if ((*list)[i].get() == owner_) return static_cast<int>(i);
  return 0;
}

void Transform::SetSiblingIndex(int idx) {
  auto* list = owner_->parent() ? &owner_->parent()->children_
                                : (owner_->scene_ ? &owner_->scene_->LiveRoots() : nullptr);
  if (!list) return;
  int cur = GetSiblingIndex();
  int n = static_cast<int>(list->size());
  // SetAsLastSibling relies on this clamp to turn its huge index into the last one.
  idx = std::clamp(idx, 0, n - 1);
  if (idx == cur) return;
  // Taken out first so that erase destroys an empty pointer, not the object. Moving A from 0 to 2
  // in A, B, C leaves B, C and then gives B, C, A.
  auto holder = std::move((*list)[cur]);
  list->erase(list->begin() + cur);
  list->insert(list->begin() + idx, std::move(holder));
  for (size_t i = 0; i < list->size(); ++i) {
    GameObject* g = (*list)[i].get();
    g->siblingKey_ = GameObject::NewSiblingKey();
    g->rootSlot_ = i;  // meaningful for roots only
  }
  Engine::current().HierarchyChanged();
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

// Each part is matched against direct children only, and the first live match is final: there is
// no return to a second child of the same name. An empty path gives this transform.
Transform* Transform::Find(std::string_view path) const {
  const GameObject* cur = owner_;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (auto& ch : cur->children())
      if (ch->name() == part && !ch->pendingDestroy()) { next = ch.get(); break; }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<Transform*>(&cur->transform());
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent())
    if (t == other) return true;
  return false;
}

Affine2D Transform::localToWorld() const {
  Affine2D m = Affine2D::TRS(localPosition_, localRotation_, {localScale_.x, localScale_.y});
  for (Transform* p = parent(); p; p = p->parent())
    m = Affine2D::TRS(p->localPosition_, p->localRotation_, {p->localScale_.x, p->localScale_.y}) * m;
  return m;
}

Vector3 Transform::position() const {
  Transform* p = parent();
  // An object's own rotation and scale do not move its origin, so only the parents' matrix
  // applies.
  return p ? p->localToWorld().Apply(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 pos) {
  ++poseEpoch_;
  Transform* p = parent();
  localPosition_ = p ? p->worldToLocal().Apply(pos) : pos;
}

float Transform::rotation() const {
  float r = localRotation_;
  for (Transform* p = parent(); p; p = p->parent()) {
    // One negative axis mirrors the child's angle, while two cancel out. A child at 30 under a
    // parent at 10 with x scale -1 has -30 + 10 = -20.
    bool mirrored = (p->localScale_.x < 0) != (p->localScale_.y < 0);
    r = (mirrored ? -r : r) + p->localRotation_;
  }
  return r;
}

void Transform::SetRotation(float deg) {
  ++poseEpoch_;
  Transform* p = parent();
  if (!p) { localRotation_ = deg; return; }
  // Invert the accumulation of rotation(): world = f(local) is affine in local with slope +-1.
  localRotation_ = 0;
  // Probes local angles 0 and 1. For that mirrored parent the base is 10 and the slope -1, so a
  // target of -20 gives (-20 - 10) / -1 = 30. Using only the slope's sign keeps rounding error
  // out.
  float base = rotation();
  localRotation_ = 1;
  float slope = rotation() - base;
  localRotation_ = (deg - base) / (slope < 0 ? -1.0f : 1.0f);
}

Vector3 Transform::lossyScale() const {
  // Multiplies axis by axis without regard to the parents' rotation.
  Vector3 s = localScale_;
  for (Transform* p = parent(); p; p = p->parent()) {
    s.x *= p->localScale_.x;
    s.y *= p->localScale_.y;
    s.z *= p->localScale_.z;
  }
  return s;
}

Vector2 Transform::TransformDirection(Vector2 v) const {
  // Only the angle is applied, so the vector keeps its length under scaled parents.
  float r = rotation() * kDeg2Rad;
  float cs = std::cos(r), sn = std::sin(r);
  return {cs * v.x - sn * v.y, sn * v.x + cs * v.y};
}

}  // namespace eng
