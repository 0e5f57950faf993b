#pragma once
// The brightness preference's lift of the final picture: a gamma curve on each
// colour channel, 0 leaves the picture as drawn, 1 raises the dark and middle
// tones clearly (a dark grey of 64 becomes about 144) and black a little, white stays.
#include <array>
#include <cstdint>

class ScreenGamma {
 public:
  // What black becomes at full lift, a share of white.
  static constexpr float kBlackLift = 0.05f;
  // The curve's exponent for a lift of 0..1: 1 down to 1/2.2.
  static float Exponent(float gamma);
  // The value each channel value becomes.
  static std::array<uint8_t, 256> Table(float gamma);
  // Applies the curve to an RGBA image in place (rows `pitch` bytes apart); the alpha stays.
  static void Apply(uint8_t* rgba, int width, int height, int pitch, float gamma);
};
