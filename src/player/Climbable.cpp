/*
 * Holds the list of climbable paths, each a chain of points, and converts between positions and
 * distances along a path. Start fixes the points, measures them and adds the path to the list;
 * OnDestroy takes it out. GetClosestClimbable selects a path, GetGrabInfo turns a position into a
 * distance along it, and GetPositionAtDistance goes the other way. The last two read the stored
 * segment lengths, so CalculateTotalLength has to run again whenever the points change.
 */
#include "player/Climbable.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"

std::vector<Climbable*>& Climbable::allClimbables() {
  // The reset is registered once, on first use. After it has emptied the list, a later OnDestroy
  // simply finds nothing to remove.
  static std::vector<Climbable*> all = [] {
    eng::Statics::RegisterReset("Climbable.allClimbables", [] { allClimbables().clear(); });
    return std::vector<Climbable*>{};
  }();
  return all;
}

// Measures to each path's bounding box, not to its line: a point inside the box has distance 0. On
// a tie the earlier entry wins; an empty list gives null.
Climbable* Climbable::GetClosestClimbable(eng::Vector2 p) {
  Climbable* best = nullptr;
  float bestSq = FLT_MAX;
  for (Climbable* c : allClimbables()) {
    const eng::Rect& b = c->bounds;
    float cx = std::clamp(p.x, b.xMin(), b.xMax());
    float cy = std::clamp(p.y, b.yMin(), b.yMax());
    float d = (p.x - cx) * (p.x - cx) + (p.y - cy) * (p.y - cy);
    if (!best || d < bestSq) {
      best = c;
      bestSq = d;
    }
  }
  return best;
}

void Climbable::Start() {
  if (autoSet) {
    float h = 0;
    if (auto* sr = GetComponent<eng::SpriteRenderer>()) h = sr->worldBounds().height;
    eng::Vector2 pos = transform().position();
    // A vertical segment as tall as the sprite, centred on the object. Without a renderer both
    // points coincide and the length is 0.
    points = {pos - eng::Vector2{0, h / 2}, pos + eng::Vector2{0, h / 2}};
  }
  if (localPoints)
    for (eng::Vector2& p : points) p = transform().TransformPoint({p.x, p.y, 0});
  CalculateTotalLength();
  allClimbables().push_back(this);
  registered_ = true;
}

void Climbable::OnDestroy() {
  // An object destroyed before Start ran was never listed.
  if (!registered_) return;
  auto& all = allClimbables();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
  registered_ = false;
}

void Climbable::CalculateTotalLength() {
  segmentLengths.clear();
  totalLength = 0;
  if (points.size() < 2) return;
  float x0 = points[0].x, y0 = points[0].y, x1 = x0, y1 = y0;
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    float len = eng::Vector2::Distance(points[i], points[i + 1]);
    segmentLengths.push_back(len);
    totalLength += len;
  }
  for (const eng::Vector2& p : points) {
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
  bounds = eng::Rect(x0, y0, x1 - x0, y1 - y0);
}

// For points (0,0), (0,4), (3,4) and distance 5, the second segment starts at 4, so f = 1/3 and
// the result is (1,4). Distances below 0 give the first point, those past the end the last.
eng::Vector2 Climbable::GetPositionAtDistance(float dist) const {
  if (points.size() < 2) return {};
  float s = 0;
  for (size_t i = 0; i + 1 < points.size() && i < segmentLengths.size(); ++i) {
    float len = segmentLengths[i];
    if (dist <= s + len) {
      float f = len > 0 ? std::clamp((dist - s) / len, 0.0f, 1.0f) : 0.0f;
      return points[i] + (points[i + 1] - points[i]) * f;
    }
    s += len;
  }
  return points.back();
}

// Projects the position onto each segment and keeps the nearest hit. On the path (0,0), (0,4),
// (3,4), position (2,5) lands on (2,4) at distance 1, 4 + 2 = 6 along the path. With fewer than
// two points the distance stays FLT_MAX.
Climbable::GrabInfo Climbable::GetGrabInfo(eng::Vector2 pos) const {
  GrabInfo best{{}, 0, FLT_MAX};
  if (points.size() < 2) return best;
  float s = 0;
  bool found = false;
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    eng::Vector2 a = points[i], b = points[i + 1];
    eng::Vector2 ab = b - a;
    float len2 = ab.x * ab.x + ab.y * ab.y;
    float f = len2 > 0 ? std::clamp(((pos.x - a.x) * ab.x + (pos.y - a.y) * ab.y) / len2, 0.0f, 1.0f) : 0.0f;
    eng::Vector2 q = a + ab * f;
    float d = eng::Vector2::Distance(q, pos);
    float len = i < segmentLengths.size() ? segmentLengths[i] : std::sqrt(len2);
    if (!found || d < best.distance) {
      best = {q, s + f * len, d};
      found = true;
    }
    s += len;
  }
  return best;
}
