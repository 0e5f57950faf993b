/*
 * Makes an explosion happen on all machines of a session with the same parameters and the same
 * random seed. TryRequestExplosion either broadcasts a seeded "EXPR" record and applies it, or,
 * away from the authority, sends an "EXPQ" request that HandleServer checks, seeds, applies and
 * broadcasts. HandleClient applies what arrives. All paths end in ApplyExplosion, whose flag keeps
 * explosions raised during its own work off the network.
 */
#include "multiplayer/sync/ZQMultiplayerActionSync.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/TextUtil.h"
#include "multiplayer/session/ZQMultiplayerRuntime.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "multiplayer/sync/ZQMultiplayerExtensions.h"
#include "world/ExplosionParams.h"
#include "world/WorldGeneration.h"

using X = ZQMultiplayerExtensions;
using A = ZQMultiplayerActionSync;

bool ZQMultiplayerActionSync::applyingExplosion = false;

namespace {

ZQMultiplayerRuntime* RunningRuntime() {
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  return rt && rt->IsRunning() ? rt : nullptr;
}

int32_t NewSeed() { return eng::Random::Range(1, A::MaxSeed + 1); }

}  // namespace

// Rounds to thousandths and strips the tail: 2.5 goes from "2.500" to "2.5", 100 from "100.000" to
// "100", and -0.0001 ends as "0". Non-finite values become "0" because the decoder would reject
// the whole record.
std::string ZQMultiplayerActionSync::F(float v) {
  if (!std::isfinite(v)) return "0";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3f", static_cast<double>(v));
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s == "-0" ? "0" : s;
}

// The order of the values is the wire format, and TryDecodeExplosion reads them by the same
// positions.
std::string ZQMultiplayerActionSync::EncodeExplosion(const ExplosionParams& p) {
  const float v[17] = {p.position.x,      p.position.y,      p.range,          p.velocity,
                       p.structuralDamage, p.muscleDamage.min, p.muscleDamage.max, p.skinDamage.min,
                       p.skinDamage.max,  p.skinDamageChance, p.boneBreakChance, p.dislocationChance,
                       p.disfigureChance, p.bleedChance,      p.bleedAmount.min, p.bleedAmount.max,
                       p.shrapnelChance};
  std::string out;
  for (int i = 0; i < 17; ++i) out += (i ? "," : "") + F(v[i]);
  return out;
}

// Needs exactly 17 finite numbers and writes the output only on success. Magnitudes are clamped,
// so a range of 100 becomes 30; the position passes unchanged.
bool ZQMultiplayerActionSync::TryDecodeExplosion(const std::string& text, ExplosionParams& out) {
  std::vector<std::string> parts;
  for (size_t start = 0;;) {
    size_t at = text.find(',', start);
    parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  if (parts.size() != 17) return false;
  float v[17];
  for (int i = 0; i < 17; ++i)
    if (!X::TryFloat(parts[i], v[i]) || !std::isfinite(v[i])) return false;
  auto c = [&](int i, float lo, float hi) { return std::clamp(v[i], lo, hi); };
  ExplosionParams p;
  p.position = {v[0], v[1]};
  p.range = c(2, 0.5f, 30);
  p.velocity = c(3, 0, 150);
  p.structuralDamage = c(4, 0, 3000);
  p.muscleDamage = {c(5, 0, 500), c(6, 0, 500)};
  p.skinDamage = {c(7, 0, 500), c(8, 0, 500)};
  p.skinDamageChance = c(9, 0, 1);
  p.boneBreakChance = c(10, 0, 1);
  p.dislocationChance = c(11, 0, 1);
  p.disfigureChance = c(12, 0, 1);
  p.bleedChance = c(13, 0, 1);
  p.bleedAmount = {c(14, 0, 200), c(15, 0, 200)};
  p.shrapnelChance = c(16, 0, 1);
  // The sound is not part of the record, so every decoded explosion gets this one.
  p.sound = "explosion";
  out = p;
  return true;
}

// Seeding the shared generator lets each machine draw the same random numbers for the same seed.
// Its former state is put back afterwards, so other random draws continue as if nothing had
// happened.
void ZQMultiplayerActionSync::ApplyExplosion(const ExplosionParams& p, int32_t seed) {
  if (applyingExplosion) return;
  eng::RandomGenerator& g = eng::Random::global();
  const eng::RandomGenerator::State saved = g.state();
  applyingExplosion = true;
  // Done in a destructor so that it also happens on an exception; a flag left set would block
  // every later explosion.
  struct Restore {
    eng::RandomGenerator& g;
    eng::RandomGenerator::State s;
    ~Restore() {
      g.SetState(s);
      applyingExplosion = false;
    }
  } restore{g, saved};
  eng::Random::InitState(static_cast<uint32_t>(seed));
  WorldGeneration::CreateExplosion(p);
}

// True means the explosion was handed to the session. Away from the authority nothing explodes
// yet: the effect comes with the answering broadcast.
bool ZQMultiplayerActionSync::TryRequestExplosion(const ExplosionParams& p) {
  if (applyingExplosion || !ZQMultiplayerState::Enabled) return false;
  ZQMultiplayerRuntime* rt = RunningRuntime();
  if (!rt) return false;
  const std::string record = EncodeExplosion(p);
  if (rt->IsSimulationAuthority()) {
    const int32_t seed = NewSeed();
    rt->BroadcastExtensionFromHost("EXPR|" + std::to_string(seed) + "|" + record);
    ApplyExplosion(p, seed);
  } else {
    rt->SendExtensionToServer("EXPQ|" + record);
  }
  return true;
}

bool ZQMultiplayerActionSync::HandleServer(int32_t sender, const std::string& payload) {
  if (!eng::StartsWith(payload, "EXPQ|")) return false;
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  if (!rt || !rt->IsSimulationAuthority()) return true;
  ExplosionParams p;
  if (!TryDecodeExplosion(payload.substr(5), p)) return true;
  eng::Vector3 at;
  if (!rt->TryGetPlayerWorldPosition(sender, at)) return true;
  // Each axis is tested on its own, so the permitted area is a square around the sender.
  if (std::abs(at.x - p.position.x) > MaxRequestDistance || std::abs(at.y - p.position.y) > MaxRequestDistance)
    return true;
  const int32_t seed = NewSeed();
  ApplyExplosion(p, seed);
  // Encodes the decoded parameters again instead of forwarding the request text, so clients
  // receive the clamped values.
  rt->BroadcastExtensionFromHost("EXPR|" + std::to_string(seed) + "|" + EncodeExplosion(p));
  return true;
}

bool ZQMultiplayerActionSync::HandleClient(const std::string& payload) {
  if (!eng::StartsWith(payload, "EXPR|")) return false;
  // The search starts behind the prefix: in "EXPR|123|..." the bar is at 8 and the seed is the
  // three characters from 5. A bar at 5 means an empty seed.
  const size_t bar = payload.find('|', 5);
  if (bar == std::string::npos || bar == 5) return true;
  int32_t seed = 0;
  if (!X::TryInt(payload.substr(5, bar - 5), seed)) return true;
  ExplosionParams p;
  if (!TryDecodeExplosion(payload.substr(bar + 1), p)) return true;
  ApplyExplosion(p, seed);
  return true;
}

void ZQMultiplayerActionSync::RegisterWithRouters() {
  X::SetClientHandler(X::ClientSlot::ActionSync, [](const std::string& t) { return HandleClient(t); });
  X::SetServerHandler(X::ServerSlot::ActionSync,
                      [](int32_t sender, const std::string& t) { return HandleServer(sender, t); });
}
