/*
 * Mirrors scene objects between peers as short texts, each addressed by a hashed key. Update
 * rescans the scene into tracked and then publishes the states whose text differs from lastSent;
 * incoming texts pass through the two handlers to ApplyPacket or ApplyRemoval, which look the
 * component up with Find. The maps tracked, lastSent, firstKeys and removed have to agree, so
 * ForgetObject and ResetSession clear related entries together. RegisterMembers must have run for
 * a type before its health or triggered flag can travel.
 */
#include "multiplayer/sync/ZQFullStateSyncV106.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <typeinfo>
#include <vector>

#include "creatures/BearTrap.h"
#include "creatures/SpikeStabberScript.h"
#include "creatures/TraderScript.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Statics.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "items/Item.h"
#include "multiplayer/session/ZQMultiplayerReflection.h"
#include "multiplayer/session/ZQMultiplayerRuntime.h"
#include "multiplayer/sync/ZQMultiplayerExtensions.h"
#include "multiplayer/sync/ZQMultiplayerItemActionSync.h"
#include "multiplayer/sync/ZQSyncModule.h"
#include "world/BuildingEntity.h"

using X = ZQMultiplayerExtensions;
using F = ZQFullStateSyncV106;

ZQFullStateSyncV106* ZQFullStateSyncV106::instance = nullptr;

namespace {

// A full message reads "WES|v106:0a1b2c3d|" followed by the Base64 of the state, which SplitThree
// cuts into "WES", "v106:0a1b2c3d" and the payload. A removal has only the key after its prefix.
constexpr std::string_view kState = "WES|v106:";
constexpr std::string_view kRemove = "WEREM|v106:";

std::map<std::type_index, F::Members>& MemberTable() {
  // A function-local static is built on first use, so types can be registered at start-up whatever
  // the order in which globals are initialised.
  static std::map<std::type_index, F::Members> t;
  return t;
}

const F::Members* MembersOf(const eng::Component& c) {
  // The lookup uses the exact dynamic type: a class derived from a registered one finds nothing
  // unless it is registered too.
  auto it = MemberTable().find(std::type_index(typeid(c)));
  return it == MemberTable().end() ? nullptr : &it->second;
}

bool Has(std::string_view s, std::initializer_list<const char*> parts) {
  for (const char* p : parts)
    if (s.find(p) != std::string_view::npos) return true;
  return false;
}

std::string B64(const std::string& s) {
  return eng::Base64Encode(reinterpret_cast<const uint8_t*>(s.data()), s.size());
}

// Cuts into at most three parts; the third keeps any further "|".
std::vector<std::string> SplitThree(const std::string& text) {
  std::vector<std::string> out;
  size_t a = text.find('|');
  // Text without a "|" comes back as a single part, so callers that need three parts reject it.
  if (a == std::string::npos) return {text};
  size_t b = text.find('|', a + 1);
  out.push_back(text.substr(0, a));
  if (b == std::string::npos) {
    out.push_back(text.substr(a + 1));
    return out;
  }
  out.push_back(text.substr(a + 1, b - a - 1));
  out.push_back(text.substr(b + 1));
  return out;
}

bool AnimalEntityAbove(const eng::GameObject* go) {
  for (const eng::GameObject* g = go; g; g = g->parent())
    if (const BuildingEntity* e = g->GetComponent<BuildingEntity>(); e && e->animal) return true;
  return false;
}

// Looks at the direct parent's name only, by lower-case substring, so "RightHand" and "ItemHolder"
// both count as holding.
bool Held(const eng::GameObject* go) {
  const eng::GameObject* p = go->parent();
  if (!p) return false;
  std::string n = eng::ToLower(p->name());
  return Has(n, {"hand", "player", "hold"});
}

// Tests the component itself, unlike OwnedHere, which also accepts a part that sits below a
// managed item.
bool IsManaged(const eng::Component& c) {
  const Item* item = dynamic_cast<const Item*>(&c);
  return item && ZQMultiplayerItemActionSync::IsManagedLocalItem(item);
}

// Whether the object or one above it is an item that `holds`.
bool InItemThat(const eng::GameObject* go, bool (*holds)(const Item*)) {
  for (; go; go = go->parent())
    if (const Item* item = go->GetComponent<Item>())
      if (holds(item)) return true;
  return false;
}

// Part of an item that is this device's own (the player's item, or one made
// here): another peer's state or removal under the same key speaks of another thing.
bool OwnedHere(const eng::GameObject* go) { return InItemThat(go, &ZQMultiplayerItemActionSync::IsManagedLocalItem); }

bool MadeHere(const eng::GameObject* go) { return InItemThat(go, &ZQMultiplayerItemActionSync::MadeHere); }

// The authority reaches the peers directly; any other peer can only hand its text to the server,
// where HandleServerExtension decides about it. Without a runtime the text is dropped.
void Send(const std::string& text) {
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  if (!rt) return;
  if (rt->IsSimulationAuthority()) rt->BroadcastExtensionFromHost(text);
  else rt->SendExtensionToServer(text);
}

}  // namespace

