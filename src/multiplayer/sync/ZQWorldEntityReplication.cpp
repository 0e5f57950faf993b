// World entities of an adventure session: the authority numbers every
// BuildingEntity and broadcasts its state when it changes ("WES", "WED");
// clients bind each id to their own copy, or make one, and steer it; a
// client's own change to a replica is asked for with "WER".
#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <typeinfo>

#include "additions/ZQBuilderDummy.h"
#include "additions/ZQBuilderPlaced.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "multiplayer/session/ZQMultiplayerRuntime.h"
#include "multiplayer/sync/ZQMultiplayerExtensions.h"
#include "multiplayer/sync/ZQWorldStateSync.h"
#include "world/BuildingEntity.h"

using X = ZQMultiplayerExtensions;
using W = ZQWorldStateSync;

namespace {

ZQMultiplayerRuntime* Runtime() { return ZQMultiplayerRuntime::Instance; }
bool Authority() { return Runtime() && Runtime()->IsSimulationAuthority(); }

// Names go into packets encoded, so a "|" inside one cannot shift the fields after it.
std::string B64(const std::string& s) {
  return eng::Base64Encode(reinterpret_cast<const uint8_t*>(s.data()), s.size());
}

// Bad Base64 and invalid UTF-8 both give an empty string, which callers cannot tell from a name
// sent empty.
std::string UnB64(const std::string& s) {
  std::string out;
  if (!eng::Base64Decode(s, out) || !eng::IsValidUtf8(out)) return {};
  return out;
}

// Squared distance; callers compare it with squared limits and need no root.
float Dist2(eng::Vector2 a, eng::Vector2 b) {
  const float dx = a.x - b.x, dy = a.y - b.y;
  return dx * dx + dy * dy;
}

// Gives the readable name of the object's actual class, or the raw one if demangling fails. The
// demangler allocates its result with malloc, hence std::free as the deleter.
std::string TypeName(const eng::Component& c) {
  const char* raw = typeid(c).name();
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(raw, nullptr, nullptr, &status), std::free);
  return status == 0 && d ? std::string(d.get()) : std::string(raw);
}

// Every world entity the replication may take: active, in a loaded scene, not the builder's.
std::vector<BuildingEntity*> WorldEntities() {
  std::vector<BuildingEntity*> out;
  for (BuildingEntity* e : eng::Engine::FindObjectsOfType<BuildingEntity>(false))
    if (e->gameObject()->scene() && !W::IsBuilderObject(e->gameObject())) out.push_back(e);
  return out;
}

}  // namespace

// ---------------------------------------------------------------------------
// State records

float ZQWorldStateSync::ShortestAngle(float a, float b) {
  float d = std::fmod(a - b, 360.0f);
  if (d < 0) d += 360;
  if (d > 180) d -= 360;
  return std::fabs(d);
}

// Matches on the class name, ignoring case, so renaming a component class can change whether
// DisableClientSpawners stops it.
bool ZQWorldStateSync::TypeNameContainsSpawner(const eng::Component& c) {
  return eng::ToLower(TypeName(c)).find("spawner") != std::string::npos;
}

bool ZQWorldStateSync::IsSyncMarker(const eng::Component& c) {
  return dynamic_cast<const ZQWorldSyncEntity*>(&c) != nullptr;
}

bool ZQWorldStateSync::IsBuilderObject(const eng::GameObject* go) {
  return go->GetComponent<ZQBuilderPlaced>() || go->GetComponent<ZQBuilderDummy>();
}

