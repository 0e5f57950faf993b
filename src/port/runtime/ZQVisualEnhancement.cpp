/*
 * Grades the finished frame on the CPU with exposure, tone mapping, bloom and film grain. The
 * service owns a volume whose Draw hands the frame's pixels to the profile's Apply, which rewrites
 * them in place. Apply first gathers bloom from the untouched pixels, then treats the rows with a
 * tone table, the blurred bloom and a shifted noise tile. AVX2, SSE2 and plain loops share that
 * last step and use the same integer arithmetic, so a change to one has to be made in the others.
 * The service enables the volume in the gameplay scene while New graphics are not in use.
 */
#include "port/runtime/ZQVisualEnhancement.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__SSE2__) && defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#endif

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/render/RenderDraw.h"
#include "port/runtime/ZQGraphicsModeConfig.h"
#include "port/runtime/ZQGraphicsQuality.h"

ZQVisualEnhancement* ZQVisualEnhancement::instance = nullptr;

namespace {

const bool kRegistered = [] {
  eng::Statics::RegisterReset("ZQVisualEnhancement", [] { ZQVisualEnhancement::instance = nullptr; });
  return true;
}();

// The standard sRGB transfer curve and its inverse; 0.5 becomes about 0.214 linear. ToSrgb clamps
// first, so the power function gets no negative input.
float ToLinear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float ToSrgb(float c) {
  c = std::clamp(c, 0.0f, 1.0f);
  return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1 / 2.4f) - 0.055f;
}
// The ACES filmic curve (Narkowicz's fit), linear in and out.
float Aces(float x) { return std::clamp(x * (2.51f * x + 0.03f) / (x * (2.43f * x + 0.59f) + 0.14f), 0.0f, 1.0f); }

struct Curves {
  std::array<float, 256> linear{};  // byte -> linear
  std::array<uint8_t, 256> tone{};  // byte -> exposed, tonemapped byte
};

// Exposure is in stops, so 0.62 multiplies linear light by about 1.54. With tone mapping, byte 255
// then lands at about 0.88 linear and is stored as 241. Without it, values above 1 are cut at
// white.
void BuildCurves(const ZQEnhancementProfile& p, Curves& c) {
  const float exposure = std::exp2(p.postExposure);
  for (int i = 0; i < 256; ++i) {
    const float lin = ToLinear(static_cast<float>(i) / 255.0f);
    c.linear[static_cast<size_t>(i)] = lin;
    const float v = lin * exposure;
    c.tone[static_cast<size_t>(i)] =
        static_cast<uint8_t>(std::lround(ToSrgb(p.acesTonemapping ? Aces(v) : std::min(v, 1.0f)) * 255.0f));
  }
}

// A fixed integer mixer: equal inputs give equal outputs, so the grain tile is the same on each
// run.
uint32_t Hash(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352du;
  x ^= x >> 15;
  x *= 0x846ca68bu;
  x ^= x >> 16;
  return x;
}


#if defined(__SSE2__) && defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define ENHANCE_AVX2 1
// The AVX2 function is compiled whatever the build's baseline, so the processor has to be asked
// before it is called. The answer is kept after the first call.
bool HasAvx2() {
  static const bool yes = __builtin_cpu_supports("avx2");
  return yes;
}