// ---------------------------------------------------------------------------
// Kinds, keys and state texts

void ZQFullStateSyncV106::RegisterMembers(std::type_index type, Members m) { MemberTable()[type] = std::move(m); }

void ZQFullStateSyncV106::RegisterGameMembers() {
  Members trader;
  // A read-only health: sent, never written.
  trader.getHealth = [](const eng::Component& c) { return static_cast<const TraderScript&>(c).health(); };
  RegisterMembers(typeid(TraderScript), trader);
  Members bear;
  bear.getTriggered = [](const eng::Component& c) { return static_cast<const BearTrap&>(c).activated; };
  bear.setTriggered = [](eng::Component& c, bool v) { static_cast<BearTrap&>(c).activated = v; };
  RegisterMembers(typeid(BearTrap), bear);
  Members stabber;
  stabber.getTriggered = [](const eng::Component& c) { return static_cast<const SpikeStabberScript&>(c).activated; };
  stabber.setTriggered = [](eng::Component& c, bool v) { static_cast<SpikeStabberScript&>(c).activated = v; };
  RegisterMembers(typeid(SpikeStabberScript), stabber);
}

// The tests run in order and the first match wins, on substrings of the lower-cased name.
// "SideStabber" is therefore 'E' although "stabber" alone would give 'T', and "TraderScript" falls
// through to 'B'. A new word in an early list can take types away from the later ones.
std::optional<char> ZQFullStateSyncV106::TryKind(std::string_view typeName) {
  const std::string n = eng::ToLower(typeName);
  if (Has(n, {"enemy", "creature", "dysian", "xaloris", "thornback", "sidestabber", "skullcrusher", "raider"}))
    return 'E';
  if (Has(n, {"trap", "mine", "spike", "turret", "jump", "stabber"})) return 'T';
  if (n == "item" || eng::EndsWith(n, "item") || Has(n, {"loot", "pickup", "wearable"})) return 'I';
  if (Has(n, {"trader", "openable", "door", "heater", "recharger", "lifepod", "drillpod", "scrapeater", "grabber",
              "geyser", "climb", "shuttle"}))
    return 'B';
  return std::nullopt;
}

std::string ZQFullStateSyncV106::TypeName(const eng::Component& c) {
  const char* raw = typeid(c).name();
  int status = 0;
  // The demangled name is allocated with malloc, hence std::free as the deleter. If demangling
  // fails the raw name is used; since the name goes into the key, peers must arrive at the same
  // one.
  std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(raw, nullptr, nullptr, &status), std::free);
  return status == 0 && d ? std::string(d.get()) : std::string(raw);
}

