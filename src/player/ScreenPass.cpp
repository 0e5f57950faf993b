#include "player/ScreenPass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "engine/render/PixelRows.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__SSE2__) && defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define COLOUR_AVX2 1
#endif

namespace {

constexpr int kFrostTile = 64;  // the frost's crystal tile, pixels a side

#if defined(__SSE2__)
// One distance step of the colour pass in fixed point for 16-bit lanes: k in 1/65536, the offsets in 1/128
// (and 1/64 for the frost's signed sums), q in 1/64.
struct FixedStep {
  uint16_t k[4], o[4];
  int16_t o64[4], q[4];
  float frost;
};
#endif

#if defined(COLOUR_AVX2)
bool HasAvx2() {
  static const bool yes = __builtin_cpu_supports("avx2");
  return yes;
}

// Four steps' eight bytes, one in each quarter.
__attribute__((target("avx2"))) inline __m256i Four(const void* a, const void* b, const void* c, const void* d) {
  int64_t v[4];
  std::memcpy(&v[0], a, 8);
  std::memcpy(&v[1], b, 8);
  std::memcpy(&v[2], c, 8);
  std::memcpy(&v[3], d, 8);
  return _mm256_set_epi64x(v[3], v[2], v[1], v[0]);
}
// A 16-bit value four times.
inline int64_t Rep4(int16_t f) { return static_cast<int64_t>(static_cast<uint64_t>(static_cast<uint16_t>(f)) * 0x0001000100010001ull); }

// The frost's share of each pixel of a row (0..1 in 1/32767), eight at a time: its reach at the pixel's
// distance step (as the steps' table holds it: the same arithmetic) times the crystal. Returns how many
// pixels it did.
__attribute__((target("avx2"))) int FrostRowAvx2(const int32_t* sx, const float* frostRow, int16_t* fx, int w, float fr) {
  const __m256 zero = _mm256_setzero_ps(), one = _mm256_set1_ps(1), scale = _mm256_set1_ps(32767), half = _mm256_set1_ps(0.5f);
  const __m256 perStep = _mm256_set1_ps(1.0f / 256), reach = _mm256_set1_ps(1.6f), back = _mm256_set1_ps(0.25f);
  const __m256 amount = _mm256_set1_ps(fr), gain = _mm256_set1_ps(1.4f);
  int x = 0;
  for (; x + 8 <= w; x += 8) {
    const __m256 e = _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(sx + x))), perStep);
    const __m256 fa = _mm256_mul_ps(_mm256_mul_ps(amount, _mm256_sub_ps(_mm256_mul_ps(e, reach), back)), gain);
    const __m256 tile = _mm256_loadu_ps(frostRow + (x & (kFrostTile - 1)));
    const __m256 f = _mm256_min_ps(_mm256_max_ps(_mm256_mul_ps(fa, tile), zero), one);
    const __m256i q = _mm256_cvttps_epi32(_mm256_add_ps(_mm256_mul_ps(f, scale), half));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(fx + x), _mm_packs_epi32(_mm256_castsi256_si128(q), _mm256_extracti128_si256(q, 1)));
  }
  return x;
}

// The fringes' moves of a row eight pixels at a time wherever each one's red and blue come from eight
// neighbours in a row (the SSE2 loop's test and masks, twice the width); returns how many pixels it did.
__attribute__((target("avx2"))) int FringeRowAvx2(uint8_t* r, const uint8_t* row, const int32_t* f, int w) {
  const __m256i redMask = _mm256_set1_epi32(0x000000FF), blueMask = _mm256_set1_epi32(0x00FF0000);
  const __m256i keepMask = _mm256_set1_epi32(static_cast<int>(0xFF00FF00u));
  int x = 0;
  for (; x + 8 <= w; x += 8, r += 32, f += 16) {
    if (f[14] != f[0] + 28 || f[15] != f[1] + 28) {
      for (int k = 0; k < 8; ++k) {
        r[k * 4] = row[static_cast<size_t>(f[k * 2])];
        r[k * 4 + 2] = row[static_cast<size_t>(f[k * 2 + 1])];
      }
      continue;
    }
    const __m256i own = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r));
    const __m256i red = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + f[0]));
    const __m256i blue = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + f[1] - 2));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(r),
                        _mm256_or_si256(_mm256_and_si256(own, keepMask),
                                        _mm256_or_si256(_mm256_and_si256(red, redMask), _mm256_and_si256(blue, blueMask))));
  }
  return x;
}

