#include "engine/render/LightMap.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if (defined(__GNUC__) || defined(__clang__)) && defined(__x86_64__)
#include <immintrin.h>
#define ROW_AVX2 1
#define ROW_KERNEL static inline __attribute__((always_inline))
#else
#define ROW_KERNEL static inline
#endif

#include "engine/core/GameObject.h"
#include "engine/render/Light2D.h"

namespace eng {
namespace {
typedef float F4 __attribute__((vector_size(16)));
// out = min(max(in, 0) * k, top) * scale + 0.5, truncated: the light (k 1, top 1, scale 256) or the
// glow (255, 255, 1).
#if defined(ROW_AVX2)
bool HasAvx2() {
  static const bool yes = __builtin_cpu_supports("avx2");
  return yes;
}
// The same, eight at a time; returns how many it did.
__attribute__((target("avx2"))) size_t ToFixedAvx2(const float* in, uint16_t* out, size_t n, float k1, float top, float scale) {
  const __m256 zero = _mm256_setzero_ps(), k = _mm256_set1_ps(k1), hi = _mm256_set1_ps(top);
  const __m256 sc = _mm256_set1_ps(scale), half = _mm256_set1_ps(0.5f);
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256 a = _mm256_min_ps(_mm256_mul_ps(_mm256_max_ps(_mm256_loadu_ps(in + i), zero), k), hi);
    const __m256i q = _mm256_cvttps_epi32(_mm256_add_ps(_mm256_mul_ps(a, sc), half));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                     _mm_packs_epi32(_mm256_castsi256_si128(q), _mm256_extracti128_si256(q, 1)));
  }
  return i;
}
#endif
void ToFixed(const float* in, uint16_t* out, size_t n, float k1, float top, float scale) {
  size_t i = 0;
#if defined(ROW_AVX2)
  if (HasAvx2()) i = ToFixedAvx2(in, out, n, k1, top, scale);
#endif
#if defined(__SSE2__)
  // Eight at a time; every value fits a signed 16-bit lane.
  const __m128 zero = _mm_setzero_ps(), k = _mm_set1_ps(k1), hi = _mm_set1_ps(top);
  const __m128 sc = _mm_set1_ps(scale), half = _mm_set1_ps(0.5f);
  for (; i + 8 <= n; i += 8) {
    const __m128 a = _mm_min_ps(_mm_mul_ps(_mm_max_ps(_mm_loadu_ps(in + i), zero), k), hi);
    const __m128 b = _mm_min_ps(_mm_mul_ps(_mm_max_ps(_mm_loadu_ps(in + i + 4), zero), k), hi);
    const __m128i qa = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(a, sc), half));
    const __m128i qb = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(b, sc), half));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packs_epi32(qa, qb));
  }
#endif
  for (; i < n; ++i) out[i] = uint16_t(std::min(std::max(in[i], 0.0f) * k1, top) * scale + 0.5f);
}
// One row of a point light's texels: the share of its light at each (falloff, cone, shadow).
struct RowShares {
  int n;
  float ox, oy, stepX, stepY;  // the first texel's offset from the light and the step along the row, world units
  float r, r2;
  bool spot, rings;
  float start, base, halfCone, raysPerRadian, lastRay;
  int rays, lastIndex;
  float nearest, farthest, keep;
  const float* lens;
};

typedef float F8 __attribute__((vector_size(32)));
typedef int32_t I8 __attribute__((vector_size(32)));
#define Splat8(v) (F8{} + (v))
// (By reference: eight-lane values are not passed in registers without AVX.)
ROW_KERNEL void Sqrt8(const F8& v, F8& out) {
#if defined(__SSE2__)
  __m128 lo, hi;
  std::memcpy(&lo, &v, 16);
  std::memcpy(&hi, reinterpret_cast<const char*>(&v) + 16, 16);
  lo = _mm_sqrt_ps(lo);
  hi = _mm_sqrt_ps(hi);
  std::memcpy(&out, &lo, 16);
  std::memcpy(reinterpret_cast<char*>(&out) + 16, &hi, 16);
#else
  for (int k = 0; k < 8; ++k) out[k] = std::sqrt(v[k]);
#endif
}
ROW_KERNEL bool AnyLane(const I8& v) {
  int32_t o = 0;
  for (int k = 0; k < 8; ++k) o |= v[k];
  return o != 0;
}

