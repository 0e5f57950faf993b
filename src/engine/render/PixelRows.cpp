#include "engine/render/PixelRows.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace eng {

void CoarseRows::Begin(const uint16_t* grid, int gw, int gh, int scale, int outW, int offset) {
  offset_ = offset;
  grid_ = grid;
  gw_ = std::max(1, gw);
  gh_ = std::max(1, gh);
  scale_ = std::max(1, scale);
  outW_ = std::max(0, outW);
  spreadRow_[0] = spreadRow_[1] = -1;
  for (auto& s : spread_) s.resize(size_t(outW_) * 4);
  out_.resize(size_t(outW_) * 4);
  left_.resize(size_t(outW_) + 1);
  right_.resize(size_t(outW_) + 1);
  weight_.assign((size_t(outW_) + 1) * 4, 0);
  const float inv = 1.0f / float(scale_);
  for (int x = 0; x < outW_; ++x) {
    const float f = std::clamp((float(x + offset_) + 0.5f) * inv - 0.5f, 0.0f, float(gw_ - 1));
    const int a = std::min(int(f), std::max(0, gw_ - 2));
    left_[size_t(x)] = a * 4;
    right_[size_t(x)] = std::min(a + 1, gw_ - 1) * 4;
    // The right texel's share in 1/64 (exact for the scales of 4 and 8), one per value.
    const int16_t w = a + 1 >= gw_ ? 0 : int16_t(std::lround((f - float(a)) * 64.0f));
    for (int c = 0; c < 4; ++c) weight_[size_t(x) * 4 + size_t(c)] = w;
  }
  // An odd width's last pixel is spread as a pair with a copy of itself.
  left_[size_t(outW_)] = outW_ > 0 ? left_[size_t(outW_) - 1] : 0;
  right_[size_t(outW_)] = outW_ > 0 ? right_[size_t(outW_) - 1] : 0;
}

const uint16_t* CoarseRows::Spread(int j, bool* zero) {
  for (int s = 0; s < 2; ++s)
    if (spreadRow_[s] == j) {
      *zero = spreadZero_[s];
      return spread_[s].data();
    }
  // Rows are asked for top to bottom: overwrite the slot holding the older row.
  const int s = spreadRow_[0] < spreadRow_[1] ? 0 : 1;
  spreadRow_[s] = j;
  const uint16_t* t = grid_ + size_t(j) * size_t(gw_) * 4;
  bool allZero = true;
  for (int i = 0; i < gw_ * 4 && allZero; ++i) allZero = t[i] == 0;
  spreadZero_[s] = allZero;
  *zero = allZero;
  uint16_t* out = spread_[s].data();
  if (allZero) {
    std::fill(out, out + size_t(outW_) * 4, uint16_t(0));
    return out;
  }
  // Two pixels at a time in eight 16-bit lanes: their texels' values, the difference times the share.
  typedef int16_t V8 __attribute__((vector_size(16)));
  typedef uint64_t V2 __attribute__((vector_size(16)));
  auto texel = [t](int32_t at) {
    uint64_t v;
    std::memcpy(&v, t + at, 8);
    return v;
  };
  for (int x = 0; x < outW_; x += 2) {
    // Built in registers (two halves stored and read back whole would stall the load).
    const V2 a2 = {texel(left_[size_t(x)]), texel(left_[size_t(x) + 1])};
    const V2 b2 = {texel(right_[size_t(x)]), texel(right_[size_t(x) + 1])};
    const V8 a = std::bit_cast<V8>(a2), b = std::bit_cast<V8>(b2);
    V8 w;
    std::memcpy(&w, &weight_[size_t(x) * 4], 16);
    const V8 o = a + (((b - a) * w) >> 6);
    if (x + 1 < outW_)
      std::memcpy(out + size_t(x) * 4, &o, 16);
    else
      std::memcpy(out + size_t(x) * 4, &o, 8);
  }
  return out;
}

