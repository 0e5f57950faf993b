/*
 * Overwrites a body's circulation, shock, bleeding and brain fields in place with fixed healthy
 * values, and does nothing for a null body. The wider restore runs the circulation reset itself
 * before setting its own fields, so a caller needs just one of the two.
 */
#include "body/ZQ701HealV1231Bridge.h"

#include "body/Body.h"

// The fake venom of the hallucinations is left as it is.
void ZQ701HealV1231Bridge::RestoreCirculationState(Body* body) {
  if (!body) return;
  Body& b = *body;
  b.fibrillationProgress = 0;
  b.fibrillationForced = false;
  b.bloodPressure = 120;
  b.bloodVesselSize = 1;
  b.breathing = true;
  b.bloodViscosity = 1;
  b.heartRatePressureOffset = 0;
  b.bloodOxygen = b.bloodVolume = 100;
  b.heartRate = 72;
  b.respiratoryRate = 14;
  b.defibShockedFrames = 0;
  b.hasPulmonaryEmbolism = false;
  b.thirstBloodPressure = 0;
  // The text is a literal: UpdatePressureReadout would turn the same 120 into "120/79".
  b.bloodPressureReadout = "120/80";
  b.strokeAmount = b.bloodPressureChangeFromMedicine = 0;
  b.venomTotal = b.venomCurrent = 0;
  b.bleedClottingSpeed = b.bleedingSpeedMultiplier = 1;
}

void ZQ701HealV1231Bridge::Restore701MedicalState(Body* body) {
  if (!body) return;
  RestoreCirculationState(body);
  Body& b = *body;
  b.shock = b.painShock = b.averagePain = b.internalBleeding = b.hemothorax = 0;
  b.adrenaline = b.curAdrenaline = b.septicShock = b.traumaAmount = 0;
  b.triedRollingLastStand = b.succesfullyRolledLastStand = false;
  b.brainHealth = b.consciousness = 100;
  b.lastStandTime = -1000;
}