// A row of the main loop four pixels at a time (the SSE2 pairs' arithmetic in both halves of each
// register), a bloom cell (`cell`, a multiple of 4, pixels wide) at a time; `bloom` holds a row's cells
// (three values each), or null; `noise` the grain tile's row with each value four times, `ox` its shift
// (a multiple of 4). Returns how many pixels it did.
__attribute__((target("avx2"))) int EnhanceRowAvx2(uint8_t* px, int w, int cell, const int32_t* bloom, const uint8_t* tone,
                                                   const int16_t* noise, int ox, int tileMask, int grain, int response) {
  // Luminance weights in 1/256: 77, 150 and 29 add up to 256, and alpha has weight 0. The
  // intrinsic lists the highest lane first, so red sits in the lowest.
  const __m256i lumWeights = _mm256_set_epi16(0, 29, 150, 77, 0, 29, 150, 77, 0, 29, 150, 77, 0, 29, 150, 77);
  const __m256i responseV = _mm256_set1_epi16(static_cast<int16_t>(response));
  const __m256i grainV = _mm256_set1_epi16(static_cast<int16_t>(grain));
  const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  // The tone curve first, over the whole row in place (a tight loop of table look-ups).
  const int whole = w - w % 4;
  {
    // Exactly the pixels that the vector loop below will finish are toned here. The last w % 4
    // stay raw, because the caller's loops tone them; toning them here would apply the curve
    // twice.
    uint8_t* __restrict p = px;
    const uint8_t* __restrict t = tone;
    for (int i = 0; i < whole; ++i, p += 4) {
      const uint8_t r = t[p[0]], g = t[p[1]], b = t[p[2]];
      p[0] = r;
      p[1] = g;
      p[2] = b;
    }
  }
  int x = 0;
  for (int x0 = 0; x0 + 4 <= w; x0 += cell) {
  const int x1 = std::min(w, x0 + cell);
  const int16_t br = bloom ? static_cast<int16_t>(bloom[x0 / cell * 3]) : 0;
  const int16_t bg = bloom ? static_cast<int16_t>(bloom[x0 / cell * 3 + 1]) : 0;
  const int16_t bb = bloom ? static_cast<int16_t>(bloom[x0 / cell * 3 + 2]) : 0;
  const __m256i bloomV = _mm256_set_epi16(0, bb, bg, br, 0, bb, bg, br, 0, bb, bg, br, 0, bb, bg, br);
  for (x = x0; x + 4 <= x1; x += 4, px += 16) {
    const __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px));  // already toned
    // Widened to 16 bits so that colour plus bloom, at most 255 + 255 = 510, cannot wrap.
    __m256i v = _mm256_add_epi16(_mm256_cvtepu8_epi16(in), bloomV);
    if (grain > 0) {
      // The multiply-add leaves red plus green in the low half of a 64-bit pixel and blue in the
      // high half. The shift and add join them, and the later shuffles copy the luminance into all
      // four channels.
      const __m256i m = _mm256_madd_epi16(v, lumWeights);
      const __m256i l32 = _mm256_srai_epi32(_mm256_add_epi32(m, _mm256_srli_epi64(m, 32)), 8);
      const __m256i lum = _mm256_min_epi16(_mm256_shufflehi_epi16(_mm256_shufflelo_epi16(l32, 0), 0), _mm256_set1_epi16(255));
      // Grain fade in 1/256. Luminance is shifted up by 8 so that the high-word multiply yields
      // (lum * response) >> 8. The shifted value reaches 65280, which is why the unsigned multiply
      // is used.
      const __m256i fade = _mm256_max_epi16(
          _mm256_sub_epi16(_mm256_set1_epi16(256), _mm256_mulhi_epu16(_mm256_slli_epi16(lum, 8), responseV)), _mm256_setzero_si256());
      const __m256i gain = _mm256_mullo_epi16(fade, grainV);
      const __m256i n = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(noise + static_cast<size_t>((x + ox) & tileMask) * 4));
      v = _mm256_add_epi16(v, _mm256_mulhi_epi16(n, gain));
    }
    // Packing works inside each 128-bit half, leaving the pixel pairs in quarters 0 and 2. The
    // permute brings them together in the low half.
    const __m128i out = _mm256_castsi256_si128(_mm256_permute4x64_epi64(_mm256_packus_epi16(v, v), _MM_SHUFFLE(3, 1, 2, 0)));
    // Alpha comes from the input; bloom and grain change colour alone.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(px), _mm_or_si128(_mm_and_si128(in, alphaMask), _mm_andnot_si128(alphaMask, out)));
  }
  // Happens in the last cell when fewer than four pixels remain. For w = 14 and cells of 8 the
  // result is 12, and the caller does the last two.
  if (x < x1) break;
  }
  return x;
}
#endif

}  // namespace

// The low setting weakens exposure, bloom and grain and, through the quality flag, doubles the
// bloom cell size. Grain response and tone mapping are the same for both.
ZQEnhancementProfile ZQEnhancementProfile::For(bool low) {
  ZQEnhancementProfile p;
  p.postExposure = low ? 0.44f : 0.62f;
  p.bloomThreshold = low ? 0.9f : 0.8f;
  p.bloomIntensity = low ? 0.62f : 1.45f;
  p.bloomScatter = low ? 0.58f : 0.68f;
  p.bloomClamp = low ? 4.0f : 8.0f;
  p.bloomHighQuality = !low;
  p.grainIntensity = low ? 0.035f : 0.1f;
  p.grainResponse = 0.72f;
  p.acesTonemapping = true;
  return p;
}

