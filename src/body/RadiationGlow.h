#pragma once
// The radiation glow's light: a green point light on the upper torso that shines
// as strongly as the body's visual step says (`Body::radGlowIntensity`) and is
// switched off while the body does not glow, so a healthy body adds no light.
#include "engine/core/Component.h"

class Body;
class Limb;
namespace eng {
class Light2D;
}

class RadiationGlow : public eng::Component {
 public:
  static constexpr const char* kObjectName = "RadGlow";
  static constexpr float kOuterRadius = 4.5f;

  Body* body = nullptr;
  eng::Light2D* light = nullptr;

  // The light object under the upper torso, with this script.
  static RadiationGlow* AddTo(Body* body, Limb* upTorso);

  void LateUpdate() override;
};
