#pragma once
// The tail of a furred character: it trails behind the way the body moves and
// droops when the body stands still.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class Body;
class Limb;
struct CharacterTraits;

class TailScript : public eng::Component {
 public:
  eng::Vector2 lastPos{};
  Body* body = nullptr;

  // A tail picture in the character's colours on the lower torso, with this script.
  static TailScript* AddTo(Limb* lowTorso, const CharacterTraits& traits, float pixelsPerUnit);

  void Start() override;
  void Update() override;
};
