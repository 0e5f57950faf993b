/*
 * Draws a looping flame in code and plays it above the parent object. Start registers the shared
 * frames if they don't exist yet, then loads them and looks up the renderers and the light. Update
 * places the flame, flickers the light and advances the animation from the elapsed time.
 */
#include "world/CampfireAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/noise/Noise.h"
#include "engine/render/Light2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/sprite/SpriteLibrary.h"
#include "engine/sprite/Texture.h"

namespace {
constexpr int kFrameCount = 12;
constexpr int kWidth = 10, kHeight = 14;
constexpr float kPixelsPerUnit = 16;

// One frame of the loop: a tongue of fire whose edges sway upward with the
// frame's phase, white-yellow at the core, orange, then red at the rim.
eng::SpritePtr Frame(int f) {
  auto tex = eng::Texture::Create(kWidth, kHeight);
  tex->filterMode = eng::FilterMode::Point;
  // Spreads one full turn over the 12 frames: frame 3 is at a quarter turn, and a frame 12 would
  // equal frame 0, so the loop closes without a jump.
  const float phase = static_cast<float>(f) / kFrameCount * 6.2831853f;
  const eng::Color core{1, 0.95f, 0.7f, 1}, mid{1, 0.62f, 0.12f, 1}, rim{0.85f, 0.22f, 0.05f, 1};
  for (int y = 0; y < kHeight; ++y) {
    const float h = static_cast<float>(y) / (kHeight - 1);  // 0 at the base
    // Multiplying by h pins the base in place and lets the tip move most.
    const float sway = std::sin(phase + h * 4.5f) * h * 1.6f;
    // The half width shrinks from about 4.6 pixels at the base to 0 at the tip; the second sine
    // makes it pulse by up to 15 percent below and nothing above that size.
    const float half = (1 - std::pow(h, 1.4f)) * 4.6f * (0.85f + 0.15f * std::sin(phase * 2 + h * 9));
    const float centre = (kWidth - 1) * 0.5f + sway;
    for (int x = 0; x < kWidth; ++x) {
      // Distance from the centre line as a share of the half width. The floor of 0.01 avoids a
      // division by zero at the tip.
      const float d = std::fabs(static_cast<float>(x) - centre) / std::max(half, 0.01f);
      if (d > 1) continue;
      tex->SetPixel(x, kHeight - 1 - y, d < 0.4f && h < 0.6f ? core : d < 0.75f ? mid : rim);
    }
  }
  // A loose spark above the tip on every third frame.
  if (f % 3 == 0) tex->SetPixel(static_cast<int>(kWidth * 0.5f + std::sin(phase) * 2), 0, mid);
  auto s = eng::Sprite::Create(tex, {0, 0, static_cast<float>(kWidth), static_cast<float>(kHeight)}, {0.5f, 0},
                               kPixelsPerUnit);
  s->name = std::string(CampfireAnimation::kFrames) + "/" + std::to_string(f);
  return s;
}
}  // namespace

void CampfireAnimation::RegisterFrames() {
  // All campfires share one sheet, so just the first call draws it.
  if (eng::SpriteLibrary::Exists(kFrames)) return;
  std::vector<eng::SpritePtr> frames;
  for (int f = 0; f < kFrameCount; ++f) frames.push_back(Frame(f));
  eng::SpriteLibrary::RegisterSheet(kFrames, std::move(frames));
}

void CampfireAnimation::Start() {
  RegisterFrames();
  fireSprites = eng::SpriteLibrary::LoadAll(kFrames);
  rend = GetComponent<eng::SpriteRenderer>();
  if (eng::Transform* p = transform().parent()) parentRend = p->gameObject()->GetComponent<eng::SpriteRenderer>();
  light = GetComponent<eng::Light2D>();
}

void CampfireAnimation::Update() {
  eng::Transform* parent = transform().parent();
  if (rend && parentRend) rend->sortingOrder = parentRend->sortingOrder - 1;
  // Cancels the rotation inherited from the parent, so the flame stays upright when the campfire
  // tilts.
  transform().SetRotation(0);
  if (parent) {
    const eng::Vector2 up = parent->up();
    // The first offset follows the parent's up direction, while relativePos is added along the
    // world axes.
    transform().SetPosition(parent->position() + eng::Vector3{up.x, up.y, 0} * upwardsParentOffset + relativePos);
  }
  const float t = eng::Time::time();
  // Noise read along time changes smoothly, so the light wavers instead of jumping.
  if (light) light->intensity = 1 + eng::PerlinNoise(t * 5, 0);
  if (fireSprites.empty()) return;
  if (rend) rend->sprite = fireSprites[std::min(static_cast<size_t>(index), fireSprites.size() - 1)];
  index += kFramesPerSecond * eng::Time::deltaTime();
  // Restarts at frame 0 whatever the overshoot, so a long frame can't leave the index beyond the
  // list.
  if (static_cast<size_t>(index) >= fireSprites.size()) index = 0;
}
