// Extension messages that reach a player: the modules' order, the authority's
// orders to the local body ("ACTION"), the death roster and the session hooks.
#include <algorithm>
#include <array>
#include <cmath>

#include "body/Body.h"
#include "body/Limb.h"
#include "body/ZQ701HealV1231Bridge.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "core/Utils.h"
#include "items/Item.h"
#include "multiplayer/session/ZQLocalBody.h"
#include "multiplayer/session/ZQMultiplayerRuntime.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "multiplayer/sync/ZQMultiplayerActionSync.h"
#include "multiplayer/sync/ZQMultiplayerExtensions.h"
#include "multiplayer/sync/ZQMapCaptureBridge.h"
#include "multiplayer/sync/ZQMultiplayerSkinSync.h"
#include "multiplayer/sync/ZQPlayerConditionSync.h"
#include "multiplayer/sync/ZQFlyController.h"
#include "multiplayer/online/ZQServerBridgeClient.h"
#include "multiplayer/sync/ZQEnvironmentSync.h"
#include "multiplayer/sync/ZQLiquidStateSync.h"
#include "multiplayer/sync/ZQWorldLayerSync.h"
#include "multiplayer/sync/ZQWorldStateSync.h"

using X = ZQMultiplayerExtensions;
using S = ZQMultiplayerState;

// The sets hold network player ids. ADM and PDEAD messages keep admins and deadPlayers in step
// between the games, while leaveAnnounced is local: it marks ids whose leave line has been made,
// until a join clears the mark.
std::set<int32_t> ZQMultiplayerExtensions::admins, ZQMultiplayerExtensions::godPlayers,
    ZQMultiplayerExtensions::deadPlayers, ZQMultiplayerExtensions::leaveAnnounced;
bool ZQMultiplayerExtensions::localLeaveSent = false;
bool ZQMultiplayerExtensions::trustedServerCommand = false;

namespace {

// One handler per slot; setting a slot again replaces what was there, and an empty handler counts
// as one that declined. R() builds the state on first use, so it does not depend on the order of
// static initialisation.
struct RouterState {
  std::array<X::ClientHandler, static_cast<size_t>(X::ClientSlot::Count)> client;
  std::array<X::ServerHandler, static_cast<size_t>(X::ServerSlot::Count)> server;
  X::Services services;
};

RouterState& R() {
  static RouterState r;
  return r;
}

void ResetSocialState() {
  X::admins.clear();
  X::godPlayers.clear();
  X::deadPlayers.clear();
  X::leaveAnnounced.clear();
  X::localLeaveSent = false;
  X::trustedServerCommand = false;
}

// Reads "a,b,c" into `out` with defaults; a present part that does not parse counts as 0.
// Returns, per part, whether it was present and parsed.
std::vector<bool> ReadNumbers(const std::string& arg, std::vector<float>& out) {
  std::vector<bool> ok(out.size(), false);
  if (arg.empty()) return ok;
  size_t start = 0, idx = 0;
  // With defaults {14, 0.12}, "20" gives {20, 0.12} and ok {true, false}, since the second part is
  // never reached. "20,x" gives {20, 0} with the same flags. Parts beyond out.size() are ignored.
  while (idx < out.size()) {
    size_t comma = arg.find(',', start);
    std::string part = arg.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    float v = 0;
    if (X::TryFloat(part, v)) {
      out[idx] = v;
      ok[idx] = true;
    } else {
      out[idx] = 0;
    }
    ++idx;
    if (comma == std::string::npos) break;
    // After a trailing comma start equals the length, which substr accepts and answers with an
    // empty part.
    start = comma + 1;
  }
  return ok;
}

std::string SystemLine(const std::string& text) { return "[SYSTEM] " + text; }

// The words are tested first, so whatever is not OFF, TOGGLE or NEXT is taken as a player id. With
// a runtime present, each path adds one line to the local log, also when SetManualSpectating
// refuses.
void Spectate(const std::string& rawArg) {
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  if (!rt) return;
  std::string arg = eng::ToUpper(eng::Trim(rawArg));
  auto none = [] { return SystemLine(X::L("There is no other player to spectate.", "관전할 다른 플레이어가 없어.")); };
  // Reads the target's name from the runtime when called, so it must run after SetManualSpectating
  // has succeeded. `next` changes the Korean wording alone.
  auto started = [&](bool next) {
    return SystemLine(X::L("Spectating: ", next ? "관전 대상: " : "관전 시작: ") + rt->GetSpectateTargetName());
  };
  if (arg == "OFF" || (arg == "TOGGLE" && rt->ManualSpectating())) {
    rt->SetManualSpectating(false, -1);
    X::AddLine(SystemLine(X::L("Spectator mode disabled.", "관전 모드를 껐어.")));
    return;
  }
  if (arg == "TOGGLE") {
    X::AddLine(rt->SetManualSpectating(true, -1) ? started(false) : none());
    return;
  }
  if (arg == "NEXT") {
    int32_t id = rt->FindNextSpectateTarget(rt->SpectateTargetId());
    if (id < 1 || !rt->SetManualSpectating(true, id)) X::AddLine(none());
    else X::AddLine(started(true));
    return;
  }
  int32_t id = 0;
  if (X::TryInt(arg, id) && rt->SetManualSpectating(true, id)) X::AddLine(started(false));
  else X::AddLine(SystemLine(X::L("That player cannot be spectated.", "그 플레이어는 관전할 수 없어.")));
}

}  // namespace

