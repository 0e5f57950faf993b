#pragma once
// Builds a trader's object template: its jointed body of pixel-art parts
// (head with eyes and mouth, torso with arms, thighs, shins), its speech, its
// use action and its TraderScript with the values of the template's "trader"
// entry in data/world/objects.json.
#include "engine/core/Json.h"

namespace eng {
class GameObject;
}

class TraderRig {
 public:
  // `d`: {"character": 0..3, "colors": [clothes, skin, accent, hair], "heightMult",
  // "shiftface", "minHugReputation", "hurtPitch", "valueMultiplier": curve keys}.
  static void Install(eng::GameObject* go, const eng::json& d);
};
