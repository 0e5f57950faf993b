#pragma once
// The ice layer's authored colour map and its two curves (data/world/icemap.json).
// The map covers the whole layer and is sampled with bilinear filtering at
// (x / width, relative height); its channels mean: red scales the ice noise
// and, above 0.5 with blue below 0.5, marks indestructible rock; blue above
// green + 0.2 lowers the ice threshold to -0.5; opaque pure green marks wood.
#include <string>
#include <vector>

#include "engine/core/Curve.h"
#include "engine/core/Math.h"

class IceMap {
 public:
  static constexpr const char* kFile = "world/icemap.json";

  // The shipped map, read once; a missing or bad file is logged and gives an
  // all-clear map (no walls, no wood) with flat curves.
  static const IceMap& Shipped();
  // Parses the JSON form; false with the reason on bad input.
  static bool Parse(const std::string& text, IceMap* out, std::string* error);

  // Bilinear sample at normalised (u, v), v = 0 the bottom row; clamped at the edges.
  eng::Color Sample(float u, float v) const;
  // Frequency of the ice noise and the ice threshold by relative height.
  float GenFrequency(float relHeight) const { return iceGenCurve.Evaluate(relHeight); }
  float MinThreshold(float relHeight) const { return iceMinGenCurve.Evaluate(relHeight); }

  int width = 1, height = 1;
  std::vector<eng::Color> texels{eng::Color{0, 0, 0, 1}};  // rows bottom to top
  eng::AnimationCurve iceGenCurve, iceMinGenCurve;
};
