#pragma once
// A spike in the floor (or, turned, in a wall): the first physical object that
// enters it makes the spike shoot out, impaling the limbs in front of it. It
// warns with a blinking light and fires once.
#include "engine/core/Component.h"
#include "engine/sprite/Sprite.h"

namespace eng { class Light2D; class SpriteRenderer; class Transform; }

class SpikeStabberScript : public eng::Component {
 public:
  static constexpr const char* kTemplate = "spikestabber";
  static constexpr const char* kSideTemplate = "sidestabber";          // in a wall on its left
  static constexpr const char* kSideFlipTemplate = "sidestabberflip";  // in a wall on its right
  static constexpr float kReach = 6;
  static constexpr float kStabAt = 0.08f;  // the spike is out

  bool activated = false;
  eng::Light2D* light = nullptr;
  eng::Light2D* bonusLight = nullptr;
  eng::SpriteRenderer* lamp = nullptr;
  std::string sound = "spikestabber";
  float damageMult = 1;
  int behaviour = 0;
  float randOffset = 0;
  float mountAngle = 0;  // the wall stabbers' turn from a floor stabber
  eng::SpritePtr hitSpikeSprite;
  eng::SpriteRenderer* spikeRenderer = nullptr;

  void Stab();
  void CheckStab();

  static void RegisterTemplates();
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(eng::Collider2D* other) override;

 private:
  float stabTime_ = -1;  // the stab's time, while the spike shoots out
};