X::Services& ZQMultiplayerExtensions::services() { return R().services; }

void ZQMultiplayerExtensions::SetClientHandler(ClientSlot slot, ClientHandler h) {
  R().client[static_cast<size_t>(slot)] = std::move(h);
}

void ZQMultiplayerExtensions::SetServerHandler(ServerSlot slot, ServerHandler h) {
  R().server[static_cast<size_t>(slot)] = std::move(h);
}

// False means that the slot is empty or its handler declined, so the caller can offer the payload
// elsewhere.
bool ZQMultiplayerExtensions::OfferServer(ServerSlot slot, int32_t sender, const std::string& payload) {
  auto& h = R().server[static_cast<size_t>(slot)];
  return h && h(sender, payload);
}

// Puts back the wiring that the Statics reset removes. The order of the registrations does not
// decide who sees a client message first; HandleClientMessage fixes that by slot.
void ZQMultiplayerExtensions::Install() {
  // The sync modules take their router slots.
  ZQServerBridgeClient::RegisterWithRouters();
  ZQWorldStateSync::RegisterWithRouters();
  ZQWorldLayerSync::RegisterWithRouters();
  ZQEnvironmentSync::RegisterWithRouters();
  ZQLiquidStateSync::RegisterWithRouters();
  ZQMultiplayerActionSync::RegisterWithRouters();
  ZQPlayerConditionSync::RegisterWithRouters();
  ZQMultiplayerSkinSync::RegisterWithRouters();
  ZQMapCaptureBridge::RegisterWithRouters();
  services().restoreMedicalState = [](Body* body) { ZQ701HealV1231Bridge::Restore701MedicalState(body); };
  ZQSessionHooks& h = ZQMultiplayerRuntime::Hooks();
  h.handleClientMessage = [](const std::string& p) { HandleClientMessage(p); };
  h.handleServerMessage = [](int32_t sender, const std::string& p) { HandleServerMessage(sender, p); };
  h.onHostPlayerJoined = [](int32_t id, const std::string& n) { OnHostPlayerJoined(id, n); };
  h.onHostPlayerLeft = [](int32_t id, const std::string& n) { OnHostPlayerLeft(id, n); };
  h.onRemotePlayerLeftLocal = [](int32_t id, const std::string& n) { OnRemotePlayerLeftLocal(id, n); };
  h.onClientWelcomed = [] { OnClientWelcomed(); };
  h.onHostSessionStarted = [] { OnHostSessionStarted(); };
  h.onRuntimeShutdown = [] { OnRuntimeShutdown(); };
  h.notifyLocalLeaving = [] { NotifyLocalLeaving(); };
  h.onSceneLoaded = [](const std::string& scene) { OnSceneLoaded(scene); };
  h.publishHostDeathState = [](bool dead) { PublishHostDeathState(dead); };
  h.isPlayerDead = [](int32_t id) { return IsPlayerDead(id); };
  h.onHostMigrationPromoted = [] { OnHostMigrationPromoted(); };
}

void ZQMultiplayerExtensions::RegisterInstallers() {
  static bool once = false;
  if (!once) {
    once = true;
    // Handlers and services are dropped together with the social state, so no slot answers after
    // this reset until it is filled again by Install.
    eng::Statics::RegisterReset("ZQMultiplayerExtensions", [] {
      ResetSocialState();
      R().client = {};
      R().server = {};
      R().services = Services{};
    });
    eng::Statics::RegisterReset("ZQMultiplayerExtensions.chat", [] {});
  }
  eng::Engine::AddInstaller(eng::InstallerPhase::BeforeFirstScene, "ZQMultiplayerExtensions.Install",
                            [] { Install(); });
}

