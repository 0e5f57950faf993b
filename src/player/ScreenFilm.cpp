/*
 * Bakes the film look into lookup tables, so that a pixel costs a few array reads instead of
 * powers and divisions. ScreenFilm::Apply has Build remake them only when SameTables finds a
 * changed value, then takes each pixel through tone, grain and dither, each step working on the
 * result of the one before. The tables and the values they were built from are statics shared by
 * all calls, while the grain's shift is worked out anew per call from the time.
 */
#include "player/ScreenFilm.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

namespace {

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Mixes the input's bits with shifts and wrapping multiplies. 0 stays 0, so grain frame 0 leaves
// the noise tile unshifted.
uint32_t Hash(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352du;
  x ^= x >> 15;
  x *= 0x846ca68bu;
  x ^= x >> 16;
  return x;
}

// Must stay a power of two: Apply wraps tile positions with & (kGrainTile - 1).
constexpr int kGrainTile = 64;  // the grain's noise tile, cells a side

// Noise of -128..127, the same for every frame; each grain frame shifts it.
const std::array<int8_t, kGrainTile * kGrainTile>& GrainTile() {
  static const auto tile = [] {
    std::array<int8_t, kGrainTile * kGrainTile> t{};
    for (size_t i = 0; i < t.size(); ++i) t[i] = static_cast<int8_t>(static_cast<int>(Hash(static_cast<uint32_t>(i) + 0x9e37u) & 0xFF) - 128);
    return t;
  }();
  return tile;
}

// The 4 x 4 ordered pattern, thresholds -0.5..0.5.
constexpr int kBayer[16] = {0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5};

struct Tables {
  std::array<std::array<uint8_t, 256>, 3> tone{};   // per channel: the tonal steps
  std::array<std::array<int16_t, 256>, 3> grain{};  // per channel and value: grain amplitude, levels in 1/128
  std::array<std::array<uint8_t, 256>, 16> dither{}; // per pattern cell: the dithered value
};

void Build(const ScreenFilmParams& p, Tables& t) {
  const float world = p.worldBrightness > 0 ? p.worldBrightness : 1.0f;
  const float boost = p.lightBoost > 0 ? p.lightBoost : 1.0f;
  const float pop = Clamp01(p.gammaPop * 4);
  const float temp = std::clamp(p.colorTemp, -1.0f, 1.0f) * Clamp01(p.tempStrength);
  // A colorTemp of 0.5 at strength 0.4 gives a temp of 0.2: red times 1.2, blue times 0.8, green
  // as it was.
  const float cast[3] = {1 + temp, 1, 1 - temp};
  const bool tinted = p.filmTint.a > 0;
  const float tint[3] = {tinted ? p.filmTint.r : 1, tinted ? p.filmTint.g : 1, tinted ? p.filmTint.b : 1};
  const float film = tinted ? Clamp01(p.filmStrength) : 0, fog = tinted ? Clamp01(p.filmFog) : 0;
  const float og = std::max(0.0f, p.ogGrainStrength), even = std::max(0.0f, p.grainStrength);
  const float base = Clamp01(p.grainBase), floor = Clamp01(p.grainFloor);
  for (int c = 0; c < 3; ++c)
    for (int i = 0; i < 256; ++i) {
      float v = static_cast<float>(i) / 255.0f * world;
      // The power works on the inverted value, so 0 and 1 stay put: 0.5 with a boost of 2 becomes
      // 1 - 0.25 = 0.75. The clamp keeps its base from going negative when world is above 1.
      v = 1 - std::pow(Clamp01(1 - v), boost);
      // Moves toward the smoothstep curve, darker below the middle and lighter above: at full pop
      // 0.25 becomes about 0.16 and 0.5 stays.
      v += (v * v * (3 - 2 * v) - v) * pop;
      v = Clamp01(v * cast[c]);
      v += (v * tint[c] - v) * film;
      // Pulls toward 60% of the tint, which lifts black too: a fog of 0.1 with a tint of 1 turns 0
      // into 0.06, about 15 of 255.
      v += (tint[c] * 0.6f - v) * fog;
      v = Clamp01(v);
      t.tone[static_cast<size_t>(c)][static_cast<size_t>(i)] = static_cast<uint8_t>(std::lround(v * 255.0f));
      // Grain: an even share, and one that keeps to the shadows (never below the floor there).
      const float shadow = std::max(floor, 1 - v);
      const float amp = even + og * (base + (1 - base) * shadow);
      t.grain[static_cast<size_t>(c)][static_cast<size_t>(i)] = static_cast<int16_t>(std::min(amp * 255.0f * 128.0f, 32767.0f));
    }
  // At least 2 levels, or the step below would divide by 0; 4 levels lie 85 apart.
  const int levels = std::clamp(static_cast<int>(std::lround(p.ditherLevels)), 2, 256);
  const float step = 255.0f / static_cast<float>(levels - 1);
  const float amount = Clamp01(p.ditherAmount), reach = std::max(0.0f, p.ditherRange);
  for (int k = 0; k < 16; ++k)
    for (int i = 0; i < 256; ++i) {
      const float th = (static_cast<float>(kBayer[k]) + 0.5f) / 16.0f - 0.5f;
      // The cell's threshold shifts the value before rounding, so neighbouring cells choose
      // different levels: with a step of 85 and a reach of 1, a value of 100 becomes 170 in 3 of
      // the 16 cells and 85 in the rest, about 101 on average.
      const float q = std::round((static_cast<float>(i) + th * reach * step) / step) * step;
      const float v = static_cast<float>(i) + (std::clamp(q, 0.0f, 255.0f) - static_cast<float>(i)) * amount;
      t.dither[static_cast<size_t>(k)][static_cast<size_t>(i)] = static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f)));
    }
}

