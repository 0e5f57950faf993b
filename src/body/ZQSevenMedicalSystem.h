#pragma once
// The circulation of one body under clinical names and units, for the port's
// added medical items, its tutorial, its death report and its multiplayer
// heal. It keeps no simulation of its own: every member reads or writes a
// Body field (clamped on write) or forwards to a Body operation.
#include <string>

#include "engine/core/Component.h"

class Body;

class ZQSevenMedicalSystem : public eng::Component {
 public:
  Body* body = nullptr;
  // The death report names an embolism only from 0.7; the tutorial's
  // embolism step sets 0.55.
  float pulmonaryEmbolismSeverity = 0.4f;

  // The facade of the body's object, added when missing; null without a body.
  static ZQSevenMedicalSystem* For(Body* body);
  // Sets the readout to the pressure and 0.66 of it, each rounded half to even.
  static void UpdatePressureReadout(Body* target);

  float strokeAmount() const;
  void strokeAmount(float v);
  bool pulmonaryEmbolism() const;
  void pulmonaryEmbolism(bool v);
  bool cardiacArrest() const;
  void cardiacArrest(bool v);
  float fibrillationProgress() const;
  void fibrillationProgress(float v);
  float bloodVolumeLiters() const;
  void bloodVolumeLiters(float v);
  float bloodOxygen() const;
  void bloodOxygen(float v);
  float heartRate() const;
  void heartRate(float v);
  float systolicPressure() const;
  void systolicPressure(float v);
  float diastolicPressure() const;
  void diastolicPressure(float v);
  float respiratoryRate() const;
  void respiratoryRate(float v);
  float bloodViscosity() const;
  void bloodViscosity(float v);

  void Defibrillate(float normalizedPower, bool automatic);
  float ECGHeight(float phase) const;

  void Awake() override;
};