// Reads the values that are compared and sent. A null entity gives the default state, which
// BuildEntityPacket can still write out.
WorldEntityState ZQWorldStateSync::Capture(const BuildingEntity* e) {
  WorldEntityState s;
  if (!e) return s;
  eng::GameObject* go = e->gameObject();
  const eng::Transform& t = go->transform();
  eng::Vector3 p = t.position();
  s.pos = {p.x, p.y};
  // fmod keeps the sign, so -30 stays -30 and the next line makes it 330.
  s.rot = std::fmod(t.rotation(), 360.0f);
  if (s.rot < 0) s.rot += 360;
  eng::Vector3 sc = t.localScale();
  s.scale = {sc.x, sc.y};
  s.health = e->health();
  s.active = go->activeSelf();
  auto* col = go->GetComponent<eng::Collider2D>();
  // An entity without a collider reports it as enabled.
  s.collider = !col || col->enabled();
  if (auto* rb = go->GetComponent<eng::Rigidbody2D>()) s.velocity = rb->velocity();
  auto sprites = go->GetComponentsInChildren<eng::SpriteRenderer>(false);
  s.flipX = !sprites.empty() && sprites.front()->flipX;
  // The first active animator with a controller speaks for the entity. Only the fraction of its
  // time is kept, 2.3 becoming 0.3, so completed loops do not count as a difference.
  for (eng::Animator* a : go->GetComponentsInChildren<eng::Animator>(false)) {
    if (!a->isActiveAndEnabled() || !a->controller()) continue;
    eng::AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
    s.animatorState = info.fullPathHash;
    s.animatorTime = info.normalizedTime - std::floor(info.normalizedTime);
    break;
  }
  return s;
}

bool ZQWorldStateSync::StateChanged(const WorldEntityState& a, const WorldEntityState& b) {
  return Dist2(a.pos, b.pos) > 0.01f || ShortestAngle(a.rot, b.rot) > 1.5f || Dist2(a.scale, b.scale) > 0.0025f ||
         std::fabs(a.health - b.health) > 0.02f || a.active != b.active || a.collider != b.collider ||
         a.flipX != b.flipX || Dist2(a.velocity, b.velocity) > 0.16f || a.animatorState != b.animatorState ||
         ShortestAngle(a.animatorTime * 360, b.animatorTime * 360) > 54;
}

// Writes 11 fields, or 13 with the animator's state and time. TryParseState reads them by
// position, so the order here is part of the message format.
std::string ZQWorldStateSync::StateFields(const WorldEntityState& s, int count) {
  auto b = [](bool v) { return std::string(v ? "1" : "0"); };
  std::string out = X::F(s.pos.x) + "|" + X::F(s.pos.y) + "|" + X::F(s.rot) + "|" + X::F(s.scale.x) + "|" +
                    X::F(s.scale.y) + "|" + X::F(s.health) + "|" + b(s.active) + "|" + b(s.collider) + "|" +
                    X::F(s.velocity.x) + "|" + X::F(s.velocity.y) + "|" + b(s.flipX);
  if (count >= 13) out += "|" + std::to_string(s.animatorState) + "|" + X::F(s.animatorTime);
  return out;
}

// Reads a state starting at field i. The first 11 fields are required and their numbers must be
// finite; the animator pair is optional and falls back to 0 when unreadable. After a failure, out
// holds defaults and not its former contents.
bool ZQWorldStateSync::TryParseState(const std::vector<std::string>& f, size_t i, WorldEntityState& out) {
  out = WorldEntityState{};
  if (f.size() < i + 11) return false;
  float v[10];
  for (size_t k : {0, 1, 2, 3, 4, 5, 8, 9})
    if (!X::TryFloat(f[i + k], v[k]) || !std::isfinite(v[k])) return false;
  out.pos = {v[0], v[1]};
  out.rot = v[2];
  out.scale = {v[3], v[4]};
  out.health = v[5];
  out.active = f[i + 6] == "1";
  out.collider = f[i + 7] == "1";
  out.velocity = {v[8], v[9]};
  out.flipX = f[i + 10] == "1";
  if (f.size() >= i + 13) {
    if (!X::TryInt(f[i + 11], out.animatorState)) out.animatorState = 0;
    if (!X::TryFloat(f[i + 12], out.animatorTime) || !std::isfinite(out.animatorTime)) out.animatorTime = 0;
  }
  return true;
}

// Every "(Clone)" is cut, not just the last, so "Crate(Clone)(Clone)" becomes "Crate" and copies
// of copies still match by name.
std::string ZQWorldStateSync::NormalizeName(std::string_view name) {
  std::string s(name);
  for (size_t at; (at = s.find("(Clone)")) != std::string::npos;) s.erase(at, 7);
  return eng::Trim(s);
}

// Prefers a key that has a template, the entity's id before its object name. If neither has one,
// the result can still serve for matching by name on a client, but BindOrSpawn cannot create
// anything from it.
std::string ZQWorldStateSync::ResolveResourceKey(const BuildingEntity* e) {
  const std::string name = NormalizeName(e->gameObject()->name());
  if (!e->id.empty() && eng::Templates::Exists(e->id)) return e->id;
  if (!name.empty() && eng::Templates::Exists(name)) return name;
  return e->id.empty() ? name : e->id;
}