namespace {
// A top-level object's place among the scene's top-level objects of its name. Peers that
// loaded the same layer hold those in the same order, while the top level as a whole differs
// (objects one peer made and another did not, in between): the plain index would give the
// same object other keys on other machines.
int RootRank(const eng::GameObject& g) {
  const eng::Scene* scene = g.scene();
  if (!scene) return g.transform().GetSiblingIndex();
  // For roots Crate, Lamp, Crate the second Crate gets rank 1, although its plain index is 2; an
  // extra Lamp on one peer does not change that.
  int rank = 0;
  for (const auto& r : scene->roots()) {
    if (r.get() == &g) return rank;
    if (r && r->name() == g.name()) ++rank;
  }
  return rank;
}
}  // namespace

// Hashes the type name and then the path from the object up to its root, for instance
// "Item/Knife#2/Room#0", into eight hex digits. The result follows the object's present place, so
// moving it or removing an earlier sibling changes it; use KeyOf wherever the key must stay the
// same.
std::string ZQFullStateSyncV106::StableKey(const eng::Component& c) {
  std::string text = TypeName(c);
  for (const eng::GameObject* g = c.gameObject(); g; g = g->parent())
    text += "/" + g->name() + "#" + std::to_string(g->parent() ? g->transform().GetSiblingIndex() : RootRank(*g));
  char buf[9];
  std::snprintf(buf, sizeof buf, "%08x", ZQMultiplayerReflection::StableHash(text));
  return buf;
}

std::string ZQFullStateSyncV106::KeyOf(const eng::Component& c) {
  if (instance) {
    // The map is indexed by address, and a new component may get the address of a destroyed one.
    // The stored handle must still lead to this very component before its old key is believed.
    auto it = instance->firstKeys.find(&c);
    if (it != instance->firstKeys.end() && it->second.first.get() == &c) return it->second.second;
  }
  return StableKey(c);
}

void ZQFullStateSyncV106::Forget(const eng::Component& c) {
  if (instance) instance->ForgetObject(*c.gameObject());
}

// Drops the keys of every component on the object and, by passing the lambda to itself, on all
// objects below it. As the keys also leave tracked, the next scan does not take them for vanished
// objects and sends no removal for them.
void ZQFullStateSyncV106::ForgetObject(const eng::GameObject& root) {
  auto forget = [this](const eng::GameObject& g, auto& self) -> void {
    for (auto& c : g.components()) {
      auto it = firstKeys.find(c.get());
      if (it == firstKeys.end()) continue;
      auto t = tracked.find(it->second.second);
      // Another component may hold this key by now, so the entry goes only if it still points to
      // this one.
      if (t != tracked.end() && t->second.get() == c.get()) tracked.erase(t);
      lastSent.erase(it->second.second);
      firstKeys.erase(it);
    }
    for (int i = 0; i < g.transform().childCount(); ++i) self(*g.transform().GetChild(i)->gameObject(), self);
  };
  forget(root, forget);
}

// An object counts as removed when it or anything above it was taken away. The handle is compared
// as well, because a new object can reuse the address of a destroyed one.
bool ZQFullStateSyncV106::Removed(const eng::GameObject* go) const {
  if (removed.empty()) return false;
  for (; go; go = go->parent()) {
    auto it = removed.find(go);
    if (it != removed.end() && it->second.get() == go) return true;
  }
  return false;
}

// PublishLocalChanges compares states as text, so rounding here also keeps changes too small to
// show in three decimals from being sent. 1.5 gives "1.500" and then "1.5"; 100 gives "100.000",
// where the point stops the stripping, and then "100".
std::string ZQFullStateSyncV106::Number(float v) {
  if (!std::isfinite(v)) return "0";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3f", static_cast<double>(v));
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  // -0.0004 prints as "-0.000" and is stripped to "-0"; without this step it would differ from a
  // plain "0" and cause a needless send.
  if (s == "-0") s = "0";
  return s;
}

