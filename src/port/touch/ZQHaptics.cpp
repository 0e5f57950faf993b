/*
 * Turns game events into vibration cues. A cue operation scales its arguments to a strength, picks
 * a pattern and hands both to Play, which applies the enabled setting, application focus, a
 * cooldown per cue and a priority window before the Android backend gets the pattern. Repeating
 * cues first pass a spacing timer, so callers may report them every frame. The cooldowns, window,
 * timers and blast records are static state on unscaled time, and a registered reset puts them
 * back to their starting values. Setting changes are saved first and then announced to listeners.
 */
#include "port/touch/ZQHaptics.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "core/ZQPrefs.h"
#include "body/Body.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/input/KeyCode.h"
#include "engine/physics/Physics2D.h"
#include "player/PlayerCamera.h"
#include "port/touch/ZQHapticsAndroidBackend.h"
#include "port/touch/ZQHapticsDriver.h"

using Cue = ZQHaptics::Cue;

// Keyed by cue and not by pattern, so patterns played under one cue, such as the three earthquake
// strengths, share a single cooldown.
std::map<Cue, float> ZQHaptics::LastPlayed;
// End of the window in which the last played cue holds off unforced cues of lower priority.
float ZQHaptics::protectedUntil = 0;
// Priority of the last played cue. It counts only while the clock is before protectedUntil.
int ZQHaptics::protectedPriority = 0;
// Each of these timers holds the earliest time its pulse train may fire again. Zero lets the first
// pulse through at once.
float ZQHaptics::nextRadiationTick = 0, ZQHaptics::nextGeyserFlowTick = 0, ZQHaptics::nextSoundCannonPulse = 0,
      ZQHaptics::nextLockpickPulse = 0, ZQHaptics::nextAmputationPulse = 0;
// Highest charge step already felt during the current throw, from 1 to 4, or 0 when none has been.
int ZQHaptics::lastThrowChargeStep = 0;
float ZQHaptics::nextShrapnelPulse = 0, ZQHaptics::nextSyringePulse = 0, ZQHaptics::nextSelfHarmCutPulse = 0,
      ZQHaptics::nextDefibDialPulse = 0, ZQHaptics::nextHandCrankPulse = 0;
// Ten seconds before time zero, so a blast at the very start is not taken for a repeat of an
// earlier one. The far-off position below serves the same end.
float ZQHaptics::lastExplosionAt = -10;
eng::Vector2 ZQHaptics::lastExplosionPosition{99999, 99999};
// Death stays silent before this time, which lets the pattern of a recent blast play out.
float ZQHaptics::suppressDeathUntil = 0;

namespace {

// Callbacks are kept with their ids in the order they were added. Ids count up from 1 and are not
// reused until the reset.
struct Listeners {
  std::vector<std::pair<int, std::function<void()>>> list;
  int nextId = 1;
};
// The list is built on first use, so code running during static initialisation of another unit
// finds it constructed.
Listeners& SettingListeners() {
  static Listeners l;
  return l;
}

// Initialising this constant is what performs the registration. The values set in the reset must
// match the definitions above, so a new static field needs a line in both places. A time left over
// from a later clock value would otherwise hold its cue back until the clock caught up.
const bool kRegistered = [] {
  eng::Statics::RegisterReset("ZQHaptics", [] {
    ZQHaptics::LastPlayed.clear();
    ZQHaptics::protectedUntil = 0;
    ZQHaptics::protectedPriority = 0;
    ZQHaptics::nextRadiationTick = ZQHaptics::nextGeyserFlowTick = ZQHaptics::nextSoundCannonPulse = 0;
    ZQHaptics::nextLockpickPulse = ZQHaptics::nextAmputationPulse = 0;
    ZQHaptics::lastThrowChargeStep = 0;
    ZQHaptics::nextShrapnelPulse = ZQHaptics::nextSyringePulse = ZQHaptics::nextSelfHarmCutPulse = 0;
    ZQHaptics::nextDefibDialPulse = ZQHaptics::nextHandCrankPulse = 0;
    ZQHaptics::lastExplosionAt = -10;
    ZQHaptics::lastExplosionPosition = {99999, 99999};
    ZQHaptics::suppressDeathUntil = 0;
    // Drops every listener and restarts the ids at 1, so an id kept from before a reset can match
    // a newer listener.
    SettingListeners() = Listeners{};
  });
  return true;
}();

float Clamp(float x, float a, float b) { return std::clamp(x, a, b); }
// A NaN passes through std::clamp unchanged, because both of its comparisons are false. Code that
// must stop NaN tests for it separately.
float Clamp01(float x) { return std::clamp(x, 0.0f, 1.0f); }
// Does not limit t, so callers clamp it first where the result has to stay between a and b.
float Lerp(float a, float b, float t) { return a + (b - a) * t; }
// Unscaled time keeps cooldowns and pulse spacing the same when game time is slowed or paused.
float Now() { return eng::Time::unscaledTime(); }

// Needs a current engine. Play checks for one before it gets here.
bool Focused() { return eng::Engine::current().applicationFocused(); }

// Works on a copy, so a listener removed by an earlier one in the same round is still called, and
// one added in the round waits for the next change.
void RaiseSettingChanged() {
  auto copy = SettingListeners().list;  // a listener may add or remove listeners
  for (auto& [id, fn] : copy) {
    // Calling an empty std::function throws, so empty entries are skipped.
    if (fn) fn();
  }
}

// The spacing timer of a pulse-train cue: false while it has not run out; otherwise it moves on
// first, so a cue that Play then drops still keeps its rhythm.
bool PulseDue(float& timer, float interval) {
  float now = Now();
  if (now < timer) return false;
  // Counts from the present time and not from the old due time, so a long gap gives one pulse and
  // no burst of missed ones.
  timer = now + interval;
  return true;
}

// May be null, as when there is no main camera. Callers must test the result.
Body* PlayerBody() {
  auto* pc = PlayerCamera::main;
  return pc ? pc->body : nullptr;
}

}  // namespace

float ZQHaptics::Pattern::DurationSeconds() const {
  // The timings are milliseconds, added up in 64 bits and turned into seconds. ConfirmPattern
  // gives 0 + 11 + 34 + 18 = 63 ms, or 0.063 s.
  return static_cast<float>(std::accumulate(timings.begin(), timings.end(), int64_t{0})) * 0.001f;
}

// --- Preferences and output -------------------------------------------------------------

bool ZQHaptics::Enabled() {
  // The first query writes the default of 1, so the key exists from then on. Haptics are therefore
  // on until they are switched off.
  if (!ZQPrefs::HasKey(EnabledKey)) ZQPrefs::SetInt(EnabledKey, 1);
  return ZQPrefs::GetInt(EnabledKey, 1) != 0;
}

float ZQHaptics::Intensity() {
  float v = ZQPrefs::GetFloat(IntensityKey, 1.0f);
  // The finite test has to come before the clamp, which would let a stored NaN through.
  if (!std::isfinite(v)) v = 1.0f;
  // The lower bound of 0.35 means the intensity setting cannot silence haptics. Only the enabled
  // setting does that.
  return Clamp(v, 0.35f, 1.35f);
}

