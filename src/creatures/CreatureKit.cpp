/*
 * Builds shared parts for creatures: pictures drawn from character rows, particle emitters, tinted
 * lights and looping sounds. CrystalRows returns bare rows that still need Picture to become a
 * sprite, while Ring goes through Picture itself. The functions keep no state of their own;
 * components they add belong to the given object or to a new child of it.
 */
#include "creatures/CreatureKit.h"

#include <algorithm>
#include <cmath>

#include "creatures/HazardKit.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/Light2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/sprite/Texture.h"

namespace creaturekit {

// The scale sets the size in the world: 32 columns at 16 pixels per unit are 2 units wide. A null
// sprite is passed through.
eng::SpritePtr Picture(const std::vector<std::string>& rows, eng::Vector2 pivot, float pixelsPerUnit) {
  eng::SpritePtr s = hazard::Picture(rows, pivot);
  if (s) s->pixelsPerUnit = pixelsPerUnit;
  return s;
}

// Row 0 is the top of the picture, but the shards are computed with y rising from the ground; put
// flips it and drops pixels outside the grid, so wide shards are clipped at the edges. Both sizes
// must not be negative.
std::vector<std::string> CrystalRows(int w, int h) {
  std::vector<std::string> rows(static_cast<size_t>(h), std::string(static_cast<size_t>(w), '.'));
  auto put = [&](int x, int y, char c) {
    if (x >= 0 && x < w && y >= 0 && y < h) rows[static_cast<size_t>(h - 1 - y)][static_cast<size_t>(x)] = c;
  };
  struct Shard {
    float cx, half;
    int height;
  };
  // Two leaning side shards behind a tall middle one.
  const Shard shards[3] = {{w * 0.24f, std::max(1.0f, w * 0.14f), std::max(2, h * 55 / 100)},
                           {w * 0.76f, std::max(1.0f, w * 0.15f), std::max(2, h * 68 / 100)},
                           {w * 0.5f, std::max(1.0f, w * 0.2f), h}};
  // Later shards overwrite earlier ones, which puts the tall middle one, last in the array, in
  // front.
  for (const Shard& s : shards) {
    const float tip = std::max(2.0f, s.half * 2.2f);
    for (int y = 0; y < s.height; ++y) {
      // Full width up to the tip, then narrowing to the top. For a 20 by 20 picture the middle
      // shard has half-width 4 and a tip of 8.8 rows; the 0.5 minimum keeps its top row two pixels
      // wide.
      const float taper = y > s.height - tip ? (s.height - y) / tip : 1.0f;
      const float hw = std::max(0.5f, s.half * taper);
      const int x0 = static_cast<int>(std::floor(s.cx - hw)), x1 = static_cast<int>(std::ceil(s.cx + hw)) - 1;
      for (int x = x0; x <= x1; ++x) {
        // The two halves differ to suggest light from the left. The edge overrides them, and the
        // top row overrides the edge, so the order of these tests matters.
        char c = x + 0.5f < s.cx ? 'w' : 'l';
        if (x == x0 || x == x1) c = 'g';
        if (y == s.height - 1) c = 'w';
        put(x, y, c);
      }
    }
  }
  return rows;
}

eng::SpritePtr Ring(bool messy) {
  constexpr int kSize = 64;
  std::vector<std::string> rows(kSize, std::string(kSize, '.'));
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const float dx = x + 0.5f - kSize / 2.0f, dy = y + 0.5f - kSize / 2.0f;
      // Distance from the centre as a share of the radius: 1 at the middle of each side, more in
      // the corners, which stay empty.
      const float r = std::sqrt(dx * dx + dy * dy) / (kSize / 2.0f);
      // The clean ring fills 0.86 to 1. The messy one has a seven-lobed inner edge between 0.2 and
      // 0.4, and the modulo test punches out about a fifth of its pixels in a regular pattern.
      const float band = messy ? 0.55f + 0.1f * std::sin(std::atan2(dy, dx) * 7) : 0.86f;
      const bool on = messy ? (r < 1 && r > band - 0.25f && ((x * 7 + y * 13) % 5 != 0)) : (r < 1 && r > band);
      if (on) rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = 'w';
    }
  // 64 pixels at 64 per unit make the ring one unit across, so an object's scale equals the ring's
  // diameter.
  return Picture(rows, {0.5f, 0.5f}, kSize);
}

eng::ParticleSystem* MakeEmitter(const std::string& name, eng::GameObject* parent, const Emitter& e) {
  auto* go = eng::GameObject::Create(name, parent);
  auto* ps = go->AddComponent<eng::ParticleSystem>();
  ps->loop = true;
  ps->duration = 1;
  // In the ranges x is the low end and y the high end.
  ps->startLifetime = {e.lifetime.x, e.lifetime.y};
  ps->startSpeed = {e.speed.x, e.speed.y};
  ps->startSize = {e.size.x, e.size.y};
  ps->startColor = e.color;
  ps->startColorMax = e.colorMax;
  ps->useRandomColor = true;
  ps->gravityModifier = e.gravity;
  ps->simulationSpace = e.local ? eng::ParticleSimulationSpace::Local : eng::ParticleSimulationSpace::World;
  ps->shapeType = eng::ParticleShapeType::Circle;
  ps->shapeRadius = e.radius;
  ps->colorOverLifetime = true;
  ps->lifetimeColorStart = e.color;
  // The end colour differs only in alpha, so particles fade out without shifting hue.
  ps->lifetimeColorEnd = {e.color.r, e.color.g, e.color.b, 0};
  ps->sizeOverLifetime = true;
  ps->rateOverTime = e.rate;
  ps->sortingOrder = e.sortingOrder;
  return ps;
}

void Tint(eng::SpriteRenderer* sprite, eng::Light2D* light, eng::Color clr, float minIntensity) {
  // Each channel is scaled by 0.9 to 1, so copies differ slightly and are not brighter than the
  // given colour. Sprite and light share the result, and either may be null.
  const float r = eng::Random::Range(0.9f, 1.0f), g = eng::Random::Range(0.9f, 1.0f), b = eng::Random::Range(0.9f, 1.0f);
  const eng::Color c{clr.r * r, clr.g * g, clr.b * b, clr.a};
  if (sprite) sprite->color = c;
  if (light) {
    light->color = c;
    light->intensity = eng::Random::Range(minIntensity, 1.0f);
  }
}

eng::AudioSource* AddLoop(eng::GameObject* go, const std::string& clip, float maxDistance, float volume) {
  auto* src = go->AddComponent<eng::AudioSource>();
  src->clip = eng::AudioClip::Load("Sounds/" + clip);
  src->loop = true;
  src->playOnAwake = true;
  src->spatialBlend = 1;
  src->maxDistance = maxDistance;
  // Linear falloff reaches silence at maxDistance, so that argument is the true hearing range.
  src->rolloffMode = eng::AudioRolloffMode::Linear;
  src->dopplerLevel = 0;
  src->volume = volume;
  return src;
}

}  // namespace creaturekit
