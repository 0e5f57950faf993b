#pragma once
// The physics layer "Ground" (the block grid's chunk colliders) as a query mask.
#include <cstdint>

#include "engine/core/Layers.h"

inline uint32_t GroundMask() {
  int l = eng::LayerMask::NameToLayer("Ground");
  return l >= 0 ? (1u << l) : 0u;
}
