#pragma once
// What a world crystal can carry: a plain object owned by its crystal, started
// once when rolled, then handed the crystal's per-frame step, the objects that
// begin to touch it and the player's melee hits on it.
struct AttackInfo;
class CrystalBehaviour;
namespace eng {
class GameObject;
}

class CrystalEffect {
 public:
  virtual ~CrystalEffect() = default;
  // The effect's locale key in the buildings table (its class name in lower case).
  virtual const char* Key() const = 0;

  CrystalBehaviour* crystal = nullptr;  // set before Start

  virtual void Start() {}
  virtual void Update() {}
  virtual void Touched(eng::GameObject* /*other*/) {}
  virtual void Hit(const AttackInfo& /*atk*/) {}
};