// The same arithmetic in every lane whatever the width: the light layer's bytes do not depend on it.
ROW_KERNEL bool SharesBody(const RowShares& w, float* q, float* dd, float* at) {
  const int n = w.n;
  const F8 lane = {0, 1, 2, 3, 4, 5, 6, 7}, zero8 = Splat8(0), one8 = Splat8(1);
  const float invR = 1 / w.r;
  I8 any = {};
  for (int k = 0; k < n; k += 8) {
    const F8 kk = Splat8(float(k)) + lane;
    const F8 dx = w.ox + w.stepX * kk, dy = w.oy + w.stepY * kk;
    const F8 d2 = dx * dx + dy * dy;
    F8 d;
    Sqrt8(d2, d);
    const I8 inside = d2 < w.r2;
    const F8 t = inside ? one8 - d * invR : zero8;
    const F8 share = t * t * (3 - 2 * t);
    std::memcpy(q + k, &share, sizeof share);
    std::memcpy(dd + k, &d, sizeof d);
    any |= inside;
  }
  if (!AnyLane(any)) return false;
  if (!w.spot && !w.rings) return true;
  // Each texel's angle, then its place among the rays and (for a cone) its offset from the axis: all
  // without branches.
  const F8 twoPi = Splat8(2 * kPi), pi8 = Splat8(kPi);
  for (int k = 0; k < n; k += 8) {
    const F8 kk = Splat8(float(k)) + lane;
    const F8 dx = w.ox + w.stepX * kk, dy = w.oy + w.stepY * kk;
    // atan2 within about 0.005 radians, several times faster than the library's.
    const F8 ax = dx < zero8 ? -dx : dx, ay = dy < zero8 ? -dy : dy;
    const F8 lo = ax < ay ? ax : ay, hi = ax < ay ? ay : ax;
    const F8 a = lo / (hi + 1e-20f), sq = a * a;
    F8 ang = ((-0.0464964749f * sq + 0.15931422f) * sq - 0.327622764f) * sq * a + a;
    ang = ay > ax ? 1.57079637f - ang : ang;
    ang = dx < zero8 ? 3.14159274f - ang : ang;
    ang = dy < zero8 ? -ang : ang;
    F8 fromStart = ang - w.start;
    fromStart = fromStart < zero8 ? fromStart + twoPi : fromStart;
    fromStart = (fromStart >= twoPi ? fromStart - twoPi : fromStart) * w.raysPerRadian;
    fromStart = fromStart < w.lastRay ? fromStart : Splat8(w.lastRay);
    F8 off = ang - w.base + pi8;
    off = off < zero8 ? off + twoPi : off;
    off = (off >= twoPi ? off - twoPi : off) - pi8;
    off = off < zero8 ? -off : off;
    F8 d;
    std::memcpy(&d, dd + k, sizeof d);
    const I8 outside = (d > 1e-5f) & (off > w.halfCone);
    const F8 out = w.spot ? (outside ? Splat8(-1) : fromStart) : fromStart;
    std::memcpy(at + k, &out, sizeof out);
  }
  // Then the cone's cut and each ring texel against the ray on either side of it.
  const float* lens = w.lens;
  const int rays = w.rays, lastIndex = w.lastIndex;
  const F8 keep = Splat8(w.keep);
  for (int k = 0; k < n; k += 8) {
    F8 qv, f, d;
    std::memcpy(&qv, q + k, sizeof qv);
    std::memcpy(&f, at + k, sizeof f);
    std::memcpy(&d, dd + k, sizeof d);
    const I8 cut = f < zero8;
    if (w.rings) {
      const I8 ring = (d > w.nearest) & ~cut;
      if (AnyLane(ring)) {
        I8 ra = __builtin_convertvector(f, I8);
        const I8 zeroI = {}, lastI = zeroI + lastIndex, raysI = zeroI + rays;
        ra = ra < 0 ? zeroI : ra;
        ra = ra > lastIndex ? lastI : ra;
        const I8 rb = ra + 1 < rays ? ra + 1 : raysI;
        F8 frac = f - __builtin_convertvector(ra, F8);
        frac = frac < zero8 ? zero8 : frac;
        frac = frac > one8 ? one8 : frac;
        F8 la, lb;
        for (int e = 0; e < 8; ++e) {
          la[e] = lens[ra[e]];
          lb[e] = lens[rb[e]];
        }
        const F8 limit = la + (lb - la) * frac;
        const I8 dark = ring & ((d > w.farthest) | (d > limit));
        qv = dark ? qv * keep : qv;
      }
    }
    qv = cut ? zero8 : qv;
    std::memcpy(q + k, &qv, sizeof qv);
  }
  return true;
}