// The colour pass's pixels four at a time (the SSE2 pairs' arithmetic, two pairs in the two halves of each
// register): returns how many pixels of the row it did, a multiple of four.
__attribute__((target("avx2"))) int ColourRowAvx2(uint8_t* px, int w, const int32_t* sx, const int16_t* fx,
                                                  const FixedStep* fixed, const uint16_t* uAFixed,
                                                  const uint16_t* uBFixed, bool frosty) {
  const __m256i z = _mm256_setzero_si256();
  const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const __m256i lumW = _mm256_set_epi16(0, 29, 150, 77, 0, 29, 150, 77, 0, 29, 150, 77, 0, 29, 150, 77);
  const __m256i ua = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(uAFixed)));
  const __m256i ub = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(uBFixed)));
  int x = 0;
  for (; x + 4 <= w; x += 4, px += 16) {
    const __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px));
    const __m256i v = _mm256_cvtepu8_epi16(in);
    const __m256i m = _mm256_madd_epi16(v, lumW);
    const __m256i l32 = _mm256_add_epi32(m, _mm256_bsrli_epi128(m, 4));
    const __m256i lum = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(l32, _MM_SHUFFLE(0, 0, 0, 0)), _MM_SHUFFLE(0, 0, 0, 0));
    const __m256i u = _mm256_adds_epu16(_mm256_mulhi_epu16(lum, ua), _mm256_mulhi_epu16(_mm256_slli_epi16(v, 8), ub));
    const FixedStep& s0 = fixed[sx[x]];
    const FixedStep& s1 = fixed[sx[x + 1]];
    const FixedStep& s2 = fixed[sx[x + 2]];
    const FixedStep& s3 = fixed[sx[x + 3]];
    const __m256i t = _mm256_mulhi_epu16(u, Four(s0.k, s1.k, s2.k, s3.k));
    __m256i out;
    if (!frosty) {
      out = _mm256_srli_epi16(_mm256_adds_epu16(t, Four(s0.o, s1.o, s2.o, s3.o)), 7);
    } else {
      const __m256i t64 = _mm256_srli_epi16(t, 1);
      const __m256i f4 = _mm256_set_epi64x(Rep4(fx[x + 3]), Rep4(fx[x + 2]), Rep4(fx[x + 1]), Rep4(fx[x]));
      const __m256i d = _mm256_slli_epi16(_mm256_mulhi_epi16(_mm256_subs_epi16(Four(s0.q, s1.q, s2.q, s3.q), t64), f4), 1);
      out = _mm256_srai_epi16(_mm256_adds_epi16(_mm256_adds_epi16(t64, Four(s0.o64, s1.o64, s2.o64, s3.o64)), d), 6);
    }
    // Each half's two pixels packed to its low eight bytes, then the halves' low bytes brought together.
    const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(out, z), _MM_SHUFFLE(3, 1, 2, 0));
    const __m128i res = _mm256_castsi256_si128(packed);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(px), _mm_or_si128(_mm_and_si128(in, alphaMask), _mm_andnot_si128(alphaMask, res)));
  }
  return x;
}
#endif

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Frost's crystals: a tile of sharp bright specks, repeated over the screen.
const std::vector<float>& FrostTile() {
  static const std::vector<float> tile = [] {
    std::vector<float> t(kFrostTile * kFrostTile);
    for (int y = 0; y < kFrostTile; ++y)
      for (int x = 0; x < kFrostTile; ++x) {
        uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u;
        h ^= h >> 13;
        h *= 0x5bd1e995u;
        h ^= h >> 15;
        const float n = static_cast<float>(h & 0xFFFF) / 65535.0f;
        // Streaks along the diagonals, like frost on a pane.
        const float streak = 0.5f + 0.5f * std::sin(static_cast<float>(x + y) * 0.45f) * std::sin(static_cast<float>(x - y) * 0.3f);
        t[static_cast<size_t>(y * kFrostTile + x)] = Clamp01(0.35f + 0.45f * streak + 0.4f * (n - 0.5f));
      }
    return t;
  }();
  return tile;
}

}  // namespace

bool ScreenPassParams::Active() const {
  return flip || heat > 0.01f || chromaPixels >= 0.5f || blur > 0.01f || bright < 0.999f || lift > 0.002f ||
         pain > 0.002f || tunnel > 0.002f || dim > 0.002f || desaturate > 0.002f || frost > 0.002f || veil > 0.002f ||
         brain > 0.002f || dirt > 0.002f || vignette > 0.002f;
}

void ScreenPass::Apply(uint8_t* rgba, int w, int h, int pitch, const ScreenPassParams& p) {
  if (!rgba || w <= 0 || h <= 0) return;
  if (p.flip) Flip(rgba, w, h, pitch);
  // Every step after the flip works on each row alone (the blur's averages once their rows are moved), so
  // they run a band of rows at a time while the rows are still in the cache: the shimmer's and the
  // fringes' moves then the blur's sums, a band at a time; then the blur's mix and the colour, a row at a time.
  const bool heat = p.heat > 0.01f, fringes = p.chromaPixels >= 0.5f;
  const RowsFn move = [&](int y0, int y1) {
    if (heat) Shimmer(rgba, w, h, pitch, p, y0, y1);
    if (fringes) Fringes(rgba, w, pitch, p.chromaPixels, y0, y1);
  };
  RowsFn before;
  if (p.blur > 0.01f) {
    Blur(rgba, w, h, pitch, Clamp01(p.blur), heat || fringes ? move : RowsFn());
    before = [&](int y0, int y1) { BlurMix(rgba, w, pitch, y0, y1); };
  } else if (heat || fringes) {
    before = move;
  }
  Colour(rgba, w, h, pitch, p, before);
}

void ScreenPass::Flip(uint8_t* rgba, int w, int h, int pitch) {
  std::vector<uint8_t> row(static_cast<size_t>(w) * 4);
  for (int y = 0; y < h / 2; ++y) {
    uint8_t* a = rgba + static_cast<std::ptrdiff_t>(y) * pitch;
    uint8_t* b = rgba + static_cast<std::ptrdiff_t>(h - 1 - y) * pitch;
    std::memcpy(row.data(), a, row.size());
    std::memcpy(a, b, row.size());
    std::memcpy(b, row.data(), row.size());
  }
}