// Must compare every field that Build reads, or a change would leave old tables in use. The time,
// the grain speed and the two cell scales are absent because Apply reads them on each call.
bool SameTables(const ScreenFilmParams& a, const ScreenFilmParams& b) {
  return a.worldBrightness == b.worldBrightness && a.lightBoost == b.lightBoost && a.gammaPop == b.gammaPop &&
         a.colorTemp == b.colorTemp && a.tempStrength == b.tempStrength && a.filmTint == b.filmTint &&
         a.filmStrength == b.filmStrength && a.filmFog == b.filmFog && a.grainBase == b.grainBase &&
         a.grainStrength == b.grainStrength && a.grainFloor == b.grainFloor && a.ogGrainStrength == b.ogGrainStrength &&
         a.ditherAmount == b.ditherAmount && a.ditherLevels == b.ditherLevels && a.ditherRange == b.ditherRange;
}

}  // namespace

bool ScreenFilmParams::Active() const {
  const bool grain = grainStrength > 0 || ogGrainStrength > 0;
  const bool tone = (worldBrightness > 0 && worldBrightness != 1) || (lightBoost > 0 && lightBoost != 1) ||
                    gammaPop > 0 || (colorTemp != 0 && tempStrength > 0) ||
                    (filmTint.a > 0 && (filmStrength > 0 || filmFog > 0));
  return grain || tone || (ditherAmount > 0 && ditherLevels >= 2);
}

void ScreenFilm::Apply(uint8_t* rgba, int w, int h, int pitch, const ScreenFilmParams& p) {
  if (!rgba || w <= 0 || h <= 0 || !p.Active()) return;
  static Tables tables;
  static ScreenFilmParams built;
  static bool haveTables = false;
  if (!haveTables || !SameTables(built, p)) {
    Build(p, tables);
    built = p;
    haveTables = true;
  }
  const bool grain = p.grainStrength > 0 || p.ogGrainStrength > 0;
  const bool dither = p.ditherAmount > 0 && p.ditherLevels >= 2;
  const auto& noise = GrainTile();
  // Each grain frame moves the tile; a speed of 0 keeps the first frame.
  const uint32_t frame = Hash(static_cast<uint32_t>(std::max(0.0f, p.time * std::max(0.0f, p.grainSpeed))));
  const int ox = static_cast<int>(frame & (kGrainTile - 1)), oy = static_cast<int>((frame >> 8) & (kGrainTile - 1));
  // At least 1, as the size divides below; a scale of 1.5 gives 3 pixels.
  const int grainCell = std::max(1, static_cast<int>(std::lround(p.ogGrainScale * 2)));
  const int ditherCell = std::max(1, static_cast<int>(std::lround(p.ditherScale)));
  static std::vector<int> gx, dx;
  gx.resize(static_cast<size_t>(w));
  dx.resize(static_cast<size_t>(w));
  for (int x = 0; x < w; ++x) {
    gx[static_cast<size_t>(x)] = (x / grainCell + ox) & (kGrainTile - 1);
    dx[static_cast<size_t>(x)] = (x / ditherCell) & 3;
  }
  const auto& t0 = tables.tone[0];
  const auto& t1 = tables.tone[1];
  const auto& t2 = tables.tone[2];
  for (int y = 0; y < h; ++y) {
    uint8_t* px = rgba + static_cast<std::ptrdiff_t>(y) * pitch;
    const int8_t* nrow = &noise[static_cast<size_t>(((y / grainCell + oy) & (kGrainTile - 1)) * kGrainTile)];
    const int drow = ((y / ditherCell) & 3) * 4;
    for (int x = 0; x < w; ++x, px += 4) {
      int r = t0[px[0]], g = t1[px[1]], b = t2[px[2]];
      if (grain) {
        const int n = nrow[gx[static_cast<size_t>(x)]];
        // One noise value moves all three channels the same way. An amplitude of 0.1 is held as
        // 3264, so a noise of 127 adds 127 * 3264 >> 15 = 12 levels.
        r += (n * tables.grain[0][static_cast<size_t>(r)]) >> 15;
        g += (n * tables.grain[1][static_cast<size_t>(g)]) >> 15;
        b += (n * tables.grain[2][static_cast<size_t>(b)]) >> 15;
        // The sum can leave 0..255, and the values index the dither table next.
        r = std::clamp(r, 0, 255);
        g = std::clamp(g, 0, 255);
        b = std::clamp(b, 0, 255);
      }
      if (dither) {
        const auto& d = tables.dither[static_cast<size_t>(drow + dx[static_cast<size_t>(x)])];
        r = d[static_cast<size_t>(r)];
        g = d[static_cast<size_t>(g)];
        b = d[static_cast<size_t>(b)];
      }
      // The alpha at px[3] is left as it was.
      px[0] = static_cast<uint8_t>(r);
      px[1] = static_cast<uint8_t>(g);
      px[2] = static_cast<uint8_t>(b);
    }
  }
}
