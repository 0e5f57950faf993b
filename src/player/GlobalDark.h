#pragma once
// The one screen fade that outlives scene loads: every scene switch darkens
// the screen, waits until it is black, switches, and the fade clears by
// itself over the new scene. (The hover tooltip of this object is not here yet.)
#include "engine/core/Component.h"

class GlobalDark : public eng::Component {
 public:
  static constexpr const char* kObjectName = "GlobalDark";
  static constexpr int kGuiDepth = -32767;  // above every other overlay
  static GlobalDark* main;

  // Creates the persistent fade object when there is none.
  static void CheckForDark();

  float speedMult = 1;
  float darkProgress = 0;
  bool darkening = false;
  bool stayDark = false;

  void Darken() { darkening = true; }
  bool IsDarkening() const { return darkening; }
  void SetDarkAmount(float amount) { darkProgress = amount; }
  void SetStayDark(bool on) { stayDark = on; }
  void SetSpeedMultiplier(float m) { speedMult = m; }
  void ForceClear();

  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void OnGUI() override;
};