void ScreenPass::Shimmer(uint8_t* rgba, int w, int h, int pitch, const ScreenPassParams& p, int y0, int y1) {
  // Rows sway sideways, a little more near the bottom, where the hot air rises from.
  const float amp = Clamp01(p.heat) * std::max(1.0f, static_cast<float>(w) / 480.0f);
  for (int y = y0; y < y1; ++y) {
    const float fy = static_cast<float>(y) / static_cast<float>(h);
    const int shift = static_cast<int>(std::lround(amp * (0.6f + 0.8f * fy) *
                                                   std::sin(static_cast<float>(y) * 0.09f + p.time * 5.0f)));
    if (shift == 0) continue;
    // The row moved by `shift` whole pixels in place, its end pixel repeated into the gap.
    uint8_t* r = rgba + static_cast<std::ptrdiff_t>(y) * pitch;
    const int s = std::clamp(shift, -(w - 1), w - 1);
    uint8_t end[4];
    if (s > 0) {
      std::memcpy(end, r, 4);
      std::memmove(r + s * 4, r, static_cast<size_t>(w - s) * 4);
      for (int x = 0; x < s; ++x) std::memcpy(r + x * 4, end, 4);
    } else {
      std::memcpy(end, r + static_cast<size_t>(w - 1) * 4, 4);
      std::memmove(r, r - s * 4, static_cast<size_t>(w + s) * 4);
      for (int x = w + s; x < w; ++x) std::memcpy(r + x * 4, end, 4);
    }
  }
}

void ScreenPass::Fringes(uint8_t* rgba, int w, int pitch, float pixels, int y0, int y1) {
  // Red pulled outward and blue inward, more the farther from the centre.
  static thread_local std::vector<uint8_t> row;
  static thread_local std::vector<int32_t> from;  // by column: where its red and its blue come from
  static thread_local int fromW = -1;
  static thread_local float fromPixels = 0;
  static thread_local bool moves = false;
  if (fromW != w || fromPixels != pixels) {
    fromW = w;
    fromPixels = pixels;
    row.resize(static_cast<size_t>(w) * 4);
    from.resize(static_cast<size_t>(w) * 2);
    const float half = static_cast<float>(w) * 0.5f;
    moves = false;
    for (int x = 0; x < w; ++x) {
      const int k = static_cast<int>(pixels * (static_cast<float>(x) - half) / half);
      from[static_cast<size_t>(x) * 2] = std::clamp(x - k, 0, w - 1) * 4;
      from[static_cast<size_t>(x) * 2 + 1] = std::clamp(x + k, 0, w - 1) * 4 + 2;
      moves = moves || k != 0;
    }
  }
  if (!moves) return;
  for (int y = y0; y < y1; ++y) {
    uint8_t* r = rgba + static_cast<std::ptrdiff_t>(y) * pitch;
    std::memcpy(row.data(), r, row.size());
    const int32_t* f = from.data();
    int x = 0;
#if defined(COLOUR_AVX2)
    if (HasAvx2()) {
      x = FringeRowAvx2(r, row.data(), f, w);
      r += std::ptrdiff_t(x) * 4;
      f += std::ptrdiff_t(x) * 2;
    }
#endif
#if defined(__SSE2__)
    // Four pixels at once wherever their red and their blue each come from four neighbours in a row
    // (everywhere but where the shift changes or the edge holds): the green and alpha stay.
    const __m128i redMask = _mm_set1_epi32(0x000000FF), blueMask = _mm_set1_epi32(0x00FF0000);
    const __m128i keepMask = _mm_set1_epi32(static_cast<int>(0xFF00FF00u));
    for (; x + 4 <= w; x += 4, r += 16, f += 8) {
      if (f[6] != f[0] + 12 || f[7] != f[1] + 12) {
        for (int k = 0; k < 4; ++k) {
          r[k * 4] = row[static_cast<size_t>(f[k * 2])];
          r[k * 4 + 2] = row[static_cast<size_t>(f[k * 2 + 1])];
        }
        continue;
      }
      const __m128i own = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r));
      const __m128i red = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row.data() + f[0]));
      const __m128i blue = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row.data() + f[1] - 2));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(r),
                       _mm_or_si128(_mm_and_si128(own, keepMask),
                                    _mm_or_si128(_mm_and_si128(red, redMask), _mm_and_si128(blue, blueMask))));
    }
#endif
    for (; x < w; ++x, r += 4, f += 2) {
      r[0] = row[static_cast<size_t>(f[0])];
      r[2] = row[static_cast<size_t>(f[1])];
    }
  }
}

namespace {
// The blur's averages, spread back a row at a time by BlurMix, and the blurred colour's share of each value.
thread_local std::vector<uint16_t> blurCells, blurShare;
thread_local eng::CoarseRows blurRows;
}  // namespace

