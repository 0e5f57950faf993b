#pragma once
// The special background light of the deep works layer (and of the Shiny
// modifier): off until the layer's finish asks for it, then it follows the
// camera at three quarters of its movement, so it seems far behind the rock.
#include "engine/core/Component.h"

namespace eng {
class Light2D;
class GameObject;
}  // namespace eng

class WWMRLight : public eng::Component {
 public:
  static constexpr float kParallax = 0.74f;
  static WWMRLight* inst;

  eng::Light2D* light = nullptr;

  // The light object of a game scene, one per scene.
  static WWMRLight* Create();
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
};
