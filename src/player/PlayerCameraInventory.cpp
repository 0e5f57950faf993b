// The player controller's inventory view services used by the item half.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "body/Body.h"
#include "core/Locale.h"
#include "core/Sound.h"
#include "engine/core/Gradient.h"
#include "engine/core/Random.h"
#include "items/Item.h"
#include "player/PlayerCamera.h"
#include "substances/LiquidTransfer.h"

namespace {
// The item-condition gradient (our own authoring): red when worn out, through
// orange and yellow to green when whole.
const eng::Gradient& ConditionGradient() {
  // Built on the first call and kept for the rest of the run, so later calls only evaluate it.
  static const eng::Gradient g = [] {
    eng::Gradient gr;
    gr.SetKeys({{eng::Color{0.85f, 0.1f, 0.1f, 1}, 0.0f},
                {eng::Color{0.95f, 0.55f, 0.1f, 1}, 0.35f},
                {eng::Color{0.95f, 0.9f, 0.2f, 1}, 0.65f},
                {eng::Color{0.3f, 0.9f, 0.3f, 1}, 1.0f}},
               {{1.0f, 0.0f}, {1.0f, 1.0f}});
    return gr;
  }();
  return g;
}
}  // namespace

eng::Color PlayerCamera::ConditionToColor(float condition) {
  // A condition below 0 takes the red end and one above 1 the green end.
  float c = condition < 0 ? 0 : (condition > 1 ? 1 : condition);
  return ConditionGradient().Evaluate(c);
}

std::string PlayerCamera::ConditionToColorCode(float condition) {
  eng::Color c = ConditionToColor(condition);
  // Each channel is clamped, then rounded to a byte: 0.85 gives 216.75, so 217 or D9, and 0.1
  // gives 26 or 1A. A fully worn item therefore yields <color=#D91A1A>.
  auto byte = [](float v) { return static_cast<int>(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255.0f)); };
  char buf[32];
  std::snprintf(buf, sizeof buf, "<color=#%02X%02X%02X>", byte(c.r), byte(c.g), byte(c.b));
  return buf;
}

void PlayerCamera::PlayBackpackSound() {
  float pitch = eng::Random::Range(0.8f, 1.2f);
  Sound::Play("backpack" + std::to_string(Sound::Picks().Range(1, 3)), {0, 0}, true, false, nullptr, 1.0f, pitch);
}

float PlayerCamera::uiScale = 1;

// Shrinks to fit but does not enlarge, and keeps the aspect ratio. A 16 by 8 sprite at pixelSize 4
// is 64 by 32; with maxSize 36 both sides are multiplied by 0.5625, giving 36 by 18.
eng::Vector2 PlayerCamera::ImageSizeDelta(eng::Vector2 spritePixels, float pixelSize, float maxSize) {
  eng::Vector2 s = spritePixels * pixelSize;
  float big = std::max(s.x, s.y);
  if (big > maxSize && big > 0) s = s * (maxSize / big);
  return s;
}

void PlayerCamera::StartLiquidTransfer(WaterContainerItem* to, WaterContainerItem* from) {
  // Both ends are remembered on the controller before the transfer window opens.
  transferTo = to;
  transferFrom = from;
  LiquidTransfer::Open(to, from, mainCanvas);
}
