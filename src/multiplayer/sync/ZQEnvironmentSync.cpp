#include "multiplayer/sync/ZQEnvironmentSync.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Time.h"
#include "multiplayer/session/ZQMultiplayerRuntime.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "multiplayer/sync/ZQMultiplayerExtensions.h"
#include "multiplayer/sync/ZQSyncModule.h"
#include "world/LayerModifier.h"
#include "world/WorldGeneration.h"

using S = ZQMultiplayerState;
using X = ZQMultiplayerExtensions;

ZQEnvironmentSync* ZQEnvironmentSync::instance = nullptr;

namespace {

using zq_sync::Runtime;
bool Authority() { return zq_sync::IsAuthority(); }

std::string N(float v) { return eng::FormatNumber(v, "0.###"); }

// A modifier or fog operation that fails leaves the rest of the record in force.
template <class F>
bool Guarded(F&& op) {
  try {
    op();
    return true;
  } catch (const std::exception& e) {
    eng::Log::Warning(std::string("[Multiplayer] Environment step failed: ") + e.what());
    return false;
  }
}

}  // namespace

void ZQEnvironmentSync::Awake() { zq_sync::ClaimModule(instance, this); }

void ZQEnvironmentSync::OnDestroy() { eng::ReleaseSingleton(instance, this); }

ZQEnvironmentSync* ZQEnvironmentSync::Ensure() { return zq_sync::EnsureModule(instance); }

void ZQEnvironmentSync::RegisterWithRouters() {
  X::SetClientHandler(X::ClientSlot::Environment, [](const std::string& t) { return HandleClientExtension(t); });
  X::SetServerHandler(X::ServerSlot::Environment,
                      [](int32_t sender, const std::string& t) { return HandleServerExtension(sender, t); });
  X::services().sessionResets.push_back([] { ResetSession(); });
}

void ZQEnvironmentSync::ResetSession() {
  if (!instance) return;
  instance->nextSend = 0;
  instance->haveRemote = false;
  instance->modifierMask = 0;
  instance->lastPacket.clear();
}

bool ZQEnvironmentSync::Applies() {
  eng::Engine* e = eng::Engine::currentOrNull();
  ZQMultiplayerRuntime* rt = Runtime();
  return S::Enabled && e && e->activeScene() && e->activeScene()->name() == "SampleScene" && WorldGeneration::world &&
         rt && rt->IsRunning();
}

std::string ZQEnvironmentSync::BuildRecord(const WorldGeneration& w) {
  int32_t mask = 0;
  const auto& table = LayerModifier::availableModifiers();
  for (size_t i = 0; i < table.size() && i < 31; ++i)
    if (table[i] && table[i]->active) mask |= 1 << i;
  return "ENV|" + std::to_string(mask) + "|" + N(w.earthquakeIntensity) + "|" + N(w.earthquakeTime) + "|" +
         N(w.earthquakeDelay) + "|" + N(w.temperatureOffset) + "|" + (w.forceRain ? "1" : "0") + "|" + N(w.fogAmount);
}

void ZQEnvironmentSync::Update() {
  if (instance != this || !Applies()) return;
  WorldGeneration& w = *WorldGeneration::world;
  if (S::IsPlaza()) {
    for (const auto& m : LayerModifier::availableModifiers())
      if (m && m->active) {
        Guarded([&] { m->Disable(w); });
        m->active = false;
      }
    w.temperatureOffset = 0;
    w.forceRain = false;
    w.earthquakeIntensity = 0;
    w.earthquakeTime = 0;
    w.earthquakeDelay = 999999;
    Guarded([&] { w.SetFog(0); });
    return;
  }
  const float now = eng::Time::unscaledTime();
  if (Authority()) {
    if (now < nextSend) return;
    nextSend = now + SendInterval;
    std::string record = BuildRecord(w);
    // An unchanged record still goes out about every two seconds.
    if (record == lastPacket && static_cast<int64_t>(now * 5) % 10 != 0) return;
    lastPacket = record;
    Runtime()->BroadcastExtensionFromHost(record);
    HandleClientExtension(record);
    return;
  }
  if (haveRemote) {
    w.earthquakeTime = quakeTime;
    w.earthquakeDelay = quakeDelay;
  }
}

void ZQEnvironmentSync::LateUpdate() {
  if (instance != this || !Applies() || S::IsPlaza() || Authority() || !haveRemote) return;
  WorldGeneration& w = *WorldGeneration::world;
  w.earthquakeIntensity = quakeIntensity;
  w.earthquakeTime = quakeTime;
  w.earthquakeDelay = quakeDelay;
  w.temperatureOffset = tempOffset;
  w.forceRain = forceRain;
  if (std::fabs(w.fogAmount - fog) > 0.01f) Guarded([&] { w.SetFog(fog); });
}

bool ZQEnvironmentSync::HandleClientExtension(const std::string& text) {
  if (!eng::StartsWith(text, "ENV|")) return false;
  ZQEnvironmentSync* s = Ensure();
  if (!s) return true;
  std::vector<std::string> f = X::Split(text);
  int32_t mask = 0;
  float v[5];
  if (f.size() < 8 || !X::TryInt(f[1], mask)) return true;
  const int at[5] = {2, 3, 4, 5, 7};
  for (int i = 0; i < 5; ++i)
    if (!X::TryFloat(f[at[i]], v[i]) || !std::isfinite(v[i])) return true;
  s->modifierMask = mask;
  s->quakeIntensity = v[0];
  s->quakeTime = v[1];
  s->quakeDelay = v[2];
  s->tempOffset = v[3];
  s->forceRain = f[6] == "1";
  s->fog = v[4];
  s->haveRemote = true;
  WorldGeneration* w = WorldGeneration::world;
  if (w && !w->generatingWorld && !Authority()) s->ApplyMask(*w);
  return true;
}

void ZQEnvironmentSync::ApplyMask(WorldGeneration& w) {
  const auto& table = LayerModifier::availableModifiers();
  for (size_t i = 0; i < table.size() && i < 31; ++i) {
    LayerModifier* m = table[i].get();
    if (!m) continue;
    const bool on = (modifierMask >> i) & 1;
    if (m->active == on) continue;
    if (Guarded([&] { on ? m->Initialize(w) : m->Disable(w); })) m->active = on;
  }
}
