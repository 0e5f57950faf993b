/*
 * Keeps the items that players pick up, drop and throw in step across the devices of a session.
 * The item hooks give an item a network id and send text messages to the simulation authority,
 * which checks them, applies them to its own proxies and relays them. A proxy stands at its
 * owner's puppet while held and is a simulated body while loose. A floor item that came with the
 * world needs a claim by its key first: BeforePickUp notes the key, OnPickedUp sends it, and the
 * pick-up is announced once granted. LateUpdate then streams loose items from the authority and
 * glides the other devices' copies toward those states.
 */
#include "multiplayer/sync/ZQMultiplayerItemActionSync.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "body/Body.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/Templates.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "items/Item.h"
#include "multiplayer/session/ZQMultiplayerRuntime.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "multiplayer/sync/ZQFullStateSyncV106.h"
#include "multiplayer/sync/ZQMultiplayerExtensions.h"
#include "multiplayer/sync/ZQSyncModule.h"
#include "world/WorldGeneration.h"

using X = ZQMultiplayerExtensions;
using Sync = ZQMultiplayerItemActionSync;

ZQMultiplayerItemActionSync* ZQMultiplayerItemActionSync::instance = nullptr;
// Network ids of this device's own items. An entry makes the item managed, so picking it up again
// needs no claim.
std::map<const Item*, std::string> ZQMultiplayerItemActionSync::localIds;
std::map<std::string, ZQMultiplayerItemActionSync::RemoteItem> ZQMultiplayerItemActionSync::remote;
int32_t ZQMultiplayerItemActionSync::sequence = 0;
// Floor key to the player who got that item. Entries last until the session ends, so a late claim
// still finds the first taker.
std::map<std::string, int32_t> ZQMultiplayerItemActionSync::claims;
// Claims sent and not yet answered, by network id. While an entry exists, OnDropped and OnThrown
// send nothing for that item.
std::map<std::string, ZQMultiplayerItemActionSync::PendingClaim> ZQMultiplayerItemActionSync::pending;
// The authority's latest state for this device's own loose items, which SteerOwnItems follows. A
// new pick-up, drop or throw erases the entry, or the item would be drawn back to where it lay
// before.
std::map<std::string, ZQMultiplayerItemActionSync::Target> ZQMultiplayerItemActionSync::ownTargets;
// The key is a bare address that a later item may reuse, so the handle beside it tells whether the
// entry still means the same item.
std::map<const Item*, eng::Handle<Item>> ZQMultiplayerItemActionSync::madeHere;

