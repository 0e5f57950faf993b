#pragma once
// Two optional stand-ins for effects that weak devices lose in low-spec mode,
// each installed only when its preference is set before start-up (nothing in
// the game writes them): soft coloured light proxies at the game scene's 2D
// lights, and the damage screen effects redrawn as plain UI layers.
#include <map>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/Material.h"
#include "engine/sprite/Sprite.h"

namespace eng {
class Light2D;
class SpriteRenderer;
class GameObject;
namespace ui { class Image; }
}  // namespace eng

class ZQMobileColorRecovery : public eng::Component {
 public:
  static constexpr const char* kPreference = "zq_low_spec_light_proxies";
  static constexpr const char* kObjectName = "ZQ Optional Low Spec Light Proxies";
  static constexpr const char* kShader = "Hidden/ZQ/MobileLightGlow";
  static constexpr std::size_t kMaxProxies = 96;

  struct Proxy {
    eng::Handle<eng::Light2D> source;
    eng::Handle<eng::GameObject> gameObject;
    eng::SpriteRenderer* renderer = nullptr;
  };

  // Load-time installer (before the first scene): only with the preference set.
  static void Install();
  static eng::SpritePtr RadialSprite();
  static eng::MaterialPtr GlowMaterial();
  // The light's reach in world units (outer radius times its scale, 0.75..45).
  static float ReadRadius(const eng::Light2D* light);

  std::map<uint64_t, Proxy> proxies;
  float nextScan = 0;

  void Scan();
  void UpdateProxies();
  void DestroyProxies();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void SetProxiesActive(bool active);
  int sceneListener_ = 0, settingListener_ = 0;
};

class ZQStableScreenEffects : public eng::Component {
 public:
  static constexpr const char* kPreference = "zq_low_spec_screen_fallbacks";
  static constexpr const char* kObjectName = "ZQ Optional Low Spec Texture Effects";
  static constexpr int kSortingOrder = -1200;

  // Load-time installer (before the first scene): only with the preference set.
  static void Install();

  eng::GameObject* canvas = nullptr;
  eng::ui::Image *pain = nullptr, *frost = nullptr, *dirt = nullptr, *droplets = nullptr, *damageNoise = nullptr,
                 *tint = nullptr, *darkness = nullptr;

  void RefreshVisibility();
  void Clear();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  int sceneListener_ = 0, settingListener_ = 0;
};