// Writes nine fields joined by "~": kind, x, y, rotation, velocity x and y, active, health, flags.
// A triggered trap at rest may read "T~1.5~-2~90~0~0~1~nan~1". ApplyPacket reads the fields by
// position, so a new one belongs at the end.
std::string ZQFullStateSyncV106::BuildState(const eng::Component& c, char kind) {
  const eng::GameObject* go = c.gameObject();
  const eng::Transform& t = go->transform();
  eng::Vector3 p = t.position();
  eng::Vector2 v{};
  if (auto* rb = go->GetComponent<eng::Rigidbody2D>()) v = rb->velocity();
  const Members* m = MembersOf(c);
  // "nan" stands for no readable health; the receiver writes finite values only and so leaves its
  // own health alone.
  const std::string health = m && m->getHealth ? Number(m->getHealth(c)) : "nan";
  // Bit 1 means triggered and bit 2 means held, so 3 is both. ApplyPacket uses only bit 1.
  const int flags = (m && m->getTriggered && m->getTriggered(c) ? 1 : 0) | (Held(go) ? 2 : 0);
  return std::string(1, kind) + "~" + Number(p.x) + "~" + Number(p.y) + "~" + Number(t.rotation()) + "~" +
         Number(v.x) + "~" + Number(v.y) + "~" + (go->activeSelf() ? "1" : "0") + "~" + health + "~" +
         std::to_string(flags);
}

// ---------------------------------------------------------------------------
// Lifecycle

void ZQFullStateSyncV106::Awake() {
  static bool once = false;
  if (!once) {
    once = true;
    eng::Statics::RegisterReset("ZQFullStateSyncV106", [] {});
  }
  // The newest component is the instance; the bootstrap prunes the others.
  instance = this;
}

void ZQFullStateSyncV106::OnDestroy() {
  // A newer component may already have taken over the pointer, which must then stay.
  if (instance == this) instance = nullptr;
}

void ZQFullStateSyncV106::InstallIfMissing() {
  if (!eng::Engine::FindObjectsOfType<ZQFullStateSyncV106>(true).empty()) return;
  eng::GameObject* go = eng::GameObject::Create(InstallerObjectName);
  eng::Engine::current().DontDestroyOnLoad(go);
  go->AddComponent<ZQFullStateSyncV106>();
}

// The handlers capture nothing and look up instance when called, so they stay valid when the
// component is replaced. Each call appends another reset callback, so one call is enough.
void ZQFullStateSyncV106::RegisterWithRouters() {
  X::SetClientHandler(X::ClientSlot::FullState, [](const std::string& t) { return HandleClientExtension(t); });
  X::SetServerHandler(X::ServerSlot::FullState,
                      [](int32_t sender, const std::string& t) { return HandleServerExtension(sender, t); });
  X::services().sessionResets.push_back([] { ResetSession(); });
}

void ZQFullStateSyncV106::ResetSession() {
  if (!instance) return;
  instance->tracked.clear();
  instance->lastSent.clear();
  instance->firstKeys.clear();
  instance->removed.clear();
  instance->applying = false;
  // With both times at 0 the next Update scans and publishes at once.
  instance->nextScan = instance->nextSend = 0;
}

void ZQFullStateSyncV106::Update() {
  // Only the current instance works, and not while a received state is being written, so
  // half-applied values are not published.
  if (instance != this || applying) return;
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  if (!rt || !rt->IsRunning()) return;
  // Unscaled time keeps the scans and sends running when the game's time scale is 0.
  const float now = eng::Time::unscaledTime();
  if (now >= nextScan) {
    nextScan = now + ScanInterval;
    RebuildTracking();
  }
  if (now >= nextSend) {
    nextSend = now + SendInterval;
    PublishLocalChanges();
  }
}

// ---------------------------------------------------------------------------
// Tracking and publishing

