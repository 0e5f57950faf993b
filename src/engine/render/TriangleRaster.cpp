#include "engine/render/TriangleRaster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdlib>

namespace eng::raster {

namespace {

// Vertices in fixed point with one fraction bit: a pixel's middle is odd.
constexpr int kFixBits = 1;
// Beyond this (in pixels or texels) the renderer's int products may wrap.
constexpr float kMaxCoord = 4096.0f;

struct P {
  int x, y;
};

int Cross(P a, P b, int cx, int cy) { return (b.x - a.x) * (cy - a.y) - (b.y - a.y) * (cx - a.x); }

bool TopLeft(P a, P b, bool clockwise) {
  if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
  return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

int64_t FloorDiv(int64_t n, int64_t d) {  // d > 0
  int64_t q = n / d;
  return (n % d != 0 && n < 0) ? q - 1 : q;
}

// The first x >= 0 with w + x * step + bias >= 0, and the last, as a span [lo, hi).
void Span(int64_t w, int64_t step, int64_t bias, int width, int& lo, int& hi) {
  const int64_t need = -bias - w;  // x * step >= need
  if (step == 0) {
    if (need > 0) hi = lo;  // never inside
    return;
  }
  if (step > 0) {
    int64_t first = -FloorDiv(-need, step);  // ceil(need / step)
    lo = int(std::max<int64_t>(lo, std::min<int64_t>(first, width)));
  } else {
    int64_t last = FloorDiv(-need, -step);  // x <= (-need) / (-step)
    hi = int(std::min<int64_t>(hi, std::max<int64_t>(last + 1, 0)));
  }
}

// Division by 255 as the renderer does it (exact: these compilers turn it into a multiply).
inline uint32_t D255(uint32_t v) { return v / 255u; }

// A texel modulated by (mr, mg, mb, ma) and blended over `out` the way SDL's
// software renderer does it: premultiplied, then the rest of the pixel kept.
inline void BlendModulated(uint8_t* out, const uint8_t* t, uint32_t mr, uint32_t mg, uint32_t mb, uint32_t ma) {
  uint32_t r = D255(t[0] * mr), g = D255(t[1] * mg), b = D255(t[2] * mb), a = D255(t[3] * ma);
  if (a < 255) {
    r = D255(r * a);
    g = D255(g * a);
    b = D255(b * a);
  }
  const uint32_t k = 255 - a;
  out[0] = uint8_t(r + D255(k * out[0]));
  out[1] = uint8_t(g + D255(k * out[1]));
  out[2] = uint8_t(b + D255(k * out[2]));
  out[3] = uint8_t(a + D255(k * out[3]));
}

}  // namespace

bool Triangle(const Pixels& dst, const Texels& src, const Corner (&c)[3], const uint8_t (&rgba)[4], bool blend) {
  if (!dst.px || !src.px || src.w <= 0 || src.h <= 0) return false;
  P d[3], s[3];
  for (int i = 0; i < 3; ++i) {
    if (!(std::fabs(c[i].x) < kMaxCoord) || !(std::fabs(c[i].y) < kMaxCoord)) return false;
    const float su = c[i].u * float(src.w), sv = c[i].v * float(src.h);
    if (!(su >= 0 && sv >= 0 && su <= kMaxCoord && sv <= kMaxCoord)) return false;
    // The renderer truncates positions to whole pixels, then goes to fixed point.
    d[i] = {int(c[i].x) * (1 << kFixBits), int(c[i].y) * (1 << kFixBits)};
    s[i] = {int(su), int(sv)};
  }
  int area = Cross(d[0], d[1], d[2].x, d[2].y);
  if (area == 0) return true;  // flat: nothing drawn
  // Bounding rectangle in pixels.
  const int minX = std::min({d[0].x, d[1].x, d[2].x}), maxX = std::max({d[0].x, d[1].x, d[2].x});
  const int minY = std::min({d[0].y, d[1].y, d[2].y}), maxY = std::max({d[0].y, d[1].y, d[2].y});
  int rx = minX >> kFixBits, ry = minY >> kFixBits, rw = (maxX - minX) >> kFixBits, rh = (maxY - minY) >> kFixBits;
  // Texel interpolation reaches its maxima included: they step back by one.
  {
    const int sMinX = std::min({s[0].x, s[1].x, s[2].x}), sMaxX = std::max({s[0].x, s[1].x, s[2].x});
    const int sMinY = std::min({s[0].y, s[1].y, s[2].y}), sMaxY = std::max({s[0].y, s[1].y, s[2].y});
    for (P& q : s) {
      if (sMaxX > sMinX && q.x == sMaxX) --q.x;
      if (sMaxY > sMinY && q.y == sMaxY) --q.y;
    }
  }
  for (const P& q : s)
    if (q.x < 0 || q.y < 0 || q.x >= src.w || q.y >= src.h) return false;  // the renderer would read outside
  // Clip to the target's clip rectangle.
  {
    const int x0 = std::max(rx, dst.clipX), y0 = std::max(ry, dst.clipY);
    const int x1 = std::min(rx + rw, dst.clipX + dst.clipW), y1 = std::min(ry + rh, dst.clipY + dst.clipH);
    rx = x0;
    ry = y0;
    rw = std::max(0, x1 - x0);
    rh = std::max(0, y1 - y0);
  }
  const bool clockwise = area > 0;
  area = std::abs(area);
  const int64_t s2xArea = int64_t(s[2].x) * area, s2yArea = int64_t(s[2].y) * area;
  if (s2xArea > INT32_MAX || s2yArea > INT32_MAX) return false;  // the renderer keeps these in an int
  if (rw <= 0 || rh <= 0) return true;
  int sx0 = clockwise ? 1 : -1;
  // Steps of the three edge functions per pixel in x and in y.
  const int64_t ax0 = int64_t((d[1].y - d[2].y) << kFixBits) * sx0, ax1 = int64_t((d[2].y - d[0].y) << kFixBits) * sx0,
                ax2 = int64_t((d[0].y - d[1].y) << kFixBits) * sx0;
  const int64_t ay0 = int64_t((d[2].x - d[1].x) << kFixBits) * sx0, ay1 = int64_t((d[0].x - d[2].x) << kFixBits) * sx0,
                ay2 = int64_t((d[1].x - d[0].x) << kFixBits) * sx0;
  const int px = (rx << kFixBits) + (1 << kFixBits) / 2, py = (ry << kFixBits) + (1 << kFixBits) / 2;
  int64_t w0Row = int64_t(Cross(d[1], d[2], px, py)) * sx0, w1Row = int64_t(Cross(d[2], d[0], px, py)) * sx0,
          w2Row = int64_t(Cross(d[0], d[1], px, py)) * sx0;
  const int64_t b0 = TopLeft(d[1], d[2], clockwise) ? 0 : -1, b1 = TopLeft(d[2], d[0], clockwise) ? 0 : -1,
                b2 = TopLeft(d[0], d[1], clockwise) ? 0 : -1;
  const int64_t s20x = s[0].x - s[2].x, s21x = s[1].x - s[2].x, s20y = s[0].y - s[2].y, s21y = s[1].y - s[2].y;
  const int64_t stepU = ax0 * s20x + ax1 * s21x, stepV = ax0 * s20y + ax1 * s21y;
  const uint32_t mr = rgba[0], mg = rgba[1], mb = rgba[2], ma = rgba[3];
  const bool whiteOpaque = mr == 255 && mg == 255 && mb == 255 && ma == 255;
  const bool plainCopy = !blend && whiteOpaque;
  const int64_t A = area;
  for (int y = 0; y < rh; ++y, w0Row += ay0, w1Row += ay1, w2Row += ay2) {
    int lo = 0, hi = rw;
    Span(w0Row, ax0, b0, rw, lo, hi);
    Span(w1Row, ax1, b1, rw, lo, hi);
    Span(w2Row, ax2, b2, rw, lo, hi);
    if (lo >= hi) continue;
    const int64_t w0 = w0Row + ax0 * lo, w1 = w1Row + ax1 * lo;
    // The texel numerators, stepped exactly: q = n / area, r its remainder.
    int64_t nu = w0 * s20x + w1 * s21x + s2xArea, nv = w0 * s20y + w1 * s21y + s2yArea;
    int64_t qu = FloorDiv(nu, A), ru = nu - qu * A, qv = FloorDiv(nv, A), rv = nv - qv * A;
    const int64_t dqu = FloorDiv(stepU, A), dru = stepU - dqu * A, dqv = FloorDiv(stepV, A), drv = stepV - dqv * A;
    uint8_t* out = dst.px + size_t(ry + y) * size_t(dst.pitch) + size_t(rx + lo) * 4;
    for (int x = lo; x < hi; ++x, out += 4) {
      const uint8_t* t = src.px + (size_t(qv) * size_t(src.w) + size_t(qu)) * 4;
      if (plainCopy || (blend && t[3] == 255 && whiteOpaque)) {
        std::memcpy(out, t, 4);  // an opaque texel unmodulated blends to itself
      } else if (blend && t[3] == 0) {
        // A clear texel blends to what is there (its colour is multiplied away).
      } else if (blend) {
        BlendModulated(out, t, mr, mg, mb, ma);
      } else {
        out[0] = uint8_t(D255(t[0] * mr));
        out[1] = uint8_t(D255(t[1] * mg));
        out[2] = uint8_t(D255(t[2] * mb));
        out[3] = uint8_t(D255(t[3] * ma));
      }
      qu += dqu;
      ru += dru;
      if (ru >= A) {
        ru -= A;
        ++qu;
      }
      qv += dqv;
      rv += drv;
      if (rv >= A) {
        rv -= A;
        ++qv;
      }
    }
  }
  return true;
}

}  // namespace eng::raster

namespace eng::raster {

void ScaledBlend(const Pixels& dst, const Texels& src, int sx, int sy, int sw, int sh, int x, int y, int w, int h,
                 const uint8_t (&rgba)[4]) {
  if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return;
  // Texel steps in 16.16, sampling each pixel's middle.
  const uint32_t incx = uint32_t((uint64_t(sw) << 16) / uint64_t(w)), incy = uint32_t((uint64_t(sh) << 16) / uint64_t(h));
  const uint32_t mr = rgba[0], mg = rgba[1], mb = rgba[2], ma = rgba[3];
  const bool white = mr == 255 && mg == 255 && mb == 255 && ma == 255;
  // A scaled copy samples each texel many times over: its modulated, premultiplied colour is made
  // once per run of the same texel, and a pixel like the one before it gets the same result.
  struct Premul {
    const uint8_t* texel = nullptr;
    uint32_t r = 0, g = 0, b = 0, a = 0, k = 0;
  } pm;
  uint32_t posy = incy / 2;
  for (int row = 0; row < h; ++row, posy += incy) {
    const uint8_t* line = src.px + (size_t(sy) + (posy >> 16)) * size_t(src.w) * 4 + size_t(sx) * 4;
    uint8_t* out = dst.px + size_t(y + row) * size_t(dst.pitch) + size_t(x) * 4;
    uint32_t posx = incx / 2;
    uint32_t lastIn = 0, lastOut = 0;
    const uint8_t* lastTexel = nullptr;
    for (int col = 0; col < w; ++col, posx += incx, out += 4) {
      const uint8_t* t = line + size_t(posx >> 16) * 4;
      if (t[3] == 0) continue;
      if (white && t[3] == 255) {
        std::memcpy(out, t, 4);
        continue;
      }
      uint32_t in;
      std::memcpy(&in, out, 4);
      if (t == lastTexel && in == lastIn) {
        std::memcpy(out, &lastOut, 4);
        continue;
      }
      if (t != pm.texel) {
        pm.texel = t;
        pm.r = D255(t[0] * mr);
        pm.g = D255(t[1] * mg);
        pm.b = D255(t[2] * mb);
        pm.a = D255(t[3] * ma);
        if (pm.a < 255) {
          pm.r = D255(pm.r * pm.a);
          pm.g = D255(pm.g * pm.a);
          pm.b = D255(pm.b * pm.a);
        }
        pm.k = 255 - pm.a;
      }
      out[0] = uint8_t(pm.r + D255(pm.k * out[0]));
      out[1] = uint8_t(pm.g + D255(pm.k * out[1]));
      out[2] = uint8_t(pm.b + D255(pm.k * out[2]));
      out[3] = uint8_t(pm.a + D255(pm.k * out[3]));
      lastTexel = t;
      lastIn = in;
      std::memcpy(&lastOut, out, 4);
    }
  }
}

}  // namespace eng::raster