// ---------------------------------------------------------------------------
// Dispatch

void ZQMultiplayerExtensions::HandleClientMessage(const std::string& payload) {
  if (payload.empty()) return;
  auto offer = [&](ClientSlot s) {
    auto& h = R().client[static_cast<size_t>(s)];
    return h && h(payload);
  };
  // Four modules see the payload first, then come the dedicated server tags, seven more modules,
  // and last the tags of this class. The first to return true hides the payload from all later
  // stages, so a handler must return false for tags it does not own.
  if (offer(ClientSlot::ServerBridge) || offer(ClientSlot::ActionSync) || offer(ClientSlot::ItemActionSync) ||
      offer(ClientSlot::MapCapture))
    return;
  if (HandleDedicatedServerTag(payload)) return;
  for (ClientSlot s : {ClientSlot::FullState, ClientSlot::LayerSync, ClientSlot::WorldState,
                       ClientSlot::PlayerCondition, ClientSlot::Environment, ClientSlot::Liquid, ClientSlot::Skin})
    if (offer(s)) return;
  std::vector<std::string> f = Split(payload);
  if (f.empty()) return;
  HandleOwnClientTag(payload, f);
}

bool ZQMultiplayerExtensions::HandleDedicatedServerTag(const std::string& payload) {
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  auto starts = [&](const char* tag) { return eng::StartsWith(payload, tag); };
  if (starts("DAUTH|")) {
    int32_t id = 0;
    if (rt && TryInt(std::string_view(payload).substr(6), id)) rt->SetDedicatedAuthority(id);
    return true;
  }
  for (const char* tag : {"DSREQ|", "DSJOIN|", "DSROSTER|", "DSLEFT|"}) {
    if (!starts(tag)) continue;
    // Only an authority that is not the host acts on these four tags. Other games still consume
    // them, so they do not travel on to the later handlers.
    if (!rt || !rt->IsSimulationAuthority() || rt->IsHost()) return true;
    size_t from = std::char_traits<char>::length(tag);
    size_t bar = payload.find('|', from);
    if (bar == std::string::npos || bar == from) return true;
    int32_t id = 0;
    if (!TryInt(std::string_view(payload).substr(from, bar - from), id)) return true;
    std::string rest = payload.substr(bar + 1);
    std::string tagName(tag);
    if (tagName == "DSREQ|") {
      // "DSREQ|7|CHAT|hi" gives id 7 and rest "CHAT|hi", which is handled as a message sent by
      // player 7. Only the bar after the id is cut at, so the inner message keeps its own bars.
      HandleServerMessage(id, rest);
    } else {
      std::string name = D(rest);
      if (tagName == "DSJOIN|") {
        // The name is registered before the join handling, which is given the name as the runtime
        // reports it and not as it came in. DSROSTER records a name without announcing a join.
        rt->RegisterDedicatedPlayerName(id, name);
        OnHostPlayerJoined(id, rt->GetPlayerNamePublic(id));
      } else if (tagName == "DSROSTER|") {
        rt->RegisterDedicatedPlayerName(id, name);
      } else {
        rt->UnregisterDedicatedPlayer(id);
        OnHostPlayerLeft(id, name);
      }
    }
    return true;
  }
  return false;
}