#if defined(ROW_AVX2)
__attribute__((target("avx2"))) bool SharesAvx2(const RowShares& w, float* q, float* dd, float* at) {
  return SharesBody(w, q, dd, at);
}
#endif

// A row's shares (false: none of its texels is within the light's reach), on AVX2 where the processor has it.
bool Shares(const RowShares& w, float* q, float* dd, float* at) {
#if defined(ROW_AVX2)
  if (HasAvx2()) return SharesAvx2(w, q, dd, at);
#endif
  return SharesBody(w, q, dd, at);
}
}  // namespace

int LightMap::ScaleFor(int viewW, int viewH) { return std::clamp(std::min(viewW, viewH) / 90, 4, 8); }

void LightMap::Begin(int viewW, int viewH, Color ambient) {
  viewW_ = std::max(1, viewW);
  viewH_ = std::max(1, viewH);
  scale_ = ScaleFor(viewW_, viewH_);
  w_ = (viewW_ + scale_ - 1) / scale_ + 1;
  h_ = (viewH_ + scale_ - 1) / scale_ + 1;
  light_.resize(size_t(w_) * size_t(h_) * 4);
  for (size_t i = 0; i < light_.size(); i += 4) {
    light_[i] = ambient.r;
    light_[i + 1] = ambient.g;
    light_[i + 2] = ambient.b;
    light_[i + 3] = 1;  // the alpha, kept as it is when applied
  }
  glowing_ = false;
}

