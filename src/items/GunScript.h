#pragma once
// A firearm: chamber, slide, magazine and safety, advanced once a frame. The
// use action only presses the trigger; loading goes through combining, the
// slide, magazine and safety through the gun panel and the marksman's keys.
// Every shot is a FireInfo settled by the one resolver, GunShot::Fire.
#include <string>

#include "engine/core/Component.h"
#include "engine/sprite/Sprite.h"

class AmmoScript;
class Body;
class Item;
namespace eng {
class Light2D;
class ParticleSystem;
class SpriteRenderer;
class Transform;
}  // namespace eng

class GunScript : public eng::Component {
 public:
  enum AmmoType { Pistol = 0, Rifle = 1, Shotgun = 2 };
  enum RoundInChamber { Round = 0, Casing = 1, None = 2 };
  enum FiringMode { Pump = 0, SemiAuto = 1, Auto = 2 };
  enum FeedType { Mag = 0, Direct = 1 };

  static constexpr float kIdleGas = -100;
  static constexpr float kEjectSpeed = 12;
  static constexpr float kMuzzleFlashSeconds = 0.05f;

  int ammoType = Pistol;
  int roundInChamber = None;
  int firingMode = SemiAuto;
  int feedType = Mag;
  int roundsInMag = 0;
  int magCapacity = 0;
  bool hasMag = false;
  bool triggerPressed = false;
  bool firingPinStruck = false;
  float knockBack = 1;
  std::string fireSound = "gunshot";
  std::string customRack, customUnrack;
  eng::Transform* barrel = nullptr;
  float structureDamage = 150;
  float animalDamage = 250;
  float loudness = 10;
  float desiredGasTime = 0.08f;
  int shotsPerFire = 1;
  float verticalSpread = 0;
  float conditionLossPerShot = 0.5f;
  bool safe = false;
  eng::SpritePtr normalSprite, rackedSprite, normalSpriteNoMag, rackedSpriteNoMag;
  eng::SpriteRenderer* render = nullptr;
  Item* it = nullptr;
  float gasTime = 0;
  bool racked = false;
  bool lastRacked = false;
  eng::ParticleSystem* muzzleParticle = nullptr;
  eng::Light2D* muzzleLight = nullptr;

  // The player's body: a gun always acts on it, whoever holds the gun.
  static Body* body();

  void TryRack() { racked = !racked; }
  void ToggleSafety();
  void LoadMag(AmmoScript* ammo);
  void UnloadMag();
  void Fire(bool suicide);
  float JamChance() const;
  // One jam test: true when the action goes through.
  bool JamTest() const;

  void Start() override;
  void Update() override;

 private:
  void SlideForward();
  void SlideBack();
  void Eject();
  void ShowSprite();
  eng::Vector2 Pos() const;
  float flashLeft_ = 0;
};
