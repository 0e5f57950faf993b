#pragma once
// A world crystal of the deep layers. Once the layer is built it either goes
// (nothing solid behind it), stays as plain scenery, or rolls one or more
// effects from a weighted table; it then passes touches, bare-handed and armed
// hits and the per-frame step on to them, and lists them when examined.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "creatures/CrystalEffect.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/sprite/Sprite.h"

class BuildingEntity;
class ChunkScript;
namespace eng {
class Light2D;
class SpriteRenderer;
}  // namespace eng

class CrystalBehaviour : public eng::Component {
 public:
  using EffectFactory = std::function<std::unique_ptr<CrystalEffect>()>;
  static constexpr float kMinEffectSize = 0.4f;
  static constexpr float kInertChance = 0.7f;
  static constexpr float kAnotherEffectChance = 0.66f;  // a roll at or above it adds another effect
  static constexpr const char* kDistortTemplate = "Special/CrystalDistort";
  static constexpr const char* kDistortMaterial = "ScreenSpaceDistortMat";
  static constexpr const char* kDistortShader = "Shader Graphs/ScreenSpaceDistortion";
  static constexpr const char* kCoreTemplate = "corecrystal";

  // The crystal templates (the mine's five sizes and the core crystal) and the
  // parts their effects add, with the crystal creature.
  static void RegisterTemplates();
  static eng::SpritePtr MessyRingSprite();
  static eng::MaterialPtr ShimmerMaterial();

  eng::SpriteRenderer* sprite = nullptr;
  BuildingEntity* build = nullptr;
  eng::Light2D* light = nullptr;
  float spawnHeightOffset = 0;
  bool hasBeenExamined = false;
  std::vector<std::unique_ptr<CrystalEffect>> effects;
  float crystalSize = 1;

  // The 17 effects with their weights, in the order the weighted pick walks.
  static const std::vector<std::pair<EffectFactory, int>>& possibleEffects();
  // One weighted pick; throws std::logic_error("Invalid weighted selection") if the walk ends without one.
  static std::unique_ptr<CrystalEffect> GetRandomEffect();

  // Called once for every crystal the layer placed, after its structures.
  void GenerationFinished();
  void SetUpEffects();
  // Tints sprite and light (each channel by its own 0.9..1) and draws a new light intensity.
  void SetColor(eng::Color clr);
  // A looping positional sound on the crystal, started at once.
  void AddEffectAudio(const std::string& clip, float distance);
  // The per-frame relay to the effects.
  void ChunkUpdate();
  void CheckCurrentChunk(ChunkScript* chunk);
  // The examine text; once.
  void Examine();
  void Touch(eng::GameObject* other);
  void HitBy(const struct AttackInfo& atk);

  bool HasEffect(const std::string& key) const;
  // Destroys the crystal's object at the frame's end with its colliders off at
  // once (nothing touches it meanwhile); no effect runs after it.
  void MarkDestroyed();
  bool destroyed() const { return destroyed_; }
  // True while the chunk that holds the crystal is drawn.
  bool InDrawnWindow() const;

  void Awake() override;
  void Update() override;
  void OnCollisionEnter2D(const eng::Collision2D& c) override;
  void OnTriggerEnter2D(eng::Collider2D* other) override;

 private:
  bool destroyed_ = false;
};