void ScreenPass::Blur(uint8_t* rgba, int w, int h, int pitch, float amount, const RowsFn& before) {
  // Box averages of 8 x 8 pixels, spread back bilinearly and mixed in (BlurMix), a row at a time in fixed point.
  constexpr int kCell = 8;
  const int sw = (w + kCell - 1) / kCell, sh = (h + kCell - 1) / kCell;
  static thread_local std::vector<uint32_t> sums;
  std::vector<uint16_t>& cells = blurCells;
  std::vector<uint16_t>& share = blurShare;
  sums.assign(static_cast<size_t>(sw) * 3, 0u);
  cells.resize(static_cast<size_t>(sw) * static_cast<size_t>(sh) * 4);
  for (int cy = 0; cy < sh; ++cy) {
    std::fill(sums.begin(), sums.end(), 0u);
    const int y0 = cy * kCell, y1 = std::min(h, y0 + kCell);
    if (before) before(y0, y1);
    // Whole cells: eight pixels' RGBA a row at a time in 16-bit lanes (at most 8 x 4 x 255 per lane).
    int whole = 0;
#if defined(__SSE2__)
    whole = w / kCell;
    static thread_local std::vector<uint16_t> acc;
    acc.assign(static_cast<size_t>(whole) * 8, 0);
    const __m128i z = _mm_setzero_si128();
    for (int y = y0; y < y1; ++y) {
      const uint8_t* r = rgba + static_cast<std::ptrdiff_t>(y) * pitch;
      for (int cx = 0; cx < whole; ++cx) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r + cx * kCell * 4));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r + cx * kCell * 4 + 16));
        const __m128i sum = _mm_add_epi16(_mm_add_epi16(_mm_unpacklo_epi8(a, z), _mm_unpackhi_epi8(a, z)),
                                          _mm_add_epi16(_mm_unpacklo_epi8(b, z), _mm_unpackhi_epi8(b, z)));
        __m128i* at = reinterpret_cast<__m128i*>(&acc[static_cast<size_t>(cx) * 8]);
        _mm_storeu_si128(at, _mm_add_epi16(_mm_loadu_si128(at), sum));
      }
    }
    for (int cx = 0; cx < whole; ++cx) {
      const uint16_t* lanes = &acc[static_cast<size_t>(cx) * 8];
      uint32_t* s3 = &sums[static_cast<size_t>(cx) * 3];
      for (int k = 0; k < 3; ++k) s3[k] = static_cast<uint32_t>(lanes[k]) + lanes[k + 4];
    }
#endif
    for (int y = y0; y < y1; ++y) {
      const uint8_t* r = rgba + static_cast<std::ptrdiff_t>(y) * pitch;
      for (int cx = whole; cx < sw; ++cx) {
        const int x0 = cx * kCell, x1 = std::min(w, x0 + kCell);
        uint32_t a = 0, b = 0, c = 0;
        for (int x = x0; x < x1; ++x) {
          a += r[x * 4];
          b += r[x * 4 + 1];
          c += r[x * 4 + 2];
        }
        uint32_t* s3 = &sums[static_cast<size_t>(cx) * 3];
        s3[0] += a;
        s3[1] += b;
        s3[2] += c;
      }
    }
    for (int cx = 0; cx < sw; ++cx) {
      const uint32_t n = static_cast<uint32_t>((std::min(w, cx * kCell + kCell) - cx * kCell) * (y1 - y0));
      uint16_t* cell = &cells[(static_cast<size_t>(cy) * static_cast<size_t>(sw) + static_cast<size_t>(cx)) * 4];
      for (int k = 0; k < 3; ++k) cell[k] = static_cast<uint16_t>((sums[static_cast<size_t>(cx) * 3 + static_cast<size_t>(k)] + n / 2) / n);
      cell[3] = 0;
    }
  }
  // The blurred colour's share of each value; the alpha keeps its own.
  const uint16_t s = static_cast<uint16_t>(std::lround(amount * 256.0f));
  share.resize(static_cast<size_t>(w) * 4);
  for (size_t k = 0; k < share.size(); ++k) share[k] = (k & 3) == 3 ? 0 : s;
  blurRows.Begin(cells.data(), sw, sh, kCell, w);
}

void ScreenPass::BlurMix(uint8_t* rgba, int w, int pitch, int y0, int y1) {
  for (int y = y0; y < y1; ++y) {
    const uint16_t *a = nullptr, *b = nullptr;
    const int t = blurRows.Pair(y, &a, &b);
    eng::MixRows(rgba + static_cast<std::ptrdiff_t>(y) * pitch, a, b, t, blurShare.data(), w * 4);
  }
}

