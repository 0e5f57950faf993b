#pragma once
// The blue heart of layer 9: it beats faster and glows brighter as the player
// comes near, draws the camera, clears the traps around it, and when the player
// stands beside it plays a short cutscene that embeds it in the body as the
// cargo (in an endless run it sends the run back to the top instead).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/render/Material.h"

namespace eng {
class Light2D;
class SpriteRenderer;
}  // namespace eng

class BlueHeart : public eng::Component {
 public:
  static constexpr const char* kTemplate = "Special/BlueHeart";
  static constexpr float kStartDistance = 10;
  static constexpr float kCutsceneSeconds = 5;
  static constexpr float kPulseInterval = 10;
  static constexpr const char* kSparedId = "highpowereddrillpod";

  static BlueHeart* main;

  eng::Vector2 origPos{};
  eng::MaterialPtr mat;  // "_DesiredDistance", "_EdgeSize", "_Color"
  float pulseTime = kPulseInterval;
  float timeSincePulsed = 0;
  bool didTrapRemoval = false;
  bool cutsceneStarted = false;
  float pulseSpeedAdd = 0;
  bool wasClose = false;
  eng::Light2D* light = nullptr;
  bool didDepthWarn = false;
  // The glow wave drawn from the material's parameters: a ring that spreads
  // to "_DesiredDistance" in "_Color".
  eng::SpriteRenderer* wave = nullptr;

  bool canStartCutscene() const;
  eng::Routine Cutscene();
  void Pulse();

  static void RegisterTemplate();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void RemoveTraps();
  void Glow(float b);
};
