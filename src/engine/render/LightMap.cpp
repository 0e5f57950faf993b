#include "engine/render/LightMap.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Light2D.h"

namespace eng {

namespace {
// atan2 within about 0.005 radians, several times faster than the library's.
float FastAtan2(float y, float x) {
  const float ax = std::abs(x), ay = std::abs(y);
  const float a = std::min(ax, ay) / (std::max(ax, ay) + 1e-20f);
  const float s = a * a;
  float r = ((-0.0464964749f * s + 0.15931422f) * s - 0.327622764f) * s * a + a;
  if (ay > ax) r = 1.57079637f - r;
  if (x < 0) r = 3.14159274f - r;
  return y < 0 ? -r : r;
}
// An angle brought into [0, 2 pi).
float Wrap(float a) {
  const float twoPi = 2 * kPi;
  while (a < 0) a += twoPi;
  while (a >= twoPi) a -= twoPi;
  return a;
}
}  // namespace

void LightMap::Begin(int viewW, int viewH, Color ambient) {
  viewW_ = std::max(1, viewW);
  viewH_ = std::max(1, viewH);
  w_ = (viewW_ + kScale - 1) / kScale + 1;
  h_ = (viewH_ + kScale - 1) / kScale + 1;
  light_.resize(size_t(w_) * size_t(h_) * 3);
  for (size_t i = 0; i < light_.size(); i += 3) {
    light_[i] = ambient.r;
    light_[i + 1] = ambient.g;
    light_[i + 2] = ambient.b;
  }
  glowing_ = false;
}

Color LightMap::LightAtTexel(int i, int j) const {
  if (i < 0 || j < 0 || i >= w_ || j >= h_) return Color::black();
  const float* p = &light_[(size_t(j) * size_t(w_) + size_t(i)) * 3];
  return {p[0], p[1], p[2], 1};
}

void LightMap::AddPoint(const Light2D& l, const Affine2D& toView, float exposure) {
  const float r = l.pointLightOuterRadius;
  if (!(r > 0)) return;
  const Vector3 c = l.transform().position();
  const float k = l.intensity * exposure;
  const Color col{l.color.r * k, l.color.g * k, l.color.b * k, 1};
  const float vol = l.volumeIntensityEnabled ? std::max(0.0f, l.volumeIntensity) : 0.0f;
  if (col.r <= 0 && col.g <= 0 && col.b <= 0) return;
  // Texel centres back to world units.
  const Affine2D toWorld = toView.Inverse();
  const Vector3 cv = toView.Apply(c);
  const float rv = Vector2(toView.ApplyDir({r, 0})).magnitude();
  const float ts = float(kScale);
  const int i0 = std::max(0, int(std::floor((cv.x - rv) / ts))), i1 = std::min(w_ - 1, int(std::ceil((cv.x + rv) / ts)));
  const int j0 = std::max(0, int(std::floor((cv.y - rv) / ts))), j1 = std::min(h_ - 1, int(std::ceil((cv.y + rv) / ts)));
  if (i0 > i1 || j0 > j1) return;
  const std::vector<Vector2> outline = l.Outline();
  const bool shadowed = !outline.empty();
  const float s = shadowed ? std::clamp(l.shadowIntensity, 0.0f, 1.0f) : 0.0f;
  const bool spot = l.pointLightOuterAngle < 360;
  const Vector2 up = l.transform().up().normalized();
  const float halfCone = std::max(0.0f, l.pointLightOuterAngle) * 0.5f * kDeg2Rad;
  const float base = std::atan2(up.y, up.x);
  // The rays' lengths, by angle (as Outline lays them out).
  std::vector<float> len;
  float span = 2 * kPi, start = 0;
  if (shadowed) {
    len.reserve(outline.size());
    for (const Vector2& p : outline) len.push_back(Vector2::Distance(p, Vector2(c)));
    if (spot) {
      span = 2 * halfCone;
      start = base - halfCone;
    }
  }
  const int rays = spot ? int(len.size()) - 1 : int(len.size());
  if (glowing_ == false && vol > 0) {
    glow_.assign(light_.size(), 0.0f);
    glowing_ = true;
  }
  const float r2 = r * r;
  // Each row visits only the texels within the disc (its half-width in view pixels, with the larger axis
  // scale and a texel to spare), stepping the world position along the row.
  const float rvMax = std::max(rv, Vector2(toView.ApplyDir({0, r})).magnitude()) + ts;
  const Vector2 step = toWorld.ApplyDir({ts, 0});
  for (int j = j0; j <= j1; ++j) {
    const float dyv = (float(j) + 0.5f) * ts - cv.y;
    if (std::abs(dyv) >= rvMax) continue;
    const float halfW = std::sqrt(rvMax * rvMax - dyv * dyv);
    const int ia = std::max(i0, int(std::floor((cv.x - halfW) / ts - 0.5f)));
    const int ib = std::min(i1, int(std::ceil((cv.x + halfW) / ts - 0.5f)));
    const Vector3 rowStart = toWorld.Apply({(float(ia) + 0.5f) * ts, (float(j) + 0.5f) * ts, 0});
    for (int i = ia; i <= ib; ++i) {
      const float along = float(i - ia);
      const float dx = rowStart.x + step.x * along - c.x, dy = rowStart.y + step.y * along - c.y;
      const float d2 = dx * dx + dy * dy;
      if (d2 >= r2) continue;
      const float d = std::sqrt(d2);
      float reach = 1;
      const float ang = spot || shadowed ? FastAtan2(dy, dx) : 0.0f;
      if (spot && d > 1e-5f) {
        const float off = Wrap(ang - base + kPi) - kPi;
        if (std::abs(off) > halfCone) continue;
      }
      if (shadowed && rays > 0) {
        const float f = std::min(Wrap(ang - start) / span, 1.0f) * float(rays);
        const int a = std::clamp(int(f), 0, spot ? rays : rays - 1);
        const int b = spot ? std::min(a + 1, rays) : (a + 1) % rays;
        const float frac = std::clamp(f - float(a), 0.0f, 1.0f);
        const float limit = len[size_t(a)] + (len[size_t(b)] - len[size_t(a)]) * frac;
        if (d > limit) reach = 1 - s;
      }
      float a = 1 - d / r;
      a = a * a * (3 - 2 * a);
      float* p = &light_[(size_t(j) * size_t(w_) + size_t(i)) * 3];
      const float q = a * reach;
      p[0] += col.r * q;
      p[1] += col.g * q;
      p[2] += col.b * q;
      if (vol > 0) {
        float* g = &glow_[(size_t(j) * size_t(w_) + size_t(i)) * 3];
        const float v = q * vol;
        g[0] += col.r * v;
        g[1] += col.g * v;
        g[2] += col.b * v;
      }
    }
  }
}

void LightMap::Apply(uint8_t* rgba, int w, int h, int pitch) const {
  if (w <= 0 || h <= 0 || w_ <= 0) return;
  const size_t texels = size_t(w_) * size_t(h_);
  lightFixed_.resize(texels * 4);
  for (size_t t = 0; t < texels; ++t) {
    for (size_t c = 0; c < 3; ++c)
      lightFixed_[t * 4 + c] = uint16_t(std::clamp(light_[t * 3 + c], 0.0f, 1.0f) * 256.0f + 0.5f);
    lightFixed_[t * 4 + 3] = 256;  // the alpha stays
  }
  lightRows_.Begin(lightFixed_.data(), w_, h_, kScale, w);
  if (glowing_) {
    glowFixed_.resize(texels * 4);
    for (size_t t = 0; t < texels; ++t) {
      for (size_t c = 0; c < 3; ++c)
        glowFixed_[t * 4 + c] = uint16_t(std::min(std::max(glow_[t * 3 + c], 0.0f) * 255.0f, 255.0f) + 0.5f);
      glowFixed_[t * 4 + 3] = 0;
    }
    glowRows_.Begin(glowFixed_.data(), w_, h_, kScale, w);
  }
  for (int y = 0; y < h; ++y) {
    uint8_t* row = rgba + std::ptrdiff_t(y) * pitch;
    bool noGlow = true;
    const uint16_t* l = lightRows_.Row(y);
    const uint16_t* g = glowing_ ? glowRows_.Row(y, &noGlow) : nullptr;
    MultiplyRow(row, l, noGlow ? nullptr : g, w * 4);
  }
}

}  // namespace eng