void ZQHaptics::SetEnabled(bool enabled, bool playConfirmation) {
  // The new value is stored before anything plays, because Play asks Enabled() and would drop the
  // confirmation if it still read the old one. Switching off also cancels what is running.
  ZQPrefs::SetInt(EnabledKey, enabled ? 1 : 0);
  ZQPrefs::Save();
  if (!enabled) ZQHapticsAndroidBackend::CancelAll();
  else if (playConfirmation) Play(Cue::Confirm, ConfirmPattern, 1.0f, true);
  // Comes last, so listeners that read the setting back see the new value.
  RaiseSettingChanged();
}

void ZQHaptics::SetIntensity(float value, bool playPreview) {
  if (!std::isfinite(value)) value = 1.0f;
  ZQPrefs::SetFloat(IntensityKey, Clamp(value, 0.35f, 1.35f));
  ZQPrefs::Save();
  // The preview runs through Play, which reads the intensity just stored, so the player feels the
  // new level. It is forced, so quick changes are not lost to the cooldown.
  if (playPreview && Enabled()) Play(Cue::Confirm, ConfirmPattern, 0.82f, true);
  RaiseSettingChanged();
}

ZQHaptics::OutputTarget ZQHaptics::CurrentOutput() {
  if (!Enabled()) return OutputTarget::Off;
  // A connected controller takes the place of the phone even when it has no rumble. That case has
  // its own result, which lets a caller tell it from Off.
  if (ZQHapticsDriver::ControllerConnected()) {
    return ZQHapticsDriver::ControllerHasRumble() ? OutputTarget::Controller : OutputTarget::ControllerWithoutRumble;
  }
  return OutputTarget::Phone;
}

int ZQHaptics::AddSettingChanged(std::function<void()> listener) {
  auto& l = SettingListeners();
  // The id is the only handle on the listener. The caller keeps it for RemoveSettingChanged.
  int id = l.nextId++;
  l.list.emplace_back(id, std::move(listener));
  return id;
}

void ZQHaptics::RemoveSettingChanged(int id) {
  auto& list = SettingListeners().list;
  // An unknown id, or one already removed, matches nothing and leaves the list as it was.
  list.erase(std::remove_if(list.begin(), list.end(), [id](const auto& p) { return p.first == id; }), list.end());
}

// --- Playing ------------------------------------------------------------------------------

void ZQHaptics::Play(Cue cue, const Pattern& pattern, float strength, bool force) {
  // The engine test must stay first, since Focused() reads the current engine. A cue dropped here
  // leaves no trace in the cooldown or priority state.
  if (!eng::Engine::currentOrNull() || !Enabled() || !Focused()) return;
  ZQHapticsDriver::EnsureReady();
  float now = Now();
  // Force skips the cooldown and the priority window, but not the enabled, focus and engine checks
  // above.
  if (!force) {
    auto it = LastPlayed.find(cue);
    if (it != LastPlayed.end() && now - it->second < pattern.cooldown) return;
    // Only a strictly lower priority is held off. While ShotgunPattern (7) is protected,
    // DamageMediumPattern (6) is dropped, but another 7 or DamageHeavyPattern (8) gets through.
    if (now < protectedUntil && pattern.priority < protectedPriority) return;
  }
  LastPlayed[cue] = now;
  // Replaces the old window even when the new priority is lower, so a forced minor cue also ends
  // the protection of a stronger one.
  protectedPriority = pattern.priority;
  // Protection covers 72% of the pattern, which frees its tail for the next cue. ShotgunPattern
  // lasts 166 ms and is protected for about 0.12 s. DirectionPattern lasts 8 ms, so the floor of
  // 0.035 s applies.
  protectedUntil = now + Clamp(pattern.DurationSeconds() * 0.72f, 0.035f, 0.65f);
  // Replaces NaN and infinity with normal strength before the clamp, which would not stop a NaN.
  if (!std::isfinite(strength)) strength = 1.0f;
  // The floor keeps a weak cue noticeable at low intensity: 0.35 * 0.4 = 0.14 is raised to 0.2. At
  // the other end 1.35 * 1.3 = 1.755 is cut to 1.35.
  float finalStrength = Clamp(Intensity() * strength, 0.2f, 1.35f);
  ZQHapticsAndroidBackend::Play(pattern, finalStrength, ZQHapticsDriver::ControllerConnected());
}

// --- Cue operations -------------------------------------------------------------------------

void ZQHaptics::ControlPressed(int keyCode) {
  using eng::KeyCode;
  // Key codes arrive as plain integers. A code matching none of the keys below still gives the
  // light UiTick, so every control press asks for some cue.
  auto is = [keyCode](KeyCode k) { return keyCode == eng::ToInt(k); };
  if (is(KeyCode::Space)) Play(Cue::Jump, JumpPattern, 1, false);
  else if (is(KeyCode::W) || is(KeyCode::A) || is(KeyCode::S) || is(KeyCode::D) || is(KeyCode::UpArrow) ||
           is(KeyCode::DownArrow) || is(KeyCode::LeftArrow) || is(KeyCode::RightArrow))
    Play(Cue::Direction, DirectionPattern, 1, false);
  else if (is(KeyCode::T)) Play(Cue::Throw, ThrowPattern, 1, false);
  else if (is(KeyCode::Mouse0)) Play(Cue::AttackPress, AttackPressPattern, 1, false);
  else Play(Cue::UiTick, UiTickPattern, 1, false);
}

void ZQHaptics::UiTick() { Play(Cue::UiTick, UiTickPattern, 1, false); }
void ZQHaptics::Confirm() { Play(Cue::Confirm, ConfirmPattern, 1, true); }

void ZQHaptics::ThrowCharge(float power) {
  // Called repeatedly while a throw builds up, but plays only when the charge enters a higher
  // quarter than before. Forced, because each step is felt once and must not be lost to a
  // cooldown.
  float p = Clamp01(power);
  // Powers of 0, 0.25, 0.5 and 0.75 start steps 1 to 4. Full power would give floor(4) + 1 = 5,
  // which the clamp brings back to 4.
  int step = std::clamp(static_cast<int>(std::floor(p * 4)) + 1, 1, 4);
  // A charge that falls and rises again within steps already felt stays silent.
  if (step <= lastThrowChargeStep) return;
  lastThrowChargeStep = step;
  Play(Cue::ThrowCharge, ThrowChargePattern, Lerp(0.55f, 1.18f, p), true);
}

// For a charge that ends without a release. Without it the next charge would stay silent up to the
// step last reached.
void ZQHaptics::ResetThrowCharge() { lastThrowChargeStep = 0; }

void ZQHaptics::ThrowRelease(float power) {
  // Clears the step here too, so the next charge starts again at step 1 without a separate reset.
  lastThrowChargeStep = 0;
  Play(Cue::ThrowRelease, ThrowReleasePattern, Lerp(0.68f, 1.28f, Clamp01(power)), true);
}

void ZQHaptics::MeleeHit(float damage, float knockBack, bool unarmed) {
  // With damage 20 and knockback 10 this is 0.72 + 0.24 + 0.08 = 1.04, or 0.96 unarmed. The clamp
  // then bounds it to 0.65 to 1.25.
  float s = 0.72f + 0.012f * damage + 0.008f * knockBack - (unarmed ? 0.08f : 0.0f);
  Play(Cue::MeleeHit, MeleePattern, Clamp(s, 0.65f, 1.25f), false);
}

