#pragma once
// The authority's layer environment (active modifiers, earthquake timers,
// temperature offset, forced rain, fog) is what every client of a session
// experiences: the authority sends an "ENV" record when it changes (checked
// five times a second, repeated every two seconds), clients match their
// modifiers and overwrite their values every frame. In the plaza every peer
// keeps a calm, neutral environment.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"

class WorldGeneration;

class ZQEnvironmentSync : public eng::Component {
 public:
  static ZQEnvironmentSync* instance;
  static constexpr float SendInterval = 0.2f;

  float nextSend = 0;
  std::string lastPacket;
  bool haveRemote = false;
  int32_t modifierMask = 0;
  float quakeIntensity = 0, quakeTime = 0, quakeDelay = 0, tempOffset = 0, fog = 0;
  bool forceRain = false;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void LateUpdate() override;

  static ZQEnvironmentSync* Ensure();
  static bool HandleClientExtension(const std::string& text);
  static bool HandleServerExtension(int32_t, const std::string&) { return false; }
  static void ResetSession();
  static void RegisterWithRouters();
  // The record of a world's environment.
  static std::string BuildRecord(const WorldGeneration& w);

 private:
  static bool Applies();
  void ApplyMask(WorldGeneration& w);
};