// True means that the tag was known and had enough fields, even if a number did not parse or the
// service is not set. Too few fields fall through to false. Text written with E is read back with
// D, while numbers and flags travel as they are.
bool ZQMultiplayerExtensions::HandleOwnClientTag(const std::string& payload, const std::vector<std::string>& f) {
  const std::string& tag = f[0];
  size_t n = f.size() - 1;  // fields after the tag
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  int32_t id = 0;
  if (tag == "SKINREQ") {
    if (services().skinForceRepublish) services().skinForceRepublish();
    return true;
  }
  if (tag == "MIGROSTER") {
    if (rt) rt->AcceptMigrationRoster(payload);
    return true;
  }
  if (tag == "PDEAD" && n >= 2) {
    if (TryInt(f[1], id)) SetDeadState(id, f[2] == "1");
    return true;
  }
  if (tag == "ADM" && n >= 2) {
    if (!TryInt(f[1], id)) return true;
    if (f[2] == "1") admins.insert(id);
    else admins.erase(id);
    return true;
  }
  if (tag == "CHAT" && n >= 3) {
    // An unreadable id becomes 0 and the line is still logged, because the name travels in its own
    // field.
    if (!TryInt(f[1], id)) id = 0;
    std::string name = ZQMultiplayerState::NormalizePlayerName(D(f[2])), text = CleanLine(D(f[3]), ChatLimit);
    AddLine(name + ": " + text);
    if (services().showBubble) services().showBubble(id, text, false);
    return true;
  }
  if (tag == "SPEECH" && n >= 2) {
    if (!TryInt(f[1], id)) id = 0;
    // Speech shows a bubble and leaves the chat log alone; the last argument tells it apart from
    // chat.
    if (services().showBubble) services().showBubble(id, CleanLine(D(f[2]), SpeechLimit), true);
    return true;
  }
  if (tag == "SYS" && n >= 1) {
    AddLineOnce("[SYSTEM] " + D(f[1]));
    return true;
  }
  if (tag == "ACTION" && n >= 2) {
    // The target id is part of the message, so a copy that reaches another player is consumed
    // without effect.
    if (!rt || !TryInt(f[1], id) || id != rt->LocalNetworkPlayerId()) return true;
    std::string argument = n >= 3 ? D(f[3]) : std::string();
    int count = 1;
    if (n >= 4) {
      int32_t c = 0;
      if (!TryInt(f[4], c)) c = 0;
      // Keeps count within 1 to 99: 0, -5 and an unreadable field give 1, and 250 gives 99. GIVE
      // loops on this number, so the bound limits how many items one message creates.
      count = c > 98 ? 99 : (c < 2 ? 1 : c);
    }
    ApplyLocalAction(f[2], argument, count);
    return true;
  }
  if (tag == "TEALMARKFX" && n >= 3) {
    float x = 0, y = 0;
    if (!TryInt(f[1], id) || !TryFloat(f[2], x) || !TryFloat(f[3], y)) return true;
    if (rt && id == rt->LocalNetworkPlayerId()) return true;
    if (services().tealmarkRemoteFx) services().tealmarkRemoteFx(x, y);
    return true;
  }
  if (tag == "BDP" && n >= 5) {
    // The values run x, y, vx, vy, health, state, facing, crouch, rotation, as
    // BroadcastBuilderDummyPose writes them, so both sides must change together. The first four
    // must parse. Later ones may be absent: health and state then stay -1 and the others 0. One
    // that is present but unreadable becomes 0.
    std::vector<float> v(10, 0);
    for (int k = 0; k < 4; ++k)
      if (!TryFloat(f[2 + k], v[k])) return true;
    v[4] = -1;  // health
    v[5] = -1;  // state
    for (size_t k = 4; k < 9 && 2 + k < f.size(); ++k) {
      float val = 0;
      if (k == 5) {
        int32_t st = 0;
        v[k] = TryInt(f[2 + k], st) ? static_cast<float>(st) : 0;
      } else {
        v[k] = TryFloat(f[2 + k], val) ? val : 0;
      }
    }
    v.resize(9);
    if (services().dummyApplyPose) services().dummyApplyPose(D(f[1]), v);
    return true;
  }
  if (tag == "BDS" && n >= 2) {
    if (services().dummyApplySpeech) services().dummyApplySpeech(D(f[1]), D(f[2]));
    return true;
  }
  if (tag == "BSET" && n >= 3) {
    int32_t x = 0, y = 0, b = 0;
    // The bounds are those of uint16_t; without them the cast below would turn 65536 into block 0.
    if (!TryInt(f[1], x) || !TryInt(f[2], y) || !TryInt(f[3], b) || b < 0 || b > 65535) return true;
    if (services().applyNetworkBlock) services().applyNetworkBlock(x, y, static_cast<uint16_t>(b));
    return true;
  }
  if (tag == "BSP" && n >= 4) {
    float x = 0, y = 0, r = 0;
    if (!TryFloat(f[2], x) || !TryFloat(f[3], y) || !TryFloat(f[4], r)) return true;
    // The fifth field is optional, and an absent one is passed on as an empty id.
    std::string nid = n >= 5 ? D(f[5]) : std::string();
    if (services().spawnFromNetwork) services().spawnFromNetwork(D(f[1]), x, y, r, nid);
    return true;
  }
  if (tag == "BDEL" && n >= 1) {
    if (services().removeLocalById) services().removeLocalById(D(f[1]));
    return true;
  }
  if (tag == "BCLR") {
    if (services().builderClearLocalOnly) services().builderClearLocalOnly();
    return true;
  }
  return false;
}

