#pragma once
// The health-and-break component of placed world objects, traps, creatures and
// traders: display texts from the locale store, a break that runs once with
// particles, sound and drops, and a ground requirement.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "items/ItemDrop.h"

namespace eng {
class Rigidbody2D;
class SpriteRenderer;
class AudioClip;
}  // namespace eng

class BuildingEntity : public eng::Component {
 public:
  static constexpr float kBreakBelow = 0.5f;
  static constexpr float kFreshDropDistance = 8.0f;

  std::vector<ItemDrop> itemsDropOnDestroy;
  eng::Vector2Int blockPlacedOn{};
  bool requireGround = false;
  std::string id;
  std::string fullName;
  std::string description;
  bool skipDescriptionSet = false;
  eng::Rigidbody2D* rb = nullptr;
  float dropChanceMultiplier = 1;
  int guaranteedDropAmount = 0;
  std::vector<ItemDrop> alwaysDrop;
  std::vector<std::string> itemCategoriesToAdd;
  std::string hitSound;
  uint16_t blockFootstepSoundId = 0;
  bool cantHit = false;
  bool animal = false;
  bool ignoreBodyOptimize = false;
  bool metallic = false;
  bool indestructible = false;
  bool didDestroyRoutine = false;

  explicit BuildingEntity(float startHealth = 100) : _health(startHealth) {}

  float health() const { return _health; }
  void SetHealth(float v);
  void CheckDamage();
  void CheckSeating();
  std::string fullNameDisplay() const;
  void Backgroundify();
  static void CreateBreakParticle(eng::SpriteRenderer* sr);
  // Subscribes the ground check to the change event of the chunk that holds blockPlacedOn.
  void ListenToGround();

  void Start() override;
  void Update() override;
  void OnCollisionEnter2D(const eng::Collision2D& c) override;
  void OnBecameVisible() override { CheckSeating(); }

 private:
  void Drop(const ItemDrop& row, float condition, float distanceToPlayer);
  float _health;
};