namespace {

// Called from Awake and from OnItemMade, since an item can be made before the component wakes; the
// flag keeps the reset from being registered twice.
void RegisterReset() {
  static bool once = false;
  if (once) return;
  once = true;
  eng::Statics::RegisterReset("ZQMultiplayerItemActionSync", [] {
    Sync::localIds.clear();
    Sync::remote.clear();
    Sync::sequence = 0;
    Sync::claims.clear();
    Sync::pending.clear();
    Sync::ownTargets.clear();
    Sync::madeHere.clear();
  });
}

ZQMultiplayerRuntime* Runtime() { return ZQMultiplayerRuntime::Instance; }

// The hooks run for whatever body acts; only the local player's body in a running session may
// send. Callers rely on this check before they use Runtime() without a null test.
bool LocalSession(const Body* body) {
  return body && ZQMultiplayerState::Enabled && X::GetLocalBody() == body && Runtime() && Runtime()->IsRunning();
}

std::string B64(const std::string& s) {
  return eng::Base64Encode(reinterpret_cast<const uint8_t*>(s.data()), s.size());
}

// Gives an empty string when the text is not Base64 or does not decode to valid UTF-8. Apply
// refuses an action whose item name comes out empty.
std::string UnB64(const std::string& s) {
  std::string out;
  if (!eng::Base64Decode(s, out) || !eng::IsValidUtf8(out)) return {};
  return out;
}

// Accepts 1 to 48 letters, digits and hyphens, which covers the form NetworkIdOf builds, such as
// "3-0000000a".
bool ValidNetworkId(const std::string& id) {
  if (id.empty() || id.size() > 48) return false;
  // The character is taken as unsigned because std::isalnum is undefined for negative values,
  // which bytes above 127 would give where char is signed.
  for (unsigned char c : id)
    if (!std::isalnum(c) && c != '-') return false;
  return true;
}

// Infinities and NaN are refused here because the values go straight into transforms and rigid
// bodies, where one would spread through each later step.
bool Finite(const std::string& text, float& v) { return X::TryFloat(text, v) && std::isfinite(v); }

void Refused(const std::string& why, const std::string& payload) {
  eng::Log::Warning("Item action sync refused " + why + ": " + payload.substr(0, 96));
}

// A floor item: not carried by a body (nor inside something a body carries).
bool OnTheFloor(const Item* item) {
  // The walk starts at the item's own object and goes up through the parents, so an item in a bag
  // that a body carries counts as carried.
  for (const eng::GameObject* g = item->gameObject(); g; g = g->parent())
    if (g->GetComponent<Body>()) return false;
  return true;
}

bool ValidKey(const std::string& key) {
  if (key.size() != 8) return false;
  for (unsigned char c : key)
    if (!std::isxdigit(c)) return false;
  return true;
}

// Keys of picked-up floor items between the two pick-up hooks (clients only).
std::map<const Item*, std::string>& ClaimKeys() {
  static std::map<const Item*, std::string> keys;
  return keys;
}

// What a proxy copies from the item's template: built once per item id under an
// inactive holder and destroyed again.
struct Look {
  eng::SpritePtr sprite;
  int sortingOrder = 20;
  eng::Color color = eng::Color::white();
  bool flipX = false, flipY = false, hasRenderer = false;
  eng::Vector3 scale{1, 1, 1};
  int layer = 0;
  // Fallback also becomes a box collider in GetOrCreate, but only its size is used: the sprite's
  // bounds when there is a sprite, else 0.45 by 0.45.
  enum class Shape { Fallback, Box, Circle } shape = Shape::Fallback;
  eng::Vector2 offset{}, size{0.45f, 0.45f};
  float radius = 0.5f, edgeRadius = 0;
  bool trigger = false;
  float gravity = 1, mass = 1, drag = 0, angularDrag = 0.05f;
};

// An id without a template gets the default look, and that result is cached as well. The returned
// reference stays valid because std::map does not move its elements and nothing erases from this
// cache.
const Look& LookOf(const std::string& itemId) {
  static std::map<std::string, Look> cache;
  auto it = cache.find(itemId);
  if (it != cache.end()) return it->second;
  Look l;
  if (!itemId.empty() && eng::Templates::Exists(itemId)) {
    eng::GameObject* holder = eng::GameObject::Create("ZQ Remote Item Template");
    // The holder is switched off before the template goes in, so the instance starts under an
    // inactive parent and takes no part in the scene while it is read.
    holder->SetActive(false);
    if (eng::GameObject* go = eng::Templates::Instantiate(itemId, {}, 0, holder)) {
      l.layer = go->layer();
      l.scale = go->transform().localScale();
      if (auto* sr = go->GetComponent<eng::SpriteRenderer>()) {
        l.hasRenderer = true;
        l.sprite = sr->sprite;
        l.sortingOrder = sr->sortingOrder;
        l.color = sr->color;
        l.flipX = sr->flipX;
        l.flipY = sr->flipY;
      }
      if (auto* b = go->GetComponent<eng::BoxCollider2D>()) {
        l.shape = Look::Shape::Box;
        l.offset = b->offset();
        l.size = b->size();
        l.edgeRadius = b->edgeRadius();
        l.trigger = b->isTrigger();
      } else if (auto* c = go->GetComponent<eng::CircleCollider2D>()) {
        l.shape = Look::Shape::Circle;
        l.offset = c->offset();
        l.radius = c->radius();
        l.trigger = c->isTrigger();
      } else if (l.sprite) {
        const eng::Rect r = l.sprite->localBounds();
        l.size = {r.width, r.height};
      }
      if (auto* rb = go->GetComponent<eng::Rigidbody2D>()) {
        l.gravity = rb->gravityScale();
        l.mass = rb->mass();
        l.drag = rb->drag();
        l.angularDrag = rb->angularDrag();
      }
    }
    // Everything needed has been copied into l by now; the instance goes at once together with its
    // holder.
    eng::Engine::DestroyImmediate(holder);
  }
  return cache[itemId] = l;
}

// Brings an angle difference into -180 up to but not including 180, so that a turn takes the short
// way. For 270: 450 mod 360 is 90, less 180 gives -90. For -190: the remainder is -10, raised to
// 350, which gives 170.
float WrapAngle(float d) {
  d = std::fmod(d + 180.0f, 360.0f);
  if (d < 0) d += 360;
  return d - 180;
}

}  // namespace

// ---------------------------------------------------------------------------

std::string ZQMultiplayerItemActionSync::Number(float v) {
  // A value that is not finite is sent as "0", since the receiver would refuse the whole message
  // over it.
  if (!std::isfinite(v)) return "0";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3f", static_cast<double>(v));
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  // The point ends the stripping of zeros, so whole numbers keep theirs: "100.000" becomes "100."
  // and then "100", and "1.500" becomes "1.5". A tiny negative such as -0.0001 prints as "-0.000",
  // shrinks to "-0" and is sent as "0".
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s == "-0" ? "0" : s;
}

void ZQMultiplayerItemActionSync::Awake() {
  RegisterReset();
  zq_sync::ClaimModule(instance, this);
}

void ZQMultiplayerItemActionSync::OnDestroy() { eng::ReleaseSingleton(instance, this); }

