#pragma once
// 2D lights. While any light is enabled the render system multiplies the
// scene by a light layer: the sum of the global lights' colour x intensity,
// plus each point light as a radial falloff out to its outer radius. With no
// light at all the scene is drawn unlit (full bright).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

enum class Light2DType { Global, Point, Freeform, Sprite };

class Light2D : public Component {
 public:
  Light2D();
  ~Light2D() override;

  Light2DType lightType = Light2DType::Point;
  Color color = Color::white();
  float intensity = 1;
  float pointLightInnerRadius = 0;
  float pointLightOuterRadius = 1;
  float falloffIntensity = 0.5f;  // 0: hard edge, 1: soft
  // Spot: the cone around the light's up direction, degrees (360: all round).
  float pointLightInnerAngle = 360;
  float pointLightOuterAngle = 360;
  // Kept for the game's quality switches; the approximate layer draws neither.
  float volumeIntensity = 0;
  bool volumeIntensityEnabled = false;
  float shadowIntensity = 0.75f;
  bool shadowsEnabled = false;
  // Sorting-layer ids the light applies to (kept for the game; the
  // approximate light layer lights every layer).
  std::vector<int> targetSortingLayers{0};

  // While false, frames are drawn without their light layer: every light is
  // ignored and the scene shows unlit (the game's choice for a layer without
  // any ambient light).
  static bool sceneLightingEnabled;

  // Lights that are active and enabled.
  static std::vector<Light2D*> Active();
  // Light contribution at a world point (ambient + point lights), unclamped.
  static Color LightAt(Vector2 world);
};

}  // namespace eng
