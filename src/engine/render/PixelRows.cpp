#include "engine/render/PixelRows.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#if (defined(__GNUC__) || defined(__clang__)) && defined(__x86_64__)
#include <immintrin.h>
#endif

namespace eng {

// The kernels are built twice on x86-64, for the baseline and for AVX2 (twice the lanes), and chosen once by
// what the processor has. Integer arithmetic only: both give the same bytes.
#if (defined(__GNUC__) || defined(__clang__)) && defined(__x86_64__)
#define ROWS_AVX2 1
#define ROWS_KERNEL static inline __attribute__((always_inline))
#define ROWS_AVX2_TARGET __attribute__((target("avx2")))
#else
#define ROWS_KERNEL static inline
#endif

namespace {

bool HasAvx2() {
#if defined(ROWS_AVX2)
  static const bool yes = __builtin_cpu_supports("avx2");
  return yes;
#else
  return false;
#endif
}

typedef int16_t V8 __attribute__((vector_size(16)));
typedef int16_t V16 __attribute__((vector_size(32)));
typedef uint64_t U2 __attribute__((vector_size(16)));

uint64_t Texel(const uint16_t* t, int32_t at) {
  uint64_t v;
  std::memcpy(&v, t + at, 8);
  return v;
}

// Each run's columns between its two texels a and b: a + (b - a) * share / 64, in 16-bit lanes.
template <typename Run>
ROWS_KERNEL void SpreadBody(const uint16_t* t, const Run* runs, size_t nRuns, const int16_t* weight, uint16_t* out) {
  for (size_t r = 0; r < nRuns; ++r) {
    const Run& run = runs[r];
    const uint64_t a = Texel(t, run.left), b = Texel(t, run.right);
    const uint64_t as[4] = {a, a, a, a}, bs[4] = {b, b, b, b};
    V16 a4, b4;
    std::memcpy(&a4, as, 32);
    std::memcpy(&b4, bs, 32);
    const V16 d4 = b4 - a4;
    int x = run.x0;
    for (; x + 4 <= run.x1; x += 4) {
      V16 w;
      std::memcpy(&w, weight + size_t(x) * 4, 32);
      const V16 o = a4 + ((d4 * w) >> 6);
      std::memcpy(out + size_t(x) * 4, &o, 32);
    }
    const V8 a2 = std::bit_cast<V8>(U2{a, a}), d2 = std::bit_cast<V8>(U2{b, b}) - a2;
    for (; x < run.x1; ++x) {
      // One column: the lower half of a two-column step.
      V8 w = {};
      std::memcpy(&w, weight + size_t(x) * 4, 8);
      const V8 o = a2 + ((d2 * w) >> 6);
      std::memcpy(out + size_t(x) * 4, &o, 8);
    }
  }
}

ROWS_KERNEL void LerpBody(const uint16_t* a, const uint16_t* b, int16_t t64, uint16_t* o, int n) {
  // In 16 bits (values up to 256, the share in 1/64: exact for the scales of 4 and 8 used here).
  for (int k = 0; k < n; ++k) {
    const int16_t d = int16_t(int16_t(b[k]) - int16_t(a[k]));
    o[k] = uint16_t(int16_t(a[k]) + int16_t(int16_t(d * t64) >> 6));
  }
}

ROWS_KERNEL void MultiplyRowBody(uint8_t* px, const uint16_t* mul, const uint16_t* add, int n) {
  // 255 * 256 + 128 fits in 16 bits.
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

ROWS_KERNEL void MultiplyRowsBody(uint8_t* px, const uint16_t* mulA, const uint16_t* mulB, int mulT,
                                  const uint16_t* addA, const uint16_t* addB, int addT, int n) {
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

ROWS_KERNEL void MixRowBody(uint8_t* px, const uint16_t* other, const uint16_t* share, int n) {
  for (int k = 0; k < n; ++k) {
    const uint16_t s = share[k];
    px[k] = uint8_t(uint16_t(uint16_t(px[k]) * uint16_t(256u - s) + uint16_t(other[k] * s) + 128u) >> 8);
  }
}

ROWS_KERNEL void MixRowsBody(uint8_t* px, const uint16_t* a, const uint16_t* b, int t, const uint16_t* share, int n) {
  // As Row then MixRow, in the same 16-bit steps (the results are the same), without the row between.
  const int16_t t64 = int16_t(t);
  for (int k = 0; k < n; ++k) {
    const int16_t d = int16_t(int16_t(b[k]) - int16_t(a[k]));
    const uint16_t o = uint16_t(int16_t(a[k]) + int16_t(int16_t(d * t64) >> 6));
    const uint16_t s = share[k];
    px[k] = uint8_t(uint16_t(uint16_t(px[k]) * uint16_t(256u - s) + uint16_t(o * s) + 128u) >> 8);
  }
}

#if defined(ROWS_AVX2)
template <typename Run>
ROWS_AVX2_TARGET void SpreadAvx2(const uint16_t* t, const Run* runs, size_t nRuns, const int16_t* weight, uint16_t* out) {
  SpreadBody(t, runs, nRuns, weight, out);
}
ROWS_AVX2_TARGET void LerpAvx2(const uint16_t* a, const uint16_t* b, int16_t t64, uint16_t* o, int n) {
  LerpBody(a, b, t64, o, n);
}
ROWS_AVX2_TARGET void MultiplyRowAvx2(uint8_t* px, const uint16_t* mul, const uint16_t* add, int n) {
  MultiplyRowBody(px, mul, add, n);
}
ROWS_AVX2_TARGET void MultiplyRowsAvx2(uint8_t* px, const uint16_t* mulA, const uint16_t* mulB, int mulT,
                                       const uint16_t* addA, const uint16_t* addB, int addT, int n) {
  MultiplyRowsBody(px, mulA, mulB, mulT, addA, addB, addT, n);
}
ROWS_AVX2_TARGET void MixRowAvx2(uint8_t* px, const uint16_t* other, const uint16_t* share, int n) {
  MixRowBody(px, other, share, n);
}
// Sixteen values a step: with the other row's values and the pixels in 0..255 and the shares in 0..256,
// (px * (256 - s) + o * s + 128) >> 8 is px + floor(((o - px) * s + 128) / 256), which is one rounding
// high multiply of (o - px) * 128 by s: the same bytes with fewer multiplies.
ROWS_AVX2_TARGET void MixRowsAvx2(uint8_t* px, const uint16_t* a, const uint16_t* b, int t, const uint16_t* share, int n) {
  const __m256i tv = _mm256_set1_epi16(int16_t(t));
  int k = 0;
  for (; k + 16 <= n; k += 16) {
    const __m256i p = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(px + k)));
    const __m256i av = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + k));
    const __m256i bv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + k));
    const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(share + k));
    const __m256i o = _mm256_add_epi16(av, _mm256_srai_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(bv, av), tv), 6));
    const __m256i r = _mm256_add_epi16(p, _mm256_mulhrs_epi16(_mm256_slli_epi16(_mm256_sub_epi16(o, p), 7), sv));
    const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(r, r), _MM_SHUFFLE(3, 1, 2, 0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(px + k), _mm256_castsi256_si128(packed));
  }
  MixRowsBody(px + k, a + k, b + k, t, share + k, n - k);
}
#endif

}  // namespace