void ZQMultiplayerItemActionSync::RegisterWithRouters() {
  X::SetClientHandler(X::ClientSlot::ItemActionSync, [](const std::string& t) { return HandleClient(t); });
  X::SetServerHandler(X::ServerSlot::ItemActionSync,
                      [](int32_t sender, const std::string& t) { return HandleServer(sender, t); });
  // The reset runs when a session ends, so ids, claims and proxies do not reach into the next one.
  X::services().sessionResets.push_back([] { ResetSession(); });
}

// Destroys the proxies while the map still leads to them, then empties the tables. The player's
// real items stay in the world and only lose their network ids.
void ZQMultiplayerItemActionSync::ResetSession() {
  for (auto& [id, r] : remote)
    if (eng::GameObject* go = r.gameObject.get()) eng::Engine::Destroy(go);
  remote.clear();
  localIds.clear();
  sequence = 0;
  claims.clear();
  pending.clear();
  ownTargets.clear();
  madeHere.clear();
  ClaimKeys().clear();
}

// Returns the item's id and makes one at first use, so even a call that merely looks up pending
// registers the item. The player id in front keeps ids of different players apart and lets the
// authority check the sender: player 3's first item is "3-00000001".
std::string ZQMultiplayerItemActionSync::NetworkIdOf(const Item* item) {
  auto it = localIds.find(item);
  if (it != localIds.end()) return it->second;
  char hex[16];
  std::snprintf(hex, sizeof hex, "%08x", static_cast<uint32_t>(++sequence));
  return localIds[item] = std::to_string(ZQMultiplayerState::LocalPlayerId) + "-" + hex;
}

// Items with an id, or made here during the session, have no counterpart on the other devices'
// floors, so BeforePickUp lets them pass without a claim.
bool ZQMultiplayerItemActionSync::IsManagedLocalItem(const Item* item) {
  return item && (localIds.count(item) != 0 || MadeHere(item));
}

void ZQMultiplayerItemActionSync::OnItemMade(Item* item) {
  if (!item || !ZQMultiplayerState::Enabled) return;
  const WorldGeneration* w = WorldGeneration::world;
  if (w && w->generatingWorld) return;  // the layer's own things: every device makes them alike
  RegisterReset();
  // The entries of things gone are dropped now and then, not at every new thing.
  static size_t sweepAt = 64;
  // The limit follows what survives the sweep: with 100 live entries left the next sweep comes at
  // 200, with 10 left at 64. The cost per new item therefore stays small.
  if (madeHere.size() >= sweepAt) {
    for (auto it = madeHere.begin(); it != madeHere.end();) it = it->second ? std::next(it) : madeHere.erase(it);
    sweepAt = std::max<size_t>(64, 2 * madeHere.size());
  }
  madeHere[item] = item;
}

// Comparing the handle's object with the pointer rejects an entry left by a destroyed item whose
// address is in use again.
bool ZQMultiplayerItemActionSync::MadeHere(const Item* item) {
  auto it = madeHere.find(item);
  return it != madeHere.end() && it->second.get() == item;
}

// ---------------------------------------------------------------------------
// The item code's hooks

bool ZQMultiplayerItemActionSync::BeforePickUp(Body* body, Item* item) {
  // True lets the pick-up go on. Cases that need no claim leave here: another body, no running
  // session, an item already managed, or one that is not on the floor.
  if (!LocalSession(body) || !item || IsManagedLocalItem(item) || !OnTheFloor(item)) return true;
  // The key is taken before Forget is called, because it names the floor item to the authority and
  // to the other players.
  const std::string key = ZQFullStateSyncV106::KeyOf(*item);
  ZQMultiplayerRuntime* rt = Runtime();
  if (!rt->IsSimulationAuthority()) {
    ClaimKeys()[item] = key;  // asked for once the pick-up is done
    ZQFullStateSyncV106::Forget(*item);
    return true;
  }
  // The authority decides at once: its own copy of a granted item stays out of reach.
  auto it = claims.find(key);
  // A key this player already holds passes and is recorded again; only another player's claim
  // blocks the pick-up.
  if (it != claims.end() && it->second != ZQMultiplayerState::LocalPlayerId) {
    item->gameObject()->SetActive(false);
    return false;
  }
  // Recording the authority's own pick-up makes HandleClaim refuse a player who reaches for the
  // same item a moment later.
  claims[key] = ZQMultiplayerState::LocalPlayerId;
  ZQFullStateSyncV106::Forget(*item);
  rt->BroadcastExtensionFromHost("WEREM|v106:" + key);
  return true;
}