Color LightMap::LightAtTexel(int i, int j) const {
  if (i < 0 || j < 0 || i >= w_ || j >= h_) return Color::black();
  const float* p = &light_[(size_t(j) * size_t(w_) + size_t(i)) * 4];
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
  // Most of a scene's lights are out of view: they stop here, at their bounds.
  const Vector3 cv = toView.Apply(c);
  const float rv = Vector2(toView.ApplyDir({r, 0})).magnitude();
  const float ts = float(scale_);
  const int i0 = std::max(0, int(std::floor((cv.x - rv) / ts))), i1 = std::min(w_ - 1, int(std::ceil((cv.x + rv) / ts)));
  const int j0 = std::max(0, int(std::floor((cv.y - rv) / ts))), j1 = std::min(h_ - 1, int(std::ceil((cv.y + rv) / ts)));
  if (i0 > i1 || j0 > j1) return;
  // Texel centres back to world units.
  const Affine2D toWorld = toView.Inverse();
  const std::vector<float>& rayLengths = l.RayLengths();
  const bool shadowed = !rayLengths.empty();
  const float s = shadowed ? std::clamp(l.shadowIntensity, 0.0f, 1.0f) : 0.0f;
  const bool spot = l.pointLightOuterAngle < 360;
  const Vector2 up = l.transform().up().normalized();
  const float halfCone = std::max(0.0f, l.pointLightOuterAngle) * 0.5f * kDeg2Rad;
  const float base = std::atan2(up.y, up.x);
  // The rays' lengths, by angle (as Outline lays them out).
  std::vector<float>& len = lens_;
  len.clear();
  float span = 2 * kPi, start = 0;
  if (shadowed) {
    len.assign(rayLengths.begin(), rayLengths.end());
    if (spot) {
      span = 2 * halfCone;
      start = base - halfCone;
    }
  }
  const int rays = spot ? int(len.size()) - 1 : int(len.size());
  // A full circle's last ray runs on to its first: one more length, so that no texel needs a modulo.
  if (shadowed && !spot && rays > 0) len.push_back(len[0]);
  const float raysPerRadian = rays > 0 ? float(rays) / span : 0.0f, lastRay = float(std::max(rays, 0));
  // Within the shortest ray every texel is lit and beyond the longest every one is in shadow: only the
  // ring between needs its angle.
  float nearest = r, farthest = 0;
  for (int k = 0; k < rays; ++k) {
    nearest = std::min(nearest, len[size_t(k)]);
    farthest = std::max(farthest, len[size_t(k)]);
  }
  if (spot && rays >= 0 && size_t(rays) < len.size()) {
    nearest = std::min(nearest, len[size_t(rays)]);
    farthest = std::max(farthest, len[size_t(rays)]);
  }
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
    const int n = ib - ia + 1;
    if (n <= 0) continue;
    // In stages over the row, so that the common work runs several texels at a time: the falloff of
    // every texel, then the cone and the shadow for those that need their angle, then the sums.
    const size_t padded = (size_t(n) + 7) & ~size_t(7);
    share_.resize(padded);
    dist_.resize(padded);
    angle_.resize(padded);
    RowShares row;
    row.n = n;
    row.ox = rowStart.x - c.x;
    row.oy = rowStart.y - c.y;
    row.stepX = step.x;
    row.stepY = step.y;
    row.r = r;
    row.r2 = r2;
    row.spot = spot;
    row.rings = shadowed && rays > 0 && nearest < r;
    row.start = start;
    row.base = base;
    row.halfCone = halfCone;
    row.raysPerRadian = raysPerRadian;
    row.lastRay = lastRay;
    row.rays = rays;
    row.lastIndex = spot ? rays : rays - 1;
    row.nearest = nearest;
    row.farthest = farthest;
    row.keep = 1 - s;
    row.lens = len.data();
    const float* q = share_.data();
    if (!Shares(row, share_.data(), dist_.data(), angle_.data())) continue;
    float* p = &light_[(size_t(j) * size_t(w_) + size_t(ia)) * 4];
    const F4 add = {col.r, col.g, col.b, 0};
    for (int k = 0; k < n; ++k) {
      F4 v;
      std::memcpy(&v, p + k * 4, sizeof v);
      v += add * q[k];
      std::memcpy(p + k * 4, &v, sizeof v);
    }
    if (vol > 0) {
      float* g = &glow_[(size_t(j) * size_t(w_) + size_t(ia)) * 4];
      const F4 glow = {col.r * vol, col.g * vol, col.b * vol, 0};
      for (int k = 0; k < n; ++k) {
        F4 v;
        std::memcpy(&v, g + k * 4, sizeof v);
        v += glow * q[k];
        std::memcpy(g + k * 4, &v, sizeof v);
      }
    }
  }
}

