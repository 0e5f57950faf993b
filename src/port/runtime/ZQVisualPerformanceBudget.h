#pragma once
// Keeps the cost of the picture down by mode: thins decorative particle
// effects, switches off the lights' volumes and shadows, and in low-spec mode
// skips invisible gameplay UI. Every value it changes is remembered once and
// put back when the mode changes or a scene loads.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/ParticleSystem.h"

namespace eng {
class Light2D;
class GameObject;
namespace ui { class Graphic; }
}  // namespace eng

class ZQVisualPerformanceBudget : public eng::Component {
 public:
  static constexpr const char* kObjectName = "ZQ Visual Performance Budget";

  struct ParticleDefaults {
    int max = 0;
    float rateTime = 1, rateDistance = 1;
    eng::ParticleCullingMode culling = eng::ParticleCullingMode::Automatic;
  };
  struct LightDefaults {
    float volume = 0;
    bool shadows = false;
  };

  // Load-time installer (before the first scene; once per process).
  static void Install();
  static void Restore();
  static bool IsDecorative(const eng::ParticleSystem* ps);
  static void ApplyParticle(eng::ParticleSystem* ps, bool low, bool zq);
  static std::size_t RememberedParticles();
  static std::size_t RememberedLights();
  static std::size_t CulledUi();

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  float nextScan = 0;

 private:
  void CullInvisibleUi();
  eng::Handle<eng::GameObject> cachedCanvas;
  float nextUiRebuild = 0;
  bool lastLow = false, lastZq = false;
  int sceneListener_ = -1, settingListener_ = -1;
};
