#include "player/ScreenGamma.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

float ScreenGamma::Exponent(float gamma) { return 1.0f / (1.0f + 1.2f * std::clamp(gamma, 0.0f, 1.0f)); }

std::array<uint8_t, 256> ScreenGamma::Table(float gamma) {
  std::array<uint8_t, 256> t{};
  const float e = Exponent(gamma);
  // The darkest tones are raised a little too, so that a shadow drawn black shows its shape at full lift.
  const float floor = kBlackLift * std::clamp(gamma, 0.0f, 1.0f);
  for (int i = 0; i < 256; ++i) {
    const float v = floor + (1 - floor) * std::pow(static_cast<float>(i) / 255.0f, e);
    t[static_cast<size_t>(i)] = static_cast<uint8_t>(std::clamp(v * 255.0f + 0.5f, 0.0f, 255.0f));
  }
  return t;
}

void ScreenGamma::Apply(uint8_t* rgba, int w, int h, int pitch, float gamma) {
  if (!rgba || w <= 0 || h <= 0 || gamma <= 0.002f) return;
  // The table is rebuilt only when the setting moves.
  static thread_local float tableFor = -1;
  static thread_local std::array<uint8_t, 256> table{};
  if (tableFor != gamma) {
    table = Table(gamma);
    tableFor = gamma;
  }
  for (int y = 0; y < h; ++y) {
    uint8_t* p = rgba + static_cast<std::ptrdiff_t>(y) * pitch;
    for (int x = 0; x < w; ++x, p += 4) {
      p[0] = table[p[0]];
      p[1] = table[p[1]];
      p[2] = table[p[2]];
    }
  }
}
