#pragma once
// Textures the screen-pass materials carry for the stand-ins that draw their
// effects as plain layers (the low-spec screen fallbacks): pain's red edges.
#include "engine/sprite/Texture.h"

class ScreenTextures {
 public:
  // The pain texture's property on the main screen pass.
  static constexpr const char* kPainTexture = "_SampleTexture2D_7c233926384f459ea956215906aed791_Texture_1_Texture2D";
  // White, clear in the middle and opaque toward the edges and corners, on the
  // same curve as the main pass's pain (its default strength); shared.
  static eng::TexturePtr PainEdges();
};
