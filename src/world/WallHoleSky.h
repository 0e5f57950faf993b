#pragma once
// What a wall hole of the first layer shows of the outside in the New mode:
// while the hole's material is on the New copy of the wall-hole shader, the
// tuned wall values draw drifting clouds (coverage, opacity, scale, softness,
// speed) and falling rain (scale, speed, strength) over the hole's ground
// colour, in the hole's shape, shining by itself by the self-lit share. The
// plain shader draws the hole alone.
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/Texture.h"

namespace eng {
class SpriteRenderer;
}

class WallHoleSky : public eng::Renderer {
 public:
  static constexpr const char* kNewShader = "ZQ535/Shader Graphs/WallHole";

  // Puts the sky over the hole's picture (a second renderer of the hole, drawn just above it).
  static WallHoleSky* Install(eng::GameObject* hole);

  // The tuned wall values (all 0: not tuned, nothing is drawn).
  struct Tuning {
    float cloudCoverage = 0, cloudOpacity = 0, cloudScale = 0, cloudSoftness = 0, cloudSpeed = 0;
    float rainScale = 0, rainSpeed = 0, rainStrength = 0, selfLit = 0;
    eng::Color ground{0, 0, 0, 1};
    bool Active() const { return selfLit > 0 && (cloudOpacity > 0 || rainStrength > 0); }
  };
  Tuning Current() const;

  eng::SpriteRenderer* hole = nullptr;
  eng::TexturePtr tex;
  eng::SpritePtr sky;

  WallHoleSky();
  eng::Rect worldBounds() const override;
  void Draw(const eng::RenderView& view) override;

 private:
  void Paint(const Tuning& t, float time);
};
