#include "world/LayerRandom.h"

namespace {
// Neighbouring layers get unrelated seeds.
uint32_t Mix(uint32_t h) { return eng::RandomGenerator::Mix(h); }
}  // namespace

uint32_t LayerRandom::LayerSeed(uint32_t runSeed, int layer, int loop) {
  uint32_t h = Mix(runSeed ^ 0x9e3779b9u);
  h = Mix(h ^ static_cast<uint32_t>(layer) * 0x27d4eb2fu);
  h = Mix(h ^ static_cast<uint32_t>(loop) * 0x165667b1u);
  return h;
}

void LayerRandom::Begin(uint32_t seed) {
  eng::RandomGenerator& g = eng::Random::global();
  // Inside a build the global generator holds the old layer's stream, and the
  // others' state is the one kept at its start.
  if (!inside_) others_ = g.state();
  // Through the state, so the global generator keeps its own seed.
  g.SetState(eng::RandomGenerator(seed).state());
  active_ = true;
  inside_ = true;
}

void LayerRandom::End() {
  if (!active_) return;
  if (inside_) eng::Random::global().SetState(others_);
  active_ = false;
  inside_ = false;
}

void LayerRandom::Suspend() {
  if (!active_ || !inside_) return;
  eng::RandomGenerator& g = eng::Random::global();
  layer_ = g.state();
  g.SetState(others_);
  inside_ = false;
}

void LayerRandom::Resume() {
  if (!active_ || inside_) return;
  eng::RandomGenerator& g = eng::Random::global();
  others_ = g.state();
  g.SetState(layer_);
  inside_ = true;
}
