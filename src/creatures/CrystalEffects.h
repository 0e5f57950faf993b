#pragma once
// The seventeen crystal effects. Hazards that burn, shock, irradiate, infect,
// explode or release crystal creatures; boons that heal or turn into items;
// oddities that pull, push, teleport, drip, blind or swap places. Sizes, ranges
// and sound distances scale with the owning crystal's size.
#include "creatures/CrystalEffect.h"
#include "engine/core/Math.h"

class Body;
namespace eng {
class SpriteRenderer;
}

// Effects that hurt a body by touch or by a bare-handed hit, then cool down.
class CrystalElectric : public CrystalEffect {
 public:
  static constexpr float kCooldown = 30;
  const char* Key() const override { return "crystalelectric"; }
  float cooldown = 0;
  void Start() override;
  void Update() override;
  void Touched(eng::GameObject* other) override;
  void Hit(const AttackInfo& atk) override;
  void Shock(Body& body);
};

class CrystalBurning : public CrystalEffect {
 public:
  static constexpr float kCooldown = 0.75f;
  const char* Key() const override { return "crystalburning"; }
  float cooldown = 0;
  void Start() override;
  void Update() override;
  void Touched(eng::GameObject* other) override;
  void Hit(const AttackInfo& atk) override;
  void Burn(Body& body);
};

// A point source of radiation: the player's dose rate falls off with the square
// of the distance in metres (flat within the first metre).
class CrystalIrradiated : public CrystalEffect {
 public:
  static constexpr float kMetresPerUnit = 0.3f;
  static constexpr float kThreshold = 0.1f;
  const char* Key() const override { return "crystalirradiated"; }
  float radAtZero = 1;  // dose rate per second at a metre and closer
  float RateAt(float distance) const;
  void Start() override;
  void Update() override;
};

class CrystalFragile : public CrystalEffect {
 public:
  const char* Key() const override { return "crystalfragile"; }
  void Start() override;
  void Touched(eng::GameObject* other) override;
};

class CrystalGravity : public CrystalEffect {
 public:
  static constexpr const char* kRingTemplate = "Special/crystalring";
  const char* Key() const override { return "crystalgravity"; }
  float forceMult = 1;  // +1 pushes away, -1 pulls in
  float ringTime = 0;
  eng::SpriteRenderer* ring = nullptr;
  void Start() override;
  void Update() override;
};

class CrystalTemperature : public CrystalEffect {
 public:
  const char* Key() const override { return "crystaltemperature"; }
  eng::SpriteRenderer* sprite = nullptr;  // the heat wave
  void Start() override;
  void Update() override;
};

class CrystalSeptic : public CrystalEffect {
 public:
  const char* Key() const override { return "crystalseptic"; }
  void Start() override;
  void Update() override;
};

class CrystalUnstable : public CrystalEffect {
 public:
  static constexpr float kFuse = 5;
  const char* Key() const override { return "crystalunstable"; }
  float timer = 0;
  bool timerStarted = false;
  eng::Vector2 origPos{};
  void Start() override;
  void Update() override;
  void Touched(eng::GameObject* other) override;
  void Hit(const AttackInfo& atk) override;
  void LightFuse(Body& body);
};

class CrystalMimic : public CrystalEffect {
 public:
  static constexpr const char* kEnemyTemplate = "crystalenemy";
  const char* Key() const override { return "crystalmimic"; }
  bool activated = false;
  int enemyCount = 1;
  void Start() override;
  void Update() override;
  void Touched(eng::GameObject* other) override;
  void Hit(const AttackInfo& atk) override;
  void Release();
};

class CrystalTeleport : public CrystalEffect {
 public:
  static constexpr int kTries = 1000;
  const char* Key() const override { return "crystalteleport"; }
  void Start() override;
  void Touched(eng::GameObject* other) override;
  // True when a free point with ground under it was found and the body moved there.
  bool Teleport(Body& body);
};

class CrystalDripping : public CrystalEffect {
 public:
  const char* Key() const override { return "crystaldripping"; }
  float spawnTime = 0;
  unsigned char liquid = 1;  // 1 water, 2 lumalgae
  void Start() override;
  void Update() override;
};

class CrystalKinetic : public CrystalEffect {
 public:
  const char* Key() const override { return "crystalkinetic"; }
  eng::Vector2 origPos{};
  float cooldown = 0;
  void Start() override;
  void Update() override;
  void Touched(eng::GameObject* other) override;
};

class CrystalEMP : public CrystalEffect {
 public:
  static constexpr float kDrain = 0.33f;
  const char* Key() const override { return "crystalemp"; }
  bool activated = false;
  eng::GameObject* part = nullptr;
  void Start() override;
  void Update() override;
  void Touched(eng::GameObject* other) override;
  void Hit(const AttackInfo& atk) override;
  void Pulse();
};

class CrystalBlinding : public CrystalEffect {
 public:
  const char* Key() const override { return "crystalblinding"; }
  void Start() override;
};

class CrystalMetamorphic : public CrystalEffect {
 public:
  const char* Key() const override { return "crystalmetamorphic"; }
  bool activated = false;
  void Start() override;
  void Touched(eng::GameObject* other) override;
};

class CrystalHealing : public CrystalEffect {
 public:
  const char* Key() const override { return "crystalhealing"; }
  bool activated = false;
  eng::Vector2 origPos{};
  void Start() override;
  void Update() override;
  void Touched(eng::GameObject* other) override;
  void Heal(Body& body);
};

class CrystalShy : public CrystalEffect {
 public:
  const char* Key() const override { return "crystalshy"; }
  bool activated = false;
  void Touched(eng::GameObject* other) override;
};
