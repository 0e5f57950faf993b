/*
 * Plays a keyed animation onto the live scene. Tick moves the playhead CurrentTime, and Apply
 * reads it to pose the body, its limbs and the camera, blending between the keys on either side.
 * The Add methods go the other way: they store the current pose as a key at the playhead and keep
 * the list in time order, which FindTransformPair relies on. Tick poses nothing itself, so the new
 * time shows once Apply runs.
 */
#include "animator/ZQAnimatorTimeline.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "body/Body.h"
#include "body/Limb.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "player/PlayerCamera.h"

// Works on a copy, so later edits do not reach the caller's project. Each aspect side is repaired
// by itself: 4 by 0 becomes 4 by 9.
void ZQAnimatorTimeline::SetProject(const ZQAnimatorProjectData* project) {
  Project = project ? *project : ZQAnimatorProjectData{};
  NormalizeLists();
  Project.duration = std::max(Project.duration, 0.1f);
  Project.fps = std::clamp(Project.fps, 1, 240);
  if (Project.aspectWidth < 1) Project.aspectWidth = 16;
  if (Project.aspectHeight < 1) Project.aspectHeight = 9;
  CurrentTime = 0;
}

void ZQAnimatorTimeline::Tick() { Tick(eng::Time::unscaledDeltaTime()); }

void ZQAnimatorTimeline::Tick(float unscaledDelta) {
  if (!Playing) return;
  CurrentTime += unscaledDelta;
  // The overshoot is dropped, not carried over: with a duration of 30, a step to 30.01 lands on 0,
  // while exactly 30 stays.
  if (CurrentTime > std::max(Project.duration, 0.1f)) CurrentTime = 0;
}

// How far t lies from t0 to t1, held to 0..1: for 2, 4 and 3 it is 0.5. Almost equal times give 0,
// the first key, instead of dividing by a tiny gap.
float ZQAnimatorTimeline::Fraction(float t0, float t1, float t) {
  const float eps = std::max(0.000001f * std::max(std::fabs(t0), std::fabs(t1)),
                             std::numeric_limits<float>::denorm_min() * 8);
  if (std::fabs(t1 - t0) < eps) return 0;
  if (t0 == t1) return 0;
  return std::clamp((t - t0) / (t1 - t0), 0.0f, 1.0f);
}

// Turns the shorter way round: from 350 to 10 the difference -340 wraps to 20, so half way is 360;
// from 10 to 350 it becomes 340, then -20. The result is not wrapped into 0..360.
float ZQAnimatorTimeline::BlendAngle(float a0, float a1, float f) {
  float d = (a1 - a0) - std::floor((a1 - a0) / 360.0f) * 360.0f;
  d = std::clamp(d, 0.0f, 360.0f);
  if (d > 180) d -= 360;
  return a0 + d * std::clamp(f, 0.0f, 1.0f);
}

std::string ZQAnimatorTimeline::LimbName(const Limb& limb) {
  return limb.fullName.empty() ? limb.gameObject()->name() : limb.fullName;
}

void ZQAnimatorTimeline::Apply(Body* body) {
  NormalizeLists();
  ApplyBody(body);
  ApplyLimbs(body);
  ApplyCamera();
}

void ZQAnimatorTimeline::AddTransformKey(Body* body) {
  if (!body) return;
  ZQAnimatorTransformKey k;
  k.time = CurrentTime;
  k.position = body->transform().position();
  k.rotation = body->transform().rotation();
  k.scale = body->transform().localScale();
  // Every insertion is a key of its own, also at the time of an earlier one: two keys at one
  // time are a cut, the earlier pose ending the stretch before and the later one opening the
  // stretch after. A stable sort keeps them in the order they were made.
  Project.transforms.push_back(k);
  std::stable_sort(Project.transforms.begin(), Project.transforms.end(),
                   [](const auto& a, const auto& b) { return a.time < b.time; });
}