void ZQHaptics::Gunshot(float knockBack, int shotsPerFire, int ammoType) {
  // Shots beyond the first add 0.04 each, and the max keeps a count of 0 from taking strength
  // away. Knockback 10 with 8 shots gives 0.82 + 0.15 + 0.28 = 1.25.
  float s = Clamp(0.82f + 0.015f * knockBack + 0.04f * static_cast<float>(std::max(shotsPerFire - 1, 0)), 0.78f, 1.3f);
  // Types other than 1 and 2 fall back to the pistol cue. The three cues are separate, so each has
  // its own cooldown.
  if (ammoType == 1) Play(Cue::GunRifle, RiflePattern, s, false);
  else if (ammoType == 2) Play(Cue::GunShotgun, ShotgunPattern, s, false);
  else Play(Cue::GunPistol, PistolPattern, s, false);
}

void ZQHaptics::Damage(float severity) {
  // The tiers run from the highest threshold down, so the first match wins. Severity 22 gives 22 /
  // 32 = 0.69, raised to 0.85, and 40 or more reaches the cap of 1.25. Severity below 1.2, or NaN,
  // plays nothing.
  if (severity >= 22) Play(Cue::DamageHeavy, DamageHeavyPattern, Clamp(severity / 32, 0.85f, 1.25f), false);
  else if (severity >= 8) Play(Cue::DamageMedium, DamageMediumPattern, Clamp(severity / 18, 0.8f, 1.15f), false);
  else if (severity >= 1.2f) Play(Cue::DamageLight, DamageLightPattern, Clamp(severity / 7, 0.65f, 1.0f), false);
}

void ZQHaptics::Landing(float speed) {
  // Speed 21 gives 0.68, raised to 0.82. Speed 9 gives 0.5, raised to 0.65, and slower landings
  // are silent.
  if (speed >= 21) Play(Cue::LandingHeavy, LandingHeavyPattern, Clamp(speed / 31, 0.82f, 1.25f), false);
  else if (speed >= 9) Play(Cue::LandingLight, LandingLightPattern, Clamp(speed / 18, 0.65f, 1.0f), false);
}

void ZQHaptics::JumpPad() { Play(Cue::JumpPad, JumpPadPattern, 1, false); }

void ZQHaptics::CameraImpact(float amount) {
  // Uses Cue::Explosion, which has its own cooldown apart from the Cue::WorldExplosion of a
  // located blast. An amount of 350 gives 0.39, raised to 0.88, and anything below 45 is ignored.
  if (amount >= 350) Play(Cue::Explosion, ExplosionPattern, Clamp(amount / 900, 0.88f, 1.3f), false);
  else if (amount >= 45) Play(Cue::Impact, ImpactPattern, Clamp(amount / 110, 0.65f, 1.15f), false);
}

void ZQHaptics::CriticalHeartbeat() { Play(Cue::Heartbeat, HeartbeatPattern, 1, false); }

void ZQHaptics::Earthquake(float intensity) {
  float i = Clamp01(intensity);
  if (i < 0.035f) return;
  // Each band interpolates over the whole 0 to 1 range and not over its own part, so strength
  // steps up at a border. At 0.32 the low band would give about 0.61, while the medium band starts
  // at about 0.82.
  if (i < 0.32f) Play(Cue::Earthquake, EarthquakeLowPattern, Lerp(0.48f, 0.88f, i), false);
  else if (i < 0.72f) Play(Cue::Earthquake, EarthquakeMediumPattern, Lerp(0.7f, 1.08f, i), false);
  else Play(Cue::Earthquake, EarthquakeHeavyPattern, Lerp(0.78f, 1.18f, i), false);
}

void ZQHaptics::EarthquakeDebris(float intensity) {
  if (intensity < 0.18f) return;
  Play(Cue::EarthquakeDebris, EarthquakeDebrisPattern, Lerp(0.62f, 1.16f, Clamp01(intensity)), false);
}

void ZQHaptics::RadiationLine(float proximity, bool exposed) {
  float p = Clamp01(proximity);
  // Direct exposure pulses even at zero proximity. Otherwise a proximity below 0.06 is silent.
  if (p < 0.06f && !exposed) return;
  float now = Now();
  if (now < nextRadiationTick) return;
  // The random spread is drawn only for a pulse that is due, so waiting frames leave the generator alone.
  float r = eng::Random::Range(0.72f, 1.28f);
  // Pulses come closer together as proximity rises, and the random factor keeps them irregular. At
  // proximity 0.5 without exposure the interval is 0.71 s times a factor between 0.72 and 1.28.
  // The timer moves before Play, so a dropped pulse does not retry on the next frame.
  nextRadiationTick = now + std::max(Lerp(1.2f, exposed ? 0.12f : 0.22f, p) * r, 0.08f);
  Play(Cue::Radiation, exposed ? RadiationExposedPattern : RadiationPattern, Lerp(exposed ? 0.78f : 0.52f, 1.22f, p), false);
}

void ZQHaptics::GeyserWarning(float distance) {
  // At 64 units or farther the strength is 0 and nothing plays. At half that distance it is 0.42 +
  // 0.73 * 0.5 = 0.785.
  float s = DistanceStrength(distance, 64, 0.42f);
  if (s <= 0) return;
  Play(Cue::GeyserWarning, GeyserWarningPattern, s, false);
}

void ZQHaptics::GeyserBurst(float distance) {
  float s = DistanceStrength(distance, 72, 0.45f);
  if (s <= 0) return;
  Play(Cue::GeyserBurst, GeyserBurstPattern, s, true);
}

void ZQHaptics::GeyserFlow(float distance) {
  float s = DistanceStrength(distance, 58, 0.35f);
  // The range test comes first, so calls from out of range do not push the timer forward.
  if (s <= 0 || !PulseDue(nextGeyserFlowTick, 0.22f)) return;
  Play(Cue::GeyserFlow, GeyserFlowPattern, s, false);
}

void ZQHaptics::MineArmed(float distance) {
  float s = DistanceStrength(distance, 50, 0.55f);
  if (s <= 0) return;
  Play(Cue::MineArmed, MineArmedPattern, s, true);
}

void ZQHaptics::SoundCannonCharge(float progress, float distance) {
  float d = DistanceStrength(distance, 64, 0.3f);
  if (d <= 0) return;
  float p = Clamp01(progress);
  // The interval shrinks from 0.72 s at the start to 0.12 s at full charge, with 0.42 s halfway.
  // Strength grows along with it, so the charge feels faster and harder.
  if (!PulseDue(nextSoundCannonPulse, Lerp(0.72f, 0.12f, p))) return;
  Play(Cue::SoundCannonCharge, SoundCannonChargePattern, d * Lerp(0.52f, 1.18f, p), false);
}

void ZQHaptics::SoundCannonBlast(bool underwater, bool blocked) {
  // Blocked is tested first and wins when the blast is both blocked and underwater.
  Play(Cue::SoundCannonBlast, SoundCannonBlastPattern, blocked ? 0.64f : underwater ? 1.3f : 1.08f, true);
}

