/*
 * Turns the state of a body or limb into the short texts of the health panel, each paired with a
 * flag for an alarming value. The functions only read what they are given and keep no state, so
 * they can be called in any order. Texts are rounded, scaled or converted for display, while the
 * flags mostly test the raw values, so text and flag can differ near a limit. MoodIndex picks a
 * face from happiness, and Timer builds the layer countdown with its blinking bar.
 */
#include "body/WoundViewReadouts.h"

#include <algorithm>
#include <cmath>

#include "body/Body.h"
#include "body/Limb.h"
#include "core/Units.h"
#include "engine/core/TextUtil.h"

namespace wound_readouts {
namespace {
std::string F(float v, const char* fmt) { return eng::FormatNumber(v, fmt); }
Readout Pct(float v, bool alarm) { return {R(v) + "%", alarm}; }
}  // namespace

std::string R(float v) {
  // Ties go to the even number: 2.5 gives "2" and 3.5 gives "4". The integer cast also drops the
  // sign of a negative zero, so -0.4 gives "0".
  return std::to_string(static_cast<long long>(eng::RoundHalfEven(static_cast<double>(v))));
}

Readout Skin(const Limb& l) {
  // Only the text is hidden for a prosthesis; the flag still follows skinHealth.
  if (l.prostheticInfo.hasProsthetic) return {"--", l.skinHealth < 10};
  return {R(l.skinHealth), l.skinHealth < 10};
}
// The flag uses the unrounded value, so 9.6 reads "10" and still alarms.
Readout Muscle(const Limb& l) { return {R(l.muscleHealth), l.muscleHealth < 10}; }
Readout LimbBleed(const Limb& l) {
  std::string t;
  // At 0.1 or less the text stays empty. The flag below looks at bleedAmount alone, without the
  // speed multiplier that goes into the text.
  if (l.bleedAmount > 0.1f) t = F(Body::bloodToLiters(l.bleedAmount * l.bleedSpeedMult()) * 60, "0.00") + "\nl/m";
  return {t, l.bleedAmount > 8};
}
Readout LimbPain(const Limb& l) { return {l.pain > 0 ? R(l.pain) : "-", l.pain >= 50}; }
Readout Infection(const Limb& l, bool revealed) {
  // From 25 up an infection shows by itself, so an alarm never stands beside a dash.
  const bool shown = l.infectionAmount >= 25 || revealed;
  return {shown ? R(l.infectionAmount) : "-", l.infectionAmount >= 25};
}
Readout LimbForce(const Limb& l) { return {R(l.totalForce() * 100), l.totalForce() < 0.25f}; }
std::string HealTime(const Limb& l) {
  // From here on there is time left. A prosthesis shows its bare timer, other limbs whole minutes
  // and seconds: 125.9 gives 2m 5s, and 3700 gives 61m 40s, as hours are not split off.
  if (l.injuryHealTime() <= 0) return "";
  if (l.prostheticInfo.hasProsthetic) return R(l.broken ? l.boneHealTimer : l.dislocationTimer);
  const long long secs = static_cast<long long>(l.injuryHealTime());
  return std::to_string(secs / 60) + "m\n" + std::to_string(secs % 60) + "s";
}

Readout Bpm(const Body& b) {
  // After a shock only the heart rate is masked; the blood pressure and the flag still follow the
  // real state.
  std::string t = (b.defibShockedFrames != 0 ? std::string("???") : R(b.heartRate)) + " | " + b.bloodPressureReadout;
  return {t, b.inCardiacArrest() || b.fibrillationRising() || b.bloodPressure > 160 || b.bloodPressure < 75};
}
Readout BrainHealth(const Body& b) { return {R(b.brainHealth), b.brainHealth < 50}; }
Readout Consciousness(const Body& b) { return Pct(b.consciousness, b.consciousness < 40); }
Readout Pain(const Body& b) { return Pct(b.averagePain, b.averagePain > 75); }
Readout Blood(const Body& b) {
  // bloodScale changes the litres shown but not the alarm, which depends on bloodVolume alone.
  return {F(Body::bloodToLitersBody(b.bloodVolume) * b.bloodScale, "0.00") + "l", b.bloodVolume < 25};
}
Readout Bleed(const Body& b) {
  std::string t;
  if (b.totalBleedSpeed > 0.0001f) t = F(Body::bloodToLiters(b.totalBleedSpeed * b.bloodScale) * 60, "0.00") + "l/m";
  return {t, b.totalBleedSpeed > 0.06f};
}
Readout Oxygen(const Body& b) { return Pct(b.bloodOxygen, b.bloodOxygen < 70); }
Readout Immunity(const Body& b) { return Pct(b.immunity, b.immunity < 50); }
Readout Hunger(const Body& b) { return {R(b.hunger), b.hunger < 10}; }
Readout Thirst(const Body& b) { return {R(b.thirst), b.thirst < 10}; }
Readout Sickness(const Body& b) { return Pct(b.sicknessAmount, b.sicknessAmount > 70); }
Readout Respiratory(const Body& b) { return {b.respiratoryRateReadout, b.respiratoryRate < 0.5f}; }
Readout Energy(const Body& b) { return Pct(b.energy, b.energy < 5); }
Readout Happiness(const Body& b) {
  const float h = b.totalHappiness();
  // The limit matches MoodIndex, where -75 and below gives the last face.
  return {F(h, "0.0"), h <= -75};
}
Readout Radiation(const Body& b) {
  const float g = b.radiationSickness * 0.3f;
  // The alarm above 25 corresponds to a reading above 7.5gy.
  return {(g >= 10 ? R(g) : F(g, "0.0")) + "gy", b.radiationSickness > 25};
}
Readout Weight(const Body& b) {
  // A weightOffset of 50 adds 17 to the base of 50. The alarm tests the raw offset in both
  // directions, whatever unit is displayed.
  const float kg = Units::ConvertWeight(b.weightVisualOffset + b.weightOffset * 0.34f + 50);
  return {F(kg, "0.#") + Units::WeightUnit(false), std::fabs(b.weightOffset) > 55};
}
Readout Temperature(const Body& b) {
  const float c = Units::ConvertTemperature(b.temperature);
  // The decimal is dropped by the converted number, the alarm is judged on the unconverted one, so
  // switching units cannot move its limits.
  return {F(c, c < 100 ? "0.#" : "0") + Units::TemperatureUnit(true), b.temperature < 30 || b.temperature > 41};
}
Readout Toxin(const Body& b) {
  const float v = b.venomCurrent;
  if (v <= 0) return {"", false};
  // The reading is a tenth of the value: 45 gives "4.5ppm", 250 gives "25ppm".
  return {(v >= 100 ? R(v * 0.1f) : F(v * 0.1f, "0.0")) + "ppm", v > 30};
}

Readout Opiate(float v) {
  if (v <= 0) return {"", false};
  return {R(v) + "op", v >= 80};
}

int MoodIndex(float h) {
  // The comparisons are strict, so a value on a limit takes the gloomier face: 50 gives 1, not 0.
  if (h > 50) return 0;
  if (h > 10) return 1;
  if (h > -10) return 2;
  if (h > -40) return 3;
  if (h > -75) return 4;
  return 5;
}

LayerTimer Timer(bool hasCargo, int biomeDepth, bool tutorial, float maxTime, float spent, float gameTime,
                 const std::string& hurryText) {
  static const std::string kBar = "XXXXXXXXXXXXXXXXX";  // 17 letters
  // Order matters: cargo overrides depth 9, which overrides the tutorial, and only then does the
  // countdown run.
  if (hasCargo) return {"   (RETURN--BASE)", "CARGOACQ-MSN-CARGO"};
  if (biomeDepth == 9) return {"   (ALMOST THERE)", "XX:XX:XX | MSN-CARGO"};
  if (tutorial) return {"      (DISABLED)", "XX:XX:XX | TRAINING"};
  const float remaining = std::max(maxTime - spent, 0.0f);
  // A maxTime of zero or less counts as time used up and leads to the hurry text.
  const float fraction = maxTime > 0 ? std::clamp(remaining / maxTime, 0.0f, 1.0f) : 0.0f;
  const bool evenHalfSecond = static_cast<long long>(std::floor(gameTime * 2)) % 2 == 0;
  if (fraction > 0) {
    // Rounding up keeps one letter until time is really gone: half the time left gives 9 of 17.
    // The 17 must match the length of kBar.
    std::string bar = kBar.substr(0, static_cast<size_t>(std::ceil(fraction * 17)));
    // Dropping the last letter every other half second makes the end of the bar blink.
    if (evenHalfSecond && !bar.empty()) bar.pop_back();
    const long long s = static_cast<long long>(remaining);
    auto two = [](long long v) { return (v < 10 ? "0" : "") + std::to_string(v); };
    return {bar, two(s / 3600) + ":" + two(s / 60 % 60) + ":" + two(s % 60) + " | MSN-CARGO"};
  }
  // With no time left the whole bar blinks.
  return {evenHalfSecond ? "" : kBar, "00:00:00 | " + hurryText};
}

}  // namespace wound_readouts
