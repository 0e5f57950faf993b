#pragma once
// The venom of one body for the port's added items and its death report;
// like the medical facade it only reads and clamps Body fields.
#include "engine/core/Component.h"

class Body;

class ZQSevenVenomSystem : public eng::Component {
 public:
  static constexpr float kMaxCurrent = 125;

  Body* body = nullptr;

  // The facade of the body's object, added when missing; null without a body.
  static ZQSevenVenomSystem* For(Body* body);
  static void AddVenom(Body* body, float amount);
  // The body's antivenom treatment, confirmed by a haptic cue.
  static void ApplyAntivenom(Body* body, float strength);

  float venomTotal() const;
  void venomTotal(float v);
  float venomCurrent() const;
  void venomCurrent(float v);
  // 0 none .. 4 critical, from the current venom.
  int Severity() const;

  void Awake() override;
};