void ZQAnimatorTimeline::AddLimbKey(Limb* limb) {
  if (!limb) return;
  ZQAnimatorLimbKey k;
  k.time = CurrentTime;
  k.limb = LimbName(*limb);
  k.rotation = limb->transform().rotation();
  Project.limbs.push_back(k);
  std::stable_sort(Project.limbs.begin(), Project.limbs.end(),
                   [](const auto& a, const auto& b) { return a.time < b.time; });
}

// Outside the keyed range both pointers are the end key, so the pose holds there. They point into
// Project.transforms, so an insertion or SetProject can leave them dangling.
std::pair<const ZQAnimatorTransformKey*, const ZQAnimatorTransformKey*> ZQAnimatorTimeline::FindTransformPair(
    float time) const {
  const auto& k = Project.transforms;
  if (k.empty()) return {nullptr, nullptr};
  const ZQAnimatorTransformKey* a = &k.front();
  const ZQAnimatorTransformKey* b = &k.back();
  if (time <= k.front().time) return {&k.front(), &k.front()};
  if (time >= k.back().time) return {&k.back(), &k.back()};
  for (size_t i = 0; i + 1 < k.size(); ++i)
    if (k[i].time <= time && time <= k[i + 1].time) return {&k[i], &k[i + 1]};
  return {a, b};
}

void ZQAnimatorTimeline::ApplyBody(Body* body) {
  if (!body || Project.transforms.empty()) return;
  auto [a, b] = FindTransformPair(CurrentTime);
  const float f = Fraction(a->time, b->time, CurrentTime);
  body->transform().SetPosition(a->position + (b->position - a->position) * f);
  body->transform().SetRotation(BlendAngle(a->rotation, b->rotation, f));
  body->transform().SetLocalScale(a->scale + (b->scale - a->scale) * f);
}

void ZQAnimatorTimeline::ApplyLimbs(Body* body) {
  if (!body || Project.limbs.empty()) return;
  for (Limb* limb : body->limbs) {
    if (!limb) continue;
    const std::string name = LimbName(*limb);
    // Keys of different limbs share one list, so the whole list is searched for this limb's
    // nearest key on each side. With keys on one side alone, that rotation is held.
    const ZQAnimatorLimbKey* before = nullptr;
    const ZQAnimatorLimbKey* after = nullptr;
    for (const auto& k : Project.limbs) {
      if (k.limb != name) continue;
      if (k.time <= CurrentTime && (!before || k.time > before->time)) before = &k;
      if (k.time >= CurrentTime && (!after || k.time < after->time)) after = &k;
    }
    if (!before && !after) continue;
    if (!before) before = after;
    if (!after) after = before;
    const float f = Fraction(before->time, after->time, CurrentTime);
    limb->transform().SetRotation(BlendAngle(before->rotation, after->rotation, f));
  }
}

void ZQAnimatorTimeline::ApplyCamera() {
  const auto& k = Project.camera;
  if (k.empty()) return;
  eng::Camera* cam = nullptr;
  if (PlayerCamera::main) {
    cam = PlayerCamera::main->GetComponent<eng::Camera>();
    if (!cam) return;
  } else {
    cam = eng::Camera::main();
    if (!cam) return;
  }
  // Before the first key or after the last no gap matches, and Fraction's clamp over the whole
  // span then picks the first or last key.
  const ZQAnimatorCameraKey* a = &k.front();
  const ZQAnimatorCameraKey* b = &k.back();
  for (size_t i = 0; i + 1 < k.size(); ++i)
    if (k[i].time <= CurrentTime && CurrentTime <= k[i + 1].time) {
      a = &k[i];
      b = &k[i + 1];
      break;
    }
  const float f = Fraction(a->time, b->time, CurrentTime);
  cam->transform().SetPosition(a->position + (b->position - a->position) * f);
  if (cam->orthographic) cam->orthographicSize = a->orthographicSize + (b->orthographicSize - a->orthographicSize) * f;
}
