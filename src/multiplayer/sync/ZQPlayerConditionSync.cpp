/*
 * Turns the local body into one line of text, sends it to the authority and stores what arrives
 * about other players in the shared map remote. Update builds the text and decides whether it is
 * due. On the authority, HandleServerExtension checks it, puts the sender's id in front, feeds it
 * to HandleClientExtension and passes it on to the others. Clients enter at HandleClientExtension,
 * so the relayed form takes the same path on every machine. BuildSnapshot and TryParse rely on the
 * same field order and must be changed together.
 */
#include "multiplayer/sync/ZQPlayerConditionSync.h"

#include <cmath>
#include <exception>
#include <vector>

#include "body/Body.h"
#include "body/Limb.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Statics.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Time.h"
#include "multiplayer/session/ZQMultiplayerRuntime.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "multiplayer/sync/ZQMultiplayerExtensions.h"
#include "multiplayer/sync/ZQSyncModule.h"

using X = ZQMultiplayerExtensions;
using C = ZQPlayerConditionSync;

ZQPlayerConditionSync* ZQPlayerConditionSync::instance = nullptr;
std::map<int32_t, ZQPlayerConditionSync::Snapshot> ZQPlayerConditionSync::remote;

namespace {

constexpr std::string_view kTag = "CSTATE|";

// Non-finite values and "-0" both become "0", so a value wavering around zero does not make the
// text differ from lastSent and cause a send.
std::string N(float v) {
  if (!std::isfinite(v)) return "0";
  std::string s = eng::FormatNumber(v, "0.###");
  return s == "-0" ? "0" : s;
}
const char* B(bool v) { return v ? "1" : "0"; }

// Empty pieces are kept, so "a,,b" gives three fields and later fields hold their index; an empty
// string gives one empty field.
std::vector<std::string> SplitAll(const std::string& s, char sep) {
  std::vector<std::string> out;
  for (size_t start = 0;;) {
    size_t at = s.find(sep, start);
    out.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return out;
    start = at + 1;
  }
}

}  // namespace

void ZQPlayerConditionSync::Awake() {
  // The reset hook is registered once per process, however many instances wake up, because the map
  // it clears is static.
  static bool once = false;
  if (!once) {
    once = true;
    eng::Statics::RegisterReset("ZQPlayerConditionSync", [] { remote.clear(); });
  }
  zq_sync::ClaimModule(instance, this);
}

void ZQPlayerConditionSync::OnDestroy() { eng::ReleaseSingleton(instance, this); }

void ZQPlayerConditionSync::RegisterWithRouters() {
  X::SetClientHandler(X::ClientSlot::PlayerCondition, [](const std::string& t) { return HandleClientExtension(t); });
  X::SetServerHandler(X::ServerSlot::PlayerCondition,
                      [](int32_t sender, const std::string& t) { return HandleServerExtension(sender, t); });
  X::services().sessionResets.push_back([] { ResetSession(); });
}

// Emptying lastSent makes the next snapshot count as changed, and a zero nextSend lets it go out
// without waiting for the interval.
void ZQPlayerConditionSync::ResetSession() {
  remote.clear();
  if (instance) {
    instance->nextSend = 0;
    instance->lastSent.clear();
  }
}

bool ZQPlayerConditionSync::TryGetRemote(int32_t playerId, Snapshot& out) {
  auto it = remote.find(playerId);
  if (it == remote.end()) return false;
  out = it->second;
  return true;
}

// Each present limb gives 15 values joined by commas, and limbs are joined by semicolons. A null
// limb still takes its place as "-", so an entry's position remains the limb's index in
// body.limbs.
std::string ZQPlayerConditionSync::BuildLimbList(const Body& body) {
  std::string out;
  out.reserve(900);
  for (size_t i = 0; i < body.limbs.size(); ++i) {
    if (i) out += ";";
    const Limb* l = body.limbs[i];
    if (!l) {
      out += "-";
      continue;
    }
    out += N(l->skinHealth) + "," + N(l->muscleHealth) + "," + B(l->dislocated) + "," + B(l->broken) + "," +
           B(l->splinted) + "," + B(l->infected) + "," + N(l->infectionAmount) + "," + N(l->pain) + "," +
           N(l->bleedAmount) + "," + N(l->dislocationTimer) + "," + N(l->boneHealTimer) + "," +
           B(l->blockedBleeding) + "," + std::to_string(l->shrapnel) + "," + N(l->furBloodAmount) + "," +
           B(l->dismembered);
  }
  return out;
}