void ZQHaptics::GunSafety() { Play(Cue::GunSafety, GunSafetyPattern, 1, false); }
void ZQHaptics::GunLoad(bool magazine) { Play(Cue::GunLoad, GunLoadPattern, magazine ? 1.08f : 0.84f, false); }
void ZQHaptics::GunUnload() { Play(Cue::GunUnload, GunUnloadPattern, 1, false); }
void ZQHaptics::GunTrigger(bool dry) {
  // Both patterns share Cue::GunTrigger, so a dry pull right after a normal one falls under the
  // same cooldown.
  Play(Cue::GunTrigger, dry ? GunDryTriggerPattern : GunTriggerPattern, dry ? 1.0f : 0.72f, false);
}
void ZQHaptics::GunRack(bool pullingBack) { Play(Cue::GunRack, GunRackPattern, pullingBack ? 1.04f : 0.88f, false); }
void ZQHaptics::GunJam() { Play(Cue::GunJam, GunJamPattern, 1, true); }

void ZQHaptics::LockpickResistance(float stuckTime) {
  // Resistance reaches its full effect after half a second stuck, when the spacing is down to
  // 0.075 s.
  float s = Clamp01(2 * stuckTime);
  if (!PulseDue(nextLockpickPulse, Lerp(0.18f, 0.075f, s))) return;
  Play(Cue::LockpickResistance, LockpickResistancePattern, Lerp(0.48f, 1.06f, s), false);
}

void ZQHaptics::LockpickBreak() { Play(Cue::LockpickBreak, LockpickBreakPattern, 1, true); }
void ZQHaptics::LockpickSuccess() { Play(Cue::LockpickSuccess, LockpickSuccessPattern, 1, true); }

void ZQHaptics::DislocationHit(float speed, bool wrench) {
  // The wrench factor comes after the clamp, so a weak wrench hit can go below 0.62, down to about
  // 0.53.
  float s = Clamp(speed / 22, 0.62f, 1.22f) * (wrench ? 0.86f : 1.0f);
  Play(Cue::DislocationHit, DislocationHitPattern, s, true);
}

void ZQHaptics::DislocationSuccess() { Play(Cue::DislocationSuccess, DislocationSuccessPattern, 1, true); }

void ZQHaptics::AmputationCut(float speed, float progress) {
  // Slow movement returns before the timer is touched, so the next real stroke is not delayed.
  // Speed 10 at half progress gives 0.4 + 0.35 + 0.12 = 0.87.
  if (speed < 1.2f || !PulseDue(nextAmputationPulse, 0.085f)) return;
  Play(Cue::AmputationCut, AmputationCutPattern, Clamp(0.4f + 0.035f * speed + 0.24f * Clamp01(progress), 0.42f, 1.02f), false);
}

void ZQHaptics::AmputationComplete() { Play(Cue::AmputationComplete, AmputationCompletePattern, 1, true); }

void ZQHaptics::WorldExplosion(eng::Vector2 position, float radius, float velocity) {
  Body* body = PlayerBody();
  if (!body) return;
  float now = Now();
  eng::Vector2 offset = position - lastExplosionPosition;
  // A second report within 0.12 s and 1 unit counts as the same blast and is ignored. Two blasts
  // farther apart both pass, even in one frame.
  if (now - lastExplosionAt < 0.12f && std::sqrt(offset.x * offset.x + offset.y * offset.y) < 1) return;
  lastExplosionAt = now;
  lastExplosionPosition = position;
  // The pattern lasts 0.315 s, so Death is held off for 0.415 s. The max keeps a later deadline
  // that was already set.
  suppressDeathUntil = std::max(suppressDeathUntil, now + WorldExplosionPattern.DurationSeconds() + 0.1f);
  eng::Vector3 bp3 = body->transform().position();
  eng::Vector2 bp{bp3.x, bp3.y};
  eng::Vector2 delta = position - bp;
  float d = std::sqrt(delta.x * delta.x + delta.y * delta.y);
  // A blast is felt out to 3.2 times its radius, so radius 12 reaches 38.4 units. Radii below 5
  // use the minimum of 16.
  float reach = std::max(radius * 3.2f, 16.0f);
  float t = 1 - Clamp01(d / reach);
  // Written as a negated comparison so that a NaN from bad input is rejected along with zero.
  if (!(t > 0)) return;
  // An exponent below 1 slows the fall with distance. Halfway out, 0.5 becomes about 0.61 and the
  // factor about 0.91, where a straight line would give 0.8.
  float closeness = Lerp(0.3f, 1.3f, std::pow(t, 0.72f));
  // Radius 12 and velocity 65 together give exactly 1, the cap. The square roots flatten growth,
  // and the inner max calls keep negative values out of them.
  float size = std::min(0.58f * std::sqrt(std::max(radius, 0.1f) / 12) + 0.42f * std::sqrt(std::max(velocity, 0.0f) / 65), 1.0f);
  float a = Lerp(0.66f, 1.18f, size) * closeness;
  int ground = eng::LayerMask::NameToLayer("Ground");
  // The index must be tested before the shift, because shifting by a negative count is undefined.
  if (ground >= 0 && eng::Physics2D::Linecast(position, bp, 1u << ground)) a *= 0.68f;  // behind ground
  if (body->inWater) a *= 1.12f;
  Play(Cue::WorldExplosion, WorldExplosionPattern, Clamp(a, 0.3f, 1.35f), true);
}

void ZQHaptics::FallingHazardStart(eng::Vector2 position, float mass) {
  float d = DistanceFromLocalPlayer(position);
  // Without a player body the distance is infinite, so the cue ends here.
  if (!std::isfinite(d)) return;
  float s = DistanceStrength(d, 48, 0.22f);
  if (s <= 0) return;
  // The mass factor is 0.88 at mass 15 and stops growing at 1.24 from mass 60 upward.
  Play(Cue::FallingHazardStart, FallingHazardStartPattern, s * (0.52f + 0.72f * std::min(std::sqrt(std::max(mass, 1.0f) / 60), 1.0f)), false);
}

void ZQHaptics::FallingHazardImpact(eng::Vector2 position, float speed, float mass, bool hitPlayer) {
  if (speed < 4) return;
  float d = DistanceFromLocalPlayer(position);
  if (!std::isfinite(d)) return;
  float ds = DistanceStrength(d, 54, 0.24f);
  if (ds <= 0) return;
  // Speed weighs more than mass, which enters as a square root. Speed 15 with mass 100 gives 15 *
  // 10 / 150 = 1, the full energy.
  float energy = Clamp01(speed * std::sqrt(std::max(mass, 1.0f)) / 150);
  float s = Clamp(ds * Lerp(0.48f, 1.28f, energy) * (hitPlayer ? 1.16f : 1.0f), 0.32f, 1.35f);
  // A hit on the player is forced as well as stronger, so it gets past the cooldown and priority
  // window. A near miss has to compete like other cues.
  Play(Cue::FallingHazardImpact, FallingHazardImpactPattern, s, hitPlayer);
}

// The argument is ignored, so all minigames open with the same cue. The same holds for closing.
void ZQHaptics::MinigameOpened(const std::string&) { Play(Cue::MinigameOpen, MinigameOpenPattern, 0.7f, false); }
void ZQHaptics::MinigameClosed(const std::string&) { Play(Cue::MinigameClose, MinigameClosePattern, 0.72f, false); }
void ZQHaptics::MinigameGrab(float strength) { Play(Cue::MinigameGrab, MinigameGrabPattern, Clamp(strength, 0.55f, 1.15f), false); }
// Forced, so that each key of a quickly typed code is felt.
void ZQHaptics::KeypadPress(bool clear) { Play(Cue::KeypadPress, KeypadPressPattern, clear ? 0.78f : 1.0f, true); }

