// The circulation: oxygen, breathing, fibrillation, pulse, vessels, pressure,
// brain damage from hypoxia, the heartbeat and the readouts.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "body/Body.h"
#include "body/BodyServices.h"
#include "body/Limb.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Time.h"
#include "player/PlayerCamera.h"
#include "substances/Painkillers.h"
#include "world/RunSettingSlots.h"
#include "world/WorldGeneration.h"
#include "body/BodyMath.h"

using namespace body_math;


// Runs one frame of circulation. The order matters: later steps read what earlier ones have just
// written, so oxygen is limited and clamped before it can start fibrillation or harm the brain,
// and the pressure target T is worked out before pulse and vessels react to it. A null pnk counts
// as no opiate reception.
void Body::HandleCirculation(Painkillers* pnk) {
  const float dt = eng::Time::deltaTime();
  const float reception = pnk ? pnk->actualOpiateReception : 0.0f;
  // 1. Oxygen supply.
  const float s = (breathing && (!inWater || hasScubaGear)) ? 1.0f : 0.0f;
  // Break-even is a respiratoryRate of 50. At 100 the gain is 1 - 0.5 = 0.5 a second; without air
  // the loss is 0.5 a second, whatever the rate.
  bloodOxygen += dt * (s * respiratoryRate / 100 - 0.5f);
  // 2. Blood-loss limit.
  if (float p = bloodVolumePercentage(); p < 0.6f) {
    // At 0.3 of normal volume the limit is 0.3 / 0.6 * 100 = 50.
    float cap = p / 0.6f * 100;
    // Oxygen drifts down to the limit instead of jumping. The 0.75 a second outruns the best
    // breathing gain of 0.5, so full breathing can't hold it above the limit.
    if (bloodOxygen > cap) bloodOxygen = Toward(bloodOxygen, cap, 0.75f * dt);
  }
  // 3. Exertion.
  bloodOxygen -= 0.35f * dt * (100 - stamina) / 100;
  // 4. Thick-blood limit.
  if (float cap = 100 - 0.4f * std::max(std::fabs(bloodViscosity) - 40, 0.0f); bloodOxygen > cap)
    bloodOxygen = Toward(bloodOxygen, cap, 0.75f * dt);
  // 5. Hemothorax limit.
  if (float cap = 100 - 0.3f * hemothorax; bloodOxygen > cap) bloodOxygen = Toward(bloodOxygen, cap, 0.8f * dt);
  bloodOxygen = Clamp(bloodOxygen, 0, 100);
  // 6.
  bloodViscosity = Clamp(Toward(bloodViscosity, 0, 0.05f * dt), -100, 100);
  // Thin blood (negative viscosity) counts as 0 for fibrillation and pulse, while the oxygen limit
  // uses the absolute value and the pressure the signed one.
  const float vPlus = std::max(bloodViscosity, 0.0f);
  // 7. Regeneration.
  bloodVolume = Toward(bloodVolume, 100, dt * bloodRegenSpeed());
  if (bloodVolume > 200) bloodVolume = 200;
  if (bloodVolume < -100) bloodVolume = -100;
  // 8. Breathing effort.
  {
    // No breathing drive below a pressure of 20, full drive up to 145, then one point less for
    // each point above: 165 gives 80.
    float h = bloodPressure < 20 ? 0.0f : (bloodPressure > 145 ? 100 - (bloodPressure - 145) : 100.0f);
    h -= reception;
    float target = h - 0.35f * fibrillationProgress - 0.5f * hemothorax + 3 * tempDiffFromNormal +
                   0.4f * (100 - stamina) + 0.2f * adrenaline + 0.25f * averagePain -
                   std::max(2 * (strokeAmount - 50), 0.0f);
    if (temperature < 28 && !conscious()) target -= 50;
    if (limbs[1] && limbs[1]->broken) target -= 0.6f;
    // The target may lie outside 0 to 100, so the result is clamped. At a rate of 10 or less it
    // moves 1 a second instead of 8, so climbing from 0 to 10 takes ten seconds.
    respiratoryRate = Clamp(Toward(respiratoryRate, target, respiratoryRate > 10 ? dt * 8 : dt), 0, 100);
  }
  // 9. Fibrillation.
  {
    float progress = fibrillationProgress;
    // The run setting scales the rise alone; recovery stays at 0.75 a second.
    const float rate = RunSettingFloat<"fibrillationrate">();
    if (progress > 0) {
      if (fibrillationRising()) {
        progress += dt * rate;
        // Adds to the line above, so a pulse over 280 makes the rise four times as fast.
        if (heartRate > 280) progress += 3 * dt * rate;
      } else {
        progress = std::max(progress - 0.75f * dt, 0.0f);
      }
    }
    if (progress <= 0) fibrillationForced = false;
    if (progress <= 0 && (bloodOxygen < 50 || bloodPressure < 78 || vPlus > 95 || heartRate > 200 || temperature < 28)) {
      // A start value above zero, so that the next frame goes through the rise-or-recover branch
      // instead of testing the triggers again.
      progress = 0.1f;
    } else if (progress >= 100) {
      fibrillationForced = false;
      // Full fibrillation stops the heart. Step 11 then keeps it at 0, because any rate under 20
      // is set to 0.
      heartRate = 0;
    }
    fibrillationProgress = Clamp(progress, 0, 100);
  }
  // 10. Pressure target of the heart's own correction.
  float T = 120 - 0.25f * (100 - bloodVolume) + 0.2f * (100 - stamina) + 0.15f * curAdrenaline - 0.4f * septicShock +
            2 * tempDiffFromNormal + 0.333f * weightOffset;
  if (thirst < 0) T += thirst;
  if (hunger < 40) T += 0.25f * (hunger - 40);
  // Step 13 applies the same factors to the pressure itself. With both shifted alike, pulse and
  // vessels don't work against the medicine: a T of 120 becomes 90 along with the pressure.
  if (bloodPressureChangeFromMedicine > 0) T *= 0.75f;
  else if (bloodPressureChangeFromMedicine < 0) T *= 1.25f;
  T -= 0.4f * reception;
  // 11. Pulse.
  if (heartRate < 20) {
    // Nothing in this method raises the pulse from here again. To restart the heart, other code
    // has to set a rate of at least 20.
    heartRate = 0;
  } else {
    float C = 70 + averagePain + 0.6f * (100 - stamina) + 0.35f * curAdrenaline - 0.3f * vPlus +
              0.5f * tempDiffFromNormal - reception / 5;
    // Within 5 points of T the offset holds its value. Outside that band it builds up at 1.5 a
    // second, so the pulse keeps correcting for as long as the pressure stays off.
    if (bloodPressure < T - 5) heartRatePressureOffset += 1.5f * dt;
    if (bloodPressure > T + 5) heartRatePressureOffset -= 1.5f * dt;
    heartRatePressureOffset = Clamp(heartRatePressureOffset, -30, 80);
    float target = C + heartRatePressureOffset + fibrillationProgress;
    // These terms stack: progress 90 adds 90 + 60 = 150 to the target, and progress 100 adds 100 +
    // 100 + 150 = 350.
    if (fibrillationProgress > 75) target += 4 * (fibrillationProgress - 75);
    if (fibrillationProgress > 95) target += 30 * (fibrillationProgress - 95);
    // Closes about 15% of the gap per second; Clamp01 keeps a long frame from overshooting the
    // target.
    heartRate += (target - heartRate) * Clamp01(0.15f * dt);
  }
  // 12. Vessels.
  if (bloodPressure > T + 10) bloodVesselSize += 0.0036f * dt;
  else if (bloodPressure < T - 10) bloodVesselSize -= 0.0036f * dt;
  else bloodVesselSize = Toward(bloodVesselSize, 1, 0.0036f * dt);
  // Narrowing at 0.004 beats the 0.0036 of widening above, so exhaustion or adrenaline still
  // tightens the vessels when pressure is high. Step 13 divides by this size, so tighter vessels
  // raise the pressure.
  if (stamina < 50 || curAdrenaline > 30) bloodVesselSize -= 0.004f * dt;
  bloodVesselSize = Clamp(bloodVesselSize, 0.85f, 1.15f);
  // 13. Pressure.
  {
    float r = Clamp(heartRate, 0, 215) - 70;
    // Below 70 the pulse factor falls to 0 at a stopped heart; above 70 it rises more slowly. A
    // pulse of 35 gives 0.5, and 170 gives 1.5.
    float k = r > 0 ? 200.0f : 70.0f;
    float d = pnk ? Clamp(1 - reception / 400, 0.75f, 1.25f) : 1.0f;
    // Each factor is 1 in the normal state, which leaves 120. Volume at 80% alone gives 1 - 0.22 =
    // 0.78, a target of about 94.
    float target = 120 * (1 + r / k) * (1 + 1.1f * (bloodVolumePercentage() - 1)) * (1 - fibrillationProgress / 260) *
                   (1 + bloodViscosity / 200) * thirstBloodPressure * (1 - 0.00525f * septicShock) * d *
                   (1 - tempDiffFromNormal / 40) * (1 + weightOffset / 180) / bloodVesselSize;
    if (bloodPressureChangeFromMedicine > 0) target *= 0.75f;
    else if (bloodPressureChangeFromMedicine < 0) target *= 1.25f;
    bloodPressure = Clamp(bloodPressure + (target - bloodPressure) * Clamp01(0.25f * dt), 0, 250);
    if (bloodPressure > 145 && limbs[0]) {
      // A pressure of 160 allows 20 head pain, and 220 or more allows 50. Energy under 33 scales
      // this down. The pain is raised to the limit but never lowered here.
      float cap = std::min((bloodPressure - 120) * 0.5f, 50.0f) * Clamp01(energy / 33);
      if (limbs[0]->pain < cap) limbs[0]->pain = Toward(limbs[0]->pain, cap, 2.5f * dt);
    }
  }
  // 14. Brain.
  const bool dying = brainDying();
  // Oxygen at 20 costs 60 / 600 = 0.1 a second. Once the brain is dying, the flat loss below
  // replaces this one.
  if (bloodOxygen < 80 && !dying) brainHealth -= dt * (80 - bloodOxygen) / 600;
  if (dying) brainHealth -= 1.5f * dt;
  // 15. Heartbeat, in unscaled time so it keeps its pace when the game is slowed.
  heartProg += eng::Time::unscaledDeltaTime() * heartRate / 60;
  if (heartProg > 1) {
    // The carry-over is capped at 0.2, below the 0.3 where the thump sounds, so a long frame can't
    // start a beat past its thump.
    heartProg = std::min(heartProg, 1.2f) - 1;
    didThump = false;
    if (fibrillationProgress > 40) {
      float a = (fibrillationProgress - 40) / 150;
      // Drawn once per beat, so GetECGHeight scales the whole beat alike. Progress 100 gives a
      // factor between 0.6 and 1.4.
      randomFibrillationVariation = 1 + eng::Random::Range(-a, a);
    } else {
      randomFibrillationVariation = 1;
    }
  }
  if (heartProg > 0.3f && !didThump) {
    didThump = true;
    const bool critical = isCriticallyDying();
    if (brainHealth > 0 && heartRate >= 5 && (!conscious() || critical)) body_services::Haptic("CriticalHeartbeat");
    const bool panelOpen = PlayerCamera::main && PlayerCamera::main->HealthPanelOpen();
    std::string clip = "heartthump";
    if (critical) clip = (panelOpen && !WorldGeneration::unchipped()) ? "heartthump-heavy-monitor" : "heartthump-heavy";
    if (panelOpen || critical) body_services::PlaySound(clip, body_services::SoundFlat(1 - (fibrillationProgress - 50) / 80));
  }
  // 16.
  defibShockedFrames = std::max(defibShockedFrames - 1, 0);
  // 17.
  UpdateReadouts();
}