void ZQMultiplayerItemActionSync::OnPickedUp(Body* body, Item* item, int slot) {
  auto key = ClaimKeys().find(item);
  // The noted key is taken out before the checks below can return, so that it cannot be matched
  // with a later item at the same address.
  std::string claimKey;
  if (key != ClaimKeys().end()) {
    claimKey = key->second;
    ClaimKeys().erase(key);
  }
  // The slot is looked at again because the item may not have ended up in it; then nothing is
  // claimed or announced.
  if (!LocalSession(body) || !item || body->GetItem(slot) != item) return;
  const std::string id = NetworkIdOf(item);
  ownTargets.erase(id);
  if (!claimKey.empty()) {
    // The others hear of it once the authority grants the item to this player.
    pending[id] = {claimKey, item};
    Runtime()->SendExtensionToServer("ICLAIM|" + id + "|" + claimKey);
    return;
  }
  // The claim for this item is still on its way, so Announce will report the pick-up with the slot
  // the item has by then.
  if (pending.count(id)) return;
  Runtime()->SendExtensionToServer("IPICK|" + id + "|" + B64(item->id) + "|" + std::to_string(slot));
}

void ZQMultiplayerItemActionSync::OnDropped(Body* body, Item* item) {
  // An item that still has a parent was put into something and does not lie loose, so there is no
  // drop to report.
  if (!LocalSession(body) || !item || item->gameObject()->parent()) return;
  if (pending.count(NetworkIdOf(item))) return;
  ownTargets.erase(NetworkIdOf(item));
  eng::Vector3 p = item->transform().position();
  // An item without a rigid body is reported at rest, which keeps the message at the field count
  // that Apply expects.
  eng::Vector2 v = item->rb ? item->rb->velocity() : eng::Vector2{};
  Runtime()->SendExtensionToServer("IDROP|" + NetworkIdOf(item) + "|" + B64(item->id) + "|" + Number(p.x) + "|" +
                                   Number(p.y) + "|" + Number(item->transform().rotation()) + "|" + Number(v.x) +
                                   "|" + Number(v.y));
}

// Differs from a drop by its last field, the spin, and by needing a rigid body to read the motion
// from.
void ZQMultiplayerItemActionSync::OnThrown(Body* body, Item* item) {
  if (!LocalSession(body) || !item || !item->rb) return;
  if (pending.count(NetworkIdOf(item))) return;
  ownTargets.erase(NetworkIdOf(item));
  eng::Vector3 p = item->transform().position();
  eng::Vector2 v = item->rb->velocity();
  Runtime()->SendExtensionToServer("ITHROW|" + NetworkIdOf(item) + "|" + B64(item->id) + "|" + Number(p.x) + "|" +
                                   Number(p.y) + "|" + Number(item->transform().rotation()) + "|" + Number(v.x) +
                                   "|" + Number(v.y) + "|" + Number(item->rb->angularVelocity()));
}

// ---------------------------------------------------------------------------
// Messages

bool ZQMultiplayerItemActionSync::HandleServer(int32_t sender, const std::string& payload) {
  if (eng::StartsWith(payload, "ICLAIM|")) return HandleClaim(sender, payload);
  if (!eng::StartsWith(payload, "IPICK|") && !eng::StartsWith(payload, "IDROP|") &&
      !eng::StartsWith(payload, "ITHROW|"))
    return false;
  ZQMultiplayerRuntime* rt = Runtime();
  if (!rt || !rt->IsSimulationAuthority()) return true;
  // A player acts on its own items only: their ids carry its player id.
  std::vector<std::string> f = X::Split(payload);
  // The hyphen belongs to the comparison: without it player 1 could act on "12-00000001", which
  // also starts with "1".
  if (f.size() < 2 || !eng::StartsWith(f[1], std::to_string(sender) + "-")) {
    Refused("an action on an item player " + std::to_string(sender) + " does not hold", payload);
    return true;
  }
  const std::string relayed = "IACTR|" + std::to_string(sender) + "|" + payload;
  // Relayed only when it is sound: nobody else sees half of a bad action.
  if (Apply(relayed)) rt->BroadcastExtensionFromHostExcept(relayed, sender);
  return true;
}

// ICLAIM|network id|floor key: the first claim of a key wins; the floor copies
// of the others go ("WEREM"), a later claim is answered "ICLAIMNO".
bool ZQMultiplayerItemActionSync::HandleClaim(int32_t sender, const std::string& payload) {
  ZQMultiplayerRuntime* rt = Runtime();
  if (!rt || !rt->IsSimulationAuthority()) return true;
  std::vector<std::string> f = X::Split(payload);
  if (f.size() != 3 || !ValidNetworkId(f[1]) || !ValidKey(f[2])) {
    Refused("a claim", payload);
    return true;
  }
  // The same ownership rule as for actions: the id being claimed for must carry the sender's own
  // number.
  if (!eng::StartsWith(f[1], std::to_string(sender) + "-")) {
    Refused("a claim for an item id player " + std::to_string(sender) + " does not own", payload);
    return true;
  }
  auto it = claims.find(f[2]);
  // A repeated claim by the holder is granted again. If player 2 claimed first, a claim by player
  // 3 gets "ICLAIMNO" and changes nothing, while a second one by player 2 gets "ICLAIMOK".
  if (it != claims.end() && it->second != sender) {
    eng::Log::Info("Item action sync: player " + std::to_string(sender) + " reached for an item player " +
                   std::to_string(it->second) + " took first");
    rt->SendExtensionToPlayer(sender, "ICLAIMNO|" + f[1]);
    return true;
  }
  // The claim is recorded and the authority's own floor copy removed before anyone is told. The
  // claimant is left out of the "WEREM" broadcast because its copy is the real item it now holds.
  claims[f[2]] = sender;
  if (ZQFullStateSyncV106* fs = ZQFullStateSyncV106::instance) fs->ApplyRemoval(f[2]);
  rt->BroadcastExtensionFromHostExcept("WEREM|v106:" + f[2], sender);
  rt->SendExtensionToPlayer(sender, "ICLAIMOK|" + f[1]);
  return true;
}

