/*
 * Draws fog, rain and grain in screen pixels from the strengths that WorldGeneration holds. Each
 * Draw reads the tuned values from the two materials, and an inactive result selects the plain fog
 * or rain instead. Tuned fog goes through a pixel callback into ApplyFog, while plain fog draws
 * tiled quads; both take their banks from the one cached fog picture. Streaks and grain keep no
 * state between frames, because their places are recomputed from an index and the time or frame
 * number.
 */
#include "world/LayerOverlay.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "body/Body.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDraw.h"
#include "player/PlayerCamera.h"
#include "world/WorldGeneration.h"

namespace {
// A stable pseudo-random value in 0..1 for (i, salt): the streaks and the
// grain move with time, not with the global generator.
float Hash01(uint32_t i, uint32_t salt) {
  // Unsigned products wrap around without error, which the mixing relies on.
  uint32_t h = i * 0x9E3779B1u ^ salt * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  // Keeps 24 bits, which a float holds exactly, so the result can be 0 but never 1; the largest is
  // 16777215 / 16777216.
  return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0x1000000);
}

// Value noise on a lattice of `period` cells over the picture, wrapping at its
// edges so the tiles meet without a seam.
float PeriodicNoise(int x, int y, int period, uint32_t salt) {
  // The period must divide the 64 pixels evenly: 4, 8 and 16 give cells of 16, 8 and 4 pixels. A
  // period above 64 would make the cell 0 and the divisions below invalid.
  const int n = LayerOverlay::kFogPixels, cell = n / period;
  const int cx = x / cell, cy = y / cell;
  const float fx = static_cast<float>(x % cell) / static_cast<float>(cell);
  const float fy = static_cast<float>(y % cell) / static_cast<float>(cell);
  auto at = [&](int i, int j) {
    // The remainder makes the lattice point past the last one equal to the first, which closes the
    // seam. The row factor 131 exceeds the periods in use, so no two points share an index.
    return Hash01(static_cast<uint32_t>((i % period) * 131 + (j % period)), salt);
  };
  // Smoothstep weights flatten the slope at cell borders, so the lattice does not show as creases.
  const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  const float top = at(cx, cy) + (at(cx + 1, cy) - at(cx, cy)) * sx;
  const float bottom = at(cx, cy + 1) + (at(cx + 1, cy + 1) - at(cx, cy + 1)) * sx;
  return top + (bottom - top) * sy;
}

// Tiling starts at minus the offset, so offsets must lie between 0 and one tile or a strip at the
// left or top stays bare. The tile must be positive, or the loops would never advance.
void FogLayer(eng::Vector2 size, float tile, float offsetX, float offsetY, eng::Color tint) {
  const eng::TexturePtr& tex = LayerOverlay::FogPicture();
  for (float y = -offsetY; y < size.y; y += tile)
    for (float x = -offsetX; x < size.x; x += tile) eng::Draw::TexturedQuad(*tex, {x, y, tile, tile}, {0, 0, 1, 1}, tint);
}
}  // namespace

namespace {
eng::MaterialPtr Named(const char* shader, const char* name) {
  auto m = eng::Material::Create(shader);
  m->name = name;
  return m;
}

// std::clamp lets NaN through, so material values pass here first. An infinity also becomes 0, not
// the upper bound.
float Finite(float v) { return std::isfinite(v) ? v : 0.0f; }

// Adapts ApplyFog to the pixel callback; user must point to a live FogPass.
void RunFog(uint8_t* rgba, int w, int h, int pitch, void* user) {
  LayerOverlay::ApplyFog(rgba, w, h, pitch, *static_cast<const LayerOverlay::FogPass*>(user));
}
}  // namespace

// Both materials start on the plain shaders, so NewFog and NewRain report inactive until a tuned
// shader is put on them.
LayerOverlay::LayerOverlay() : fogMat(Named(kFogShader, kFogMaterial)), rainMat(Named(kRainShader, kRainMaterial)) {}

