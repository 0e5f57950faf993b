#pragma once
// The studio's ten effect presets: a looping particle emitter each, differing
// in start colour and a setting or two.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng { class GameObject; }

class ZQAnimatorParticleLibrary {
 public:
  static const std::vector<std::string>& Presets();
  // Builds and starts one effect at a world position ("Sparks" for a name not
  // in the list; names compare exactly).
  static eng::GameObject* Spawn(const std::string& preset, eng::Vector3 position);
};