void CoarseRows::Begin(const uint16_t* grid, int gw, int gh, int scale, int outW, int offset) {
  grid_ = grid;
  spreadRow_[0] = spreadRow_[1] = -1;
  gh_ = std::max(1, gh);
  // The columns' texels and shares depend only on these: kept from the last call when they are the same.
  const int w = std::max(1, gw), s = std::max(1, scale), o = std::max(0, outW);
  if (w == gw_ && s == scale_ && o == outW_ && offset == offset_ && !runs_.empty()) return;
  gw_ = w;
  scale_ = s;
  outW_ = o;
  offset_ = offset;
  for (auto& sp : spread_) sp.resize(size_t(outW_) * 4);
  out_.resize(size_t(outW_) * 4);
  // Room for a whole last step of four columns.
  weight_.assign((size_t(outW_) + 4) * 4, 0);
  runs_.clear();
  const float inv = 1.0f / float(scale_);
  for (int x = 0; x < outW_; ++x) {
    const float f = std::clamp((float(x + offset_) + 0.5f) * inv - 0.5f, 0.0f, float(gw_ - 1));
    const int a = std::min(int(f), std::max(0, gw_ - 2));
    const int32_t left = a * 4, right = std::min(a + 1, gw_ - 1) * 4;
    // The right texel's share in 1/64 (exact for the scales of 4 and 8), one per value.
    const int16_t wt = a + 1 >= gw_ ? 0 : int16_t(std::lround((f - float(a)) * 64.0f));
    for (int c = 0; c < 4; ++c) weight_[size_t(x) * 4 + size_t(c)] = wt;
    if (runs_.empty() || runs_.back().left != left)
      runs_.push_back({x, x + 1, left, right});
    else
      runs_.back().x1 = x + 1;
  }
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
#if defined(ROWS_AVX2)
  if (HasAvx2()) {
    SpreadAvx2(t, runs_.data(), runs_.size(), weight_.data(), out);
    return out;
  }
#endif
  SpreadBody(t, runs_.data(), runs_.size(), weight_.data(), out);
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
  uint16_t* o = out_.data();
#if defined(ROWS_AVX2)
  if (HasAvx2()) {
    LerpAvx2(a, b, int16_t(t64), o, outW_ * 4);
    return o;
  }
#endif
  LerpBody(a, b, int16_t(t64), o, outW_ * 4);
  return o;
}

void MultiplyRow(uint8_t* px, const uint16_t* mul, const uint16_t* add, int n) {
#if defined(ROWS_AVX2)
  if (HasAvx2()) return MultiplyRowAvx2(px, mul, add, n);
#endif
  MultiplyRowBody(px, mul, add, n);
}

void MultiplyRows(uint8_t* px, const uint16_t* mulA, const uint16_t* mulB, int mulT, const uint16_t* addA,
                  const uint16_t* addB, int addT, int n) {
#if defined(ROWS_AVX2)
  if (HasAvx2()) return MultiplyRowsAvx2(px, mulA, mulB, mulT, addA, addB, addT, n);
#endif
  MultiplyRowsBody(px, mulA, mulB, mulT, addA, addB, addT, n);
}

void MixRow(uint8_t* px, const uint16_t* other, const uint16_t* share, int n) {
#if defined(ROWS_AVX2)
  if (HasAvx2()) return MixRowAvx2(px, other, share, n);
#endif
  MixRowBody(px, other, share, n);
}

void MixRows(uint8_t* px, const uint16_t* otherA, const uint16_t* otherB, int otherT, const uint16_t* share, int n) {
#if defined(ROWS_AVX2)
  if (HasAvx2()) return MixRowsAvx2(px, otherA, otherB, otherT, share, n);
#endif
  MixRowsBody(px, otherA, otherB, otherT, share, n);
}

}  // namespace eng
