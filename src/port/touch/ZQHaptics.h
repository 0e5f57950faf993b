/*
 * Declares the names of the haptic cues, the segment data they are built from, and the
 * process-wide state that settles which of several competing cues is played. The body monitor and
 * the settings toggle call the static operations. The backend reads a pattern's timings,
 * amplitudes and controller scales, while the driver keeps track of the connected controller. A
 * cue id and a pattern go into Play separately, because one id can have more than one pattern.
 * There is no object to create: methods and state are static, so callers share one set of
 * preferences and cooldowns.
 */
#pragma once
// The one way the game makes the device vibrate. Every cue operation turns its arguments into
// one pattern and one strength and hands them to Play, which applies the player's haptics
// preferences, a per-cue cooldown and a priority protection (a strong cue is not cut by a
// weaker one) before the backend plays it on the phone or a game controller. Callers never
// learn whether a cue played; nothing here fails. Timing runs on the unscaled clock, so
// cooldowns and pulse spacing go on while the game is paused or slowed. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

class ZQHaptics {
 public:
  // The ids are written out and run from 0 to 67 without a gap. A new cue belongs at the end with
  // the next number, since one put in the middle would either repeat an id or shift those after
  // it.
  enum class Cue : int32_t {
    Direction = 0,
    UiTick = 1,
    Confirm = 2,
    Jump = 3,
    AttackPress = 4,
    Throw = 5,
    ThrowCharge = 6,
    ThrowRelease = 7,
    MeleeHit = 8,
    GunPistol = 9,
    GunRifle = 10,
    GunShotgun = 11,
    DamageLight = 12,
    DamageMedium = 13,
    DamageHeavy = 14,
    LandingLight = 15,
    LandingHeavy = 16,
    JumpPad = 17,
    Impact = 18,
    Explosion = 19,
    Heartbeat = 20,
    Earthquake = 21,
    EarthquakeDebris = 22,
    Radiation = 23,
    GeyserWarning = 24,
    GeyserBurst = 25,
    GeyserFlow = 26,
    MineArmed = 27,
    SoundCannonCharge = 28,
    SoundCannonBlast = 29,
    GunSafety = 30,
    GunLoad = 31,
    GunUnload = 32,
    GunTrigger = 33,
    GunRack = 34,
    GunJam = 35,
    LockpickResistance = 36,
    LockpickBreak = 37,
    LockpickSuccess = 38,
    DislocationHit = 39,
    DislocationSuccess = 40,
    AmputationCut = 41,
    AmputationComplete = 42,
    WorldExplosion = 43,
    FallingHazardStart = 44,
    FallingHazardImpact = 45,
    MinigameOpen = 46,
    MinigameClose = 47,
    MinigameGrab = 48,
    KeypadPress = 49,
    BandageWrap = 50,
    ShrapnelPull = 51,
    ShrapnelSlip = 52,
    SyringePuncture = 53,
    SyringeInject = 54,
    SyringeSlip = 55,
    SelfHarmTap = 56,
    SelfHarmCut = 57,
    AEDPad = 58,
    AEDShock = 59,
    DefibDial = 60,
    DefibCharge = 61,
    DefibShock = 62,
    HandCrank = 63,
    SelfDestructPulse = 64,
    BlueHeartBeat = 65,
    BlueHeartEmbed = 66,
    Death = 67
  };
  // One more than the last id: Death is 67, so the count is 68. Nothing ties this number to the
  // enum, so it has to be raised by hand with each added cue, or a loop over the ids would miss
  // the newest one.
  static constexpr int kCueCount = 68;

  // The settings screen turns each value into its status text. The last value is a state of its
  // own because a controller without motors still takes the cues away from the phone, so the
  // player feels nothing although haptics are on.
  enum class OutputTarget : int32_t { Off = 0, Phone = 1, Controller = 2, ControllerWithoutRumble = 3 };

  // Timings and amplitudes are parallel lists and must have the same length, since the backend
  // hands both to the vibration layer side by side. The first segment is an off one. For example,
  // timings {0, 20, 30, 40} with amplitudes {0, 120, 0, 200} start at once with 20 ms at 120, rest
  // for 30 ms and end with 40 ms at 200, 90 ms in all. An amplitude below 1 stays silent at
  // whatever strength the cue is played.
  struct Pattern {
    std::vector<int64_t> timings;  // ms of successive segments, alternating off and on
    std::vector<int> amplitudes;   // 0..255 per segment
    int priority = 0;
    float cooldown = 0;
    // Used only when the controller offers two motors, where it multiplies the strength for the
    // first one. With a left scale of 0.5 and a strength of 0.8, an amplitude of 200 becomes 80 on
    // that motor.
    float controllerLeftScale = 1;
    // Multiplies the strength for the second motor, and also for the only motor of a controller
    // that has just one. A pattern that sets this near 0 is therefore hardly felt on a one-motor
    // controller, however large its left scale is.
    float controllerRightScale = 1;
    float DurationSeconds() const;
  };