void LightMap::Apply(uint8_t* rgba, int w, int h, int pitch) const {
  if (w <= 0 || h <= 0 || w_ <= 0) return;
  const size_t texels = size_t(w_) * size_t(h_);
  lightFixed_.resize(texels * 4);
  // The alpha's 1 becomes 256: it stays.
  ToFixed(light_.data(), lightFixed_.data(), texels * 4, 1, 1, 256);
  lightRows_.Begin(lightFixed_.data(), w_, h_, scale_, w);
  if (glowing_) {
    glowFixed_.resize(texels * 4);
    ToFixed(glow_.data(), glowFixed_.data(), texels * 4, 255, 255, 1);
    glowRows_.Begin(glowFixed_.data(), w_, h_, scale_, w);
  }
  // Texels without light or glow (no lamp reaches them, no ambient): the pixels read only from such texels
  // come out black, alpha kept, which is what the multiply gives them. By texel, and how many by row.
  darkTexels_.resize(texels);
  darkCount_.assign(size_t(h_), 0);
  for (int j = 0; j < h_; ++j) {
    const uint16_t* l = &lightFixed_[size_t(j) * size_t(w_) * 4];
    const uint16_t* g = glowing_ ? &glowFixed_[size_t(j) * size_t(w_) * 4] : nullptr;
    uint8_t* d = &darkTexels_[size_t(j) * size_t(w_)];
    int count = 0;
    for (int i = 0; i < w_; ++i) {
      const bool dark = (l[i * 4] | l[i * 4 + 1] | l[i * 4 + 2] | (g ? g[i * 4] | g[i * 4 + 1] | g[i * 4 + 2] : 0)) == 0;
      d[i] = dark;
      count += dark;
    }
    darkCount_[size_t(j)] = count;
  }
  const float inv = 1.0f / float(scale_);
  const uint8_t alphaBytes[4] = {0, 0, 0, 255};
  uint32_t alphaOnly;
  std::memcpy(&alphaOnly, alphaBytes, 4);
  auto black = [alphaOnly](uint8_t* px, int n) {
    for (int x = 0; x < n; ++x) {
      uint32_t p;
      std::memcpy(&p, px + x * 4, 4);
      p &= alphaOnly;
      std::memcpy(px + x * 4, &p, 4);
    }
  };
  const std::vector<CoarseRows::Run>& runs = lightRows_.runs();
  int spansFor[2] = {-1, -1};  // the texel rows the spans were made for
  for (int y = 0; y < h; ++y) {
    uint8_t* row = rgba + std::ptrdiff_t(y) * pitch;
    // The texel rows this pixel row is read from, as the rows' spreading picks them.
    const float v = std::clamp((float(y) + 0.5f) * inv - 0.5f, 0.0f, float(h_ - 1));
    const int ja = std::min(int(v), std::max(0, h_ - 2)), jb = std::min(ja + 1, h_ - 1);
    if (darkCount_[size_t(ja)] == w_ && darkCount_[size_t(jb)] == w_) {
      black(row, w);
      continue;
    }
    bool noGlow = true;
    const uint16_t *la = nullptr, *lb = nullptr, *ga = nullptr, *gb = nullptr;
    const int lt = lightRows_.Pair(y, &la, &lb);
    const int gt = glowing_ ? glowRows_.Pair(y, &ga, &gb, &noGlow) : 0;
    if (darkCount_[size_t(ja)] == 0 || darkCount_[size_t(jb)] == 0) {
      MultiplyRows(row, la, lb, lt, noGlow ? nullptr : ga, gb, gt, w * 4);
      continue;
    }
    if (spansFor[0] != ja || spansFor[1] != jb) {
      // Alternating spans of columns, lit first (possibly empty): a run of columns is dark when both its
      // texels are, in both rows.
      spansFor[0] = ja;
      spansFor[1] = jb;
      spans_.clear();
      const uint8_t* da = &darkTexels_[size_t(ja) * size_t(w_)];
      const uint8_t* db = &darkTexels_[size_t(jb) * size_t(w_)];
      bool inDark = false;
      spans_.push_back(0);
      for (const CoarseRows::Run& r : runs) {
        const int i0 = r.left / 4, i1 = r.right / 4;
        const bool dark = da[i0] & da[i1] & db[i0] & db[i1];
        if (dark != inDark) {
          spans_.push_back(r.x0);
          inDark = dark;
        }
      }
      spans_.push_back(w);
    }
    for (size_t k = 0; k + 1 < spans_.size(); ++k) {
      const int x0 = spans_[k], n = spans_[k + 1] - x0;
      if (n <= 0) continue;
      if (k % 2 == 1) {
        black(row + x0 * 4, n);
      } else {
        const size_t at = size_t(x0) * 4;
        MultiplyRows(row + at, la + at, lb + at, lt, noGlow ? nullptr : ga + at, noGlow ? nullptr : gb + at, gt, n * 4);
      }
    }
  }
}

}  // namespace eng
