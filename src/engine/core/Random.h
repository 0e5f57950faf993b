#pragma once
// The global seedable random generator, and seeded generators of the same kind.
#include <cstdint>

#include "engine/core/Math.h"

namespace eng {

// xorshift128 with a seed expander. Rules the game relies on:
//  - Range(float a, float b) includes both ends; a > b is allowed (result between them);
//  - Range(int a, int b) excludes b; a > b returns a value in (b, a]; a == b returns a;
//  - Value() is in [0, 1].
class RandomGenerator {
 public:
  explicit RandomGenerator(uint32_t seed = 0x1234567u) { Seed(seed); }
  void Seed(uint32_t seed);
  uint32_t NextUInt();
  float Value();  // [0, 1]
  float Range(float a, float b);
  int Range(int a, int b);
  Vector2 InsideUnitCircle();
  Vector2 OnUnitCircle();  // a unit direction
  // The seed of a stream of its own: a mix of the seed this generator was last
  // seeded with and the number of seeds derived since, so it does not depend
  // on how much has been drawn meanwhile. Setting the state changes neither.
  uint32_t DeriveSeed();
  // A 32-bit finaliser (murmur3's): neighbouring inputs give unrelated outputs.
  static uint32_t Mix(uint32_t h);
  struct State { uint32_t s0, s1, s2, s3; };
  State state() const { return {s_[0], s_[1], s_[2], s_[3]}; }
  void SetState(State st) { s_[0] = st.s0; s_[1] = st.s1; s_[2] = st.s2; s_[3] = st.s3; }

 private:
  uint32_t s_[4];
  uint32_t seed_ = 0;
  uint32_t derived_ = 0;
};

// Facade over the engine's global generator.
class Random {
 public:
  static void InitState(uint32_t seed);
  static float value();
  static float Range(float a, float b);
  static int Range(int a, int b);
  static Vector2 insideUnitCircle();
  static Vector2 onUnitCircle();
  static RandomGenerator& global();
};

}  // namespace eng
