#pragma once
// Liquid contact of a physical object (the body, each limb, each loose item):
// each physics step the world liquid cell under it slows and lifts it, wets
// the body and washes or dirties it, burns limbs and destroys items in magma,
// and an entry into liquid splashes.
#include <cstdint>

#include "engine/core/Component.h"

class Body;
class Limb;
class Item;
namespace eng {
class Rigidbody2D;
}

class LiquidAffect : public eng::Component {
 public:
  // Splash sets (clips under "Sounds/"), chosen by entry speed.
  static constexpr const char* kBigSplash[] = {"Splash/Big/splash1", "Splash/Big/splash2"};
  static constexpr const char* kMediumSplash[] = {"Splash/Medium/splash1", "Splash/Medium/splash2"};
  static constexpr const char* kSmallSplash[] = {"Splash/Small/splash1", "Splash/Small/splash2"};
  static constexpr float kSplashInterval = 0.2f;  // game seconds between any two splashes

  eng::Rigidbody2D* rb = nullptr;
  Body* body = nullptr;
  Limb* limb = nullptr;
  Item* item = nullptr;
  bool wasWater = false;      // in a liquid cell at the last physics step
  uint8_t currentLiquid = 0;  // fluid-grid kind of that cell, 0 for none
  static float lastSplash;

  void Start() override;
  void FixedUpdate() override;
  // One physics step of dt seconds.
  void Step(float dt);

 private:
  void Burn(float dt);
  void Splash(uint8_t kind);
};