void ZQHaptics::BandageWrap(bool completedWrap, float handSpeed) {
  float s = Clamp(0.52f + 0.018f * handSpeed + (completedWrap ? 0.24f : 0.0f), 0.48f, 1.08f);
  // Finishing a wrap adds 0.24 and forces the cue. Strokes in between are unforced and may be
  // dropped. A finished wrap at hand speed 10 gives 0.52 + 0.18 + 0.24 = 0.94.
  Play(Cue::BandageWrap, BandageWrapPattern, s, completedWrap);
}

void ZQHaptics::ShrapnelPull(float speed, bool tweezers) {
  // Faster pulling brings the pulses closer together: 0.1075 s at speed 4 and 0.055 s from speed
  // 8. Movement below 0.18 leaves the timer untouched.
  if (speed < 0.18f || !PulseDue(nextShrapnelPulse, Lerp(0.16f, 0.055f, Clamp01(speed / 8)))) return;
  Play(Cue::ShrapnelPull, ShrapnelPullPattern, Clamp(0.42f + 0.055f * speed, 0.42f, 1.12f) * (tweezers ? 0.78f : 1.0f), false);
}

void ZQHaptics::ShrapnelSlip() { Play(Cue::ShrapnelSlip, ShrapnelSlipPattern, 1, true); }
void ZQHaptics::SyringePuncture() { Play(Cue::SyringePuncture, SyringePuncturePattern, 1, true); }

void ZQHaptics::SyringeInject(float depth, float speed) {
  if (!PulseDue(nextSyringePulse, Lerp(0.16f, 0.055f, Clamp01(depth)))) return;
  // The absolute value makes drawing back count the same as pushing in. Depth sets both the
  // spacing and most of the strength.
  Play(Cue::SyringeInject, SyringeInjectPattern, Clamp(0.35f + 0.42f * Clamp01(depth) + 0.012f * std::abs(speed), 0.35f, 0.92f), false);
}

void ZQHaptics::SyringeSlip() { Play(Cue::SyringeSlip, SyringeSlipPattern, 1, true); }
void ZQHaptics::SelfHarmTap(float progress) { Play(Cue::SelfHarmTap, SelfHarmTapPattern, Lerp(0.52f, 1.14f, Clamp01(progress)), true); }

void ZQHaptics::SelfHarmCut(float progress) {
  float p = Clamp01(progress);
  // Progress shortens the spacing from 0.12 s to 0.055 s, and the same clamped value sets the
  // strength below.
  if (!PulseDue(nextSelfHarmCutPulse, Lerp(0.12f, 0.055f, p))) return;
  Play(Cue::SelfHarmCut, SelfHarmCutPattern, Lerp(0.7f, 1.15f, p), false);
}

void ZQHaptics::AEDPadPlaced(bool finalPad) { Play(Cue::AEDPad, AEDPadPattern, finalPad ? 1.12f : 0.86f, true); }
void ZQHaptics::AEDShock(bool success) { Play(Cue::AEDShock, AEDShockPattern, success ? 1.12f : 0.88f, true); }

void ZQHaptics::DefibDial(float deltaDegrees) {
  float a = std::abs(deltaDegrees);
  // The negated comparison also rejects a NaN angle, and it runs before the timer so that tiny
  // turns do not use up a pulse.
  if (!(a >= 1.5f) || !PulseDue(nextDefibDialPulse, 0.045f)) return;
  Play(Cue::DefibDial, DefibDialPattern, Clamp(0.42f + 0.016f * a, 0.42f, 0.85f), false);
}

void ZQHaptics::DefibCharge() { Play(Cue::DefibCharge, DefibChargePattern, 1, true); }

void ZQHaptics::DefibShock(bool success, float charge) {
  // The failure factor follows the clamp, so a failed shock can fall below 0.82. At full charge
  // the values are 1.17 for success and about 1.03 for failure.
  float s = Clamp(0.82f + 0.35f * Clamp01(charge), 0.82f, 1.22f) * (success ? 1.0f : 0.88f);
  Play(Cue::DefibShock, DefibShockPattern, s, true);
}

void ZQHaptics::HandCrank(float deltaDegrees) {
  float a = std::abs(deltaDegrees);
  // The spacing follows the turn: 12 degrees gives 0.0515 s, and 24 or more gives 0.028 s. The
  // cooldown in Play applies on top of this.
  if (!(a >= 1.2f) || !PulseDue(nextHandCrankPulse, Lerp(0.075f, 0.028f, std::min(a / 24, 1.0f)))) return;
  Play(Cue::HandCrank, HandCrankPattern, Clamp(0.4f + 0.022f * a, 0.4f, 0.92f), false);
}

void ZQHaptics::SelfDestructPulse(float progress) {
  float p = Clamp01(progress);
  // Squaring keeps the early pulses weak and saves the rise for the end: progress 0.5 gives 0.755,
  // not 0.93. No timer is used, so the caller sets the rhythm.
  Play(Cue::SelfDestructPulse, SelfDestructPulsePattern, Lerp(0.58f, 1.28f, std::min(p * p, 1.0f)), true);
}

void ZQHaptics::BlueHeartBeat(float closeness) {
  // Rejects NaN as well as negative values.
  if (!(closeness >= 0)) return;
  float c = std::min(closeness, 1.0f);
  if (c <= 0.05f) return;
  // Squared, so the beat grows mostly at close range: closeness 0.5 gives 0.35 + 0.9 * 0.25 =
  // 0.575.
  Play(Cue::BlueHeartBeat, BlueHeartBeatPattern, Lerp(0.35f, 1.25f, std::min(c * c, 1.0f)), true);
}

void ZQHaptics::BlueHeartEmbed() { Play(Cue::BlueHeartEmbed, BlueHeartEmbedPattern, 1.25f, true); }

void ZQHaptics::Death() {
  // Playing is forced, which would cut into a blast pattern still running, so the blast window has
  // to be checked here.
  if (Now() < suppressDeathUntil) return;
  Play(Cue::Death, DeathPattern, 1, true);
}

// --- Helpers ---------------------------------------------------------------------------------

float ZQHaptics::DistanceStrength(float distance, float maxDistance, float minimum) {
  // The divisor is at least 1, so a zero or negative range cannot divide by zero.
  float q = distance / std::max(maxDistance, 1.0f);
  if (std::isnan(q)) return 0;
  // A negative distance counts as being right at the source. An infinite one gives t = 0 and so no
  // cue.
  float t = q < 0 ? 1.0f : 1 - std::min(q, 1.0f);
  if (t <= 0) return 0;
  // Strength runs from 1.15 at the source down toward the minimum, then drops to 0 at the edge.
  // Callers rely on that exact 0 to skip the cue.
  return Lerp(minimum, 1.15f, t);
}

float ZQHaptics::DistanceFromLocalPlayer(eng::Vector2 position) {
  Body* body = PlayerBody();
  // Infinity means there is no player to measure from, and callers test for it with std::isfinite.
  if (!body) return std::numeric_limits<float>::infinity();
  eng::Vector3 bp = body->transform().position();
  float dx = position.x - bp.x, dy = position.y - bp.y;
  return std::sqrt(dx * dx + dy * dy);
}

// --- The pattern table --------------------------------------------------------------------------