  static constexpr const char* EnabledKey = "zq_haptics_enabled";
  static constexpr const char* IntensityKey = "zq_haptics_intensity";

  // --- Preferences and output -------------------------------------------------------
  static bool Enabled();
  static float Intensity();
  // The settings toggle calls this with playConfirmation true. Its own refresh listener then runs
  // through the setting-changed callbacks, so a listener must not call back into this setter
  // without checking that the value really differs.
  static void SetEnabled(bool enabled, bool playConfirmation);
  static void SetIntensity(float value, bool playPreview);
  // A change of output is not a change of preference and raises no setting-changed callback, so a
  // screen that shows the output has to ask again from time to time.
  static OutputTarget CurrentOutput();
  // Raised after either preference changed. Returns an id for RemoveSettingChanged.
  static int AddSettingChanged(std::function<void()> listener);
  // An owner that can go away should keep the id from AddSettingChanged and pass it here when it
  // is destroyed. The settings screen does so, and its listener also holds a weak handle in case
  // it is called after the owner has gone.
  static void RemoveSettingChanged(int id);

  // Takes the cue as well as the pattern because the two are not one to one: there is one
  // Earthquake cue but a low, a medium and a heavy pattern for it. In the backend the strength
  // multiplies the amplitudes only; the timings stay as they are.
  static void Play(Cue cue, const Pattern& pattern, float strength, bool force);

  // --- Cue operations -----------------------------------------------------------------
  static void ControlPressed(int keyCode);
  static void UiTick();
  static void Confirm();
  static void ThrowCharge(float power);
  static void ResetThrowCharge();
  static void ThrowRelease(float power);
  static void MeleeHit(float damage, float knockBack, bool unarmed);
  static void Gunshot(float knockBack, int shotsPerFire, int ammoType);
  // The body monitor passes a weighted sum of the harm taken since the last frame and calls this
  // only from 1.2 upwards, so smaller values do not come from there.
  static void Damage(float severity);
  // Expects a magnitude. The body monitor passes the absolute value of the lowest vertical
  // velocity it saw in the air, so a fall at -9 arrives here as 9.
  static void Landing(float downwardSpeed);
  static void JumpPad();
  static void CameraImpact(float amount);
  // One call is one beat. The body monitor spaces the calls by 0.6 to 1.25 seconds from the heart
  // rate, so a cooldown longer than 0.6 seconds would swallow beats.
  static void CriticalHeartbeat();
  static void Earthquake(float intensity);
  static void EarthquakeDebris(float intensity);
  static void RadiationLine(float proximity, bool exposed);
  static void GeyserWarning(float distance);
  static void GeyserBurst(float distance);
  static void GeyserFlow(float distance);
  static void MineArmed(float distance);
  static void SoundCannonCharge(float progress, float distance);
  static void SoundCannonBlast(bool underwater, bool blocked);
  static void GunSafety();
  static void GunLoad(bool magazine);
  static void GunUnload();
  static void GunTrigger(bool dry);
  static void GunRack(bool pullingBack);
  static void GunJam();
  static void LockpickResistance(float stuckTime);
  static void LockpickBreak();
  static void LockpickSuccess();
  static void DislocationHit(float speed, bool wrench);
  static void DislocationSuccess();
  static void AmputationCut(float speed, float progress);
  static void AmputationComplete();
  static void WorldExplosion(eng::Vector2 position, float radius, float velocity);
  static void FallingHazardStart(eng::Vector2 position, float mass);
  static void FallingHazardImpact(eng::Vector2 position, float speed, float mass, bool hitPlayer);
  static void MinigameOpened(const std::string& typeName);
  static void MinigameClosed(const std::string& typeName);
  static void MinigameGrab(float strength);
  static void KeypadPress(bool clear);
  static void BandageWrap(bool completedWrap, float handSpeed);
  static void ShrapnelPull(float speed, bool tweezers);
  static void ShrapnelSlip();
  static void SyringePuncture();
  static void SyringeInject(float depth, float speed);
  static void SyringeSlip();
  static void SelfHarmTap(float progress);
  static void SelfHarmCut(float progress);
  static void AEDPadPlaced(bool finalPad);
  static void AEDShock(bool success);
  static void DefibDial(float deltaDegrees);
  static void DefibCharge();
  static void DefibShock(bool success, float charge);
  static void HandCrank(float deltaDegrees);
  static void SelfDestructPulse(float progress);
  static void BlueHeartBeat(float closeness);
  static void BlueHeartEmbed();
  // The body monitor calls this once, on the frame where the body is first seen dead after it was
  // seen alive.
  static void Death();

