#pragma once
// The New look's film treatment of the finished frame, from the look values
// the graphics tuning writes into the main screen material: world brightness
// and a light boost, a little contrast pop, a cool or warm cast, the film's
// tint and haze, moving film grain (stronger in the shadows) and an ordered
// dither to a number of levels. A value of 0 leaves its step out, so an
// untuned material draws nothing.
#include <cstdint>

#include "engine/core/Math.h"

struct ScreenFilmParams {
  float time = 0;              // seconds, for the grain's frames
  float worldBrightness = 0;   // multiplies the view (0: unchanged)
  float lightBoost = 0;        // lifts the light tones, black and white kept (0 or 1: unchanged)
  float gammaPop = 0;          // contrast around the middle tones
  float colorTemp = 0;         // -1 cool .. 1 warm
  float tempStrength = 0;
  eng::Color filmTint{0, 0, 0, 0};
  float filmStrength = 0;      // how far the view takes the tint
  float filmFog = 0;           // a haze of the tint over the view
  float grainBase = 0;         // the grain's share in the highlights
  float grainStrength = 0;     // even grain over every tone
  float grainFloor = 0;        // least shadow weight of the grain
  float grainSpeed = 0;        // grain frames a second
  float ogGrainStrength = 0;   // grain that keeps to the shadows
  float ogGrainScale = 0;      // grain size (x 2 pixels)
  float ditherAmount = 0;
  float ditherLevels = 0;      // levels a channel is dithered to
  float ditherScale = 0;       // pixels a side of the dither pattern's cell
  float ditherRange = 0;       // the pattern's reach, in levels

  bool Active() const;
};

class ScreenFilm {
 public:
  // Applies the treatment to an RGBA image in place (rows `pitch` bytes apart).
  static void Apply(uint8_t* rgba, int width, int height, int pitch, const ScreenFilmParams& p);
};