const ZQHaptics::Pattern ZQHaptics::DirectionPattern{{0, 8}, {0, 38}, 0, 0.055f, 0.45f, 0.6f};
// In each pattern the first list holds milliseconds and the second the amplitude at the same
// index, so both need the same length. Even positions have amplitude 0 and are pauses, and the
// leading 0 ms starts the vibration without delay. The priority and the cooldown in seconds
// follow.
const ZQHaptics::Pattern ZQHaptics::UiTickPattern{{0, 10}, {0, 58}, 1, 0.045f, 0.5f, 0.68f};
const ZQHaptics::Pattern ZQHaptics::ConfirmPattern{{0, 11, 34, 18}, {0, 82, 0, 142}, 2, 0.12f, 0.62f, 0.8f};
const ZQHaptics::Pattern ZQHaptics::JumpPattern{{0, 12, 10, 24}, {0, 72, 0, 156}, 2, 0.09f, 0.62f, 0.82f};
const ZQHaptics::Pattern ZQHaptics::AttackPressPattern{{0, 10, 8, 19}, {0, 88, 0, 168}, 2, 0.075f, 0.72f, 0.9f};
const ZQHaptics::Pattern ZQHaptics::ThrowPattern{{0, 14, 11, 30}, {0, 100, 0, 184}, 3, 0.12f, 0.78f, 0.96f};
const ZQHaptics::Pattern ZQHaptics::ThrowChargePattern{{0, 8, 8, 13}, {0, 54, 0, 112}, 2, 0.035f, 0.58f, 0.86f};
const ZQHaptics::Pattern ZQHaptics::ThrowReleasePattern{{0, 13, 8, 27, 15, 25}, {0, 104, 0, 214, 0, 82}, 5, 0.1f, 0.88f, 1.0f};
const ZQHaptics::Pattern ZQHaptics::MeleePattern{{0, 10, 8, 25, 14, 18}, {0, 92, 0, 214, 0, 78}, 4, 0.1f, 0.88f, 1.0f};
const ZQHaptics::Pattern ZQHaptics::PistolPattern{{0, 12, 9, 28, 24, 18}, {0, 150, 0, 232, 0, 72}, 5, 0.07f, 0.92f, 0.72f};
const ZQHaptics::Pattern ZQHaptics::RiflePattern{{0, 9, 7, 18, 17, 31}, {0, 172, 0, 246, 0, 98}, 5, 0.055f, 0.96f, 0.78f};
const ZQHaptics::Pattern ZQHaptics::ShotgunPattern{{0, 16, 11, 47, 20, 72}, {0, 216, 0, 255, 0, 128}, 7, 0.16f, 1.0f, 0.82f};
const ZQHaptics::Pattern ZQHaptics::DamageLightPattern{{0, 18, 10, 20}, {0, 100, 0, 154}, 5, 0.14f, 0.74f, 0.88f};
const ZQHaptics::Pattern ZQHaptics::DamageMediumPattern{{0, 22, 10, 34, 18, 30}, {0, 146, 0, 220, 0, 94}, 6, 0.2f, 0.9f, 1.0f};
const ZQHaptics::Pattern ZQHaptics::DamageHeavyPattern{{0, 28, 11, 48, 18, 78}, {0, 224, 0, 255, 0, 142}, 8, 0.32f, 1.0f, 0.9f};
const ZQHaptics::Pattern ZQHaptics::LandingLightPattern{{0, 15, 10, 20}, {0, 82, 0, 136}, 3, 0.16f, 0.78f, 0.88f};
const ZQHaptics::Pattern ZQHaptics::LandingHeavyPattern{{0, 24, 10, 44, 22, 45}, {0, 172, 0, 238, 0, 106}, 6, 0.28f, 1.0f, 0.86f};
const ZQHaptics::Pattern ZQHaptics::JumpPadPattern{{0, 15, 9, 27, 9, 52}, {0, 72, 0, 154, 0, 236}, 7, 0.34f, 0.72f, 1.0f};
const ZQHaptics::Pattern ZQHaptics::ImpactPattern{{0, 25, 13, 48, 20, 62}, {0, 160, 0, 230, 0, 112}, 6, 0.25f, 1.0f, 0.82f};
const ZQHaptics::Pattern ZQHaptics::ExplosionPattern{{0, 35, 16, 68, 22, 118}, {0, 184, 0, 255, 0, 126}, 9, 0.48f, 1.0f, 0.78f};
// Two beats of 42 and 62 ms with a gap of 82 ms, the second one stronger.
const ZQHaptics::Pattern ZQHaptics::HeartbeatPattern{{0, 42, 82, 62}, {0, 164, 0, 220}, 4, 0.16f, 0.92f, 0.76f};
const ZQHaptics::Pattern ZQHaptics::EarthquakeLowPattern{{0, 42, 52, 36}, {0, 44, 0, 72}, 3, 0.2f, 0.94f, 0.48f};
const ZQHaptics::Pattern ZQHaptics::EarthquakeMediumPattern{{0, 54, 25, 62, 39, 42}, {0, 82, 0, 128, 0, 68}, 5, 0.17f, 1.0f, 0.58f};
// Lasts 260 ms with a cooldown of 0.145 s, so a steady stream of calls restarts it before it ends
// and the shaking does not break off.
const ZQHaptics::Pattern ZQHaptics::EarthquakeHeavyPattern{{0, 66, 20, 88, 28, 58}, {0, 132, 0, 188, 0, 104}, 7, 0.145f, 1.0f, 0.68f};
const ZQHaptics::Pattern ZQHaptics::EarthquakeDebrisPattern{{0, 16, 9, 34, 16, 22}, {0, 118, 0, 208, 0, 82}, 7, 0.11f, 0.8f, 1.0f};
const ZQHaptics::Pattern ZQHaptics::RadiationPattern{{0, 9, 7, 13}, {0, 86, 0, 142}, 4, 0.08f, 0.48f, 0.94f};
const ZQHaptics::Pattern ZQHaptics::RadiationExposedPattern{{0, 17, 10, 26, 14, 19}, {0, 116, 0, 184, 0, 92}, 6, 0.15f, 0.66f, 1.0f};
const ZQHaptics::Pattern ZQHaptics::GeyserWarningPattern{{0, 20, 26, 24, 20, 31, 14, 42}, {0, 46, 0, 78, 0, 126, 0, 178}, 5, 0.7f, 1.0f, 0.6f};
const ZQHaptics::Pattern ZQHaptics::GeyserBurstPattern{{0, 30, 12, 58, 18, 74}, {0, 144, 0, 232, 0, 112}, 8, 0.55f, 1.0f, 0.82f};
const ZQHaptics::Pattern ZQHaptics::GeyserFlowPattern{{0, 28, 36, 20}, {0, 62, 0, 94}, 3, 0.19f, 0.92f, 0.5f};
const ZQHaptics::Pattern ZQHaptics::MineArmedPattern{{0, 13, 15, 8}, {0, 196, 0, 88}, 7, 0.65f, 0.62f, 1.0f};
const ZQHaptics::Pattern ZQHaptics::SoundCannonChargePattern{{0, 22, 35, 18}, {0, 76, 0, 118}, 5, 0.1f, 0.78f, 1.0f};
// 10 is the highest priority in these patterns, so while it is protected only forced cues and
// others of priority 10 get through.
const ZQHaptics::Pattern ZQHaptics::SoundCannonBlastPattern{{0, 42, 13, 92, 24, 136}, {0, 210, 0, 255, 0, 138}, 10, 0.75f, 1.0f, 0.96f};
const ZQHaptics::Pattern ZQHaptics::GunSafetyPattern{{0, 8, 18, 8}, {0, 72, 0, 118}, 2, 0.08f, 0.45f, 0.86f};
const ZQHaptics::Pattern ZQHaptics::GunLoadPattern{{0, 12, 20, 18}, {0, 86, 0, 156}, 3, 0.1f, 0.72f, 0.92f};
const ZQHaptics::Pattern ZQHaptics::GunUnloadPattern{{0, 17, 15, 10}, {0, 122, 0, 66}, 3, 0.1f, 0.76f, 0.68f};
const ZQHaptics::Pattern ZQHaptics::GunTriggerPattern{{0, 7}, {0, 90}, 2, 0.055f, 0.38f, 0.78f};
const ZQHaptics::Pattern ZQHaptics::GunDryTriggerPattern{{0, 10, 13, 7}, {0, 122, 0, 58}, 3, 0.08f, 0.46f, 0.92f};
const ZQHaptics::Pattern ZQHaptics::GunRackPattern{{0, 18, 12, 31}, {0, 76, 0, 174}, 4, 0.13f, 0.9f, 0.82f};
const ZQHaptics::Pattern ZQHaptics::GunJamPattern{{0, 20, 8, 13}, {0, 116, 0, 54}, 5, 0.18f, 0.86f, 0.5f};
const ZQHaptics::Pattern ZQHaptics::LockpickResistancePattern{{0, 13, 12, 11}, {0, 58, 0, 102}, 2, 0.075f, 0.56f, 0.82f};
const ZQHaptics::Pattern ZQHaptics::LockpickBreakPattern{{0, 14, 8, 31}, {0, 176, 0, 92}, 6, 0.28f, 0.72f, 1.0f};
const ZQHaptics::Pattern ZQHaptics::LockpickSuccessPattern{{0, 10, 23, 22}, {0, 82, 0, 172}, 5, 0.32f, 0.72f, 0.92f};
const ZQHaptics::Pattern ZQHaptics::DislocationHitPattern{{0, 20, 9, 36}, {0, 132, 0, 212}, 7, 0.16f, 1.0f, 0.78f};
const ZQHaptics::Pattern ZQHaptics::DislocationSuccessPattern{{0, 25, 16, 38}, {0, 104, 0, 184}, 6, 0.45f, 1.0f, 0.72f};
const ZQHaptics::Pattern ZQHaptics::AmputationCutPattern{{0, 16, 12, 14}, {0, 54, 0, 86}, 3, 0.08f, 0.78f, 0.92f};
const ZQHaptics::Pattern ZQHaptics::AmputationCompletePattern{{0, 28, 14, 52, 24, 42}, {0, 146, 0, 220, 0, 82}, 8, 0.8f, 1.0f, 0.82f};
// Changing these timings also changes how long WorldExplosion holds off Death, since that window
// is computed from the duration.
const ZQHaptics::Pattern ZQHaptics::WorldExplosionPattern{{0, 28, 9, 54, 15, 105, 28, 76}, {0, 210, 0, 255, 0, 182, 0, 92}, 10, 0.1f, 1.0f, 0.86f};
const ZQHaptics::Pattern ZQHaptics::FallingHazardStartPattern{{0, 18, 30, 15, 42, 21}, {0, 48, 0, 76, 0, 112}, 4, 0.28f, 0.92f, 0.54f};
const ZQHaptics::Pattern ZQHaptics::FallingHazardImpactPattern{{0, 24, 8, 48, 16, 72}, {0, 176, 0, 244, 0, 112}, 8, 0.13f, 1.0f, 0.82f};
const ZQHaptics::Pattern ZQHaptics::MinigameOpenPattern{{0, 8}, {0, 46}, 1, 0.1f, 0.82f, 1.0f};
const ZQHaptics::Pattern ZQHaptics::MinigameClosePattern{{0, 9, 18, 15}, {0, 58, 0, 96}, 2, 0.14f, 0.82f, 1.0f};
const ZQHaptics::Pattern ZQHaptics::MinigameGrabPattern{{0, 9}, {0, 72}, 2, 0.055f, 0.82f, 1.0f};
const ZQHaptics::Pattern ZQHaptics::KeypadPressPattern{{0, 11}, {0, 84}, 2, 0.045f, 0.82f, 1.0f};
const ZQHaptics::Pattern ZQHaptics::BandageWrapPattern{{0, 12, 12, 17}, {0, 44, 0, 78}, 2, 0.055f, 0.82f, 1.0f};
const ZQHaptics::Pattern ZQHaptics::ShrapnelPullPattern{{0, 11, 9, 12}, {0, 42, 0, 72}, 3, 0.055f, 0.82f, 1.0f};
const ZQHaptics::Pattern ZQHaptics::ShrapnelSlipPattern{{0, 13, 6, 28}, {0, 158, 0, 84}, 6, 0.22f, 0.82f, 1.0f};
const ZQHaptics::Pattern ZQHaptics::SyringePuncturePattern{{0, 13, 10, 8}, {0, 126, 0, 54}, 5, 0.2f, 0.82f, 1.0f};
const ZQHaptics::Pattern ZQHaptics::SyringeInjectPattern{{0, 9}, {0, 38}, 2, 0.045f, 0.82f, 1.0f};
const ZQHaptics::Pattern ZQHaptics::SyringeSlipPattern{{0, 15, 7, 31}, {0, 184, 0, 104}, 7, 0.3f, 0.82f, 1.0f};
const ZQHaptics::Pattern ZQHaptics::SelfHarmTapPattern{{0, 10, 7, 12}, {0, 74, 0, 120}, 4, 0.06f, 0.82f, 1.0f};
const ZQHaptics::Pattern ZQHaptics::SelfHarmCutPattern{{0, 17, 8, 22}, {0, 92, 0, 138}, 5, 0.065f, 0.82f, 1.0f};
const ZQHaptics::Pattern ZQHaptics::AEDPadPattern{{0, 10, 18, 14}, {0, 62, 0, 114}, 3, 0.1f, 0.82f, 1.0f};
const ZQHaptics::Pattern ZQHaptics::AEDShockPattern{{0, 31, 8, 62, 18, 84}, {0, 224, 0, 255, 0, 112}, 10, 0.6f, 0.82f, 1.0f};
const ZQHaptics::Pattern ZQHaptics::DefibDialPattern{{0, 7}, {0, 46}, 1, 0.035f, 0.82f, 1.0f};
const ZQHaptics::Pattern ZQHaptics::DefibChargePattern{{0, 12, 18, 24}, {0, 88, 0, 150}, 4, 0.18f, 0.82f, 1.0f};
const ZQHaptics::Pattern ZQHaptics::DefibShockPattern{{0, 34, 8, 72, 18, 96}, {0, 218, 0, 255, 0, 128}, 10, 0.62f, 0.82f, 1.0f};
const ZQHaptics::Pattern ZQHaptics::HandCrankPattern{{0, 8, 10, 8}, {0, 42, 0, 66}, 2, 0.04f, 0.82f, 1.0f};
// SelfDestructPulse plays this with force, so its cooldown does not limit the pulses.
const ZQHaptics::Pattern ZQHaptics::SelfDestructPulsePattern{{0, 16, 8, 10}, {0, 92, 0, 54}, 6, 0.025f, 0.82f, 1.0f};
const ZQHaptics::Pattern ZQHaptics::BlueHeartBeatPattern{{0, 38, 90, 54}, {0, 170, 0, 230}, 5, 0.12f, 0.82f, 1.0f};
// The longest pattern at 640 ms, which protects it for about 0.46 s.
const ZQHaptics::Pattern ZQHaptics::BlueHeartEmbedPattern{{0, 70, 20, 140, 40, 90, 60, 220}, {0, 255, 0, 230, 0, 170, 0, 110}, 10, 1.0f, 1.0f, 0.95f};
const ZQHaptics::Pattern ZQHaptics::DeathPattern{{0, 82, 28, 122, 38, 184}, {0, 242, 0, 180, 0, 92}, 10, 1.2f, 1.0f, 0.9f};