// ---------------------------------------------------------------------------
// Actions

void ZQMultiplayerExtensions::SendAction(int32_t targetId, const std::string& action, const std::string& argument,
                                         int count) {
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  if (!rt) return;
  // Only the argument passes through E. The action name is written as it is, so it must not
  // contain a bar. The count is not bounded here but by the receiver.
  rt->SendExtensionToPlayer(targetId, "ACTION|" + std::to_string(targetId) + "|" + action + "|" + E(argument) +
                                          "|" + std::to_string(count));
}

Body* ZQMultiplayerExtensions::GetLocalBody() { return ZQLocalBody::GetLocalBody(); }

// Runs on the game of the player concerned. Without a local body nothing happens, and that
// includes SPECTATE and GOD, which do not use the body themselves. An unknown action is ignored.
void ZQMultiplayerExtensions::ApplyLocalAction(const std::string& action, const std::string& argument, int count) {
  Body* body = GetLocalBody();
  if (!body) return;
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  if (action == "KILL") {
    if (!S::IsPlaza()) body->brainHealth = 0;
  } else if (action == "HEAL" || action == "REVIVE") {
    HealBody(body);
  } else if (action == "TEALMARKTHROW") {
    // An empty argument keeps force 14 and delay 0.12. "3" is raised to the least force, 7, and
    // keeps the delay. The count is held to 50 here, though ACTION lets up to 99 through.
    std::vector<float> v = {14.0f, 0.12f};
    ReadNumbers(argument, v);
    if (rt)
      rt->StartRoutine(ThrowTealmarkSequence(body, std::clamp(count, 1, 50), std::clamp(v[0], 7.0f, 80.0f),
                                             std::clamp(v[1], 0.0f, 10.0f)));
  } else if (action == "DUMMYHIT") {
    std::vector<float> v = {1.0f, 0.0f, 13.0f};
    ReadNumbers(argument, v);
    if (services().dummyApplyDamageToBody)
      services().dummyApplyDamageToBody(body, v[0], v[1], std::clamp(v[2], 0.0f, 100.0f));
  } else if (action == "PIPEKNOCK") {
    std::vector<float> v = {0, 0};
    auto ok = ReadNumbers(argument, v);
    // Both parts must have parsed, and the push must be longer than 0.01, whose square is 0.0001,
    // so a zero vector never reaches the service.
    if (ok[0] && ok[1] && v[0] * v[0] + v[1] * v[1] > 0.0001f && services().pipeKnockback)
      services().pipeKnockback(body, v[0], v[1]);
  } else if (action == "TEALMARKBLAST") {
    std::vector<float> v = {0, 0};
    auto ok = ReadNumbers(argument, v);
    if (ok[0] && ok[1] && services().tealmarkBlastToLocal) services().tealmarkBlastToLocal(v[0], v[1]);
  } else if (action == "TELEPORT") {
    std::vector<float> v = {0, 0};
    auto ok = ReadNumbers(argument, v);
    if (ok[0] && ok[1]) TeleportBody(body, v[0], v[1]);
  } else if (action == "SPECTATE") {
    Spectate(argument);
  } else if (action == "GOD") {
    bool on = argument == "1";
    if (services().setLocalInvulnerable) services().setLocalInvulnerable(on);
    AddLineOnce("[SYSTEM] " + (on ? L("Invulnerability enabled.", "무적을 켰어.")
                                   : L("Invulnerability disabled.", "무적을 껐어.")));
  } else if (action == "XP") {
    // "all,50" adds 50 to skills 0, 1 and 2, and "RES,20" adds 20 to skill 1 alone. Text without a
    // comma, an unreadable amount or an unknown skill name changes nothing.
    size_t comma = argument.find(',');
    if (comma == std::string::npos) return;
    float amount = 0;
    if (!TryFloat(argument.substr(comma + 1), amount)) return;
    std::string skill = eng::ToLower(argument.substr(0, comma));
    bool all = skill == "all";
    if (all || skill == "str") body->skills.AddExp(0, amount);
    if (all || skill == "res") body->skills.AddExp(1, amount);
    if (all || skill == "int") body->skills.AddExp(2, amount);
  } else if (action == "GIVE") {
    for (int i = 0; i < count; ++i) GiveItem(body, argument);
  }
}

