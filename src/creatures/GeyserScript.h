#pragma once
// A geyser: a moving object near it with the player about, or a hit, makes it
// rumble for a second and then erupt liquid up its column for 4.5 s; it rests
// 10 s after an eruption starts. Sits on a child of the geyser object.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class BuildingEntity;

class GeyserScript : public eng::Component {
 public:
  static constexpr const char* kTemplate = "geyser";
  static constexpr const char* kLavaTemplate = "lavageyser";
  static constexpr float kRumble = 1, kFlow = 4.5f, kRest = 10;

  float activateTime = -100;
  float rumbleTime = -100;
  int liquidType = 1;
  BuildingEntity* bld = nullptr;
  float lastHp = 0;
  eng::Vector2 origPos{};
  bool isLava = false;

  void TryRumble();

  static void RegisterTemplates();
  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(eng::Collider2D* other) override;

 private:
  void Erupt();
};
