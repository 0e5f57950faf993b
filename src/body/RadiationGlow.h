#pragma once
// The radiation glow's light: a green point light on the upper torso that shines
// as strongly as the body's visual step says (`Body::radGlowIntensity`). While the
// body does not glow the light's object is switched off, so a healthy body adds no
// light, nor the stand-in glow the weak-device pass draws for every lit lamp.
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
  eng::Light2D* light = nullptr;  // on the child "RadGlow"

  // This script on the upper torso, and its light object under it.
  static RadiationGlow* AddTo(Body* body, Limb* upTorso);

  void LateUpdate() override;
};
