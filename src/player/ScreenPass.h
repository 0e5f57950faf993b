#pragma once
// The screen effects as one pass over the frame's pixels: the view turned
// upside down, heat shimmer, the colour fringes of brain damage, the blur of
// fainting, then per pixel the loss of colour (blood loss, cold), the warm and
// cold casts, the arrival fade and brightness, and the edges closing in:
// pain's red, the dark tunnel of low oxygen, blood loss and fading
// consciousness, frost and dirt. Values are 0..1 unless noted.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Math.h"

struct ScreenPassParams {
  float time = 0;          // seconds, for the pulses and the shimmer
  float bright = 1;        // multiplies the view (the arrival fade-in)
  float lift = 0;          // added to the view (the brightness setting)
  float pain = 0;
  eng::Color painColor{0.55f, 0.02f, 0.02f, 1};
  float painOpacity = 0.6f;
  float painPower = 2;     // how much the red keeps to the edges
  float tunnel = 0;        // dark edges: low oxygen, blood loss, fainting
  float dim = 0;           // darkening of the whole view
  eng::Color darknessColor{0, 0, 0, 1};
  float desaturate = 0;
  float frost = 0;
  float heat = 0;
  float blur = 0;
  float veil = 0;          // a milky film (the blurred sight of fainting)
  float brain = 0;         // violet cast and colour fringes
  float chromaPixels = 0;  // fringe width at the screen's edge, pixels
  float dirt = 0;
  float vignette = 0;      // a constant darkening of the corners
  float vignettePower = 1.6f;
  bool flip = false;

  bool Active() const;
};

class ScreenPass {
 public:
  // Applies the pass to an RGBA image in place (rows `pitch` bytes apart).
  static void Apply(uint8_t* rgba, int width, int height, int pitch, const ScreenPassParams& p);

 private:
  // Work on the rows [y0, y1) before a step reads them.
  using RowsFn = std::function<void(int y0, int y1)>;
  static void Flip(uint8_t* rgba, int w, int h, int pitch);
  static void Shimmer(uint8_t* rgba, int w, int h, int pitch, const ScreenPassParams& p, int y0, int y1);
  static void Fringes(uint8_t* rgba, int w, int pitch, float pixels, int y0, int y1);
  // The blur's averages (`before` runs on each band of rows first); BlurMix mixes them into rows.
  static void Blur(uint8_t* rgba, int w, int h, int pitch, float amount, const RowsFn& before);
  static void BlurMix(uint8_t* rgba, int w, int pitch, int y0, int y1);
  static void Colour(uint8_t* rgba, int w, int h, int pitch, const ScreenPassParams& p, const RowsFn& before);
  static void SmoothEdges(uint8_t* rgba, int w, int h, int pitch, const ScreenPassParams& p, const RowsFn& before);
};
