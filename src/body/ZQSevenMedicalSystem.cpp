/*
 * Gives typed access to a body's circulation fields, with limits applied on write. Without a body
 * the getters return a neutral value and the setters do nothing. The two pressure setters also
 * rebuild the readout text, which is stored apart from the number and would otherwise go stale.
 * For sets the body pointer on each call, while Awake looks it up on the same object when it is
 * still null.
 */
#include "body/ZQSevenMedicalSystem.h"

#include <algorithm>

#include "body/Body.h"
#include "engine/core/GameObject.h"
#include "engine/core/TextUtil.h"

namespace {
// Ties go to the even number: 78.5 becomes 78 and 79.5 becomes 80.
int Nearest(float v) { return static_cast<int>(eng::RoundHalfEvenF(v)); }
}  // namespace

ZQSevenMedicalSystem* ZQSevenMedicalSystem::For(Body* body) {
  if (!body || !body->gameObject()) return nullptr;
  auto* f = body->gameObject()->GetComponent<ZQSevenMedicalSystem>();
  if (!f) f = body->gameObject()->AddComponent<ZQSevenMedicalSystem>();
  f->body = body;
  return f;
}

void ZQSevenMedicalSystem::Awake() {
  if (!body) body = gameObject()->GetComponent<Body>();
}

// A pressure of 100 reads "100/66". Code that writes bloodPressure directly has to call this
// itself to keep the text in step.
void ZQSevenMedicalSystem::UpdatePressureReadout(Body* target) {
  if (!target) return;
  target->bloodPressureReadout =
      std::to_string(Nearest(target->bloodPressure)) + "/" + std::to_string(Nearest(0.66f * target->bloodPressure));
}

float ZQSevenMedicalSystem::strokeAmount() const { return body ? body->strokeAmount : 0; }
void ZQSevenMedicalSystem::strokeAmount(float v) {
  if (body) body->strokeAmount = std::max(v, 0.0f);
}
bool ZQSevenMedicalSystem::pulmonaryEmbolism() const { return body && body->hasPulmonaryEmbolism; }
void ZQSevenMedicalSystem::pulmonaryEmbolism(bool v) {
  if (body) body->hasPulmonaryEmbolism = v;
}
bool ZQSevenMedicalSystem::cardiacArrest() const { return body && body->inCardiacArrest(); }
// Ending an arrest only limits the values: progress is capped at 85, under the 92 where the death
// report names fibrillation, and the pulse is raised to at least 55. A body at progress 40 and
// pulse 80 is left as it was.
void ZQSevenMedicalSystem::cardiacArrest(bool v) {
  if (!body) return;
  if (v) {
    body->fibrillationProgress = 100;
    body->heartRate = 0;
  } else {
    body->fibrillationProgress = std::min(body->fibrillationProgress, 85.0f);
    body->heartRate = std::max(body->heartRate, 55.0f);
  }
}
float ZQSevenMedicalSystem::fibrillationProgress() const { return body ? body->fibrillationProgress : 0; }
void ZQSevenMedicalSystem::fibrillationProgress(float v) {
  if (body) body->fibrillationProgress = std::clamp(v, 0.0f, 100.0f);
}
// The body keeps a percentage, 100 being 5 litres.
float ZQSevenMedicalSystem::bloodVolumeLiters() const { return body ? body->bloodVolume * 0.05f : 0; }
// 3 litres are stored as 60. Only the lower end is limited, so 6 litres give 120.
void ZQSevenMedicalSystem::bloodVolumeLiters(float v) {
  if (body) body->bloodVolume = std::max(v, 0.0f) / 0.05f;
}
float ZQSevenMedicalSystem::bloodOxygen() const { return body ? body->bloodOxygen : 0; }
void ZQSevenMedicalSystem::bloodOxygen(float v) {
  if (body) body->bloodOxygen = std::clamp(v, 0.0f, 100.0f);
}
float ZQSevenMedicalSystem::heartRate() const { return body ? body->heartRate : 0; }
void ZQSevenMedicalSystem::heartRate(float v) {
  if (body) body->heartRate = std::max(v, 0.0f);
}
float ZQSevenMedicalSystem::systolicPressure() const { return body ? body->bloodPressure : 0; }
void ZQSevenMedicalSystem::systolicPressure(float v) {
  if (!body) return;
  body->bloodPressure = std::max(v, 0.0f);
  UpdatePressureReadout(body);
}
float ZQSevenMedicalSystem::diastolicPressure() const { return body ? body->bloodPressure * 0.66f : 0; }
// There is no separate diastolic field, so this moves the systolic value as well: 80 stores about
// 121.2 and the readout becomes "121/80".
void ZQSevenMedicalSystem::diastolicPressure(float v) {
  if (!body) return;
  body->bloodPressure = std::max(v / 0.66f, 0.0f);
  UpdatePressureReadout(body);
}
float ZQSevenMedicalSystem::respiratoryRate() const { return body ? body->respiratoryRate : 0; }
void ZQSevenMedicalSystem::respiratoryRate(float v) {
  if (body) body->respiratoryRate = std::max(v, 0.0f);
}
// Falls back to 1 rather than 0, the same value the circulation reset writes.
float ZQSevenMedicalSystem::bloodViscosity() const { return body ? body->bloodViscosity : 1; }
void ZQSevenMedicalSystem::bloodViscosity(float v) {
  if (body) body->bloodViscosity = std::max(v, 0.0f);
}

void ZQSevenMedicalSystem::Defibrillate(float normalizedPower, bool automatic) {
  if (body) body->ApplyDefibrillation(normalizedPower, automatic);
}

float ZQSevenMedicalSystem::ECGHeight(float phase) const { return body ? body->GetECGHeight(phase) : 0; }