// ---------------------------------------------------------------------------
// The authority

void ZQWorldStateSync::DiscoverHostEntities() {
  if (!Authority() || !WorldReady()) return;
  const std::vector<BuildingEntity*> entities = WorldEntities();
  // A host promoted by a migration holds the old host's numbers on its bound
  // replicas, which the survivors hold too: those keep their ids, and new
  // numbers start past every id in use, so no two entities ever share one.
  for (BuildingEntity* e : entities) {
    // A marker "W12" moves nextEntityId to at least 13. The largest int32 value is excluded
    // because adding 1 to it would overflow.
    const ZQWorldSyncEntity* m = e->gameObject()->GetComponent<ZQWorldSyncEntity>();
    if (!m || m->networkId.size() < 2 || m->networkId[0] != 'W') continue;
    int32_t n = 0;
    if (X::TryInt(m->networkId.substr(1), n) && n >= nextEntityId && n < std::numeric_limits<int32_t>::max())
      nextEntityId = n + 1;
  }
  // Registers the entity as the authority's own: an id already on the marker is kept, an empty one
  // gets the next number, and isReplica is cleared in case it was a bound copy before.
  auto take = [&](BuildingEntity* e, ZQWorldSyncEntity* m) {
    if (!m) m = e->gameObject()->AddComponent<ZQWorldSyncEntity>();
    if (m->networkId.empty()) m->networkId = "W" + std::to_string(nextEntityId++);
    m->resourceKey = ResolveResourceKey(e);
    m->entityId = e->id;
    eng::Vector3 p = e->transform().position();
    m->spawnPosition = {p.x, p.y};
    m->isReplica = false;
    m->entity = e;
    HostEntity h;
    h.id = m->networkId;
    h.entity = e;
    h.marker = m;
    hostEntities[h.id] = std::move(h);
  };
  std::vector<BuildingEntity*> unnumbered;
  for (BuildingEntity* e : entities) {
    ZQWorldSyncEntity* m = e->gameObject()->GetComponent<ZQWorldSyncEntity>();
    if (!m || m->networkId.empty()) {
      unnumbered.push_back(e);
      continue;
    }
    // An id already in the table has three outcomes: the same marker needs nothing, an id held by
    // another living entity is given up for a new number, and an entry whose entity is gone is
    // taken over under the old id.
    auto known = hostEntities.find(m->networkId);
    if (known != hostEntities.end() && known->second.marker.get() == m) continue;
    // An id another entity already holds (a replica the old host spawned twice) is renumbered.
    if (known != hostEntities.end() && known->second.entity) m->networkId.clear();
    take(e, m);
  }
  for (BuildingEntity* e : unnumbered) take(e, e->gameObject()->GetComponent<ZQWorldSyncEntity>());
}

// Field 1 is the id, 2 and 3 the encoded key and entity id, 4 and 5 the spawn point, and the state
// starts at 6. The spawn point travels beside the current position because clients look for their
// own copy near it.
std::string ZQWorldStateSync::BuildEntityPacket(const HostEntity& h) const {
  const ZQWorldSyncEntity* m = h.marker.get();
  const BuildingEntity* e = h.entity.get();
  return "WES|" + h.id + "|" + B64(m ? m->resourceKey : "") + "|" + B64(m ? m->entityId : "") + "|" +
         X::F(m ? m->spawnPosition.x : 0) + "|" + X::F(m ? m->spawnPosition.y : 0) + "|" +
         StateFields(Capture(e), 13);
}

// Broadcasts what differs from the last broadcast state, or everything when forced. Since last
// moves only on a send, slow drift adds up: steps of 0.04 are sent at the third, when the distance
// is 0.12.
void ZQWorldStateSync::TickHostEntities(bool force) {
  ZQMultiplayerRuntime* rt = Runtime();
  if (!rt) return;
  std::vector<std::string> gone;
  for (auto& [id, h] : hostEntities) {
    BuildingEntity* e = h.entity.get();
    // An entity waiting for destruction already counts as gone, so its removal is announced
    // without another state.
    if (!e || e->pendingDestroy() || e->gameObject()->pendingDestroy()) {
      gone.push_back(id);
      continue;
    }
    WorldEntityState s = Capture(e);
    if (h.hasLast && !StateChanged(s, h.last) && !force) continue;
    h.last = s;
    h.hasLast = true;
    rt->BroadcastExtensionFromHost(BuildEntityPacket(h));
  }
  // Erasing is left until after the loop, which would otherwise continue from an erased map entry.
  for (const std::string& id : gone) {
    hostEntities.erase(id);
    rt->BroadcastExtensionFromHost("WED|" + id);
  }
}