void ScreenPass::SmoothEdges(uint8_t* rgba, int w, int h, int pitch, const ScreenPassParams& p, const RowsFn& before) {
  // Without casts or frost every pixel is its value times K plus C, K and C smooth over the screen:
  // both on a coarse grid, spread back bilinearly a row at a time. The grid is moved by half a cell, its
  // first texels on the screen's edge, so that the edges are not held flat.
  // 8 x 8 pixels at 1280 x 720, finer on smaller frames, where a cell would be a larger share of the edge.
  const int kCell = std::clamp(std::min(w, h) / 90, 1, 8), offset = kCell / 2;
  const float painPulse = Clamp01(p.pain) * Clamp01(p.painOpacity) * (0.85f + 0.15f * std::sin(p.time * 7.0f));
  const float mult = Clamp01(p.bright) * (1 - Clamp01(p.dim));
  const float lift = Clamp01(p.lift) * 255.0f;
  const float tunnel = Clamp01(p.tunnel), veil = Clamp01(p.veil), dirt = Clamp01(p.dirt), vig = Clamp01(p.vignette);
  const float painPower = std::max(0.25f, p.painPower);
  const float veilColour[3] = {184, 178, 168}, dirtColour[3] = {112, 89, 64};
  const float painColour[3] = {p.painColor.r * 255, p.painColor.g * 255, p.painColor.b * 255};
  const float darkColour[3] = {p.darknessColor.r * 255, p.darknessColor.g * 255, p.darknessColor.b * 255};
  const float keepVeil = veil > 0.001f ? 1 - veil : 1;
  const int gw = w / kCell + 2, gh = h / kCell + 2;
  static thread_local std::vector<uint16_t> mulGrid, addGrid;
  static thread_local eng::CoarseRows mulRows, addRows;
  // The grids stay while nothing they are made of changes (the New look's constant vignette, a steady tunnel).
  const std::vector<float> key = {float(w), float(h), painPulse, mult, lift, tunnel, veil, dirt, vig, painPower,
                                  p.vignettePower, painColour[0], painColour[1], painColour[2], darkColour[0],
                                  darkColour[1], darkColour[2]};
  static thread_local std::vector<float> madeFrom;
  const bool same = key == madeFrom;
  madeFrom = key;
  mulGrid.resize(static_cast<size_t>(gw) * static_cast<size_t>(gh) * 4);
  addGrid.resize(mulGrid.size());
  // The edge weights' powers by cell stay while the size and the powers do (a pulsing pain remakes the grids
  // every frame, the powers not).
  static thread_local std::vector<float> vigPow, painPow;
  static thread_local std::vector<float> powsFrom;
  const std::vector<float> powKey = {float(w), float(h), p.vignettePower, painPower};
  if (!same && powKey != powsFrom) {
    powsFrom = powKey;
    vigPow.clear();
    painPow.clear();
  }
  const size_t cells = static_cast<size_t>(gw) * static_cast<size_t>(gh);
  const bool makeVig = !same && vig > 0.001f && vigPow.size() != cells;
  const bool makePain = !same && painPulse > 0.001f && painPow.size() != cells;
  if (makeVig) vigPow.resize(cells);
  if (makePain) painPow.resize(cells);
  for (int j = 0; j < gh && !same; ++j) {
    const float dy = (static_cast<float>(j * kCell - offset) + kCell * 0.5f) / static_cast<float>(h) * 2 - 1;
    for (int i = 0; i < gw; ++i) {
      const float dx = (static_cast<float>(i * kCell - offset) + kCell * 0.5f) / static_cast<float>(w) * 2 - 1;
      const float e = std::min(1.0f, dx * dx * 0.5f + dy * dy * 0.5f);
      const size_t cell = static_cast<size_t>(j) * static_cast<size_t>(gw) + static_cast<size_t>(i);
      if (makeVig) vigPow[cell] = std::pow(e, p.vignettePower);
      if (makePain) painPow[cell] = std::pow(e, painPower * 0.5f);
      float k = mult * keepVeil, c[3];
      for (int ch = 0; ch < 3; ++ch) c[ch] = lift * keepVeil + (veil > 0.001f ? veilColour[ch] * veil : 0.0f);
      auto toward = [&](const float* colour, float a) {
        k *= 1 - a;
        for (int ch = 0; ch < 3; ++ch) c[ch] += (colour[ch] - c[ch]) * a;
      };
      if (vig > 0.001f) {
        const float v = 1 - vig * vigPow[cell];
        k *= v;
        for (float& ch : c) ch *= v;
      }
      if (dirt > 0.001f) toward(dirtColour, dirt * 0.6f * e);
      if (painPulse > 0.001f) toward(painColour, Clamp01(painPulse * painPow[cell] * 1.6f));
      if (tunnel > 0.001f) toward(darkColour, Clamp01(tunnel * (0.3f + 1.6f * e)));
      uint16_t* m = &mulGrid[(static_cast<size_t>(j) * static_cast<size_t>(gw) + static_cast<size_t>(i)) * 4];
      uint16_t* a = &addGrid[(static_cast<size_t>(j) * static_cast<size_t>(gw) + static_cast<size_t>(i)) * 4];
      const uint16_t kf = static_cast<uint16_t>(std::lround(std::clamp(k, 0.0f, 1.0f) * 256.0f));
      for (int ch = 0; ch < 3; ++ch) {
        m[ch] = kf;
        a[ch] = static_cast<uint16_t>(std::lround(std::clamp(c[ch], 0.0f, 255.0f)));
      }
      m[3] = 256;  // the alpha stays
      a[3] = 0;
    }
  }
  mulRows.Begin(mulGrid.data(), gw, gh, kCell, w, offset);
  addRows.Begin(addGrid.data(), gw, gh, kCell, w, offset);
  for (int y = 0; y < h; ++y) {
    if (before) before(y, y + 1);
    bool noAdd = false;
    const uint16_t *ma = nullptr, *mb = nullptr, *aa = nullptr, *ab = nullptr;
    const int mt = mulRows.Pair(y, &ma, &mb);
    const int at = addRows.Pair(y, &aa, &ab, &noAdd);
    eng::MultiplyRows(rgba + static_cast<std::ptrdiff_t>(y) * pitch, ma, mb, mt, noAdd ? nullptr : aa, ab, at, w * 4);
  }
}