// Lists every pattern with the cue it plays under. Earthquake has three entries, and Radiation and
// GunTrigger two each, so a search by cue that stops at the first match misses the others. A new
// pattern has to be added here by hand.
const std::vector<std::pair<ZQHaptics::Cue, const ZQHaptics::Pattern*>>& ZQHaptics::PatternTable() {
  // Built on the first call and then kept. It stores addresses of the static patterns, so the
  // entries stay valid while the program runs.
  static const std::vector<std::pair<Cue, const Pattern*>> table = {
    {Cue::Direction, &ZQHaptics::DirectionPattern},
    {Cue::UiTick, &ZQHaptics::UiTickPattern},
    {Cue::Confirm, &ZQHaptics::ConfirmPattern},
    {Cue::Jump, &ZQHaptics::JumpPattern},
    {Cue::AttackPress, &ZQHaptics::AttackPressPattern},
    {Cue::Throw, &ZQHaptics::ThrowPattern},
    {Cue::ThrowCharge, &ZQHaptics::ThrowChargePattern},
    {Cue::ThrowRelease, &ZQHaptics::ThrowReleasePattern},
    {Cue::MeleeHit, &ZQHaptics::MeleePattern},
    {Cue::GunPistol, &ZQHaptics::PistolPattern},
    {Cue::GunRifle, &ZQHaptics::RiflePattern},
    {Cue::GunShotgun, &ZQHaptics::ShotgunPattern},
    {Cue::DamageLight, &ZQHaptics::DamageLightPattern},
    {Cue::DamageMedium, &ZQHaptics::DamageMediumPattern},
    {Cue::DamageHeavy, &ZQHaptics::DamageHeavyPattern},
    {Cue::LandingLight, &ZQHaptics::LandingLightPattern},
    {Cue::LandingHeavy, &ZQHaptics::LandingHeavyPattern},
    {Cue::JumpPad, &ZQHaptics::JumpPadPattern},
    {Cue::Impact, &ZQHaptics::ImpactPattern},
    {Cue::Explosion, &ZQHaptics::ExplosionPattern},
    {Cue::Heartbeat, &ZQHaptics::HeartbeatPattern},
    {Cue::Earthquake, &ZQHaptics::EarthquakeLowPattern},
    {Cue::Earthquake, &ZQHaptics::EarthquakeMediumPattern},
    {Cue::Earthquake, &ZQHaptics::EarthquakeHeavyPattern},
    {Cue::EarthquakeDebris, &ZQHaptics::EarthquakeDebrisPattern},
    {Cue::Radiation, &ZQHaptics::RadiationPattern},
    {Cue::Radiation, &ZQHaptics::RadiationExposedPattern},
    {Cue::GeyserWarning, &ZQHaptics::GeyserWarningPattern},
    {Cue::GeyserBurst, &ZQHaptics::GeyserBurstPattern},
    {Cue::GeyserFlow, &ZQHaptics::GeyserFlowPattern},
    {Cue::MineArmed, &ZQHaptics::MineArmedPattern},
    {Cue::SoundCannonCharge, &ZQHaptics::SoundCannonChargePattern},
    {Cue::SoundCannonBlast, &ZQHaptics::SoundCannonBlastPattern},
    {Cue::GunSafety, &ZQHaptics::GunSafetyPattern},
    {Cue::GunLoad, &ZQHaptics::GunLoadPattern},
    {Cue::GunUnload, &ZQHaptics::GunUnloadPattern},
    {Cue::GunTrigger, &ZQHaptics::GunTriggerPattern},
    {Cue::GunTrigger, &ZQHaptics::GunDryTriggerPattern},
    {Cue::GunRack, &ZQHaptics::GunRackPattern},
    {Cue::GunJam, &ZQHaptics::GunJamPattern},
    {Cue::LockpickResistance, &ZQHaptics::LockpickResistancePattern},
    {Cue::LockpickBreak, &ZQHaptics::LockpickBreakPattern},
    {Cue::LockpickSuccess, &ZQHaptics::LockpickSuccessPattern},
    {Cue::DislocationHit, &ZQHaptics::DislocationHitPattern},
    {Cue::DislocationSuccess, &ZQHaptics::DislocationSuccessPattern},
    {Cue::AmputationCut, &ZQHaptics::AmputationCutPattern},
    {Cue::AmputationComplete, &ZQHaptics::AmputationCompletePattern},
    {Cue::WorldExplosion, &ZQHaptics::WorldExplosionPattern},
    {Cue::FallingHazardStart, &ZQHaptics::FallingHazardStartPattern},
    {Cue::FallingHazardImpact, &ZQHaptics::FallingHazardImpactPattern},
    {Cue::MinigameOpen, &ZQHaptics::MinigameOpenPattern},
    {Cue::MinigameClose, &ZQHaptics::MinigameClosePattern},
    {Cue::MinigameGrab, &ZQHaptics::MinigameGrabPattern},
    {Cue::KeypadPress, &ZQHaptics::KeypadPressPattern},
    {Cue::BandageWrap, &ZQHaptics::BandageWrapPattern},
    {Cue::ShrapnelPull, &ZQHaptics::ShrapnelPullPattern},
    {Cue::ShrapnelSlip, &ZQHaptics::ShrapnelSlipPattern},
    {Cue::SyringePuncture, &ZQHaptics::SyringePuncturePattern},
    {Cue::SyringeInject, &ZQHaptics::SyringeInjectPattern},
    {Cue::SyringeSlip, &ZQHaptics::SyringeSlipPattern},
    {Cue::SelfHarmTap, &ZQHaptics::SelfHarmTapPattern},
    {Cue::SelfHarmCut, &ZQHaptics::SelfHarmCutPattern},
    {Cue::AEDPad, &ZQHaptics::AEDPadPattern},
    {Cue::AEDShock, &ZQHaptics::AEDShockPattern},
    {Cue::DefibDial, &ZQHaptics::DefibDialPattern},
    {Cue::DefibCharge, &ZQHaptics::DefibChargePattern},
    {Cue::DefibShock, &ZQHaptics::DefibShockPattern},
    {Cue::HandCrank, &ZQHaptics::HandCrankPattern},
    {Cue::SelfDestructPulse, &ZQHaptics::SelfDestructPulsePattern},
    {Cue::BlueHeartBeat, &ZQHaptics::BlueHeartBeatPattern},
    {Cue::BlueHeartEmbed, &ZQHaptics::BlueHeartEmbedPattern},
    {Cue::Death, &ZQHaptics::DeathPattern}};
  return table;
}