// Sends the full state of each living entity to one player. The stored last state is untouched, so
// change detection for the broadcasts goes on as before.
void ZQWorldStateSync::SendEntitySnapshotTo(int32_t player) {
  ZQMultiplayerRuntime* rt = Runtime();
  if (!rt) return;
  for (auto& [id, h] : hostEntities)
    if (h.entity && h.marker) rt->SendExtensionToPlayer(player, BuildEntityPacket(h));
}

// Carries out a client's "WER" request: f[1] is the id and the state starts at f[2], so the caller
// must pass at least two fields. It is dropped if the entity is unknown, the sender's position
// cannot be found or the sender is beyond EntityEditReach of the entity.
void ZQWorldStateSync::ApplyClientEntityRequest(int32_t sender, const std::vector<std::string>& f) {
  ZQMultiplayerRuntime* rt = Runtime();
  if (!rt || !Authority() || !IsAdventureGameplay()) return;
  auto it = hostEntities.find(f[1]);
  if (it == hostEntities.end() || !it->second.entity) return;
  HostEntity& h = it->second;
  BuildingEntity* e = h.entity.get();
  eng::Vector3 sp;
  if (!rt->TryGetPlayerWorldPosition(sender, sp)) return;
  eng::Vector3 ep = e->transform().position();
  if (Dist2({sp.x, sp.y}, {ep.x, ep.y}) > EntityEditReach * EntityEditReach) return;
  WorldEntityState req;
  if (!TryParseState(f, 2, req)) return;
  if (e->animal) {
    // Only harm travels from a player to a creature.
    if (req.health < e->health()) e->SetHealth(std::max(0.0f, req.health));
  } else {
    eng::Transform& t = e->gameObject()->transform();
    t.SetPosition({req.pos.x, req.pos.y, 0});
    t.SetRotation(req.rot);
    eng::Vector3 sc = t.localScale();
    // The request has no z scale, so the present one is kept.
    t.SetLocalScale({req.scale.x, req.scale.y, sc.z});
    e->SetHealth(req.health);
    if (auto* col = e->gameObject()->GetComponent<eng::Collider2D>()) col->SetEnabled(req.collider);
    if (e->gameObject()->activeSelf() != req.active) e->gameObject()->SetActive(req.active);
  }
  if (!h.entity) return;  // the entity broke under the change; the next pass reports it gone
  // The state is captured again after the change, so the broadcast tells what the entity really
  // became, and storing it keeps the next TickHostEntities from repeating it.
  h.last = Capture(h.entity.get());
  h.hasLast = true;
  rt->BroadcastExtensionFromHost(BuildEntityPacket(h));
}

// ---------------------------------------------------------------------------
// A client