// What the others must hear of an item granted late: the pick-up, and the drop
// when it left the hand while the claim was on its way.
void ZQMultiplayerItemActionSync::Announce(Item* item) {
  Body* body = X::GetLocalBody();
  if (!item || !body || !LocalSession(body)) return;
  // SlotOf may be negative when the item has left the hand since the claim. The pick-up is then
  // sent with slot 0, so the proxy and its owner exist before the drop that follows.
  const int slot = body->SlotOf(item);
  const std::string id = NetworkIdOf(item);
  Runtime()->SendExtensionToServer("IPICK|" + id + "|" + B64(item->id) + "|" + std::to_string(std::max(slot, 0)));
  // OnDropped kept silent while the claim was pending, so the drop is sent now, with the place and
  // motion the item has at this moment.
  if (slot < 0 && !item->gameObject()->parent()) OnDropped(body, item);
}

void ZQMultiplayerItemActionSync::ClaimAnswered(const std::string& networkId, bool granted) {
  auto it = pending.find(networkId);
  if (it == pending.end()) return;
  Item* item = it->second.item.get();
  // The entry must go before Announce runs, because OnDropped sends nothing while the id is still
  // pending. The item pointer was read from it first and is null when the item was destroyed in
  // the meantime.
  pending.erase(it);
  if (!item) return;
  if (granted) {
    Announce(item);
    return;
  }
  // Another player took this item first: the local copy goes, unseen by anyone.
  eng::Log::Info("Item action sync: another player took the " + item->id + " first");
  localIds.erase(item);
  eng::GameObject* go = item->gameObject();
  // Detached first, which takes it out of the player's hand, and switched off so that it is not
  // seen or touched until the destruction takes effect.
  go->SetParent(nullptr, true);
  go->SetActive(false);
  eng::Engine::Destroy(go);
}

bool ZQMultiplayerItemActionSync::HandleClient(const std::string& payload) {
  const bool ok = eng::StartsWith(payload, "ICLAIMOK|");
  if (ok || eng::StartsWith(payload, "ICLAIMNO|")) {
    // Both answer tags are nine characters long with their "|", so what remains is the network id.
    ClaimAnswered(payload.substr(9), ok);
    return true;
  }
  if (!eng::StartsWith(payload, "IACTR|") && !eng::StartsWith(payload, "IASTATE|")) return false;
  Apply(payload);
  return true;
}

// Checks a message in full before it changes anything, and returns true only for a sound one;
// HandleServer relays on that result. Player ids start at 1, so an owner of 0 or less is refused.
bool ZQMultiplayerItemActionSync::Apply(const std::string& payload) {
  const bool action = eng::StartsWith(payload, "IACTR|");
  std::vector<std::string> f = X::Split(payload);
  int32_t owner = 0;
  if (f.size() < 4 || !X::TryInt(f[1], owner) || owner <= 0) {
    Refused("a message", payload);
    return false;
  }
  if (action) {
    // IACTR|owner|tag|id|item|...
    const std::string& tag = f[2];
    if (f.size() < 6 || !ValidNetworkId(f[3])) return Refused("an action", payload), false;
    const std::string itemId = UnB64(f[4]);
    if (eng::Trim(itemId).empty() || itemId.size() > 80) return Refused("an action", payload), false;
    if (tag == "IPICK" && f.size() == 6) {
      int32_t slot = 0;
      if (!X::TryInt(f[5], slot)) return Refused("a pick-up", payload), false;
      // A slot outside 0 to 8 is brought into the range and does not refuse the message: -1
      // becomes 0 and 12 becomes 8.
      ApplyPick(owner, f[3], itemId, std::clamp(slot, 0, 8));
      return true;
    }
    const bool thr = tag == "ITHROW";
    // The counts include the wrapper: "IACTR", owner, tag, id and item are five fields, then come
    // x, y, rotation and two velocities for a drop, ten in all, and the spin as the eleventh for a
    // throw.
    if ((tag == "IDROP" && f.size() == 10) || (thr && f.size() == 11)) {
      float v[5], angular = 0;
      for (int i = 0; i < 5; ++i)
        if (!Finite(f[5 + i], v[i])) return Refused("a drop", payload), false;
      if (thr && !Finite(f[10], angular)) return Refused("a throw", payload), false;
      ApplyLoose(owner, f[3], itemId, v, angular);
      return true;
    }
    Refused("an action", payload);
    return false;
  }
  // IASTATE|owner|id|item|x|y|rot|vx|vy|av|sleeping
  if (f.size() != 11 || !ValidNetworkId(f[2])) return Refused("an item state", payload), false;
  // In order: x, y, rotation, velocity x, velocity y, spin. ApplyLoose gets the first five in the
  // same order and the spin on its own.
  float v[6];
  for (int i = 0; i < 6; ++i)
    if (!Finite(f[4 + i], v[i])) return Refused("an item state", payload), false;
  int32_t sleeping = 0;
  // The sleeping flag is only a hint, so an unreadable one counts as awake and the rest of the
  // state is still used.
  if (!X::TryInt(f[10], sleeping)) sleeping = 0;
  ApplyState(owner, f[2], UnB64(f[3]), v, sleeping != 0);
  return true;
}

