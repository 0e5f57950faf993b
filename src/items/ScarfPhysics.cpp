/*
 * Simulates the chain in fixed steps taken from LateUpdate and copies the points to the line
 * renderer after each step. Within a step the points are handled from the object outwards, each
 * one anchored to the point before it and point 0 to the object, so a pull travels down the chain.
 * The points and velocities vectors must keep equal lengths, which Reset ensures.
 */
#include "items/ScarfPhysics.h"

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/LineRenderer.h"

namespace {
eng::Vector2 Here(const eng::Transform& t) { return {t.position().x, t.position().y}; }
eng::Vector2 Shorten(eng::Vector2 v, float len) { return v.magnitude() > len ? v.normalized() * len : v; }
}  // namespace

void ScarfPhysics::Reset(eng::Vector2 at) {
  points.assign(static_cast<size_t>(std::max(pointAmount, 0)), at);
  velocities.assign(points.size(), eng::Vector2{});
}

void ScarfPhysics::Start() {
  Reset(Here(transform()));
  if (!pointRenderer) pointRenderer = GetComponent<eng::LineRenderer>();
  if (pointRenderer) {
    pointRenderer->SetPositionCount(pointAmount);
    for (int i = 0; i < pointAmount; ++i) pointRenderer->SetPosition(i, {points[0].x, points[0].y, 0});
  }
}

void ScarfPhysics::LateUpdate() {
  timestep += eng::Time::deltaTime();
  const float h = 1 / updateRate;
  // Unused time is carried over: at 120 steps a second, a 0.02 s frame runs two steps and leaves
  // about 0.0033 s for the next.
  while (timestep > h) {
    timestep -= h;
    Step(h);
  }
}

void ScarfPhysics::Step(float h) {
  if (points.size() != static_cast<size_t>(std::max(pointAmount, 0))) Reset(Here(transform()));
  const float L = maxDistance * refSize;
  const eng::Vector2 origin = Here(transform());
  const uint32_t ground = eng::LayerMask::GetMask({"Ground"});
  for (size_t i = 0; i < points.size(); ++i) {
    eng::Vector2& p = points[i];
    eng::Vector2& v = velocities[i];
    const eng::Vector2 s = p;
    v = v + eng::Physics2D::gravity() * h;
    if (v.magnitude() > maxVelocity) v = v.normalized() * maxVelocity;
    const eng::Vector2 a = i == 0 ? origin : points[i - 1];
    if (eng::Vector2::Distance(p, a) > L) {
      const eng::Vector2 o = a - p;
      // The pull grows with the distance but is capped at a length of 10, so a far-off point is
      // not flung away.
      v = v + (o.sqrMagnitude() > 100 ? o.normalized() * 10 : o) * (h * springStrength);
      if (i > 0) {
        const eng::Vector2 d = Shorten(a - p, L);
        // Moves the anchor by 30% of the overstretch and the point by the other 70%, which brings
        // the pair back to L. With L = 0.12 and a distance of 0.22, they move 0.03 and 0.07. Point
        // 0 takes the whole correction, as the object itself must not move.
        points[i - 1] = p + d + (a - p - d) * 0.7f;
      }
      const eng::Vector2 e = Shorten(p - a, L);
      p = a + e + (p - a - e) * (i > 0 ? 0.3f : 0.0f);
    }
    v = v / (1 + h * speedDamp);
    p = p + v * h;
    if (i >= 2 && groundCollide) {
      // The cast starts from the position before the spring correction, so ground crossed by that
      // shift is noticed too.
      if (eng::RaycastHit2D hit = eng::Physics2D::Linecast(s, p, ground)) {
        const eng::Vector2 n = hit.normal;
        const eng::Vector2 travel = p - s;
        const eng::Vector2 d = travel.magnitude() < 1e-5f ? eng::Vector2{} : travel.normalized();
        // Reflects the direction of travel, not the velocity, so the speed after a hit does not
        // depend on the speed before it.
        v = (d - n * (2 * eng::Vector2::Dot(d, n))) * 0.7f;
        eng::Vector2 off = p - hit.point;
        // Keeps only the part of the overshoot that runs along the surface; the guard avoids
        // dividing by a zero normal.
        if (n.sqrMagnitude() >= std::numeric_limits<float>::min()) off = off - n * (eng::Vector2::Dot(off, n) / n.sqrMagnitude());
        p = hit.point + off + n * 0.02f;
      }
    }
    // Catches jumps of the object: after one of 100 units, point 1 would still be about 30 behind,
    // so the whole chain restarts at the object.
    if (eng::Vector2::Distance(p, a) > 3 * refSize) {
      Reset(origin);
      break;
    }
  }
  if (pointRenderer && points.size() == static_cast<size_t>(pointAmount))
    for (size_t i = 0; i < points.size(); ++i) pointRenderer->SetPosition(static_cast<int>(i), {points[i].x, points[i].y, 0});
}