LayerOverlay::FogVolume LayerOverlay::NewFog() const {
  FogVolume v;
  // The default volume has density 0, so Active() is false and Draw falls back to the plain fog.
  if (!fogMat || !fogMat->shader() || fogMat->shader()->name() != kNewFogShader) return v;
  const eng::Material& m = *fogMat;
  v.ambientFloor = std::clamp(Finite(m.GetFloat("_AmbientFloor")), 0.0f, 1.0f);
  v.clearRadius = std::clamp(Finite(m.GetFloat("_ClearRadius")), 0.0f, 100.0f);
  v.fadeWidth = std::clamp(Finite(m.GetFloat("_FadeWidth")), 0.0f, 1000.0f);
  v.density = std::clamp(Finite(m.GetFloat("_FogDensity")), 0.0f, 20.0f);
  v.lightMult = std::clamp(Finite(m.GetFloat("_LightMult")), 0.0f, 4.0f);
  v.noiseScale = std::clamp(Finite(m.GetFloat("_NoiseScale")), 0.0f, 10.0f);
  return v;
}

LayerOverlay::RainLook LayerOverlay::NewRain() const {
  RainLook r;
  if (!rainMat || !rainMat->shader() || rainMat->shader()->name() != kNewRainShader) return r;
  const eng::Material& m = *rainMat;
  r.farMix = std::clamp(Finite(m.GetFloat("_FarMix")), 0.0f, 1.0f);
  r.opacity = std::clamp(Finite(m.GetFloat("_RainOpacity")), 0.0f, 1.0f);
  r.scrollFar = std::clamp(Finite(m.GetFloat("_RainScrollFar")), 0.0f, 10.0f);
  r.scrollNear = std::clamp(Finite(m.GetFloat("_RainScrollNear")), 0.0f, 10.0f);
  r.slant = std::clamp(Finite(m.GetFloat("_RainSlant")), -2.0f, 2.0f);
  const eng::Color t = m.GetColor("_RainTint");
  // A tint with zero alpha counts as unset and leaves the default white.
  if (t.a > 0) r.tint = t;
  const eng::Vector4 tile = m.GetVector("_RainTileNear");
  r.tileNear = {std::clamp(Finite(tile.x), 0.0f, 10.0f), std::clamp(Finite(tile.y), 0.0f, 10.0f)};
  return r;
}

void LayerOverlay::ApplyFog(uint8_t* rgba, int w, int h, int pitch, const FogPass& p) {
  if (!rgba || w <= 0 || h <= 0 || p.tint.a <= 0 || !p.v.Active()) return;
  const eng::Texture& pic = *FogPicture();
  const int n = kFogPixels;
  // The fog picture's alpha as 0..1 steps, read once.
  static float cells[kFogPixels * kFogPixels];
  static bool read = false;
  if (!read) {
    // Undoes the picture's opacity range: alpha 0.2 becomes 0, 0.35 becomes 0.5 and 0.5 becomes 1.
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) cells[y * n + x] = (pic.GetPixel(x, y).a - kFogThin) / (kFogThick - kFogThin);
    read = true;
  }
  // The volume: denser than the plain fog's banks, lit only as far as its light reaches.
  const float strength = std::clamp(p.tint.a, 0.0f, 1.0f);
  // The middle opacity 0.35 is scaled by density: density 1 gives 0.35 * 0.85, about 0.30, and
  // high densities stop at 0.92, so some of the world still shows.
  const float thick = std::min(0.92f, (kFogThin + (kFogThick - kFogThin) * 0.5f) * (0.6f + 0.25f * p.v.density));
  const float light = std::clamp(p.v.ambientFloor + p.v.lightMult, 0.0f, 1.5f);
  const float fr = std::clamp(p.tint.r * light, 0.0f, 1.0f) * 255, fg = std::clamp(p.tint.g * light, 0.0f, 1.0f) * 255,
              fb = std::clamp(p.tint.b * light, 0.0f, 1.0f) * 255;
  const float tile = std::max(4.0f, p.tilePixels);
  const float drift = p.time * tile * 0.012f;
  const float clear2 = p.clearPixels * p.clearPixels, fade = std::max(1.0f, p.fadePixels);
  for (int y = 0; y < h; ++y) {
    uint8_t* px = rgba + static_cast<std::ptrdiff_t>(y) * pitch;
    // The mask wraps the index because 64 is a power of two: 70 becomes 6. It also wraps
    // negatives, -1 to 63, which the second bank's column needs once the drift is subtracted.
    const int cy = static_cast<int>(static_cast<float>(y) / tile * n) & (n - 1);
    const int cy2 = static_cast<int>(static_cast<float>(y) / (tile * 1.7f) * n + n * 0.3f) & (n - 1);
    const float dy = static_cast<float>(y) - p.centre.y;
    for (int x = 0; x < w; ++x, px += 4) {
      const int cx = static_cast<int>((static_cast<float>(x) + drift) / tile * n) & (n - 1);
      const int cx2 = static_cast<int>((static_cast<float>(x) - drift * 0.6f) / (tile * 1.7f) * n) & (n - 1);
      const float bank = 0.65f * cells[cy * n + cx] + 0.35f * cells[cy2 * n + cx2];
      float a = strength * thick * (0.55f + 0.45f * bank);
      if (p.clearPixels > 0) {
        const float dx = static_cast<float>(x) - p.centre.x, d2 = dx * dx + dy * dy;
        // Comparing squares spares the root for pixels in the clear space. Beyond it the fog ramps
        // up linearly: with 100 clear and 50 fade pixels, a pixel 125 away gets half. A clear
        // radius of 0 skips the fade too.
        if (d2 < clear2) continue;
        const float d = std::sqrt(d2) - p.clearPixels;
        if (d < fade) a *= d / fade;
      }
      // Moves each channel towards the fog colour by a, which stays at or below 0.92, so the
      // result fits a byte. The alpha byte is left alone.
      px[0] = static_cast<uint8_t>(px[0] + (fr - px[0]) * a);
      px[1] = static_cast<uint8_t>(px[1] + (fg - px[1]) * a);
      px[2] = static_cast<uint8_t>(px[2] + (fb - px[2]) * a);
    }
  }
}

