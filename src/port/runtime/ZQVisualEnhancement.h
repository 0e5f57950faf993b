#pragma once
// The port's own picture treatment for the game scene whenever New is not in
// force (the ZQ mode switches the game's own lights and looks off): a global
// pass with exposure, bloom, film grain and ACES tonemapping, drawn last over
// the frame, with lighter values in low-spec mode.
#include "engine/core/Component.h"
#include "engine/render/Renderer.h"

// The pass's values (the runtime profile "ZQ Android Visual Enhancement (Runtime)").
struct ZQEnhancementProfile {
  float postExposure = 0.62f;  // stops
  float bloomThreshold = 0.8f;
  float bloomIntensity = 1.45f;
  float bloomScatter = 0.68f;
  float bloomClamp = 8;
  bool bloomHighQuality = true;
  float grainIntensity = 0.1f;
  float grainResponse = 0.72f;
  bool acesTonemapping = true;

  static ZQEnhancementProfile For(bool lowSpec);
  // Applies the treatment to an RGBA frame in place (rows `pitch` bytes apart).
  void Apply(uint8_t* rgba, int w, int h, int pitch, float time) const;
};

// The volume: a full-screen pass over everything the camera drew.
class ZQEnhancementVolume : public eng::Renderer {
 public:
  ZQEnhancementProfile profile;
  int priority = 5000;
  float weight = 1;

  ZQEnhancementVolume() { lit = false; }
  eng::Rect worldBounds() const override { return {-1e6f, -1e6f, 2e6f, 2e6f}; }
  void Draw(const eng::RenderView& view) override;
};

class ZQVisualEnhancement : public eng::Component {
 public:
  static constexpr const char* kObjectName = "ZQ Visual Enhancement";
  static constexpr const char* GameplaySceneName = "SampleScene";
  static constexpr const char* kProfileName = "ZQ Android Visual Enhancement (Runtime)";
  static ZQVisualEnhancement* instance;

  // Load-time installer (before the first scene).
  static void Install();
  static bool IsGameplayScene();

  ZQEnhancementVolume* volume = nullptr;
  float nextCameraRefresh = 0;

  void ApplyProfileValues();
  void RefreshForActiveScene();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  int sceneListener_ = 0, settingListener_ = 0;
};