ZQWorldSyncEntity* ZQWorldStateSync::BindOrSpawn(const std::string& networkId, const std::string& resourceKey,
                                                 const std::string& entityId, eng::Vector2 spawn,
                                                 eng::Vector2 current) {
  // Binds the nearest unclaimed local entity matching by id or name, and creates one only if there
  // is none. Null means neither worked, and nothing is left behind.
  const std::string key = NormalizeName(resourceKey);
  BuildingEntity* best = nullptr;
  // Starts at the squared reach and shrinks with each better match, so one comparison handles both
  // the limit and the nearest choice.
  float bestD = BindReach * BindReach;
  for (BuildingEntity* e : WorldEntities()) {
    ZQWorldSyncEntity* m = e->gameObject()->GetComponent<ZQWorldSyncEntity>();
    // A copy that already has an id is taken; binding it again would put two network ids on one
    // object.
    if (m && !m->networkId.empty()) continue;
    const bool byId = !entityId.empty() && eng::EqualsIgnoreCase(e->id, entityId);
    const bool byName = eng::EqualsIgnoreCase(NormalizeName(e->gameObject()->name()), key);
    if (!byId && !byName) continue;
    eng::Vector3 p = e->transform().position();
    // Measured from the spawn point, because the authority's entity may have moved since while the
    // local copy still stands where it began.
    const float d = Dist2({p.x, p.y}, spawn);
    if (d < bestD) {
      bestD = d;
      best = e;
    }
  }
  if (!best) {
    const std::string path = !resourceKey.empty() ? resourceKey : entityId;
    if (path.empty() || !eng::Templates::Exists(path)) return nullptr;
    // A new copy starts at the current position instead, having no local history to match.
    eng::GameObject* go = eng::Templates::Instantiate(path, {current.x, current.y, 0}, 0);
    if (!go) return nullptr;
    best = go->GetComponent<BuildingEntity>();
    // A template without a BuildingEntity cannot be steered, so its object is destroyed again.
    if (!best) {
      eng::Engine::Destroy(go);
      return nullptr;
    }
  }
  ZQWorldSyncEntity* m = best->gameObject()->GetComponent<ZQWorldSyncEntity>();
  if (!m) m = best->gameObject()->AddComponent<ZQWorldSyncEntity>();
  m->networkId = networkId;
  m->resourceKey = resourceKey;
  m->entityId = entityId;
  m->spawnPosition = spawn;
  m->isReplica = true;
  m->PrepareReplica(best);
  return m;
}

void ZQWorldStateSync::ApplyEntityState(const std::vector<std::string>& f, const std::string& text) {
  // Six leading fields and the 11 required state fields make 17; the animator pair brings a full
  // packet to 19.
  if (f.size() < 17) return;
  float sx = 0, sy = 0;
  WorldEntityState s;
  if (!X::TryFloat(f[4], sx) || !X::TryFloat(f[5], sy) || !TryParseState(f, 6, s)) {
    eng::Log::Warning("World sync refused an entity state: " + text.substr(0, 96));
    return;
  }
  const std::string& id = f[1];
  ZQWorldSyncEntity* m = nullptr;
  auto it = clientEntities.find(id);
  if (it != clientEntities.end()) m = it->second.get();
  // Reached for a new id and also when the bound copy has since been destroyed, in which case the
  // id is bound or spawned afresh.
  if (!m) {
    m = BindOrSpawn(id, UnB64(f[2]), UnB64(f[3]), {sx, sy}, s.pos);
    if (!m) return;  // a later state tries again
    clientEntities[id] = m;
  }
  m->ApplyAuthoritative(s);
}

// Destroys the bound copy if it still exists and forgets the id either way. An id that was never
// bound here is ignored.
void ZQWorldStateSync::ApplyEntityRemoval(const std::vector<std::string>& f) {
  if (f.size() < 2) return;
  auto it = clientEntities.find(f[1]);
  if (it == clientEntities.end()) return;
  if (ZQWorldSyncEntity* m = it->second.get()) eng::Engine::Destroy(m->gameObject());
  clientEntities.erase(it);
}

// Asks the authority to adopt changes made locally to replicas. A replica without a state is
// skipped, and an empty request sends nothing. The request follows the id, which puts its first
// field at index 2, where ApplyClientEntityRequest starts parsing.
void ZQWorldStateSync::CheckClientLocalChanges() {
  if (Authority() || !Runtime()) return;
  for (auto& [id, h] : clientEntities) {
    ZQWorldSyncEntity* m = h.get();
    if (!m || !m->hasState) continue;
    std::string req = m->TryBuildLocalRequest();
    if (!req.empty()) Runtime()->SendExtensionToServer("WER|" + id + "|" + req);
  }
}

// Switches off spawner components so that a client does not add entities of its own beside the
// replicated ones. There is no authority check here, so it must be called on clients only.
// Inactive objects are skipped, so a spawner activated later keeps running until the next call.
void ZQWorldStateSync::DisableClientSpawners() {
  eng::Engine::current().ForEachObject([](eng::GameObject* g) {
    if (g->pendingDestroy() || !g->activeInHierarchy() || !g->scene()) return;
    for (auto& c : g->components())
      if (c->enabled() && !c->pendingDestroy() && TypeNameContainsSpawner(*c)) c->SetEnabled(false);
  }, false);
}