const eng::TexturePtr& LayerOverlay::FogPicture() {
  static const eng::TexturePtr tex = [] {
    auto t = eng::Texture::Create(kFogPixels, kFogPixels);
    t->name = "fog";
    t->filterMode = eng::FilterMode::Bilinear;
    for (int y = 0; y < kFogPixels; ++y)
      for (int x = 0; x < kFogPixels; ++x) {
        // Three octaves whose weights sum to 1, with periods that divide the picture size so the
        // sum still tiles.
        const float n = 0.55f * PeriodicNoise(x, y, 4, 11) + 0.3f * PeriodicNoise(x, y, 8, 23) +
                        0.15f * PeriodicNoise(x, y, 16, 37);
        // Stretches the middle of the noise: 0.25 and below becomes 0, 0.75 and above becomes 1. A
        // noise of 0.5 ends as alpha 0.35.
        const float c = std::clamp((n - 0.25f) * 2, 0.0f, 1.0f);
        t->SetPixel(x, y, eng::Color{1, 1, 1, kFogThin + (kFogThick - kFogThin) * c * c * (3 - 2 * c)});
      }
    return t;
  }();
  return tex;
}

void LayerOverlay::DrawFog(eng::Vector2 size, eng::Color tint, float time) {
  // A near layer of banks drifting right and a wider, fainter one drifting left.
  const float tile = std::max(size.x, size.y) * 0.9f;
  // fmod keeps the offset within one tile, as FogLayer needs; the jump back is a whole tile and so
  // cannot be seen.
  FogLayer(size, tile, std::fmod(time * tile * 0.012f, tile), 0, tint);
  const float wide = tile * 1.7f;
  FogLayer(size, wide, wide - std::fmod(time * wide * 0.007f, wide), wide * 0.3f,
           eng::Color{tint.r, tint.g, tint.b, tint.a * 0.45f});
}