// ---------------------------------------------------------------------------
// Proxies

ZQMultiplayerItemActionSync::RemoteItem* ZQMultiplayerItemActionSync::GetOrCreate(const std::string& networkId,
                                                                               const std::string& itemId) {
  auto it = remote.find(networkId);
  // An entry whose object was destroyed is built anew and overwritten below. The pointer handed
  // out points into the map and holds until the entry is erased.
  if (it != remote.end() && it->second.gameObject) return &it->second;
  const Look& l = LookOf(itemId);
  eng::GameObject* go = eng::GameObject::Create("ZQ Remote Item " + networkId);
  go->SetLayer(l.layer);
  auto* sr = go->AddComponent<eng::SpriteRenderer>();
  sr->sprite = l.sprite;
  sr->sortingOrder = l.sortingOrder;
  if (l.hasRenderer) {
    sr->color = l.color;
    sr->flipX = l.flipX;
    sr->flipY = l.flipY;
    go->transform().SetLocalScale(l.scale);
  }
  if (l.shape == Look::Shape::Circle) {
    auto* c = go->AddComponent<eng::CircleCollider2D>();
    c->SetOffset(l.offset);
    c->SetRadius(l.radius);
    c->SetTrigger(l.trigger);
  } else {
    auto* b = go->AddComponent<eng::BoxCollider2D>();
    b->SetSize(l.size);
    if (l.shape == Look::Shape::Box) {
      b->SetOffset(l.offset);
      b->SetEdgeRadius(l.edgeRadius);
      b->SetTrigger(l.trigger);
    }
  }
  auto* rb = go->AddComponent<eng::Rigidbody2D>();
  rb->SetGravityScale(l.gravity);
  rb->SetMass(l.mass);
  rb->SetDrag(l.drag);
  rb->SetAngularDrag(l.angularDrag);
  rb->SetCollisionDetectionMode(eng::CollisionDetectionMode2D::Continuous);
  // A new proxy starts as a held one; ApplyLoose and ApplyState switch the simulation on when the
  // item lies loose.
  rb->SetSimulated(false);
  RemoteItem r;
  r.gameObject = go;
  r.body = rb;
  r.id = networkId;
  r.itemId = itemId;
  return &(remote[networkId] = std::move(r));
}

void ZQMultiplayerItemActionSync::ApplyPick(int32_t owner, const std::string& id, const std::string& itemId,
                                            int slot) {
  // The owner has the real item, so a proxy on its own device would show the item twice.
  if (Runtime() && owner == ZQMultiplayerState::LocalPlayerId) return;
  RemoteItem* r = GetOrCreate(id, itemId);
  r->owner = owner;
  r->slot = slot;
  // Zero means no end of life: a held proxy stays until it is dropped, its object goes or the
  // session ends.
  r->expires = 0;
  if (eng::Rigidbody2D* rb = r->body.get()) {
    rb->SetVelocity({});
    rb->SetAngularVelocity(0);
    // LateUpdate tells held from loose by this flag alone; with it off the proxy follows the
    // puppet.
    rb->SetSimulated(false);
  }
}

void ZQMultiplayerItemActionSync::ApplyLoose(int32_t owner, const std::string& id, const std::string& itemId,
                                             const float* v, float angular) {
  if (Runtime() && owner == ZQMultiplayerState::LocalPlayerId) return;
  RemoteItem* r = GetOrCreate(id, itemId);
  r->owner = owner;
  // Later messages push this time further ahead. A proxy of which nothing more is heard is removed
  // by LateUpdate when it passes.
  r->expires = eng::Time::unscaledTime() + LooseLifetime;
  eng::GameObject* go = r->gameObject.get();
  // The proxy may have been hidden while its owner had no puppet, so it is shown again before it
  // is placed.
  go->SetActive(true);
  go->transform().SetPosition({v[0], v[1], 0});
  go->transform().SetRotation(v[2]);
  if (eng::Rigidbody2D* rb = r->body.get()) {
    rb->SetSimulated(true);
    rb->SetVelocity({v[3], v[4]});
    rb->SetAngularVelocity(angular);
  }
}