// Halves go to the even integer.
void Body::UpdateReadouts() {
  // The lower figure is derived from the upper, not simulated: 120 reads "120/79".
  bloodPressureReadout = std::to_string(Nearest(bloodPressure)) + "/" + std::to_string(Nearest(0.66f * bloodPressure));
  respiratoryRateReadout = std::to_string(Nearest(0.25f * respiratoryRate)) + "/m";
}

// Logs at most two lines: one at the first call that passes the checks, and one if the pulse drops
// below 50 within the next 15 seconds. A first line already below 50 ends the trace.
void Body::TraceStartingPulse(float previousRate) {
  if (recordedEarlyPulseDrop) return;
  if (recordedInitialPulse && eng::Time::time() - initialPulseTime > 15) return;
  if (!PlayerCamera::main || PlayerCamera::main->body != this || loadedRun) return;
  if (WorldGeneration::world && WorldGeneration::world->biomeOverride != WorldGeneration::OverrideSceneType::None)
    return;
  if (!recordedInitialPulse) {
    initialPulseTime = eng::Time::time();
    recordedInitialPulse = true;
  } else if (!(heartRate < 50)) {
    return;
  }
  recordedEarlyPulseDrop = heartRate < 50;
  char buf[320];
  std::snprintf(buf, sizeof buf,
                "[Starting pulse] BPM %s -> %s, pressure %s, oxygen %s, blood %s, temperature %s, stamina %s, "
                "fibrillation %s, timeScale %s, delta %s",
                eng::FormatNumber(previousRate, "F1").c_str(), eng::FormatNumber(heartRate, "F1").c_str(),
                eng::FormatNumber(bloodPressure, "F1").c_str(), eng::FormatNumber(bloodOxygen, "F1").c_str(),
                eng::FormatNumber(bloodVolume, "F1").c_str(), eng::FormatNumber(temperature, "F1").c_str(),
                eng::FormatNumber(stamina, "F1").c_str(), eng::FormatNumber(fibrillationProgress, "F1").c_str(),
                eng::FormatNumber(eng::Time::timeScale(), "F2").c_str(),
                eng::FormatNumber(eng::Time::deltaTime(), "F4").c_str());
  eng::Log::Info(buf);
}

float Body::GetECGHeight(float offset) const {
  // The offset is in seconds and is turned into beats: at a pulse of 60, an offset of 0.25 reads
  // the curve a quarter beat earlier.
  float t = heartProg - heartRate / 60 * offset;
  float a = heartCurveNormal.Evaluate(t), b = heartCurveArrythmia.Evaluate(t);
  // Tested before the stopped-heart case, so shock noise shows on a flat line too.
  if (defibShockedFrames > 0) return eng::Random::value() > 0.5f ? 1.0f : -1.0f;
  float h = (a + (b - a) * Clamp01(fibrillationProgress / 90)) * randomFibrillationVariation;
  if (heartRate <= 0) return 0;
  // The trace fades from full height at 75 to flat at 100, where HandleCirculation stops the
  // heart.
  if (fibrillationProgress > 75) return h * (1 - (fibrillationProgress - 75) / 25);
  return h;
}