void ZQFullStateSyncV106::RebuildTracking() {
  ++scans;
  std::set<std::string> before;
  for (auto& [k, c] : tracked) before.insert(k);
  tracked.clear();
  // Entries of destroyed components go first, so firstKeys does not grow for the whole session.
  for (auto it = firstKeys.begin(); it != firstKeys.end();)
    it = it->second.first ? std::next(it) : firstKeys.erase(it);
  eng::GameObject* own = gameObject();
  eng::Engine::current().ForEachObject([&](eng::GameObject* g) {
    // A thing made here has no twin elsewhere: it is never keyed to one.
    if (g == own || g->pendingDestroy() || !g->scene() || Removed(g) || MadeHere(g)) return;
    for (auto& c : g->components()) {
      if (c->pendingDestroy()) continue;
      std::optional<char> kind = TryKind(TypeName(*c));
      // An enemy-type component at or below an animal's entity is left out here.
      if (!kind || (*kind == 'E' && AnimalEntityAbove(g))) continue;
      // KeyOf returns the first key while the component lives, so an object whose siblings changed
      // is still found under its old key and is not reported as gone.
      std::string key = KeyOf(*c);
      if (tracked.count(key)) continue;  // the first one found keeps the key
      firstKeys[c.get()] = {c.get(), key};
      tracked[key] = c.get();
      before.erase(key);
    }
  }, true);
  // Only the authority may declare objects gone; on other peers a missing object just drops out of
  // tracked.
  if (!zq_sync::IsAuthority()) return;
  for (const std::string& key : before) {
    Send(std::string(kRemove) + key);
    lastSent.erase(key);
  }
}

void ZQFullStateSyncV106::PublishLocalChanges() {
  const bool authority = zq_sync::IsAuthority();
  for (auto& [key, h] : tracked) {
    eng::Component* c = h.get();
    if (!c || c->pendingDestroy()) continue;
    std::optional<char> kind = TryKind(TypeName(*c));
    // A client goes on only with kind 'I', and items managed on this device are skipped on every
    // peer.
    if (!kind || (!authority && *kind != 'I') || IsManaged(*c)) continue;
    std::string state = BuildState(*c, *kind);
    auto it = lastSent.find(key);
    // An unchanged text is not repeated, so an object at rest costs no traffic after its first
    // state.
    if (it != lastSent.end() && it->second == state) continue;
    lastSent[key] = state;
    Send(std::string(kState) + key + "|" + B64(state));
  }
}

// Looks in tracked first and scans only on a miss, at most once per frame. A scan empties and
// refills tracked, so no iterator into that map may be kept across this call; on the authority it
// can also send removals.
eng::Component* ZQFullStateSyncV106::Find(const std::string& key) {
  auto live = [&]() -> eng::Component* {
    auto it = tracked.find(key);
    return it != tracked.end() && it->second && !it->second->pendingDestroy() ? it->second.get() : nullptr;
  };
  if (eng::Component* c = live()) return c;
  if (missScanFrame == eng::Time::frameCount()) return nullptr;
  missScanFrame = eng::Time::frameCount();
  RebuildTracking();
  return live();
}

// ---------------------------------------------------------------------------
// Receiving

