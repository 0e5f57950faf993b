#pragma once
// Repairs the game scene's lighting shortly after it loads and then slowly:
// a minimum global light when the layer has none, every 2D light on every
// sorting layer, dimmed eye lights, soft halos on recognisable lamps, lit
// sprite materials on the safe lit shader with a brightness floor, and broken
// sprite and tilemap materials replaced. Each value follows the graphics mode
// (New or not) and the low-spec mode.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/render/Material.h"
#include "engine/sprite/Sprite.h"

namespace eng {
class Light2D;
class SpriteRenderer;
class Transform;
}  // namespace eng

class ZQWorldVisualRecovery : public eng::Component {
 public:
  static constexpr const char* kObjectName = "ZQ World Visual Recovery";
  static constexpr const char* GameplayScene = "SampleScene";
  static constexpr const char* SafeLitShader = "ZQ/2D/Safe Lit";
  static constexpr const char* PackageLitShader = "Universal Render Pipeline/2D/Sprite-Lit-Default";
  static constexpr const char* LegacyFakeLitShader = "ZQ/Legacy Extracted Sprite-Lit Fallback (Unlit)";
  static constexpr const char* kAmbientName = "ZQ Minimum Visibility Global Light";

  static ZQWorldVisualRecovery* instance;

  // The intensity table, by the current graphics and low-spec modes.
  static float MinimumLightIntensity();
  static float MinimumBrightness();

  static bool EnsureLightLayers(eng::Light2D* light);
  static bool IsCharacterEyeLight(const eng::Transform* t);
  static bool LooksLikeVisibleLamp(const eng::Transform* t);
  static eng::MaterialPtr GetSpriteUnlitFallback();
  static eng::MaterialPtr GetSpriteLitFallback();
  static eng::SpritePtr GetGlowSprite();
  static bool MaterialIsBroken(const eng::Material* m);

  // Load-time installer (before the first scene).
  static void Install();

  eng::Light2D* ambientLight = nullptr;
  float nextRepair = 0;

  void RepairActiveScene();
  void RefreshForScene();

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void EnsureAmbientLight();
  void RepairUnsafeSpriteLitMaterials();
  void RepairBrokenSpriteMaterials();
  eng::Routine RepairAfterLoad();
  eng::RoutineHandle delayedRepair{};
  int sceneListener_ = 0;
  int settingListener_ = 0;
};

// A soft sprite halo on a lamp's light object, following the light.
class ZQEmissiveLightGlow : public eng::Component {
 public:
  static constexpr const char* kHaloName = "ZQ Lamp Source Halo";
  eng::Light2D* source = nullptr;
  eng::SpriteRenderer* glow = nullptr;

  void UpdateGlow();
  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;
};