void ZQMultiplayerExtensions::HealBody(Body* body) {
  if (!body) return;
  // The medical restore runs before the plain assignments, so the values set below stand whatever
  // it wrote to the same fields.
  if (services().restoreMedicalState) services().restoreMedicalState(body);
  body->stamina = body->bloodOxygen = body->bloodVolume = body->brainHealth = body->consciousness = 100;
  body->shock = body->painShock = body->septicShock = body->radiationSickness = 0;
  body->internalBleeding = body->traumaAmount = 0;
  // max keeps a surplus: 120 stays 120, while 40 becomes 100.
  body->hunger = std::max(body->hunger, 100.0f);
  body->thirst = std::max(body->thirst, 100.0f);
  // A reading from 34 to 39 is left alone, so 38.5 stays; 33 or 41 becomes 37.
  if (body->temperature < 34 || body->temperature > 39) body->temperature = 37;
  for (Limb* limb : body->limbs) {
    if (!limb) continue;
    limb->skinHealth = limb->muscleHealth = 100;
    limb->dislocated = limb->broken = limb->infected = false;
    limb->infectionAmount = limb->pain = limb->bleedAmount = 0;
    limb->shrapnel = 0;
    limb->dismembered = false;
  }
}

void ZQMultiplayerExtensions::TeleportBody(Body* body, float x, float y) {
  eng::GameObject* go = body->gameObject();
  eng::Vector3 pos = go->transform().position();
  // All rigidbodies are shifted by one offset, which keeps the pose. With the body at (10, 5) and
  // the target (12, 5), a limb at (11, 4) lands at (13, 4). Each keeps its own z, as the offset
  // has none.
  eng::Vector3 offset(x - pos.x, y - pos.y, 0);
  auto bodies = go->GetComponentsInChildren<eng::Rigidbody2D>(true);
  if (bodies.empty()) {
    go->transform().SetPosition(eng::Vector3(x, y, 0));
    return;
  }
  // Targets first: moving a parent carries its children along.
  std::vector<eng::Vector3> targets;
  for (eng::Rigidbody2D* rb : bodies) targets.push_back(rb->gameObject()->transform().position() + offset);
  for (size_t i = 0; i < bodies.size(); ++i) {
    bodies[i]->gameObject()->transform().SetPosition(targets[i]);
    // The old motion is cleared, or a falling body would carry its speed on at the new place.
    bodies[i]->SetVelocity(eng::Vector2(0, 0));
    bodies[i]->SetAngularVelocity(0);
  }
}

// True means that the object was created, not that the player holds it. Without an Item component
// or a free slot it is left where it was made, 1.2 units along x from the body.
bool ZQMultiplayerExtensions::GiveItem(Body* body, const std::string& key) {
  if (!body || eng::Trim(key).empty()) return false;
  eng::Vector3 at = body->gameObject()->transform().position() + eng::Vector3(1.2f, 0, 0);
  eng::GameObject* obj = services().createResource ? services().createResource(key, at.x, at.y)
                                                   : Utils::Create(key, at.x, at.y);
  if (!obj) return false;
  if (Item* item = obj->GetComponent<Item>()) {
    if (auto slot = body->FirstEmptySlot()) body->PickUpItem(item, *slot, true);
  }
  return true;
}

// The first child renderer that has a sprite decides; the sign of the x scale is asked only when
// there is none. The result is 1 or -1, and 1 for a null body.
float ZQMultiplayerExtensions::GetBodyFacing(Body* body) {
  if (!body) return 1;
  for (eng::SpriteRenderer* sr : body->gameObject()->GetComponentsInChildren<eng::SpriteRenderer>(true))
    if (sr->sprite) return sr->flipX ? -1.0f : 1.0f;
  return body->gameObject()->transform().lossyScale().x < 0 ? -1.0f : 1.0f;
}

