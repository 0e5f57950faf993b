#pragma once
// 2D transform with depth: position (z orders drawing), rotation about z in
// degrees, scale where a negative axis mirrors. Hierarchy lives in GameObject.
#include <cstdint>
#include <string_view>

#include "engine/core/Math.h"

namespace eng {

class GameObject;

// 2D affine matrix [a c tx; b d ty] plus a z offset.
struct Affine2D {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0, tz = 0;
  static Affine2D TRS(Vector3 t, float rotDeg, Vector2 s);
  Affine2D operator*(const Affine2D& o) const;
  Vector3 Apply(Vector3 p) const;
  Vector2 ApplyDir(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  Affine2D Inverse() const;
  float det() const { return a * d - b * c; }
};

class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}

  GameObject* gameObject() const { return owner_; }
  Transform* parent() const;
  Transform* root();
  int childCount() const;
  Transform* GetChild(int i) const;
  void SetParent(Transform* p, bool worldPositionStays = true);
  int GetSiblingIndex() const;
  void SetSiblingIndex(int i);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  // Path of child names separated by '/', relative to this transform.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform* other) const;

  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    ++poseEpoch_;
  }
  float localRotation() const { return localRotation_; }
  void SetLocalRotation(float deg) {
    localRotation_ = deg;
    ++poseEpoch_;
  }
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 s) {
    localScale_ = s;
    ++poseEpoch_;
  }

  Vector3 position() const;
  void SetPosition(Vector3 p);
  // World rotation about z in degrees.
  float rotation() const;
  void SetRotation(float deg);
  Vector3 lossyScale() const;

  Affine2D localToWorld() const;
  Affine2D worldToLocal() const { return localToWorld().Inverse(); }
  Vector3 TransformPoint(Vector3 p) const { return localToWorld().Apply(p); }
  Vector3 InverseTransformPoint(Vector3 p) const { return worldToLocal().Apply(p); }
  Vector2 TransformDirection(Vector2 v) const;
  Vector2 right() const { return TransformDirection({1, 0}); }
  Vector2 up() const { return TransformDirection({0, 1}); }
  void Translate(Vector3 d) { SetPosition(position() + d); }
  void Rotate(float deg) {
    localRotation_ += deg;
    ++poseEpoch_;
  }

  // Moves on whenever any transform's pose, an object's parent or its layer
  // may have changed: a reader that saw every pose at one epoch may keep what
  // it saw while the epoch stands still.
  static uint64_t poseEpoch() { return poseEpoch_; }
  static void PoseChanged() { ++poseEpoch_; }

 private:
  static inline uint64_t poseEpoch_ = 0;
  GameObject* owner_;
  Vector3 localPosition_{};
  float localRotation_ = 0;
  Vector3 localScale_{1, 1, 1};
};

}  // namespace eng
