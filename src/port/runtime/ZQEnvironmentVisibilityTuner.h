#pragma once
// On small screens fog, water and droplets hide too much of the world: this
// legacy repair caps their strength in the game scene, hides the PC build's
// full-screen droplet, water and low-oxygen overlays, and keeps the fluid
// particles translucent. The graphics guard switches it on in the ZQ mode and
// off in New; nothing is undone when it is switched off.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng { class ParticleSystem; }
class FluidManager;

class ZQEnvironmentVisibilityTuner : public eng::Component {
 public:
  static constexpr float MaxFogLogic = 0.22f;
  static constexpr float MaxFogSpriteAlpha = 0.14f;
  static constexpr float MaxRainSpriteAlpha = 0.24f;
  static constexpr float MaxDropletAmount = 0.18f;
  static constexpr float MaxWaterScreenAmount = 0.1f;
  static constexpr float FluidMaterialAlpha = 0.34f;

  static void ClearLegacyFullscreenDistortionImages();
  void TuneFluidMaterials();

  void LateUpdate() override;

  float nextFluidMaterialTune = 0;
  float nextLegacyOverlayCleanup = 0;

 private:
  eng::Handle<FluidManager> cachedFluidManager;
  std::vector<eng::Handle<eng::ParticleSystem>> cachedFluidRenderers;
};