void ScreenPass::Colour(uint8_t* rgba, int w, int h, int pitch, const ScreenPassParams& p, const RowsFn& before) {
  const float painPulse = Clamp01(p.pain) * Clamp01(p.painOpacity) * (0.85f + 0.15f * std::sin(p.time * 7.0f));
  const float sat = 1 - Clamp01(p.desaturate);
  // The casts: cold blue, warm orange, brain damage violet.
  const float fr = Clamp01(p.frost), he = Clamp01(p.heat), br = Clamp01(p.brain);
  const float tr = (1 - 0.18f * fr) * (1 + 0.12f * he) * (1 - 0.1f * br);
  const float tg = (1 - 0.06f * fr) * (1 - 0.04f * he) * (1 - 0.22f * br);
  const float tb = (1 + 0.1f * fr) * (1 - 0.2f * he) * (1 + 0.05f * br);
  const float mult = Clamp01(p.bright) * (1 - Clamp01(p.dim));
  const float lift = Clamp01(p.lift) * 255.0f;
  const float tunnel = Clamp01(p.tunnel), veil = Clamp01(p.veil), dirt = Clamp01(p.dirt);
  const float vig = Clamp01(p.vignette);
  const bool edges = painPulse > 0.001f || tunnel > 0.001f || fr > 0.001f || dirt > 0.001f || vig > 0.001f;
  const bool casts = sat < 0.999f || fr > 0.001f || he > 0.001f || br > 0.001f;
  if (!edges && !casts && mult > 0.999f && lift < 0.5f && veil < 0.001f) {
    if (before) before(0, h);
    return;
  }
  if (!casts && fr <= 0.001f) {
    SmoothEdges(rgba, w, h, pitch, p, before);
    return;
  }
  const float dr = p.darknessColor.r * 255, dg = p.darknessColor.g * 255, db = p.darknessColor.b * 255;
  const float pr = p.painColor.r * 255, pg = p.painColor.g * 255, pb = p.painColor.b * 255;
  const float painPower = std::max(0.25f, p.painPower);
  // e^power for the edge weights, by e in 1/256 steps (pow per pixel is too slow).
  constexpr int kSteps = 256;
  float vigLut[kSteps + 1], painLut[kSteps + 1];
  for (int i = 0; i <= kSteps; ++i) {
    const float e = static_cast<float>(i) / kSteps;
    vigLut[i] = 1 - vig * std::pow(e, p.vignettePower);
    painLut[i] = Clamp01(painPulse * std::pow(e, painPower * 0.5f) * 1.6f);
  }
  const std::vector<float>& frostTile = FrostTile();
  // Distance from the centre, squared, 0 there and 1 in the corners: by column and by row.
  std::vector<float> ex(static_cast<size_t>(w));
  for (int x = 0; x < w; ++x) {
    const float d = (static_cast<float>(x) + 0.5f) / static_cast<float>(w) * 2 - 1;
    ex[static_cast<size_t>(x)] = d * d * 0.5f;
  }
  // Everything before the edges is one colour transform, the same for every pixel:
  // per channel, lum * A + value * B + O (the loss of colour, the casts, brightness and the veil).
  const float tint[3] = {tr, tg, tb};
  const float veilColour[3] = {184, 178, 168};
  const float keepVeil = veil > 0.001f ? 1 - veil : 1;
  float A[3], B[3], O[3];
  for (int c = 0; c < 3; ++c) {
    A[c] = (casts ? (1 - sat) * tint[c] : 0.0f) * mult * keepVeil;
    B[c] = (casts ? sat * tint[c] : 1.0f) * mult * keepVeil;
    O[c] = lift * keepVeil + (veil > 0.001f ? veilColour[c] * veil : 0.0f);
  }
  // The edges by distance step: x * K1 + C1 (vignette, dirt), the frost, then x * K2 + C2 (pain, tunnel).
  const float dirtColour[3] = {112, 89, 64}, frostColour[3] = {215, 235, 250};
  const float painColour[3] = {pr, pg, pb}, darkColour[3] = {dr, dg, db};
  // Per pixel in four float lanes (RGBA; the alpha keeps its own value). By distance step, without frost:
  // out = lum * a + value * b + o. With frost: out = u * r * (1 - f) + p + q * f, u = lum * A + value * B
  // the colour transform, f the frost's share there (its reach at the step times the crystal).
  typedef float F4 __attribute__((vector_size(16)));
  struct Step {
    F4 a, b, o;  // without frost
    F4 p, q;     // with frost
    float r, frost;
  };
  static thread_local std::vector<Step> steps;
  const int nSteps = edges ? kSteps + 1 : 1;
  steps.resize(static_cast<size_t>(nSteps));
  const bool frosty = fr > 0.001f;
  for (int i = 0; i < nSteps; ++i) {
    const float e = static_cast<float>(i) / kSteps;
    float k1 = 1, c1[3] = {0, 0, 0}, k2 = 1, c2[3] = {0, 0, 0}, fa = 0;
    if (edges) {
      if (vig > 0.001f) k1 = vigLut[i];
      if (dirt > 0.001f) {
        const float a = dirt * 0.6f * e;
        for (int c = 0; c < 3; ++c) c1[c] = dirtColour[c] * a;
        k1 *= 1 - a;
      }
      if (frosty) fa = fr * (e * 1.6f - 0.25f) * 1.4f;
      const float ap = painPulse > 0.001f ? painLut[i] : 0.0f;
      const float at = tunnel > 0.001f ? Clamp01(tunnel * (0.3f + 1.6f * e)) : 0.0f;
      k2 = (1 - ap) * (1 - at);
      for (int c = 0; c < 3; ++c) c2[c] = painColour[c] * ap * (1 - at) + darkColour[c] * at;
    }
    Step& st = steps[static_cast<size_t>(i)];
    for (int c = 0; c < 3; ++c) {
      st.a[c] = A[c] * k1 * k2;
      st.b[c] = B[c] * k1 * k2;
      // Half a step added here, so that truncating rounds.
      st.o[c] = (O[c] * k1 + c1[c]) * k2 + c2[c] + 0.5f;
      st.p[c] = st.o[c];
      st.q[c] = k2 * (frostColour[c] - O[c] * k1 - c1[c]);
    }
    st.a[3] = st.o[3] = st.p[3] = st.q[3] = 0;
    st.b[3] = 1;
    st.r = k1 * k2;
    st.frost = fa;
  }
  const F4 uA = {A[0], A[1], A[2], 0}, uB = {B[0], B[1], B[2], 0};
  static thread_local std::vector<int32_t> stepX;
  stepX.assign(static_cast<size_t>(w), 0);
  [[maybe_unused]] constexpr float kR = 77.0f / 256, kG = 150.0f / 256, kB = 29.0f / 256;
  [[maybe_unused]] const Step* table = steps.data();
#if defined(__SSE2__)
  // The same steps in fixed point for the 16-bit lanes: k in 1/65536, the offsets in 1/128 (and 1/64 for the
  // frost's signed sums), q in 1/64; the colour transform's factors in 1/32768, for two pixels.
  static thread_local std::vector<FixedStep> fixedSteps;
  static thread_local std::vector<int16_t> frostX;
  fixedSteps.resize(steps.size());
  frostX.assign(static_cast<size_t>(w), 0);
  auto fix = [](float v, float scale, float lo, float hi) { return static_cast<int>(std::lround(std::clamp(v * scale, lo, hi))); };
  for (size_t i = 0; i < steps.size(); ++i) {
    const Step& st = steps[i];
    FixedStep& f = fixedSteps[i];
    for (int c = 0; c < 4; ++c) {
      f.k[c] = static_cast<uint16_t>(fix(st.r, 65536, 0, 65535));
      f.o[c] = static_cast<uint16_t>(fix(st.o[c], 128, 0, 65535));
      f.o64[c] = static_cast<int16_t>(fix(st.p[c], 64, -32768, 32767));
      f.q[c] = static_cast<int16_t>(fix(st.q[c], 64, -32768, 32767));
    }
    f.frost = st.frost;
  }
  const FixedStep* fixed = fixedSteps.data();
  uint16_t uAFixed[8], uBFixed[8];
  for (int k = 0; k < 8; ++k) {
    const int c = k & 3;
    uAFixed[k] = static_cast<uint16_t>(c == 3 ? 0 : fix(uA[c], 32768, 0, 65535));
    uBFixed[k] = static_cast<uint16_t>(c == 3 ? 0 : fix(uB[c], 32768, 0, 65535));
  }
#endif
  for (int y = 0; y < h; ++y) {
    if (before) before(y, y + 1);
    uint8_t* px = rgba + static_cast<std::ptrdiff_t>(y) * pitch;
    const float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(h) * 2 - 1;
    const float ey = dy * dy * 0.5f;
    int32_t* sx = stepX.data();
    const float* frostRow = frostTile.data() + static_cast<size_t>((y % kFrostTile) * kFrostTile);
#if defined(__SSE2__)
    if (edges) {
      const __m128 eyv = _mm_set1_ps(ey), steps4 = _mm_set1_ps(static_cast<float>(kSteps)), half4 = _mm_set1_ps(0.5f);
      int x = 0;
      for (; x + 4 <= w; x += 4) {
        const __m128 e = _mm_add_ps(_mm_mul_ps(_mm_add_ps(_mm_loadu_ps(&ex[static_cast<size_t>(x)]), eyv), steps4), half4);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(sx + x), _mm_cvttps_epi32(_mm_min_ps(e, steps4)));
      }
      for (; x < w; ++x) sx[x] = std::min(kSteps, static_cast<int>((ex[static_cast<size_t>(x)] + ey) * kSteps + 0.5f));
    }
    int16_t* fx = frostX.data();
    if (frosty) {
      // The frost's share of each pixel, 0..1 in 1/32767.
      const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1), scale = _mm_set1_ps(32767), half = _mm_set1_ps(0.5f);
      int x = 0;
#if defined(COLOUR_AVX2)
      if (HasAvx2()) x = FrostRowAvx2(sx, frostRow, fx, w, fr);
#endif
      for (; x + 8 <= w; x += 8) {
        __m128i q[2];
        for (int k = 0; k < 2; ++k) {
          const int at = x + k * 4;
          const __m128 fs = _mm_set_ps(fixed[sx[at + 3]].frost, fixed[sx[at + 2]].frost, fixed[sx[at + 1]].frost, fixed[sx[at]].frost);
          const __m128 f = _mm_min_ps(_mm_max_ps(_mm_mul_ps(fs, _mm_loadu_ps(frostRow + (at & (kFrostTile - 1)))), zero), one);
          q[k] = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(f, scale), half));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(fx + x), _mm_packs_epi32(q[0], q[1]));
      }
      for (; x < w; ++x)
        fx[x] = static_cast<int16_t>(std::clamp(fixed[sx[x]].frost * frostRow[x & (kFrostTile - 1)], 0.0f, 1.0f) * 32767 + 0.5f);
    }
    // Two pixels at a time in 16-bit lanes. u = lum * A + value * B in 1/128 (lum and values times 256,
    // the factors in 1/32768), t = u * k; without frost out = t + o, with frost t + o + f * (q - t) in 1/64
    // with saturation. Truncated at the end: the offsets carry the half step. The alpha comes from the input.
    const __m128i z = _mm_setzero_si128();
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i lumW = _mm_set_epi16(0, 29, 150, 77, 0, 29, 150, 77);
    const __m128i ua = _mm_loadu_si128(reinterpret_cast<const __m128i*>(uAFixed)), ub = _mm_loadu_si128(reinterpret_cast<const __m128i*>(uBFixed));
    auto pair = [&](const uint8_t* in8, uint8_t* out8, int x0, int x1) {
      const __m128i in = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(in8));
      const __m128i v = _mm_unpacklo_epi8(in, z);
      const __m128i m = _mm_madd_epi16(v, lumW);
      const __m128i l32 = _mm_add_epi32(m, _mm_srli_si128(m, 4));
      const __m128i lum = _mm_shufflehi_epi16(_mm_shufflelo_epi16(l32, _MM_SHUFFLE(0, 0, 0, 0)), _MM_SHUFFLE(0, 0, 0, 0));
      const __m128i u = _mm_adds_epu16(_mm_mulhi_epu16(lum, ua), _mm_mulhi_epu16(_mm_slli_epi16(v, 8), ub));
      const FixedStep& s0 = fixed[sx[x0]];
      const FixedStep& s1 = fixed[sx[x1]];
      auto two = [](const void* a, const void* b) {
        return _mm_unpacklo_epi64(_mm_loadl_epi64(static_cast<const __m128i*>(a)), _mm_loadl_epi64(static_cast<const __m128i*>(b)));
      };
      const __m128i t = _mm_mulhi_epu16(u, two(s0.k, s1.k));
      __m128i out;
      if (!frosty) {
        out = _mm_srli_epi16(_mm_adds_epu16(t, two(s0.o, s1.o)), 7);
      } else {
        const __m128i t64 = _mm_srli_epi16(t, 1);
        const __m128i f = _mm_unpacklo_epi64(_mm_cvtsi32_si128(fx[x0]), _mm_cvtsi32_si128(fx[x1]));
        const __m128i f4 = _mm_shufflehi_epi16(_mm_shufflelo_epi16(f, _MM_SHUFFLE(0, 0, 0, 0)), _MM_SHUFFLE(0, 0, 0, 0));
        const __m128i d = _mm_slli_epi16(_mm_mulhi_epi16(_mm_subs_epi16(two(s0.q, s1.q), t64), f4), 1);
        out = _mm_srai_epi16(_mm_adds_epi16(_mm_adds_epi16(t64, two(s0.o64, s1.o64)), d), 6);
      }
      const __m128i packed = _mm_packus_epi16(out, z);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(out8), _mm_or_si128(_mm_and_si128(in, alphaMask), _mm_andnot_si128(alphaMask, packed)));
    };
    int x = 0;
