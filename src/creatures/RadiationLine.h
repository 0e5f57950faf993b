#pragma once
// The layer's time limit: once the time on a layer runs out, a radiation front
// starts at the top of the layer and sinks, bobbing; a player above it is
// irradiated. One per game scene, reused for every layer.
#include "engine/core/Component.h"

namespace eng { class SpriteRenderer; }

class RadiationLine : public eng::Component {
 public:
  static RadiationLine* line;
  static constexpr float kSinkSpeed = 1.5f;          // units a second
  static constexpr float kUnconsciousFactor = 0.2f;  // sinking while the player is out
  static constexpr float kMaxDose = 10;              // units above the line that count

  float timeGone = 0;  // how far the line has sunk, before the bobbing
  bool active = false;
  // Material names the graphics profiles look for, on the game's shader names.
  static constexpr const char* kFrontMaterial = "RadLine";
  static constexpr const char* kFrontShader = "Shader Graphs/RadLine";
  static constexpr const char* kBackMaterial = "RadBack";
  static constexpr const char* kBackShader = "Shader Graphs/RadBackground";
  // How high the irradiated haze reaches above the front, unless its material says ("_RadHeight").
  static constexpr float kBackHeight = 40;

  // The front's picture: a glowing band across the layer, shown while it sinks.
  eng::SpriteRenderer* front = nullptr;
  // The irradiated air above the front: a faint haze fading upward over "_RadHeight" units.
  eng::SpriteRenderer* back = nullptr;

  // Starts the line sinking.
  void Activate();
  // Back to 2 units above the layer's top, inactive.
  void Deactivate();
  // Makes the scene's line when it has none.
  static RadiationLine* Ensure();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
};