// Works in place on four-byte pixels, with pitch in bytes, and leaves alpha alone. An empty frame
// or null buffer is ignored. The static tables and buffers are shared between calls, so two calls
// must not overlap.
void ZQEnhancementProfile::Apply(uint8_t* rgba, int w, int h, int pitch, float time) const {
  if (!rgba || w <= 0 || h <= 0) return;
  static Curves curves;
  static ZQEnhancementProfile built{-100};
  // The tables depend on these two fields alone, so changing bloom or grain does not rebuild them.
  if (built.postExposure != postExposure || built.acesTonemapping != acesTonemapping) {
    BuildCurves(*this, curves);
    built = *this;
  }
  // Bloom: the bright share of the frame on a coarse grid (8 pixels a cell, 16
  // without high-quality filtering), sampled at one pixel in four of each cell,
  // blurred by the scatter and added back.
  const int cell = bloomHighQuality ? 8 : 16;
  // Rounded up so that a partial cell at the edge is covered: a width of 1000 with cells of 16
  // gives 63 columns, the last 8 pixels wide.
  const int bw = (w + cell - 1) / cell, bh = (h + cell - 1) / cell;
  const size_t cells = static_cast<size_t>(bw) * static_cast<size_t>(bh);
  static std::vector<float> bloom, tmp;
  // The zeroing is needed because cells below the threshold are skipped and would otherwise keep
  // the previous frame's glow.
  bloom.assign(cells * 3, 0.0f);
  tmp.resize(cells * 3);
  bool anyBloom = false;
  if (bloomIntensity > 0) {
    for (int by = 0; by < bh; ++by)
      for (int bx = 0; bx < bw; ++bx) {
        float sum[3] = {0, 0, 0};
        int n = 0;
        for (int y = by * cell; y < std::min(h, by * cell + cell); y += 2) {
          const uint8_t* px = rgba + static_cast<std::ptrdiff_t>(y) * pitch + bx * cell * 4;
          for (int x = bx * cell; x < std::min(w, bx * cell + cell); x += 2, px += 8) {
            sum[0] += curves.linear[px[0]];
            sum[1] += curves.linear[px[1]];
            sum[2] += curves.linear[px[2]];
            ++n;
          }
        }
        if (n == 0) continue;
        const float inv = 1.0f / static_cast<float>(n);
        const float r = sum[0] * inv, g = sum[1] * inv, b = sum[2] * inv;
        const float bright = std::max({r, g, b});
        // The strongest channel decides how much passes, and all three are scaled alike to keep
        // the hue. An average of (1.0, 0.5, 0.25) with threshold 0.8 passes 0.2 of itself: (0.2,
        // 0.1, 0.05).
        const float over = std::min(bright - bloomThreshold, bloomClamp);
        if (over <= 0) continue;
        const float k = over / std::max(bright, 1e-4f);
        float* o = &bloom[(static_cast<size_t>(by) * static_cast<size_t>(bw) + static_cast<size_t>(bx)) * 3];
        o[0] = r * k;
        o[1] = g * k;
        o[2] = b * k;
        anyBloom = true;
      }
    if (anyBloom) {
      // Two box passes each way (running sums); the scatter sets how far the glow spreads.
      const int radius = std::max(1, static_cast<int>(std::lround(bloomScatter * 3)));
      // Averages 2 * radius + 1 neighbours along one axis. Both profiles round to a radius of 2
      // (0.68 * 3 = 2.04, 0.58 * 3 = 1.74), so five cells. The stride selects the axis: three
      // floats to the next column, a whole row of cells to the next line.
      auto boxPass = [&](const std::vector<float>& in, std::vector<float>& out, bool horizontal) {
        const int lines = horizontal ? bh : bw, len = horizontal ? bw : bh;
        const size_t stride = horizontal ? 3 : static_cast<size_t>(bw) * 3;
        const float inv = 1.0f / static_cast<float>(2 * radius + 1);
        for (int l = 0; l < lines; ++l) {
          const size_t base = horizontal ? static_cast<size_t>(l) * static_cast<size_t>(bw) * 3 : static_cast<size_t>(l) * 3;
          for (int c = 0; c < 3; ++c) {
            // Positions outside the grid repeat the border cell, so the divisor holds at the edges
            // too.
            auto at = [&](int i) { return in[base + static_cast<size_t>(std::clamp(i, 0, len - 1)) * stride + static_cast<size_t>(c)]; };
            float run = 0;
            for (int i = -radius; i <= radius; ++i) run += at(i);
            for (int i = 0; i < len; ++i) {
              out[base + static_cast<size_t>(i) * stride + static_cast<size_t>(c)] = run * inv;
              // Slides the window by one: the cell entering on the right is added and the one
              // leaving on the left removed, so the cost does not grow with the radius.
              run += at(i + radius + 1) - at(i - radius);
            }
          }
        }
      };
      // Each round goes from bloom to tmp and back, so the result ends in bloom, where the row
      // loop reads it.
      for (int pass = 0; pass < 2; ++pass) {
        boxPass(bloom, tmp, true);
        boxPass(tmp, bloom, false);
      }
    }
  }
  // Grain: a fixed tile of noise, shifted every frame; it fades in the highlights.
  static std::vector<int8_t> grainTile;
  constexpr int kTile = 256;
  if (grainTile.empty()) {
    grainTile.resize(kTile * kTile);
    for (size_t i = 0; i < grainTile.size(); ++i) grainTile[i] = static_cast<int8_t>(static_cast<int>(Hash(static_cast<uint32_t>(i)) & 0xFF) - 128);
  }
  // The seed changes 24 times per second of time, whatever the frame rate: 1.00 s and 1.03 s both
  // give step 24 and the same shift.
  const uint32_t seed = Hash(static_cast<uint32_t>(time * 24.0f));
  // The shift across is a multiple of 4, so four pixels from a multiple of 4 never wrap in the tile.
  const int ox = static_cast<int>(seed & 0xFC), oy = static_cast<int>((seed >> 8) & 0xFF);
#if defined(ENHANCE_AVX2)
  // The tile again with each value four times (once per channel), for the four-pixel steps.
  static std::vector<int16_t> grainWide;
  if (grainWide.empty()) {
    grainWide.resize(grainTile.size() * 4);
    for (size_t i = 0; i < grainWide.size(); ++i) grainWide[i] = grainTile[i / 4];
  }
#endif
  // Noise of +-128 scaled to +-(intensity x 20) channel steps, in 1/256, fading with the
  // luminance: the gain by luminance once per frame, not per pixel.
  const int32_t grain = std::clamp(static_cast<int32_t>(grainIntensity * 40.0f * 256.0f / 255.0f), 0, 120);
  const int32_t response = static_cast<int32_t>(grainResponse * 256.0f);
  std::array<int32_t, 256> grainGain{};
  // Used by the plain loop; the vector loops compute the same formula. With grain 4 and response
  // 184 the gain falls from 1024 at black to 4 * (256 - 183) = 292 at white.
  for (int32_t l = 0; l < 256; ++l) grainGain[static_cast<size_t>(l)] = grain * std::max(0, 256 - ((response * l) >> 8));
  const float bloomGain = bloomIntensity * 255.0f;
  std::vector<int32_t> rowBloom(anyBloom ? static_cast<size_t>(bw) * 3 : 0);
  int bloomRow = -1;
  const uint8_t* tone = curves.tone.data();
#if defined(__SSE2__)
  const __m128i lumWeights = _mm_set_epi16(0, 29, 150, 77, 0, 29, 150, 77);
  const __m128i responseV = _mm_set1_epi16(static_cast<int16_t>(response));
  const __m128i grainV = _mm_set1_epi16(static_cast<int16_t>(grain));
  const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
#endif
  for (int y = 0; y < h; ++y) {
    uint8_t* px = rgba + static_cast<std::ptrdiff_t>(y) * pitch;
    // Rows in the same band of cells share their bloom, so it is converted once per band.
    if (anyBloom && std::min(y / cell, bh - 1) != bloomRow) {
      bloomRow = std::min(y / cell, bh - 1);
      const float* brow = &bloom[static_cast<size_t>(bloomRow) * static_cast<size_t>(bw) * 3];
      // The cap at 255 keeps the later 16-bit sums in range. A bloom of 0.2 at intensity 1.45
      // becomes 73 steps.
      for (size_t i = 0; i < rowBloom.size(); ++i) rowBloom[i] = static_cast<int32_t>(std::min(brow[i] * bloomGain, 255.0f));
    }
    const int8_t* grow = &grainTile[static_cast<size_t>(((y + oy) & (kTile - 1)) * kTile)];
    int done = 0;
#if defined(ENHANCE_AVX2)
    if (HasAvx2())
      done = EnhanceRowAvx2(px, w, cell, anyBloom ? rowBloom.data() : nullptr, tone,
                            &grainWide[static_cast<size_t>(((y + oy) & (kTile - 1)) * kTile * 4)], ox, kTile - 1, grain, response);
#endif
    // A cell's run of pixels at a time: one bloom value for all of them.
    for (int x0 = done - done % cell; x0 < w; x0 += cell) {
      const int x1 = std::min(w, x0 + cell);
      const int32_t* bl = anyBloom ? &rowBloom[static_cast<size_t>(x0 / cell) * 3] : nullptr;
      const int32_t br = bl ? bl[0] : 0, bg = bl ? bl[1] : 0, bb = bl ? bl[2] : 0;
      // The loop restarts at the beginning of the cell to find its bloom, but skips pixels the
      // AVX2 part has finished. With w = 14, cells of 8 and 12 done, x0 is 8 and x is 12.
      int x = std::max(x0, done);
      px = rgba + static_cast<std::ptrdiff_t>(y) * pitch + static_cast<std::ptrdiff_t>(x) * 4;
#if defined(__SSE2__)
      // Two pixels a step in 16-bit lanes; the saturating pack is the clamp. Same results as below.
      const __m128i bloomV = _mm_set_epi16(0, static_cast<int16_t>(bb), static_cast<int16_t>(bg), static_cast<int16_t>(br), 0,
                                           static_cast<int16_t>(bb), static_cast<int16_t>(bg), static_cast<int16_t>(br));
      for (; x + 2 <= x1; x += 2, px += 8) {
        const int32_t lo = tone[px[0]] | tone[px[1]] << 8 | tone[px[2]] << 16 | px[3] << 24;
        const int32_t hi = tone[px[4]] | tone[px[5]] << 8 | tone[px[6]] << 16 | px[7] << 24;
        const __m128i in = _mm_unpacklo_epi32(_mm_cvtsi32_si128(lo), _mm_cvtsi32_si128(hi));
        __m128i v = _mm_add_epi16(_mm_unpacklo_epi8(in, _mm_setzero_si128()), bloomV);
        if (grain > 0) {
          const __m128i m = _mm_madd_epi16(v, lumWeights);
          const __m128i l32 = _mm_srai_epi32(_mm_add_epi32(m, _mm_srli_epi64(m, 32)), 8);
          const __m128i lum = _mm_min_epi16(_mm_shufflehi_epi16(_mm_shufflelo_epi16(l32, 0), 0), _mm_set1_epi16(255));
          const __m128i fade = _mm_max_epi16(_mm_sub_epi16(_mm_set1_epi16(256), _mm_mulhi_epu16(_mm_slli_epi16(lum, 8), responseV)),
                                             _mm_setzero_si128());
          const __m128i gain = _mm_mullo_epi16(fade, grainV);
          // Going through uint16_t keeps a negative noise value from spreading its sign bits over
          // its neighbour when the two are joined.
          const uint32_t n0 = static_cast<uint16_t>(grow[(x + ox) & (kTile - 1)]);
          const uint32_t n1 = static_cast<uint16_t>(grow[(x + 1 + ox) & (kTile - 1)]);
          __m128i n = _mm_cvtsi32_si128(static_cast<int>(n0 | n1 << 16));
          n = _mm_unpacklo_epi16(n, n);
          n = _mm_unpacklo_epi32(n, n);  // n0 four times, then n1
          v = _mm_add_epi16(v, _mm_mulhi_epi16(n, gain));
        }
        const __m128i out = _mm_packus_epi16(v, v);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(px),
                         _mm_or_si128(_mm_and_si128(in, alphaMask), _mm_andnot_si128(alphaMask, out)));
      }
#endif
      for (; x < x1; ++x, px += 4) {
        int32_t r = tone[px[0]] + br, g = tone[px[1]] + bg, b = tone[px[2]] + bb;
        if (grain > 0) {
          const int32_t lum = std::min((r * 77 + g * 150 + b * 29) >> 8, 255);  // more than 255 with bloom
          // The shift rounds downwards, as the vector multiply does: with gain 1024, noise of -1
          // gives -1 and noise of 1 gives 0. A division here would differ from the vector loops.
          const int32_t n = (grow[(x + ox) & (kTile - 1)] * grainGain[static_cast<size_t>(lum)]) >> 16;
          r += n;
          g += n;
          b += n;
        }
        px[0] = static_cast<uint8_t>(std::clamp(r, 0, 255));
        px[1] = static_cast<uint8_t>(std::clamp(g, 0, 255));
        px[2] = static_cast<uint8_t>(std::clamp(b, 0, 255));
      }
    }
  }
}