bool ZQFullStateSyncV106::ApplyPacket(const std::string& text) {
  std::vector<std::string> parts = SplitThree(text);
  if (parts.size() != 3 || !eng::StartsWith(parts[1], "v106:")) return false;
  const std::string key = parts[1].substr(5);
  eng::Component* c = Find(key);
  if (!c || OwnedHere(c->gameObject())) return false;
  std::string decoded;
  if (!eng::Base64Decode(parts[2], decoded) || !eng::IsValidUtf8(decoded)) return false;
  std::vector<std::string> f;
  // Empty fields are kept, so "a~~b" gives three parts and the positions stay right.
  for (size_t start = 0;;) {
    size_t at = decoded.find('~', start);
    f.push_back(decoded.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  // Extra fields are tolerated and ignored; fewer than nine are not.
  if (f.size() < 9) return false;
  float x = 0, y = 0, rot = 0, vx = 0, vy = 0;
  // A bad position rejects the whole packet, whereas a bad rotation or velocity below just becomes
  // 0.
  if (!X::TryFloat(f[1], x) || !X::TryFloat(f[2], y) || !std::isfinite(x) || !std::isfinite(y)) return false;
  if (!X::TryFloat(f[3], rot) || !std::isfinite(rot)) rot = 0;
  if (!X::TryFloat(f[4], vx) || !std::isfinite(vx)) vx = 0;
  if (!X::TryFloat(f[5], vy) || !std::isfinite(vy)) vy = 0;
  applying = true;
  try {
    eng::GameObject* go = c->gameObject();
    eng::Transform& t = go->transform();
    // The state carries no depth, so the object keeps its own z.
    t.SetPosition({x, y, t.position().z});
    t.SetRotation(rot);
    if (auto* rb = go->GetComponent<eng::Rigidbody2D>()) rb->SetVelocity({vx, vy});
    const bool active = f[6] == "1";
    if (go->activeSelf() != active) go->SetActive(active);
    const Members* m = MembersOf(*c);
    float health = 0;
    // Types registered without setHealth, such as the trader, ignore the health field.
    if (m && m->setHealth && X::TryFloat(f[7], health) && std::isfinite(health)) m->setHealth(*c, health);
    int32_t flags = 0;
    if (m && m->setTriggered && X::TryInt(f[8], flags)) m->setTriggered(*c, (flags & 1) != 0);
  } catch (...) {
  }
  applying = false;
  return true;
}

// Hides the object instead of destroying it. Once it is in removed, scans pass over it and
// everything below it, so a late state finds no component to act on.
void ZQFullStateSyncV106::ApplyRemoval(const std::string& key) {
  eng::Component* c = Find(key);
  if (c && !OwnedHere(c->gameObject())) {
    // Its other components (an item's light, its water) carry keys of their own: a
    // state of one of them still on its way must not bring the object back.
    eng::GameObject* go = c->gameObject();
    go->SetActive(false);
    ForgetObject(*go);
    // Handles of objects destroyed since then are cleared out, which keeps the map small.
    for (auto it = removed.begin(); it != removed.end();) it = it->second ? std::next(it) : removed.erase(it);
    removed[go] = go;
  }
  tracked.erase(key);
  lastSent.erase(key);
}

// The result tells whether the text belongs to this module, not whether it was applied: a state
// that is dropped still returns true.
bool ZQFullStateSyncV106::HandleServerExtension(int32_t, const std::string& text) {
  if (!instance || !eng::StartsWith(text, kState)) return false;
  if (!zq_sync::IsAuthority()) return true;
  std::vector<std::string> parts = SplitThree(text);
  // The limit counts the Base64 characters and is tested before decoding.
  if (parts.size() != 3 || !eng::StartsWith(parts[1], "v106:") || parts[2].size() > MaxClientPayload) return true;
  if (!instance->Find(parts[1].substr(5))) return true;
  // Only items travel from a player; anything else keeps the authority's state.
  std::string decoded;
  if (!eng::Base64Decode(parts[2], decoded) || decoded.rfind("I~", 0) != 0) return true;
  // A state that could not be applied here is not passed on to the other peers.
  if (!instance->ApplyPacket(text)) return true;
  if (ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance) rt->BroadcastExtensionFromHost(text);
  return true;
}

bool ZQFullStateSyncV106::HandleClientExtension(const std::string& text) {
  if (!instance) return false;
  if (eng::StartsWith(text, kRemove)) {
    // The authority ignores removals, because it is the one that issues them.
    if (!zq_sync::IsAuthority()) instance->ApplyRemoval(text.substr(kRemove.size()));
    return true;
  }
  if (!eng::StartsWith(text, kState)) return false;
  // The result is ignored: even a state for an unknown object was meant for this module.
  instance->ApplyPacket(text);
  return true;
}