eng::Routine ZQMultiplayerExtensions::ThrowTealmarkSequence(Body* body, int count, float force, float delay) {
  // The routine waits between throws, and the body's object can be destroyed meanwhile. The handle
  // is therefore checked in each round before `body` is used; a null body ends the routine at the
  // first check.
  eng::Handle<eng::GameObject> handle(body ? body->gameObject() : nullptr);
  for (int i = 0; i < count; ++i) {
    if (!handle.get()) co_return;
    if (services().spawnAndThrowTealmark) services().spawnAndThrowTealmark(body, GetBodyFacing(body), force);
    // Count 3 with delay 0.12 throws at about 0, 0.12 and 0.24 seconds of real time, with no wait
    // after the last. With delay 0 all throws happen in one step.
    if (delay > 0 && i + 1 < count) co_await eng::WaitRealSeconds(delay);
  }
}

void ZQMultiplayerExtensions::BroadcastBuilderDummyPose(const std::string& id, float x, float y, float vx, float vy,
                                                        float health, int state, float facing, float crouch,
                                                        float rotation) {
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  // Only a running authority sends dummy poses, and the message is not applied here as
  // ApplyAndBroadcast would do.
  if (!rt || !rt->IsRunning() || !rt->IsSimulationAuthority() || eng::Trim(id).empty()) return;
  rt->BroadcastExtensionFromHost("BDP|" + E(id) + "|" + F(x) + "|" + F(y) + "|" + F(vx) + "|" + F(vy) + "|" +
                                 F(health) + "|" + std::to_string(state) + "|" + F(facing) + "|" + F(crouch) +
                                 "|" + F(rotation));
}

void ZQMultiplayerExtensions::BroadcastBuilderDummySpeech(const std::string& id, const std::string& text) {
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  std::string t = eng::Trim(text);
  if (!rt || !rt->IsRunning() || !rt->IsSimulationAuthority() || eng::Trim(id).empty() || t.empty()) return;
  rt->BroadcastExtensionFromHost("BDS|" + E(id) + "|" + E(t));
}

// ---------------------------------------------------------------------------
// Shared sets and session hooks

void ZQMultiplayerExtensions::SetDeadState(int32_t id, bool dead) {
  if (id <= 0) return;
  if (dead) deadPlayers.insert(id);
  else deadPlayers.erase(id);
}

bool ZQMultiplayerExtensions::IsPlayerDead(int32_t id) { return id >= 1 && deadPlayers.count(id) != 0; }

// The payload takes the same route here as in the games that receive it, so all react through one
// dispatch. There is no authority check at this point; BroadcastSystem and PublishHostDeathState
// make it before they call.
void ZQMultiplayerExtensions::ApplyAndBroadcast(const std::string& payload) {
  HandleClientMessage(payload);
  if (ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance) rt->BroadcastExtensionFromHost(payload);
}

void ZQMultiplayerExtensions::PublishHostDeathState(bool dead) {
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  if (!rt || !rt->IsSimulationAuthority()) return;
  // Setting the state directly keeps the roster right even if a module claims the PDEAD payload
  // before HandleOwnClientTag sees it. When both run, the second changes nothing.
  SetDeadState(1, dead);
  ApplyAndBroadcast(std::string("PDEAD|1|") + (dead ? "1" : "0"));
}

// Sends the ids now in the sets, each with flag 1. It does not withdraw entries that the receiver
// already has.
void ZQMultiplayerExtensions::SendAdminAndDeadListsTo(int32_t id, bool deadOnly) {
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  if (!rt) return;
  if (!deadOnly)
    for (int32_t a : admins) rt->SendExtensionToPlayer(id, "ADM|" + std::to_string(a) + "|1");
  for (int32_t d : deadPlayers) rt->SendExtensionToPlayer(id, "PDEAD|" + std::to_string(d) + "|1");
}

void ZQMultiplayerExtensions::OnHostSessionStarted() {
  localLeaveSent = false;
  leaveAnnounced.erase(1);
  // Id 1 stands for the host in this class, here as in PublishHostDeathState.
  admins.insert(1);
  AddLineOnce("[SYSTEM] " + JoinText(S::PlayerName()));
}

void ZQMultiplayerExtensions::OnHostPlayerJoined(int32_t id, const std::string& name) {
  // Done before the authority check, so that on any game a player who returns under this id can
  // have a later leave announced again.
  leaveAnnounced.erase(id);
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  if (!rt || !rt->IsSimulationAuthority()) return;
  admins.insert(1);
  // Must come before the lists are sent, so that in the plaza the newcomer is told of their own
  // admin entry too.
  if (S::IsPlaza()) admins.insert(id);
  SendAdminAndDeadListsTo(id);
  rt->BroadcastExtensionFromHost("PNAME|" + std::to_string(id) + "|" + E(name));
  // This game handles the request as well, so its own skin is published again along with those of
  // the others.
  ApplyAndBroadcast("SKINREQ");
  if (services().sendBuilderSnapshotToPlayer) services().sendBuilderSnapshotToPlayer(id);
  // The wording must stay equal to JoinText, or AddLineOnce cannot match this line with the one
  // the newcomer's game has already added.
  BroadcastSystem((S::IsPlaza() ? std::string("[PLAZA] ") : std::string()) + name +
                  L(" joined the game.", " 님이 게임에 참가했어."));
}