  // --- Helpers ----------------------------------------------------------------------------
  static float DistanceStrength(float distance, float maxDistance, float minimum);
  static float DistanceFromLocalPlayer(eng::Vector2 position);

  // --- The pattern table ------------------------------------------------------------------
  static const Pattern DirectionPattern;
  // The patterns hold vectors and so are built during static initialization. Their order against
  // statics of other source files is not fixed, so an initializer elsewhere must not read them.
  // The pattern table points at these objects instead of copying them.
  static const Pattern UiTickPattern;
  static const Pattern ConfirmPattern;
  static const Pattern JumpPattern;
  static const Pattern AttackPressPattern;
  static const Pattern ThrowPattern;
  static const Pattern ThrowChargePattern;
  static const Pattern ThrowReleasePattern;
  static const Pattern MeleePattern;
  static const Pattern PistolPattern;
  static const Pattern RiflePattern;
  static const Pattern ShotgunPattern;
  static const Pattern DamageLightPattern;
  static const Pattern DamageMediumPattern;
  static const Pattern DamageHeavyPattern;
  static const Pattern LandingLightPattern;
  static const Pattern LandingHeavyPattern;
  static const Pattern JumpPadPattern;
  static const Pattern ImpactPattern;
  static const Pattern ExplosionPattern;
  static const Pattern HeartbeatPattern;
  static const Pattern EarthquakeLowPattern;
  static const Pattern EarthquakeMediumPattern;
  static const Pattern EarthquakeHeavyPattern;
  static const Pattern EarthquakeDebrisPattern;
  static const Pattern RadiationPattern;
  static const Pattern RadiationExposedPattern;
  static const Pattern GeyserWarningPattern;
  static const Pattern GeyserBurstPattern;
  static const Pattern GeyserFlowPattern;
  static const Pattern MineArmedPattern;
  static const Pattern SoundCannonChargePattern;
  static const Pattern SoundCannonBlastPattern;
  static const Pattern GunSafetyPattern;
  static const Pattern GunLoadPattern;
  static const Pattern GunUnloadPattern;
  static const Pattern GunTriggerPattern;
  static const Pattern GunDryTriggerPattern;
  static const Pattern GunRackPattern;
  static const Pattern GunJamPattern;
  static const Pattern LockpickResistancePattern;
  static const Pattern LockpickBreakPattern;
  static const Pattern LockpickSuccessPattern;
  static const Pattern DislocationHitPattern;
  static const Pattern DislocationSuccessPattern;
  static const Pattern AmputationCutPattern;
  static const Pattern AmputationCompletePattern;
  static const Pattern WorldExplosionPattern;
  static const Pattern FallingHazardStartPattern;
  static const Pattern FallingHazardImpactPattern;
  static const Pattern MinigameOpenPattern;
  static const Pattern MinigameClosePattern;
  static const Pattern MinigameGrabPattern;
  static const Pattern KeypadPressPattern;
  static const Pattern BandageWrapPattern;
  static const Pattern ShrapnelPullPattern;
  static const Pattern ShrapnelSlipPattern;
  static const Pattern SyringePuncturePattern;
  static const Pattern SyringeInjectPattern;
  static const Pattern SyringeSlipPattern;
  static const Pattern SelfHarmTapPattern;
  static const Pattern SelfHarmCutPattern;
  static const Pattern AEDPadPattern;
  static const Pattern AEDShockPattern;
  static const Pattern DefibDialPattern;
  static const Pattern DefibChargePattern;
  static const Pattern DefibShockPattern;
  static const Pattern HandCrankPattern;
  static const Pattern SelfDestructPulsePattern;
  static const Pattern BlueHeartBeatPattern;
  static const Pattern BlueHeartEmbedPattern;
  static const Pattern DeathPattern;
  // Every pattern with its cue, in table order.
  static const std::vector<std::pair<Cue, const Pattern*>>& PatternTable();

  // --- State (static; reset with the engine's statics) ------------------------------------
  static std::map<Cue, float> LastPlayed;
  // This time and the priority below form one record: the priority means something only until the
  // time has passed, so the two have to be set together.
  static float protectedUntil;
  static int protectedPriority;
  // Earliest times for the next pulse of cues that repeat. Each is a single value for the whole
  // process, not one per source, so two geysers flowing at once share one spacing. A time kept
  // while the clock starts again from zero would lie in the future and hold pulses back, which is
  // why these belong to the statics reset.
  static float nextRadiationTick, nextGeyserFlowTick, nextSoundCannonPulse, nextLockpickPulse, nextAmputationPulse;
  static int lastThrowChargeStep;
  static float nextShrapnelPulse, nextSyringePulse, nextSelfHarmCutPulse, nextDefibDialPulse, nextHandCrankPulse;
  static float lastExplosionAt;
  static eng::Vector2 lastExplosionPosition;
  static float suppressDeathUntil;
};
