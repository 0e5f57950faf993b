/*
 * Builds a closed ring of triangles around an outline and draws it in one flat colour. UpdateMask
 * fills the mesh, and worldBounds and Draw read it through the object's transform, so the outline
 * is given in local space.
 */
#include "player/VisionMask.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/RenderDraw.h"

VisionMask::VisionMask() {
  mesh.name = "VisionMask";
  vertexBuffer.reserve(2048);
  indexBuffer.reserve(6144);
}

void VisionMask::UpdateMask(eng::Vector2 p, const std::vector<eng::Vector2>* points) {
  if (!points || points->size() <= 2) return;
  const std::vector<eng::Vector2>& q = *points;
  const int k = static_cast<int>(q.size());
  vertexBuffer.clear();
  indexBuffer.clear();
  for (const eng::Vector2& qi : q) {
    eng::Vector2 d = qi - p;
    float len = d.magnitude();
    // A point on top of p has no direction; its outer vertex then stays on the point itself.
    d = len <= 1e-5f ? eng::Vector2{} : d / len;
    eng::Vector2 far = qi + d * farDistance;
    vertexBuffer.push_back({far.x, far.y, 0});
  }
  for (const eng::Vector2& qi : q) vertexBuffer.push_back({qi.x, qi.y, 0});
  for (int i = 0; i < k; ++i) {
    int j = (i + 1) % k;
    // Outer vertices are 0 to k-1 and outline vertices k to 2k-1. With k = 4, the last edge i = 3
    // wraps to j = 0 and gives triangles 3,0,4 and 3,4,7.
    indexBuffer.insert(indexBuffer.end(), {i, j, k + j, i, k + j, k + i});
  }
  mesh.Clear();
  mesh.vertices = vertexBuffer;
  mesh.triangles = indexBuffer;
}

eng::Rect VisionMask::worldBounds() const {
  if (mesh.vertices.empty()) return {};
  eng::Affine2D m = transform().localToWorld();
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (const eng::Vector3& v : mesh.vertices) {
    eng::Vector3 w = m.Apply(v);
    x0 = std::min(x0, w.x), y0 = std::min(y0, w.y), x1 = std::max(x1, w.x), y1 = std::max(y1, w.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

void VisionMask::Draw(const eng::RenderView& view) {
  if (mesh.triangles.empty()) return;
  eng::Affine2D m = view.worldToPixels * transform().localToWorld();
  eng::Color c = sharedMaterial()->color();
  std::vector<eng::DrawVertex> v;
  v.reserve(mesh.triangles.size());
  for (int idx : mesh.triangles) {
    if (idx < 0 || static_cast<size_t>(idx) >= mesh.vertices.size()) continue;
    eng::Vector3 px = m.Apply(mesh.vertices[static_cast<size_t>(idx)]);
    v.push_back({{px.x, px.y}, c, {0, 0}});
  }
  // The vertices are already in pixels, so a further matrix would move them twice.
  eng::Draw::SetMatrix(eng::Affine2D{});
  eng::Draw::Triangles(v, nullptr);
}
