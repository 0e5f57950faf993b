#pragma once
// The layer's screen overlay, drawn over the world and under the line-of-sight
// mask: the fog, the fungal rain and the layer's film grain. The fog and the
// rain have materials on the game's fog and rain shaders: while the New mode
// has put them on its copies, the tuned values give the fog volume (density, a
// clear space around the player, its noise's scale, dimmed by the light) and
// the rain's two layers (opacity, tint, slant, scroll speeds, density).
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/sprite/Texture.h"

class LayerOverlay : public eng::Renderer {
 public:
  static constexpr int kSortingOrder = 29990;
  static constexpr int kRainStreaks = 90;
  static constexpr int kGrainDots = 260;
  // The fog picture's own opacity: thin and thick patches, never solid, so a
  // full fog (tint alpha 1) still lets the world show through.
  static constexpr float kFogThin = 0.2f, kFogThick = 0.5f;
  static constexpr int kFogPixels = 64;

  static constexpr const char* kFogShader = "Shader Graphs/FogShader";
  static constexpr const char* kFogMaterial = "FogMat";
  static constexpr const char* kNewFogShader = "ZQ535/Shader Graphs/FogVolume";
  static constexpr const char* kRainShader = "Shader Graphs/RainShader";
  static constexpr const char* kRainMaterial = "RainMat";
  static constexpr const char* kNewRainShader = "ZQ535/Shader Graphs/RainShader";

  eng::MaterialPtr fogMat, rainMat;

  LayerOverlay();
  eng::Rect worldBounds() const override { return {-1e6f, -1e6f, 2e6f, 2e6f}; }
  void Draw(const eng::RenderView& view) override;

  // The New fog volume's tuned values (all 0: not tuned, the plain fog is drawn).
  struct FogVolume {
    float ambientFloor = 0, clearRadius = 0, fadeWidth = 0, density = 0, lightMult = 0, noiseScale = 0;
    bool Active() const { return density > 0; }
  };
  FogVolume NewFog() const;
  // The New rain's tuned values (opacity 0: not tuned).
  struct RainLook {
    float farMix = 0, opacity = 0, scrollFar = 0, scrollNear = 0, slant = 0;
    eng::Color tint{1, 1, 1, 1};
    eng::Vector2 tileNear{0, 0};
    bool Active() const { return opacity > 0; }
  };
  RainLook NewRain() const;

  // The New fog over an RGBA picture (rows `pitch` apart): `tint` (alpha its strength) thickened by
  // the density, cleared within `clearPixels` of `centre` and fading over `fadePixels`, the noise
  // `tilePixels` a side, dimmed to the fog's light.
  struct FogPass {
    eng::Color tint;
    FogVolume v;
    eng::Vector2 centre;
    float clearPixels = 0, fadePixels = 1, tilePixels = 64, time = 0;
  };
  static void ApplyFog(uint8_t* rgba, int width, int height, int pitch, const FogPass& p);

  // Two layers of the fog picture drifting across a target of `size` pixels,
  // tinted with `tint` (its alpha is the fog's strength).
  static void DrawFog(eng::Vector2 size, eng::Color tint, float time);
  // The soft fog picture: tileable noise, white, alpha between kFogThin and kFogThick.
  static const eng::TexturePtr& FogPicture();
};
