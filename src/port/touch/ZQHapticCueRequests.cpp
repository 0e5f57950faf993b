/*
 * Turns a text request such as "Damage:0.5" into a call of the matching ZQHaptics method. Handle
 * cuts the name off at the first colon, finds it in the table, parses the remaining parts as
 * floats and then runs the entry. The entries read their arguments through small helpers that
 * supply defaults for those left out. Handle's result tells whether a cue was dispatched, not
 * whether the device did anything.
 */
#include "port/touch/ZQHapticCueRequests.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/input/KeyCode.h"
#include "port/touch/ZQHaptics.h"

namespace {

using Args = std::vector<float>;
using H = ZQHaptics;

// Reading past the end gives the fallback, so entries needn't check how many arguments came.
float A(const Args& a, size_t i, float fallback = 0) { return i < a.size() ? a[i] : fallback; }
// Numbers stand in for booleans: a missing argument or 0 is false, anything else, negative values
// included, is true.
bool F(const Args& a, size_t i) { return A(a, i) != 0; }
// Takes two neighbouring arguments as x and y, so the entry's next argument is at i + 2.
eng::Vector2 V(const Args& a, size_t i) { return {A(a, i), A(a, i + 1)}; }

// Built on the first call and kept from then on. The string_view keys point at string literals,
// which live as long as the program; a key made from a temporary string would dangle.
// "GunshotRifle:0.8" becomes Gunshot(0.8, 1, 1), the middle 1 being the default for the missing
// second argument.
const std::unordered_map<std::string_view, std::function<void(const Args&)>>& Table() {
  static const std::unordered_map<std::string_view, std::function<void(const Args&)>> t = {
      // A control without a key code is a plain tick ("any other key").
      {"ControlPressed", [](const Args& a) { H::ControlPressed(a.empty() ? 0 : static_cast<int>(a[0])); }},
      {"UiTick", [](const Args&) { H::UiTick(); }},
      {"Confirm", [](const Args&) { H::Confirm(); }},
      {"ThrowCharge", [](const Args& a) { H::ThrowCharge(A(a, 0)); }},
      {"ResetThrowCharge", [](const Args&) { H::ResetThrowCharge(); }},
      {"ThrowRelease", [](const Args& a) { H::ThrowRelease(A(a, 0)); }},
      {"MeleeHit", [](const Args& a) { H::MeleeHit(A(a, 0), A(a, 1), F(a, 2)); }},
      {"Gunshot", [](const Args& a) { H::Gunshot(A(a, 0), static_cast<int>(A(a, 1, 1)), static_cast<int>(A(a, 2))); }},
      {"GunshotPistol", [](const Args& a) { H::Gunshot(A(a, 0), static_cast<int>(A(a, 1, 1)), 0); }},
      {"GunshotRifle", [](const Args& a) { H::Gunshot(A(a, 0), static_cast<int>(A(a, 1, 1)), 1); }},
      {"GunshotShotgun", [](const Args& a) { H::Gunshot(A(a, 0), static_cast<int>(A(a, 1, 1)), 2); }},
      {"Damage", [](const Args& a) { H::Damage(A(a, 0)); }},
      {"Landing", [](const Args& a) { H::Landing(A(a, 0)); }},
      {"JumpPad", [](const Args&) { H::JumpPad(); }},
      {"CameraImpact", [](const Args& a) { H::CameraImpact(A(a, 0)); }},
      {"CriticalHeartbeat", [](const Args&) { H::CriticalHeartbeat(); }},
      {"Earthquake", [](const Args& a) { H::Earthquake(A(a, 0)); }},
      {"EarthquakeDebris", [](const Args& a) { H::EarthquakeDebris(A(a, 0)); }},
      {"RadiationLine", [](const Args& a) { H::RadiationLine(A(a, 0), F(a, 1)); }},
      {"GeyserWarning", [](const Args& a) { H::GeyserWarning(A(a, 0)); }},
      {"GeyserBurst", [](const Args& a) { H::GeyserBurst(A(a, 0)); }},
      {"GeyserFlow", [](const Args& a) { H::GeyserFlow(A(a, 0)); }},
      {"MineArmed", [](const Args& a) { H::MineArmed(A(a, 0)); }},
      {"SoundCannonCharge", [](const Args& a) { H::SoundCannonCharge(A(a, 0), A(a, 1)); }},
      {"SoundCannonBlast", [](const Args& a) { H::SoundCannonBlast(F(a, 0), F(a, 1)); }},
      {"GunSafety", [](const Args&) { H::GunSafety(); }},
      {"GunLoad", [](const Args& a) { H::GunLoad(F(a, 0)); }},
      {"GunLoadMag", [](const Args&) { H::GunLoad(true); }},
      {"GunLoadRound", [](const Args&) { H::GunLoad(false); }},
      {"GunUnload", [](const Args&) { H::GunUnload(); }},
      {"GunTrigger", [](const Args& a) { H::GunTrigger(F(a, 0)); }},
      {"GunTriggerDry", [](const Args&) { H::GunTrigger(true); }},
      {"GunRack", [](const Args& a) { H::GunRack(F(a, 0)); }},
      {"GunRackBack", [](const Args&) { H::GunRack(true); }},
      {"GunRackForward", [](const Args&) { H::GunRack(false); }},
      {"GunJam", [](const Args&) { H::GunJam(); }},
      {"LockpickResistance", [](const Args& a) { H::LockpickResistance(A(a, 0)); }},
      {"LockpickBreak", [](const Args&) { H::LockpickBreak(); }},
      {"LockpickSuccess", [](const Args&) { H::LockpickSuccess(); }},
      {"DislocationHit", [](const Args& a) { H::DislocationHit(A(a, 0), F(a, 1)); }},
      {"DislocationSuccess", [](const Args&) { H::DislocationSuccess(); }},
      {"AmputationCut", [](const Args& a) { H::AmputationCut(A(a, 0), A(a, 1)); }},
      {"AmputationComplete", [](const Args&) { H::AmputationComplete(); }},
      {"WorldExplosion", [](const Args& a) { H::WorldExplosion(V(a, 0), A(a, 2), A(a, 3)); }},
      {"FallingHazardStart", [](const Args& a) { H::FallingHazardStart(V(a, 0), A(a, 2)); }},
      {"FallingHazardImpact", [](const Args& a) { H::FallingHazardImpact(V(a, 0), A(a, 2), A(a, 3), F(a, 4)); }},
      {"MinigameOpened", [](const Args&) { H::MinigameOpened(""); }},
      {"MinigameClosed", [](const Args&) { H::MinigameClosed(""); }},
      {"MinigameGrab", [](const Args& a) { H::MinigameGrab(A(a, 0, 1)); }},
      {"KeypadPress", [](const Args& a) { H::KeypadPress(F(a, 0)); }},
      {"BandageWrap", [](const Args& a) { H::BandageWrap(F(a, 0), A(a, 1)); }},
      {"ShrapnelPull", [](const Args& a) { H::ShrapnelPull(A(a, 0), F(a, 1)); }},
      {"ShrapnelSlip", [](const Args&) { H::ShrapnelSlip(); }},
      {"SyringePuncture", [](const Args&) { H::SyringePuncture(); }},
      {"SyringeInject", [](const Args& a) { H::SyringeInject(A(a, 0), A(a, 1)); }},
      {"SyringeSlip", [](const Args&) { H::SyringeSlip(); }},
      {"SelfHarmTap", [](const Args& a) { H::SelfHarmTap(A(a, 0)); }},
      {"SelfHarmCut", [](const Args& a) { H::SelfHarmCut(A(a, 0)); }},
      {"AEDPadPlaced", [](const Args& a) { H::AEDPadPlaced(F(a, 0)); }},
      {"AEDShock", [](const Args& a) { H::AEDShock(F(a, 0)); }},
      {"DefibDial", [](const Args& a) { H::DefibDial(A(a, 0)); }},
      {"DefibCharge", [](const Args&) { H::DefibCharge(); }},
      {"DefibShock", [](const Args& a) { H::DefibShock(F(a, 0), A(a, 1)); }},
      {"HandCrank", [](const Args& a) { H::HandCrank(A(a, 0)); }},
      {"SelfDestructPulse", [](const Args& a) { H::SelfDestructPulse(A(a, 0)); }},
      {"BlueHeartBeat", [](const Args& a) { H::BlueHeartBeat(A(a, 0)); }},
      {"BlueHeartEmbed", [](const Args&) { H::BlueHeartEmbed(); }},
      {"Death", [](const Args&) { H::Death(); }},
  };
  return t;
}

}  // namespace