void ZQMultiplayerExtensions::OnHostPlayerLeft(int32_t id, const std::string& name) {
  // An empty line means that this leave was announced before, and nothing is broadcast then.
  if (std::string line = ForgetLeaver(id, name); !line.empty()) BroadcastSystem(line);
}

void ZQMultiplayerExtensions::OnHostMigrationPromoted() {
  admins.clear();
  godPlayers.clear();
  deadPlayers.clear();
  leaveAnnounced.clear();
  localLeaveSent = false;
  if (services().resetInvulnerability) services().resetInvulnerability();
  // Has to follow the clearing above, which would drop the entry again. The death roster starts
  // empty, so deaths noted under the former host are forgotten.
  admins.insert(1);
  AddLineOnce("[SYSTEM] " + L("Host migrated. You are the new host.", "호스트가 바뀌었어. 이제 네가 호스트야."));
}

void ZQMultiplayerExtensions::OnRuntimeShutdown() {
  if (services().stopPlazaMusic) services().stopPlazaMusic();
  admins.clear();
  godPlayers.clear();
  deadPlayers.clear();
  leaveAnnounced.clear();
  localLeaveSent = false;
  if (services().resetInvulnerability) services().resetInvulnerability();
  ChatLinesClear();
  if (services().builderClearLocalOnly) services().builderClearLocalOnly();
  if (services().builderResetPainter) services().builderResetPainter();
  ZQFlyController::ResetLocal();
  // Handlers and services stay in place at shutdown, unlike in the Statics reset, so the next
  // session finds its wiring. The list of session resets is kept too, and its entries run again at
  // the next shutdown.
  for (auto& reset : services().sessionResets)
    if (reset) reset();
}

void ZQMultiplayerExtensions::OnSceneLoaded(const std::string&) {
  if (S::IsPlaza() && services().plazaRefresh) services().plazaRefresh();
}

void ZQMultiplayerExtensions::OnClientWelcomed() {
  localLeaveSent = false;
  // An old mark would silence the leave line of a player who has the same id in this session.
  leaveAnnounced.clear();
  AddLineOnce("[SYSTEM] " + JoinText(S::PlayerName()));
  if (ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance) {
    rt->SendExtensionToServer("CAP|1260|actions,items,authority|1.0.1f-mobile-v13.2.2");
    rt->SendExtensionToServer("MAPCAPREADY|1");
    rt->SendExtensionToServer("SYNC");
  }
}

void ZQMultiplayerExtensions::OnRemotePlayerLeftLocal(int32_t id, const std::string& name) {
  // In a relay room the authority tells everyone of the leave (the relay may name this game
  // the authority next, before it hears of it): a line of our own would show it twice.
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  if (rt && rt->IsDedicatedInternetServer() && !rt->IsSimulationAuthority()) {
    // The id is not put into leaveAnnounced here. If this game then becomes the authority and
    // receives DSLEFT, ForgetLeaver still returns a line and OnHostPlayerLeft can broadcast it.
    admins.erase(id);
    godPlayers.erase(id);
    deadPlayers.erase(id);
    return;
  }
  if (std::string line = ForgetLeaver(id, name); !line.empty()) AddLine(line);
}

// The sets drop the id before the duplicate check, so each call cleans up even if it announces
// nothing. For id 4 with a blank name the first call gives "Player 4 left the game." in English,
// and the second gives an empty string.
std::string ZQMultiplayerExtensions::ForgetLeaver(int32_t id, const std::string& name) {
  admins.erase(id);
  godPlayers.erase(id);
  deadPlayers.erase(id);
  if (leaveAnnounced.count(id)) return {};
  leaveAnnounced.insert(id);
  std::string shown = eng::Trim(name).empty() ? "Player " + std::to_string(id) : name;
  return shown + L(" left the game.", " 님이 게임을 떠났어.");
}