void LayerOverlay::Draw(const eng::RenderView& view) {
  const WorldGeneration* w = WorldGeneration::world;
  if (!w) return;
  const eng::Vector2Int size = eng::Draw::TargetSize();
  const float sw = static_cast<float>(size.x), sh = static_cast<float>(size.y);
  // The identity matrix makes the coordinates that follow screen pixels instead of world units.
  eng::Draw::SetMatrix(eng::Affine2D{});
  const float t = eng::Time::time();
  const FogVolume fog = NewFog();
  if (w->fogTint.a > 0.002f && fog.Active()) {
    // The volume clears around the player (world units on the screen) and its noise has its own scale.
    FogPass p;
    p.tint = w->fogTint;
    p.v = fog;
    p.time = t;
    // Without a player body the clear space sits at the middle of the screen.
    eng::Vector2 at{sw * 0.5f, sh * 0.5f};
    if (PlayerCamera::main && PlayerCamera::main->body) {
      const eng::Vector3 q = view.worldToPixels.Apply(PlayerCamera::main->body->transform().position());
      at = {q.x, q.y};
    }
    p.centre = at;
    p.clearPixels = fog.clearRadius * view.pixelsPerUnit;
    p.fadePixels = fog.fadeWidth * sh / 720.0f;  // pixels of a 720-line screen
    // At 40 pixels per unit a noise scale of 2 gives tiles of 20 pixels; a scale of 0 uses the
    // plain fog's tile size.
    p.tilePixels = fog.noiseScale > 0 ? view.pixelsPerUnit / fog.noiseScale : std::max(sw, sh) * 0.9f;
    eng::Draw::ProcessPixels({0, 0, sw, sh}, &RunFog, &p);
  } else if (w->fogTint.a > 0.002f) {
    DrawFog({sw, sh}, w->fogTint, t);
  }
  const RainLook rain = NewRain();
  if (w->rainAlpha > 0.01f && rain.Active()) {
    // Two layers: near streaks at the near scroll, the far mix smaller, fainter and slower; the
    // near tiling sets how many and how long, the slant leans them, all in the rain's tint.
    const float density = rain.tileNear.x > 0 ? rain.tileNear.x / 2.5f : 1.0f;
    const float length = rain.tileNear.y > 0 ? rain.tileNear.y / 1.4f : 1.0f;
    const int near = static_cast<int>(kRainStreaks * density);
    const int far = static_cast<int>(static_cast<float>(near) * rain.farMix);
    // Opacity reaches full strength from about 0.167 on; 0.1 gives 0.6.
    const float alpha = std::min(1.0f, rain.opacity * 6) * w->rainAlpha;
    for (int layer = 0; layer < 2; ++layer) {
      const bool isFar = layer == 1;
      const int count = isFar ? far : near;
      const float len = sh * 0.05f * length * (isFar ? 0.55f : 1.0f);
      // A scroll of 0.35 equals the plain rain's speed.
      const float speed = (isFar ? rain.scrollFar : rain.scrollNear) / 0.35f;
      const eng::Color c{rain.tint.r, rain.tint.g, rain.tint.b, alpha * (isFar ? 0.55f : 1.0f)};
      for (int i = 0; i < count; ++i) {
        // Far streaks hash from 1000 up. The tiling limit of 10 allows at most 360 near streaks,
        // so the two ranges never overlap.
        const auto k = static_cast<uint32_t>(i + (isFar ? 1000 : 0));
        const float s = speed * (0.9f + Hash01(k, 3) * 0.6f);
        const float x = Hash01(k, 1) * sw;
        // Wraps after the screen height plus one streak length, so a streak has left the screen
        // entirely before it starts over.
        const float y = std::fmod(Hash01(k, 2) * sh + t * s * sh, sh + len);
        eng::Draw::Line({x, sh - y}, {x - len * rain.slant, sh - y + len}, c, isFar ? 1.0f : 1.5f);
      }
    }
  } else if (w->rainAlpha > 0.01f) {
    // The plain rain uses the same hashes and wrap, with one white layer and a fixed slant.
    const eng::Color streak{1, 1, 1, 0.35f * w->rainAlpha};
    const float len = sh * 0.05f;
    for (uint32_t i = 0; i < kRainStreaks; ++i) {
      const float speed = 0.9f + Hash01(i, 3) * 0.6f;
      const float x = Hash01(i, 1) * sw;
      const float y = std::fmod(Hash01(i, 2) * sh + t * speed * sh, sh + len);
      eng::Draw::Line({x, sh - y}, {x - len * 0.15f, sh - y + len}, streak, 1.5f);
    }
  }
  if (w->postGrain > 0.001f) {
    const uint32_t frame = static_cast<uint32_t>(eng::Time::frameCount());
    // Grain above 1 is capped, so at most 260 dots are drawn; 0.5 gives 130.
    const int dots = static_cast<int>(kGrainDots * std::min(w->postGrain, 1.0f));
    for (int i = 0; i < dots; ++i) {
      const auto k = static_cast<uint32_t>(i);
      // Each frame takes salts 7 apart and uses offsets 0, 1 and 5, so neighbouring frames share
      // none and the grain changes every frame.
      const float v = Hash01(k, frame * 7 + 5);
      eng::Draw::FillRect({Hash01(k, frame * 7) * sw, Hash01(k, frame * 7 + 1) * sh, 2, 2},
                          eng::Color{v, v, v, 0.12f});
    }
  }
}