void ZQEnhancementVolume::Draw(const eng::RenderView&) {
  const eng::Vector2Int size = eng::Draw::TargetSize();
  const eng::Rect all{0, 0, static_cast<float>(size.x), static_cast<float>(size.y)};
  // The pixel callback is a plain function without captures, so profile and time travel through
  // the user pointer. The job lives on the stack and is valid until Draw returns.
  struct Job {
    const ZQEnhancementProfile* p;
    float t;
  } job{&profile, eng::Time::unscaledTime()};
  eng::Draw::ProcessPixels(
      all,
      [](uint8_t* rgba, int w, int h, int pitch, void* user) {
        auto* j = static_cast<Job*>(user);
        j->p->Apply(rgba, w, h, pitch, j->t);
      },
      &job);
}

// --- The service --------------------------------------------------------------------

bool ZQVisualEnhancement::IsGameplayScene() {
  // False when there is no engine or active scene; the name is compared without regard to case.
  auto* e = eng::Engine::currentOrNull();
  eng::Scene* s = e ? e->activeScene() : nullptr;
  if (!s) return false;
  std::string n = s->name();
  for (char& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return n == "samplescene";
}

void ZQVisualEnhancement::Install() {
  if (instance) return;
  eng::GameObject::Create(kObjectName)->AddComponent<ZQVisualEnhancement>();
}

void ZQVisualEnhancement::ApplyProfileValues() {
  if (volume) volume->profile = ZQEnhancementProfile::For(ZQGraphicsQuality::LowSpec());
}

void ZQVisualEnhancement::RefreshForActiveScene() {
  if (!volume) return;
  const bool game = IsGameplayScene();
  // Outside the gameplay scene the volume is switched off, and its profile values are left as they
  // were.
  volume->SetEnabled(game && !ZQGraphicsModeConfig::UseNewGraphics());
  if (game) ApplyProfileValues();
  // The cameras' HDR, dithering and anti-aliasing have no counterpart in this renderer.
}

void ZQVisualEnhancement::Awake() {
  if (instance && instance != this) {
    eng::Engine::Destroy(gameObject());
    return;
  }
  instance = this;
  auto& e = eng::Engine::current();
  e.DontDestroyOnLoad(gameObject());
  // The volume sits on a child of the persistent object, so it stays with the service across scene
  // loads.
  auto* holder = eng::GameObject::Create(kProfileName, gameObject());
  volume = holder->AddComponent<ZQEnhancementVolume>();
  volume->sortingOrder = 32000;  // after the screen passes: it treats the whole frame
  ApplyProfileValues();
  sceneListener_ = e.AddSceneLoadedListener([this](const std::string&, eng::LoadSceneMode) { RefreshForActiveScene(); });
  settingListener_ = ZQGraphicsQuality::AddSettingChanged([this] { ApplyProfileValues(); });
  // Covers the scene that is already active, for which the new listener gets no call.
  RefreshForActiveScene();
}

void ZQVisualEnhancement::Update() {
  if (instance != this) return;
  const float now = eng::Time::unscaledTime();
  if (now < nextCameraRefresh) return;
  nextCameraRefresh = now + 2;
  // Polls every two seconds to pick up a change of graphics mode between scene loads. Elsewhere
  // the scene refresh has already switched the volume off.
  if (IsGameplayScene() && volume) volume->SetEnabled(!ZQGraphicsModeConfig::UseNewGraphics());
}

void ZQVisualEnhancement::OnDestroy() {
  // A rejected duplicate registered nothing, so it must not remove listeners or clear the owner's
  // instance.
  if (instance != this) return;
  if (auto* e = eng::Engine::currentOrNull()) e->RemoveSceneLoadedListener(sceneListener_);
  ZQGraphicsQuality::RemoveSettingChanged(settingListener_);
  instance = nullptr;
}
