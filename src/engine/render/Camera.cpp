/*
 * Keeps a registry of live cameras and converts points between world, screen and viewport space.
 * The conversions rest on pixelRect() and pixelsPerUnit(), with ToView and FromView adding the
 * camera's position and roll; world to viewport and back pass through screen space.
 * WorldToPixelMatrix() folds the same world-to-screen mapping into one matrix with y down, so the
 * two must change together. Nothing is cached: each call reads the transform, rect and target
 * afresh.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"

namespace eng {

namespace {
// Built on first use, so a camera constructed during static initialisation still finds it. The
// pointers are not owned.
std::vector<Camera*>& Cams() {
  static std::vector<Camera*> c;
  return c;
}
uint64_t gCamOrder = 0;
}  // namespace

Camera::Camera() : order_(++gCamOrder) { Cams().push_back(this); }
Camera::~Camera() {
  auto& c = Cams();
  c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

Camera* Camera::main() {
  // Among several tagged cameras the lowest depth wins, then the earliest created. Each call
  // builds and sorts a new list.
  for (Camera* c : allCameras())
    if (c->gameObject() && c->gameObject()->CompareTag("MainCamera")) return c;
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  for (Camera* c : Cams())
    if (c->gameObject() && !c->pendingDestroy() && c->isActiveAndEnabled()) out.push_back(c);
  std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) {
    if (a->depth != b->depth) return a->depth < b->depth;
    return a->order_ < b->order_;
  });
  return out;
}

Vector2Int Camera::targetSize() const {
  if (targetTexture) return {targetTexture->width(), targetTexture->height()};
  return {Screen::width(), Screen::height()};
}

Rect Camera::pixelRect() const {
  Vector2Int t = targetSize();
  float x0 = mathf::Clamp01(rect.x), y0 = mathf::Clamp01(rect.y);
  // The edges are clamped, not the size: x -0.25 with width 1 gives edges 0 and 0.75, so 600 of
  // 800 pixels.
  float x1 = mathf::Clamp01(rect.x + rect.width), y1 = mathf::Clamp01(rect.y + rect.height);
  return {x0 * t.x, y0 * t.y, std::max(0.0f, x1 - x0) * t.x, std::max(0.0f, y1 - y0) * t.y};
}

int Camera::pixelWidth() const { return int(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return int(std::lround(pixelRect().height)); }
float Camera::aspect() const {
  Rect r = pixelRect();
  return r.height > 0 ? r.width / r.height : 1.0f;
}
float Camera::pixelsPerUnit() const {
  // The sign is dropped and zero replaced, so the division holds. Size 5 on 720 pixels gives 72
  // per unit.
  float size = orthographicSize != 0 ? std::fabs(orthographicSize) : 1e-3f;
  return pixelRect().height / (2.0f * size);
}

namespace {
// The roll in radians, zero when it moves no pixel of the view by half a
// pixel: a shake's roll decays toward zero without reaching it, and an
// axis-aligned view draws through the blitter and the chunk caches.
float Roll(const Camera& c) {
  float r = c.transform().rotation() * kDeg2Rad;
  Rect pr = c.pixelRect();
  float extent = std::max(std::fabs(pr.width), std::fabs(pr.height));
  // The cosine test keeps a half turn, whose sine is also near zero. At an extent of 1000 pixels,
  // rolls below about 0.029 degrees become zero.
  return std::fabs(std::sin(r)) * extent < 0.5f && std::cos(r) > 0 ? 0.0f : r;
}

// Camera space: world relative to the camera, un-rolled.
Vector2 ToView(const Camera& c, Vector3 w) {
  Vector3 p = c.transform().position();
  float r = -Roll(c);
  float dx = w.x - p.x, dy = w.y - p.y;
  return {dx * std::cos(r) - dy * std::sin(r), dx * std::sin(r) + dy * std::cos(r)};
}
Vector2 FromView(const Camera& c, Vector2 v) {
  Vector3 p = c.transform().position();
  float r = Roll(c);
  return {p.x + v.x * std::cos(r) - v.y * std::sin(r), p.y + v.x * std::sin(r) + v.y * std::cos(r)};
}
}  // namespace

Vector3 Camera::WorldToScreenPoint(Vector3 w) const {
  Rect pr = pixelRect();
  float ppu = pixelsPerUnit();
  Vector2 v = ToView(*this, w);
  // z is the distance from the camera's z, which ScreenToWorldPoint adds back.
  return {pr.x + pr.width / 2 + v.x * ppu, pr.y + pr.height / 2 + v.y * ppu, w.z - transform().position().z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const {
  Rect pr = pixelRect();
  float ppu = pixelsPerUnit();
  // An empty viewport has zero pixels per unit; 1 keeps the result finite.
  if (ppu <= 0) ppu = 1;
  Vector2 v{(s.x - pr.x - pr.width / 2) / ppu, (s.y - pr.y - pr.height / 2) / ppu};
  Vector2 w = FromView(*this, v);
  return {w.x, w.y, transform().position().z + s.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
  Rect pr = pixelRect();
  return {pr.width > 0 ? (s.x - pr.x) / pr.width : 0, pr.height > 0 ? (s.y - pr.y) / pr.height : 0, s.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
  Rect pr = pixelRect();
  return {pr.x + v.x * pr.width, pr.y + v.y * pr.height, v.z};
}

Vector3 Camera::WorldToViewportPoint(Vector3 w) const { return ScreenToViewportPoint(WorldToScreenPoint(w)); }
Vector3 Camera::ViewportToWorldPoint(Vector3 v) const { return ScreenToWorldPoint(ViewportToScreenPoint(v)); }

Rect Camera::worldViewRect() const {
  // A rolled view grows to its corners' bounds: a 10 by 10 view at 45 degrees spans about 14.14.
  float h = std::fabs(orthographicSize), w = h * aspect();
  Vector2 c[4] = {FromView(*this, {-w, -h}), FromView(*this, {w, -h}), FromView(*this, {w, h}),
                  FromView(*this, {-w, h})};
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (auto& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

bool Camera::IsVisible(const Rect& b) const {
  Rect v = worldViewRect();
  // Touching edges count as visible, and a rolled camera may accept bounds just outside its real
  // view.
  return b.xMax() >= v.x && b.x <= v.xMax() && b.yMax() >= v.y && b.y <= v.yMax();
}

Affine2D Camera::WorldToPixelMatrix() const {
  Rect pr = pixelRect();
  Vector2Int t = targetSize();
  float ppu = pixelsPerUnit();
  Vector3 p = transform().position();
  float r = -Roll(*this);
  float cs = std::cos(r), sn = std::sin(r);
  // view = R(-roll) * (w - p); screen = centre + view*ppu; pixel y = H - screen y.
  float cx = pr.x + pr.width / 2, cy = pr.y + pr.height / 2;
  Affine2D m;
  m.a = cs * ppu;
  m.c = -sn * ppu;
  m.b = -(sn * ppu);
  m.d = -(cs * ppu);
  m.tx = cx - (m.a * p.x + m.c * p.y);
  // The offsets put the camera's position at the viewport's centre. With no roll, 72 pixels per
  // unit, height 720 and camera y 2, ty is 360 + 144 = 504, so world y 7 lands on row 0.
  m.ty = (float(t.y) - cy) - (m.b * p.x + m.d * p.y);
  return m;
}

void Camera::Render() {
  // Without a current render system this does nothing.
  if (auto* rs = RenderSystem::current()) rs->RenderCamera(*this);
}

}  // namespace eng