// Returns false for an empty, overlong, unknown or malformed request, and in those cases no cue is
// played. Surplus arguments within the limit are accepted and ignored: "UiTick:5" is a plain tick.
bool ZQHapticCueRequests::Handle(const std::string& request) {
  if (request.empty() || request.size() > kMaxLength) return false;
  std::string_view rest(request);
  size_t colon = rest.find(':');
  // Without a colon, substr takes the whole request as the name and the loop below is skipped,
  // leaving args empty.
  std::string_view name = rest.substr(0, colon);
  auto it = Table().find(name);
  if (it == Table().end()) return false;
  Args args;
  // Each round drops everything up to the last colon found and looks for the next.
  // "WorldExplosion:1:2:0.5" yields 1, 2 and 0.5, which the entry reads as the point (1, 2), then
  // 0.5, then a default 0.
  while (colon != std::string_view::npos) {
    rest.remove_prefix(colon + 1);
    colon = rest.find(':');
    // strtof needs a terminated string, which a view into the middle of the request is not, so the
    // part is copied.
    std::string part(rest.substr(0, colon));
    char* end = nullptr;
    float v = std::strtof(part.c_str(), &end);
    // The whole part must be a number: "0.5x" stops short of the end, and "Damage:" has an empty
    // part. The finite check turns away "nan" and "inf", which strtof accepts.
    if (part.empty() || end != part.c_str() + part.size() || !std::isfinite(v)) return false;
    // Checked before the push, so a request with exactly kMaxArgs arguments still passes.
    if (args.size() >= kMaxArgs) return false;
    args.push_back(v);
  }
  // Runs only once all parts have parsed, so a bad last argument can't leave a cue started with
  // half its values.
  it->second(args);
  return true;
}
