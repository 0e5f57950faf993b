/*
 * Solves and draws a chain of joints between a root and a target. Start measures the chain,
 * collapses the line onto the object and takes the main camera; Update then optionally moves the
 * target toward the pointer, runs the solver and copies the joints into the line. Owners fill
 * segments and keep rootPos current, since nothing here moves the root.
 */
#include "creatures/IKHandle.h"

#include <algorithm>

#include "core/ZQInput.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"
#include "world/WorldGeneration.h"

int IKHandle::ITERATIONS = 1;
eng::Camera* IKHandle::mc = nullptr;

namespace {
// The initializer runs once at static initialization and hands over a callback that restores both
// statics to the values defined above.
const bool kRegistered = [] {
  eng::Statics::RegisterReset("IKHandle", [] {
    IKHandle::ITERATIONS = 1;
    IKHandle::mc = nullptr;
  });
  return true;
}();

// The unit vector of v, or zero when v is (nearly) zero.
eng::Vector2 Unit(eng::Vector2 v) { return v.magnitude() < 0.00001f ? eng::Vector2{} : v.normalized(); }
}  // namespace

void IKHandle::RecalculateLength() {
  float sum = 0;
  for (const IKSegment& s : segments) sum += s.length;
  maxLength_ = sum;
}

// Works on positions left by the last call, so the chain bends gradually from its previous shape.
// Chains of fewer than two segments are left untouched.
void IKHandle::UpdateIK() {
  const int n = static_cast<int>(segments.size());
  if (n < 2) return;
  for (int it = 0; it < ITERATIONS; ++it) {
    segments[size_t(n - 1)].pos = targetPos;
    // From the target back to the root, each joint is pulled to the length of the link that joins
    // it to the next.
    for (int i = n - 2; i >= 0; --i) {
      const eng::Vector2 next = segments[size_t(i + 1)].pos;
      segments[size_t(i)].pos = next + Unit(segments[size_t(i)].pos - next) * segments[size_t(i + 1)].length;
    }
    segments[0].pos = rootPos + Unit(segments[0].pos - rootPos) * segments[0].length;
    // The last joint is left out so that it stays on the target. With two links of length 1, the
    // root at 0 and the target at 5, the first joint ends at 1 and the last link spans the other
    // 4.
    for (int i = 1; i < n - 1; ++i) {
      const eng::Vector2 prev = segments[size_t(i - 1)].pos;
      segments[size_t(i)].pos = prev + Unit(segments[size_t(i)].pos - prev) * segments[size_t(i)].length;
    }
  }
}

void IKHandle::Start() {
  if (!lineRenderer_) lineRenderer_ = gameObject()->GetComponent<eng::LineRenderer>();
  const eng::Vector3 p = transform().position();
  // Overwrites any target set before Start.
  targetPos = {p.x, p.y};
  if (lineRenderer_) {
    // One point more than there are segments, because point 0 is the root.
    lineRenderer_->SetPositionCount(static_cast<int>(segments.size()) + 1);
    for (int i = 0; i < lineRenderer_->positionCount(); ++i) lineRenderer_->SetPosition(i, p);
  }
  RecalculateLength();
  mc = eng::Camera::main();
}

void IKHandle::Update() {
  if (!alwaysUpdate) {
    WorldGeneration* w = WorldGeneration::world;
    if (!w) return;
    const eng::Vector3 p = transform().position();
    eng::Renderer* r = w->GetClosestChunkRenderer(w->WorldToBlockPos(eng::Vector2{p.x, p.y}));
    if (!r || !r->enabled()) return;
  }
  if (doPos && mc) {
    const eng::Vector3 m = ZQInput::mousePosition();
    const eng::Vector3 wp = mc->ScreenToWorldPoint({m.x, m.y, 0});
    // The clamp stops a long frame from overshooting: half a second would otherwise give a factor
    // of 2. Unscaled time keeps the motion independent of the game's time scale.
    const float k = std::clamp(eng::Time::unscaledDeltaTime() * 4, 0.0f, 1.0f);
    targetPos = targetPos + (eng::Vector2{wp.x, wp.y} - targetPos) * k;
  }
  UpdateIK();
  if (!lineRenderer_) return;
  if (lineRenderer_->positionCount() != static_cast<int>(segments.size()) + 1)
    lineRenderer_->SetPositionCount(static_cast<int>(segments.size()) + 1);
  lineRenderer_->SetPosition(0, {rootPos.x, rootPos.y, 0});
  for (size_t i = 0; i < segments.size(); ++i)
    lineRenderer_->SetPosition(static_cast<int>(i) + 1,
                               {segments[i].pos.x, segments[i].pos.y, -0.02f * static_cast<float>(i)});
}
