#include "engine/core/Random.h"

#include <cmath>

#include "engine/core/Engine.h"

namespace eng {

void RandomGenerator::Seed(uint32_t seed) {
  // Seed expansion by the multiplier of the classic linear generator, so that
  // nearby seeds give unrelated streams; the state is never all zero.
  seed_ = seed;
  derived_ = 0;
  s_[0] = seed;
  s_[1] = s_[0] * 1812433253u + 1u;
  s_[2] = s_[1] * 1812433253u + 1u;
  s_[3] = s_[2] * 1812433253u + 1u;
  if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[3] = 1;
}

uint32_t RandomGenerator::NextUInt() {
  uint32_t t = s_[0] ^ (s_[0] << 11);
  s_[0] = s_[1];
  s_[1] = s_[2];
  s_[2] = s_[3];
  s_[3] = s_[3] ^ (s_[3] >> 19) ^ t ^ (t >> 8);
  return s_[3];
}

uint32_t RandomGenerator::Mix(uint32_t h) {
  h ^= h >> 16;
  h *= 0x85ebca6bu;
  h ^= h >> 13;
  h *= 0xc2b2ae35u;
  h ^= h >> 16;
  return h;
}

uint32_t RandomGenerator::DeriveSeed() { return Mix(seed_ ^ (derived_++ * 0x9e3779b9u + 0x7f4a7c15u)); }

float RandomGenerator::Value() {
  // 23 bits over [0, 2^23 - 1] mapped so that both 0 and 1 are reachable.
  return static_cast<float>(NextUInt() & 0x7FFFFFu) / static_cast<float>(0x7FFFFFu);
}

float RandomGenerator::Range(float a, float b) {
  float t = Value();
  return a + (b - a) * t;
}

int RandomGenerator::Range(int a, int b) {
  if (a == b) return a;
  int64_t lo = a, hi = b;
  if (lo < hi) return static_cast<int>(lo + static_cast<int64_t>(NextUInt() % static_cast<uint64_t>(hi - lo)));
  // min > max: result in (max, min], as the engine's rule has it.
  return static_cast<int>(lo - static_cast<int64_t>(NextUInt() % static_cast<uint64_t>(lo - hi)));
}

Vector2 RandomGenerator::InsideUnitCircle() {
  float ang = Value() * 2.0f * kPi;
  float r = std::sqrt(Value());
  return {std::cos(ang) * r, std::sin(ang) * r};
}

Vector2 RandomGenerator::OnUnitCircle() {
  float ang = Value() * 2.0f * kPi;
  return {std::cos(ang), std::sin(ang)};
}

RandomGenerator& Random::global() { return Engine::current().random(); }
void Random::InitState(uint32_t seed) { global().Seed(seed); }
float Random::value() { return global().Value(); }
float Random::Range(float a, float b) { return global().Range(a, b); }
int Random::Range(int a, int b) { return global().Range(a, b); }
Vector2 Random::insideUnitCircle() { return global().InsideUnitCircle(); }
Vector2 Random::onUnitCircle() { return global().OnUnitCircle(); }

}  // namespace eng