#if defined(COLOUR_AVX2)
    if (HasAvx2()) {
      x = ColourRowAvx2(px, w, sx, fx, fixed, uAFixed, uBFixed, frosty);
      px += std::ptrdiff_t(x) * 4;
    }
#endif
    for (; x + 2 <= w; x += 2, px += 8) pair(px, px, x, x + 1);
    if (x < w) {
      uint8_t two[8];
      std::memcpy(two, px, 4);
      std::memcpy(two + 4, px, 4);
      pair(two, two, x, x);
      std::memcpy(px, two, 4);
    }
#else
    if (edges)
      for (int x = 0; x < w; ++x) sx[x] = std::min(kSteps, static_cast<int>((ex[static_cast<size_t>(x)] + ey) * kSteps + 0.5f));
    for (int x = 0; x < w; ++x, px += 4) {
      const Step& st = table[sx[x]];
      float v[4] = {float(px[0]), float(px[1]), float(px[2]), float(px[3])};
      const float lum = kR * v[0] + kG * v[1] + kB * v[2];
      const float f = frosty ? std::clamp(st.frost * frostRow[x & (kFrostTile - 1)], 0.0f, 1.0f) : 0.0f;
      for (int c = 0; c < 3; ++c) {
        const float o = frosty ? (lum * uA[c] + v[c] * uB[c]) * (st.r * (1 - f)) + st.p[c] + st.q[c] * f
                               : lum * st.a[c] + v[c] * st.b[c] + st.o[c];
        px[c] = static_cast<uint8_t>(std::clamp(o, 0.0f, 255.0f));
      }
    }
#endif
  }
}
