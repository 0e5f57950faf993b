#pragma once
// Shows the other players what a player does with its items: picking one up
// into a slot ("IPICK"), dropping ("IDROP") and throwing it ("ITHROW"). The
// item stays a real item on its owner's device only; everyone else sees a
// proxy built from the item's template, held at the owner's puppet or loose
// under physics. The authority relays every action ("IACTR") and streams the
// loose things it simulates ("IASTATE") ten times a second to every player,
// the owner too: its world is the reference, so the owner's own item and the
// authority's own items follow that stream as the proxies do.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

class Body;
class Item;
class ZQMultiplayerRuntime;
namespace eng { class GameObject; class Rigidbody2D; }

class ZQMultiplayerItemActionSync : public eng::Component {
 public:
  static ZQMultiplayerItemActionSync* instance;
  static constexpr float LooseLifetime = 300, StreamedLifetime = 45, StateInterval = 0.1f;
  static constexpr float SnapDistance = 2.5f;

  struct RemoteItem {
    eng::Handle<eng::GameObject> gameObject;
    eng::Handle<eng::Rigidbody2D> body;
    int32_t owner = 0;
    int slot = 0;
    float expires = 0;
    std::string id, itemId;
    float nextStateSend = 0;
    eng::Vector2 targetPosition{};
    float targetRotation = 0;
    eng::Vector2 targetVelocity{};
    float targetAngular = 0;
    bool haveTarget = false;
  };
  static std::map<const Item*, std::string> localIds;
  // Loose world items exist on every device under the same stable key; the
  // authority grants each key to the first player that picks it up.
  static std::map<std::string, int32_t> claims;        // key -> player granted (authority)
  struct PendingClaim {
    std::string key;
    eng::Handle<Item> item;
  };
  static std::map<std::string, PendingClaim> pending;  // network id -> claim awaiting the answer
  static std::map<std::string, RemoteItem> remote;
  static int32_t sequence;
  // Where the authority has this device's own loose items (network id -> state).
  struct Target {
    eng::Vector2 position{}, velocity{};
    float rotation = 0, angular = 0;
    bool sleeping = false;
  };
  static std::map<std::string, Target> ownTargets;
  // Items this device made during a session outside a layer's generation (a
  // bought, crafted or spawned one): no other device has a twin of them, so
  // they are never claimed as a shared floor item nor keyed to one.
  static std::map<const Item*, eng::Handle<Item>> madeHere;

  // Hooks of the item code; no-ops outside a session or for another body.
  // BeforePickUp runs before an item is taken; false cancels the pick-up (the
  // authority's own player reaching for an item someone else was granted).
  static bool BeforePickUp(Body* body, Item* item);
  static void OnPickedUp(Body* body, Item* item, int slot);
  static void OnDropped(Body* body, Item* item);
  static void OnThrown(Body* body, Item* item);
  static bool IsManagedLocalItem(const Item* item);
  // Called as an item is made (Item::Awake).
  static void OnItemMade(Item* item);
  static bool MadeHere(const Item* item);

  static bool HandleServer(int32_t sender, const std::string& payload);
  static bool HandleClient(const std::string& payload);
  static void ResetSession();
  static void RegisterWithRouters();

  void Awake() override;
  void OnDestroy() override;
  void LateUpdate() override;

  // "0.###" numbers of this module's records.
  static std::string Number(float v);

 private:
  // Checks and applies a relayed action or a state; false when it was refused.
  static bool Apply(const std::string& payload);
  static bool HandleClaim(int32_t sender, const std::string& payload);
  static void ClaimAnswered(const std::string& networkId, bool granted);
  static void Announce(Item* item);
  static std::string NetworkIdOf(const Item* item);
  static RemoteItem* GetOrCreate(const std::string& networkId, const std::string& itemId);
  static void ApplyPick(int32_t owner, const std::string& id, const std::string& itemId, int slot);
  static void ApplyLoose(int32_t owner, const std::string& id, const std::string& itemId, const float* v,
                         float angular);
  static void ApplyState(int32_t owner, const std::string& id, const std::string& itemId, const float* v,
                         bool sleeping);
  static void SteerOwnItems(float k);
  static void StreamOwnItems(ZQMultiplayerRuntime* rt, float now);
};