void ZQMultiplayerItemActionSync::ApplyState(int32_t owner, const std::string& id, const std::string& itemId,
                                             const float* v, bool sleeping) {
  if (Runtime() && owner == ZQMultiplayerState::LocalPlayerId) {
    // The authority's place for this device's own item: the real item follows it.
    if (ZQMultiplayerState::LocalPlayerId > 0 && eng::StartsWith(id, std::to_string(owner) + "-"))
      ownTargets[id] = {{v[0], v[1]}, {v[3], v[4]}, v[2], v[5], sleeping};
    return;
  }
  RemoteItem* r = GetOrCreate(id, itemId);
  r->owner = owner;
  r->targetPosition = {v[0], v[1]};
  r->targetRotation = v[2];
  r->targetVelocity = {v[3], v[4]};
  r->targetAngular = v[5];
  r->haveTarget = true;
  r->expires = eng::Time::unscaledTime() + StreamedLifetime;
  eng::GameObject* go = r->gameObject.get();
  go->SetActive(true);
  eng::Rigidbody2D* rb = r->body.get();
  if (!rb) return;
  rb->SetSimulated(true);
  eng::Vector3 p = go->transform().position();
  const float dx = p.x - v[0], dy = p.y - v[1];
  // A small error is left for LateUpdate to glide away; a larger one is jumped, so the proxy does
  // not sweep across the world.
  if (dx * dx + dy * dy > SnapDistance * SnapDistance) go->transform().SetPosition({v[0], v[1], 0});
  // The limit is a squared speed, 0.05 units per second. A body reported asleep but still moving
  // faster than that is kept awake.
  if (sleeping && v[3] * v[3] + v[4] * v[4] < 0.0025f) rb->Sleep();
  else rb->WakeUp();
}

namespace {

// Glides a loose thing toward the authority's state for it.
void Steer(eng::Transform& t, eng::Rigidbody2D& rb, eng::Vector2 position, float rotation, eng::Vector2 velocity,
           float angular, float k) {
  eng::Vector3 p = t.position();
  t.SetPosition({p.x + k * (position.x - p.x), p.y + k * (position.y - p.y), p.z});
  t.SetRotation(t.rotation() + k * WrapAngle(rotation - t.rotation()));
  eng::Vector2 vel = rb.velocity();
  rb.SetVelocity({vel.x + k * (velocity.x - vel.x), vel.y + k * (velocity.y - vel.y)});
  rb.SetAngularVelocity(rb.angularVelocity() + k * (angular - rb.angularVelocity()));
}

// The field order must match the eleven fields Apply reads for "IASTATE"; the item name goes as
// Base64 so that a "|" in it cannot split the message.
std::string StateText(int32_t owner, const std::string& id, const std::string& itemId, const eng::Transform& t,
                      const eng::Rigidbody2D& rb) {
  using N = ZQMultiplayerItemActionSync;
  const eng::Vector3 p = t.position();
  const eng::Vector2 vel = rb.velocity();
  return "IASTATE|" + std::to_string(owner) + "|" + id + "|" + B64(itemId) + "|" + N::Number(p.x) + "|" +
         N::Number(p.y) + "|" + N::Number(t.rotation()) + "|" + N::Number(vel.x) + "|" + N::Number(vel.y) + "|" +
         N::Number(rb.angularVelocity()) + "|" + (rb.IsSleeping() ? "1" : "0");
}

// This device's own items with a network id that lie loose and alive (also one
// the layer holds still out of the drawn window: it keeps the authority's place).
template <class F>
void ForEachOwnLoose(F&& f) {
  // The callback runs inside this walk over Item::allItems, so it must not create or destroy
  // items.
  for (Item* item : Item::allItems) {
    if (!item || item->pendingDestroy() || !item->rb) continue;
    eng::GameObject* go = item->gameObject();
    if (!go || go->parent() || !go->activeInHierarchy()) continue;
    auto it = Sync::localIds.find(item);
    if (it != Sync::localIds.end()) f(*item, it->second);
  }
}

}  // namespace

void ZQMultiplayerItemActionSync::SteerOwnItems(float k) {
  if (ownTargets.empty()) return;
  ForEachOwnLoose([&](Item& item, const std::string& id) {
    auto t = ownTargets.find(id);
    if (t == ownTargets.end()) return;
    eng::Transform& tr = item.transform();
    const eng::Vector3 p = tr.position();
    const float dx = p.x - t->second.position.x, dy = p.y - t->second.position.y;
    // After the jump Steer reads the position afresh, so only rotation and motion are left to
    // glide in this frame.
    if (dx * dx + dy * dy > SnapDistance * SnapDistance) tr.SetPosition({t->second.position.x, t->second.position.y, p.z});
    Steer(tr, *item.rb, t->second.position, t->second.rotation, t->second.velocity, t->second.angular, k);
  });
}

