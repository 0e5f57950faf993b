#pragma once
// 2D lights. While any light is enabled the render system multiplies the lit
// renderers by a light layer: the sum of the global lights' colour x
// intensity, plus each point light as a radial falloff out to its outer
// radius. A point light with shadows stops at shadow casters (it lights their
// face, not what lies behind them). With no light at all the scene is drawn
// unlit (full bright).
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
  // The glow of the air around the light, drawn over the frame (0: none).
  float volumeIntensity = 0;
  bool volumeIntensityEnabled = false;
  // Share of the light that casters stop (1: nothing behind them is lit).
  float shadowIntensity = 0.75f;
  bool shadowsEnabled = false;
  // Sorting-layer ids the light applies to (kept for the game; the light
  // layer lights every lit renderer).
  std::vector<int> targetSortingLayers{0};

  // Multiplies the whole light layer (the scene's exposure; 1 = as lit).
  static float sceneExposure;

  bool castsShadows() const { return shadowsEnabled && shadowIntensity > 0; }
  // Where the light's rays end, in order around it (over the cone of a spot):
  // at the outer radius, or a little inside the first caster they enter.
  // Empty for a light that casts no shadows or has no radius.
  std::vector<Vector2> Outline() const;
  // The same rays' lengths from the light, in the same order (kept with them: no copy).
  const std::vector<float>& RayLengths() const;

  // Lights that are active and enabled.
  static std::vector<Light2D*> Active();
  // Calls fn for each of them in the same order, without building a list (the frame's light walk).
  template <typename F>
  static void ForEachActive(F&& fn) {
    for (Light2D* l : Registered())
      if (l && l->gameObject() && !l->pendingDestroy() && l->isActiveAndEnabled()) fn(l);
  }
  // Light contribution at a world point (ambient + point lights, with
  // shadows), unclamped.
  static Color LightAt(Vector2 world);

  // While one is alive, the lights cast find their casters in one list of the active casters and their
  // bounds, taken when it was made: for a walk over many lights in which no caster changes (the frame's
  // drawing of its lights). Not nested.
  class CasterWalk {
   public:
    CasterWalk();
    ~CasterWalk();
    CasterWalk(const CasterWalk&) = delete;
    CasterWalk& operator=(const CasterWalk&) = delete;
  };

 private:
  // Every light in creation order (a light destroyed during a walk leaves a null there).
  static std::vector<Light2D*>& Registered();
  size_t registryIndex_ = 0;
  // The last outline and what it was cast from: the light's place, reach and cone, and each caster
  // it touched (by id, with its revision, bounds and cell size). Recast only when one of them changes.
  struct CasterKey {
    uint64_t id, revision;
    Rect bounds;
    float cell;
    bool operator==(const CasterKey&) const = default;
  };
  struct OutlineKey {
    Vector2 centre, up;
    float radius = 0, angle = 0;
    std::vector<CasterKey> casters;
    bool operator==(const OutlineKey&) const = default;
  };
  // Casts the rays into outline_ and rayLengths_ unless what they were cast from is unchanged.
  void Cast() const;
  mutable bool outlineKept_ = false;
  mutable OutlineKey outlineKey_, castKey_;
  mutable std::vector<Vector2> outline_;
  mutable std::vector<float> rayLengths_;
};

}  // namespace eng