int CoarseRows::Pair(int y, const uint16_t** a, const uint16_t** b, bool* zero) {
  const float v = std::clamp((float(y + offset_) + 0.5f) / float(scale_) - 0.5f, 0.0f, float(gh_ - 1));
  const int ja = std::min(int(v), std::max(0, gh_ - 2)), jb = std::min(ja + 1, gh_ - 1);
  const int32_t t = jb == ja ? 0 : int32_t(std::lround((v - float(ja)) * 256.0f));
  bool za = false, zb = false;
  *a = Spread(ja, &za);
  if (t == 0) {
    *b = *a;
    if (zero) *zero = za;
    return 0;
  }
  *b = Spread(jb, &zb);
  if (zero) *zero = za && zb;
  if (t >= 256) {
    *a = *b;
    return 0;
  }
  return (t + 2) >> 2;
}

const uint16_t* CoarseRows::Row(int y, bool* zero) {
  const uint16_t *a = nullptr, *b = nullptr;
  bool z = false;
  const int t64 = Pair(y, &a, &b, &z);
  if (zero) *zero = z;
  if (t64 == 0 || z) return z ? b : a;
  // In 16 bits (values up to 256, the share in 1/64: exact for the scales of 4 and 8 used here), so
  // that the loop runs eight values at a time.
  uint16_t* o = out_.data();
  const int n = outW_ * 4;
  typedef int16_t V8 __attribute__((vector_size(16)));
  int k = 0;
  for (; k + 8 <= n; k += 8) {
    V8 va, vb;
    std::memcpy(&va, a + k, 16);
    std::memcpy(&vb, b + k, 16);
    const V8 vo = va + (((vb - va) * int16_t(t64)) >> 6);
    std::memcpy(o + k, &vo, 16);
  }
  for (; k < n; ++k) {
    const int16_t d = int16_t(int16_t(b[k]) - int16_t(a[k]));
    o[k] = uint16_t(int16_t(a[k]) + int16_t(int16_t(d * int16_t(t64)) >> 6));
  }
  return o;
}

void MultiplyRow(uint8_t* px, const uint16_t* mul, const uint16_t* add, int n) {
  // 255 * 256 + 128 fits in 16 bits: eight values at a time.
  if (add) {
    for (int k = 0; k < n; ++k) {
      const uint16_t v = uint16_t(uint16_t(uint16_t(px[k]) * mul[k] + 128u) >> 8) + add[k];
      px[k] = uint8_t(v > 255u ? 255u : v);
    }
  } else {
    for (int k = 0; k < n; ++k) {
      const uint16_t v = uint16_t(uint16_t(px[k]) * mul[k] + 128u) >> 8;
      px[k] = uint8_t(v > 255u ? 255u : v);
    }
  }
}

void MultiplyRows(uint8_t* px, const uint16_t* mulA, const uint16_t* mulB, int mulT, const uint16_t* addA,
                  const uint16_t* addB, int addT, int n) {
  // As Row then MultiplyRow, in the same 16-bit steps (the results are the same), without the rows between.
  const int16_t tm = int16_t(mulT), ta = int16_t(addT);
  if (addA) {
    for (int k = 0; k < n; ++k) {
      const int16_t m = int16_t(int16_t(mulA[k]) + int16_t(int16_t(int16_t(int16_t(mulB[k]) - int16_t(mulA[k])) * tm) >> 6));
      const int16_t g = int16_t(int16_t(addA[k]) + int16_t(int16_t(int16_t(int16_t(addB[k]) - int16_t(addA[k])) * ta) >> 6));
      const uint16_t v = uint16_t(uint16_t(uint16_t(uint16_t(px[k]) * uint16_t(m) + 128u) >> 8) + uint16_t(g));
      px[k] = uint8_t(v > 255u ? 255u : v);
    }
  } else {
    for (int k = 0; k < n; ++k) {
      const int16_t m = int16_t(int16_t(mulA[k]) + int16_t(int16_t(int16_t(int16_t(mulB[k]) - int16_t(mulA[k])) * tm) >> 6));
      const uint16_t v = uint16_t(uint16_t(uint16_t(px[k]) * uint16_t(m) + 128u) >> 8);
      px[k] = uint8_t(v > 255u ? 255u : v);
    }
  }
}

void MixRow(uint8_t* px, const uint16_t* other, const uint16_t* share, int n) {
  for (int k = 0; k < n; ++k) {
    const uint16_t s = share[k];
    px[k] = uint8_t(uint16_t(uint16_t(px[k]) * uint16_t(256u - s) + uint16_t(other[k] * s) + 128u) >> 8);
  }
}

}  // namespace eng