void ZQMultiplayerItemActionSync::StreamOwnItems(ZQMultiplayerRuntime* rt, float now) {
  static float next = 0;
  // The second condition covers a clock that has started again: next then lies further ahead than
  // one interval, and without the test nothing would be sent until the clock caught up.
  if (now < next && next - now <= StateInterval) return;
  next = now + StateInterval;
  ForEachOwnLoose([&](Item& item, const std::string& id) {
    rt->BroadcastExtensionFromHost(StateText(ZQMultiplayerState::LocalPlayerId, id, item.id, item.transform(), *item.rb));
  });
}

void ZQMultiplayerItemActionSync::LateUpdate() {
  if (instance != this) return;
  const float now = eng::Time::unscaledTime();
  ZQMultiplayerRuntime* rt = Runtime();
  const bool authority = rt && rt->IsSimulationAuthority();
  // Makes the glide independent of the frame rate: a frame of 1/60 s gives about 0.21, one of 0.05
  // s about 0.50. Two short frames close the same share of the gap as one frame of their combined
  // length.
  const float k = std::clamp(1 - std::exp(-14 * eng::Time::unscaledDeltaTime()), 0.0f, 1.0f);
  std::set<int32_t> present;
  if (authority)
    for (int32_t p : rt->GetConnectedPlayerIds()) present.insert(p);
  // Expired ids are collected and erased after the loop, because erasing the current entry would
  // invalidate the iterator the loop goes on with.
  std::vector<std::string> gone;
  for (auto& [id, r] : remote) {
    eng::GameObject* go = r.gameObject.get();
    if (!go || (r.expires > 0 && r.expires < now)) {
      gone.push_back(id);
      continue;
    }
    eng::Rigidbody2D* rb = r.body.get();
    if (rb && rb->simulated()) {
      // Other devices are led by the authority's states, while on the authority the proxy's own
      // physics decides and is reported.
      if (!authority && r.haveTarget) {
        Steer(go->transform(), *rb, r.targetPosition, r.targetRotation, r.targetVelocity, r.targetAngular, k);
      } else if (authority) {
        // Its owner still holds the real thing: the copy lasts as long as the owner stays.
        if (present.count(r.owner)) r.expires = now + LooseLifetime;
        // Each proxy has its own send time, apart from the common one StreamOwnItems uses for the
        // authority's real items.
        if (now >= r.nextStateSend) {
          r.nextStateSend = now + StateInterval;
          // The owner too: its real item follows the authority's place for it.
          rt->BroadcastExtensionFromHost(StateText(r.owner, id, r.itemId, go->transform(), *rb));
        }
      }
      continue;
    }
    // Held: at the owner's puppet, hidden without one.
    eng::Transform* puppet = nullptr;
    if (!rt || !rt->TryGetRemotePlayerTransform(r.owner, puppet) || !puppet) {
      // Only hidden, not removed: the proxy appears again when the puppet does, for example after
      // it was missing for a while.
      go->SetActive(false);
      continue;
    }
    go->SetActive(true);
    // A negative x scale means the puppet faces left, which mirrors the offset and the tilt. In
    // slot 0 with the puppet at x = 10, the proxy is at 10.48 tilted by -70 when facing right, and
    // at 9.52 tilted by 70 when facing left.
    const float f = puppet->lossyScale().x < 0 ? -1.0f : 1.0f;
    const float dx = r.slot == 0 ? 0.48f : r.slot == 1 ? -0.42f : 0;
    // Slots 0 and 1 sit at hand height on opposite sides, slot 2 above the middle, and higher
    // slots at the puppet's own position.
    const float dy = r.slot <= 1 ? 0.25f : r.slot == 2 ? 0.75f : 0;
    eng::Vector3 at = puppet->position();
    go->transform().SetPosition({at.x + f * dx, at.y + dy, at.z});
    go->transform().SetRotation(r.slot <= 1 ? (f > 0 ? -70.0f : 70.0f) : 0.0f);
  }
  for (const std::string& id : gone) {
    if (eng::GameObject* go = remote[id].gameObject.get()) eng::Engine::Destroy(go);
    remote.erase(id);
  }
  // Proxies are looked after even without a running session, so that expired ones still go; the
  // player's own items are only streamed or steered while it runs.
  if (!rt || !rt->IsRunning()) return;
  if (authority) {
    // The authority's own items are the reference for the others, so targets left from a time when
    // another device was the authority must not pull on them.
    ownTargets.clear();
    StreamOwnItems(rt, now);
  } else {
    SteerOwnItems(k);
  }
}
