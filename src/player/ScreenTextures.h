#pragma once
// Textures for the stand-ins that draw the screen effects as plain layers (the
// low-spec screen fallbacks): pain's red edges, which the main screen pass
// carries, and frost creeping in from the edges and blotches of dirt, which the
// fallback takes where the pass carries none.
#include "engine/sprite/Texture.h"

class ScreenTextures {
 public:
  // The pain texture's property on the main screen pass.
  static constexpr const char* kPainTexture = "_SampleTexture2D_7c233926384f459ea956215906aed791_Texture_1_Texture2D";
  // White, clear in the middle and opaque toward the edges and corners, on the
  // same curve as the main pass's pain (its default strength); shared.
  static eng::TexturePtr PainEdges();
  // The frost and dirt textures' properties on the main screen pass.
  static constexpr const char* kFrostTexture = "_ScreenIce";
  static constexpr const char* kDirtTexture = "_SampleTexture2D_6f4676ee6a194673957ea638ac6e3bc9_Texture_1_Texture2D";
  // White crystals, dense at the edges and thinning to nothing in the middle; shared.
  static eng::TexturePtr FrostEdges();
  // White blotches with clear gaps between them, more toward the edges; shared.
  static eng::TexturePtr DirtSpots();
};
