// The world's settings: the backdrop colour follows "darkerbackground" at
// once when a layer exists, and any layer built later reads the same input;
// "bloom" and "filmgrain" redo the layer's post look.
#include <variant>

#include "core/Settings.h"
#include "engine/core/Statics.h"
#include "world/WorldGeneration.h"

// Defined here so that the registration below is linked wherever the
// backdrop colour is used.
WorldGeneration::BackgroundColorInputs WorldGeneration::backgroundColorInputs;

namespace {

void ApplyDarkerBackground(const Setting& s) {
  auto v = s.GetValue();
  const bool* b = std::get_if<bool>(&v);
  WorldGeneration::backgroundColorInputs.darkerBackground = b && *b;
  if (WorldGeneration* w = WorldGeneration::world) w->UpdateAllBackgroundColors();
}

// The layer's post look reads both settings when it is applied.
void ApplyPostLook(const Setting&) {
  if (WorldGeneration* w = WorldGeneration::world) w->UpdateBiomePostProcess();
}

struct WorldSettingsRegistration {
  WorldSettingsRegistration() {
    Settings::RegisterTarget("darkerbackground", ApplyDarkerBackground);
    Settings::RegisterTarget("bloom", ApplyPostLook);
    Settings::RegisterTarget("filmgrain", ApplyPostLook);
    eng::Statics::RegisterReset("WorldGeneration.backgroundColorInputs",
                                [] { WorldGeneration::backgroundColorInputs = {}; });
  }
};
const WorldSettingsRegistration worldSettingsRegistration;

}  // namespace