// Fields 0 to 18 are the vitals, 19 to 24 the flags and 25 the limbs. The limb list has commas of
// its own, so it goes in as Base64, which has none and leaves the outer split intact.
std::string ZQPlayerConditionSync::BuildSnapshot(const Body& b) {
  const float v[19] = {b.bloodVolume,   b.bloodOxygen,   b.hunger,        b.thirst,        b.stamina,
                       b.energy,        b.brainHealth,   b.consciousness, b.shock,         b.temperature,
                       b.sicknessAmount, b.septicShock,  b.radiationSickness, b.internalBleeding, b.hemothorax,
                       b.painShock,     b.traumaAmount,  b.wetness,       b.dirtyness};
  std::string out;
  for (float f : v) out += N(f) + ",";
  out += std::string(B(b.breathing)) + "," + B(b.sleeping) + "," + B(b.disfigured) + "," + B(b.eyeGone) + "," +
         B(b.bothEyesGone) + "," + B(b.alive()) + ",";
  const std::string limbs = BuildLimbList(b);
  out += eng::Base64Encode(reinterpret_cast<const uint8_t*>(limbs.data()), limbs.size());
  return out;
}

// Fewer than 26 fields is a failure that leaves s as it was. A vital that cannot be read becomes 0
// without failing the whole snapshot, a flag is true just for "1", and the limb field is stored
// without being decoded.
bool ZQPlayerConditionSync::TryParse(const std::string& text, Snapshot& s) {
  try {
    std::vector<std::string> f = SplitAll(text, ',');
    if (f.size() < 26) return false;
    float* vitals[19] = {&s.blood,    &s.oxygen,    &s.hunger,      &s.thirst,           &s.stamina,
                         &s.energy,   &s.brain,     &s.consciousness, &s.shock,          &s.temperature,
                         &s.sickness, &s.septic,    &s.radiation,   &s.internalBleeding, &s.hemothorax,
                         &s.painShock, &s.trauma,   &s.wetness,     &s.dirtyness};
    for (int i = 0; i < 19; ++i) {
      float v = 0;
      *vitals[i] = X::TryFloat(f[static_cast<size_t>(i)], v) ? v : 0;
    }
    bool* flags[6] = {&s.breathing, &s.sleeping, &s.disfigured, &s.eyeGone, &s.bothEyesGone, &s.alive};
    for (int i = 0; i < 6; ++i) *flags[i] = f[static_cast<size_t>(19 + i)] == "1";
    s.limbs = f[25];
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void ZQPlayerConditionSync::Update() {
  if (instance != this || !ZQMultiplayerState::Enabled) return;
  eng::Engine* e = eng::Engine::currentOrNull();
  if (!e || !e->activeScene() || e->activeScene()->name() != "SampleScene") return;
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  if (!rt || !rt->IsRunning()) return;
  const float now = eng::Time::unscaledTime();
  if (now < nextSend) return;
  // The next slot is booked before the body is looked up, so a missing body is also retried at the
  // send interval and not each frame.
  nextSend = now + SendInterval;
  Body* body = X::GetLocalBody();
  if (!body) return;
  const std::string text = BuildSnapshot(*body);
  // Unchanged: only in the first 0.2 s of every even second.
  if (text == lastSent && static_cast<long long>(now * 5) % 10 != 0) return;
  lastSent = text;
  rt->SendExtensionToServer(std::string(kTag) + text);
}

// False means the tag did not match; a payload with the tag returns true even when it is dropped.
// The id comes from the sender argument, not from the text, and nothing is relayed until it has
// parsed.
bool ZQPlayerConditionSync::HandleServerExtension(int32_t sender, const std::string& payload) {
  if (!eng::StartsWith(payload, kTag)) return false;
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  if (!rt || !rt->IsSimulationAuthority()) return true;
  const std::string text = payload.substr(kTag.size());
  Snapshot s;
  if (!TryParse(text, s)) return true;
  remote[sender] = s;
  const std::string relayed = std::string(kTag) + std::to_string(sender) + "|" + text;
  HandleClientExtension(relayed);
  rt->BroadcastExtensionFromHostExcept(relayed, sender);
  return true;
}

bool ZQPlayerConditionSync::HandleClientExtension(const std::string& payload) {
  if (!eng::StartsWith(payload, kTag)) return false;
  // In "CSTATE|7|..." a is 6 and b is 8, so the id is the one character between them. A snapshot
  // without an id has no second bar and is dropped here.
  const size_t a = payload.find('|'), b = payload.find('|', a + 1);
  if (b == std::string::npos) return true;
  int32_t id = 0;
  if (!X::TryInt(payload.substr(a + 1, b - a - 1), id) || id <= 0) return true;
  Snapshot s;
  if (!TryParse(payload.substr(b + 1), s)) return true;
  remote[id] = s;
  if (ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance) rt->ApplyRemoteCondition({std::to_string(id)});
  return true;
}
