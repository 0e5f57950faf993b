#pragma once
// Snaps shut on the first limb that enters it and holds that limb until the
// body stands up again; it never reopens. A body brushing it goes limp.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/sprite/Sprite.h"

class Limb;

class BearTrap : public eng::Component {
 public:
  static constexpr const char* kTemplate = "beartrap";

  eng::SpritePtr closeSprite, origSprite;
  Limb* caughtLimb = nullptr;
  bool activated = false;
  eng::Vector2 origPos{};

  static void RegisterTemplates();

  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(eng::Collider2D* other) override;
  void OnDestroy() override;

 private:
  void Catch(Limb& limb);
  void Release();
};
