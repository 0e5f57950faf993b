#pragma once
// Engine-private: the native records behind the physics components. Only the
// engine's physics sources include this header.
#include <box2d/box2d.h>
#include <box2d/b2_distance.h>

#include <map>
#include <memory>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/physics/Collider2D.h"
#include "engine/physics/ContactIndex.h"
#include "engine/core/Handle.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/core/Transform.h"

namespace eng {

struct ColliderRec;
struct JointRec;

// A native body: a Rigidbody2D's, or the static body of a collider without one.
struct BodyRec {
  Rigidbody2D* rb = nullptr;        // null for a collider's own static body
  ColliderRec* staticOwner = nullptr;
  b2Body* body = nullptr;
  Vector2 lastPos{};
  float lastRot = 0;
  // The last sync found a finite pose: lastPos and lastRot are then its transform's.
  bool poseSynced = false;
  // The step's sync found the transform where the last write-back left it,
  // and that write-back's native pose: writing the same pose again is a no-op.
  bool poseUnchanged = false;
  bool written = false;
  b2Vec2 writtenPos{0, 0};
  float writtenAngle = 0;
  bool hasMove = false, hasMoveRot = false;
  Vector2 moveTarget{};
  float moveRot = 0;
  std::vector<ColliderRec*> colliders;
  std::vector<JointRec*> joints;  // built joints attached to this body
  size_t slot = 0;                // place in the world's body list
  // How many objects lie above its object, as of the transform epoch `depthEpoch`.
  int depth = 0;
  uint64_t depthEpoch = ~uint64_t{0};
  Transform& transform() const;
};

struct ColliderRec {
  Collider2D* c = nullptr;
  BodyRec* owner = nullptr;
  std::unique_ptr<BodyRec> ownBody;  // when there is no rigidbody
  std::vector<std::pair<uint64_t, b2Fixture*>> fixtures;  // (part, fixture)
  Affine2D builtRel{};
  bool built = false;
  bool queued = false;
  size_t slot = 0;  // place in the world's collider list
  bool fullDirty = true;
  bool partsDirty = false;
  int layer = 0;
  bool trigger = false;
  bool gridCells = false;  // a tile grid's boxes, which meet flush at their seams (set by the tilemap)
  // Who hears this collider's contacts, and whether none of them listens to
  // Stay (bit 0: collisions, bit 1: triggers); checked against the live list.
  std::vector<Handle<Component>> stayReceivers;
  uint8_t staySilent = 0;
  uint32_t stayEpoch = 0;
  // Places of its pairs in the world's touching list, ascending; valid while
  // `touchingGen` is the world's (the list is rebuilt every step).
  std::vector<uint32_t> touchingAt;
  uint32_t touchingGen = 0;
};

struct JointRec {
  Joint2D* j = nullptr;
  b2Joint* joint = nullptr;
  bool dirty = true;
  bool queued = false;     // in the world's list of joints to build
  uint64_t seq = 0;        // creation order: joints are built in it
  size_t slot = 0, dirtySlot = 0;
  BodyRec *bodyA = nullptr, *bodyB = nullptr;  // while built
};

// A touching pair of colliders in one step. Its points live in a pool owned
// by whoever holds the pair (the touching list or an event batch), so a step
// allocates nothing once the pools have grown.
struct ContactPair {
  Handle<Collider2D> a, b;
  bool trigger = false;
  Vector2 relVel{};        // velocity of b minus a
  uint32_t firstPoint = 0;  // normals from a towards b
  uint32_t pointCount = 0;
};
using PairKey = std::pair<uint64_t, uint64_t>;  // collider instance ids, smaller first
struct TouchingPair {
  PairKey key;
  ContactPair pair;
  bool gone = false;  // ended by a removed collider; dropped at the next step
};

struct PhysicsWorld::Impl {
  b2World world{b2Vec2(0, -9.81f)};
  b2Body* ground = nullptr;
  std::vector<BodyRec*> bodies;   // rigidbody records (owned by the components' native_)
  // Colliders keep their order (it decides the order shapes are rebuilt in):
  // a removal leaves a hole that the next walk closes.
  std::vector<ColliderRec*> colliders;
  size_t colliderHoles = 0;
  std::vector<ColliderRec*> dirty;
  std::vector<JointRec*> joints;       // any order; `seq` keeps creation order
  std::vector<JointRec*> dirtyJoints;  // waiting to be built, any order
  uint64_t nextJointSeq = 1;
  std::vector<TouchingPair> touching;  // sorted by key
  // Anything that could change which pairs touch or where: a contact begun or
  // ended, a fixture made or gone, a pose written, a filter changed. While it
  // stands still and no body is awake, the touching list and its points are
  // those of the last step (`GatherContacts` then only replays the Stays).
  uint64_t contactInputs = 0;
  // The transform epoch the last whole `SyncAll` saw (none after any change to
  // the bodies or colliders here); while it stands, every pose is as synced.
  uint64_t syncedEpoch = ~uint64_t{0};
  bool posesAsSynced = false;  // this step's sync was skipped for that
  void Unsynced() { syncedEpoch = ~uint64_t{0}; }
  uint64_t gatheredInputs = ~uint64_t{0};
  bool anyAwake = true;  // a body not static was awake before or after the step
  uint32_t touchingGen = 1;            // bumped whenever `touching` is rebuilt
  std::vector<ContactPoint2D> touchingPoints;
  // Velocities at the start of new contacts, in the order the native world reported them.
  std::vector<std::pair<PairKey, Vector2>> beginVelocity;
  struct Event {
    enum Kind { Enter, Stay, Exit } kind;
    ContactPair pair;  // points in the batch's pool
  };
  std::vector<Event> events;
  std::vector<ContactPoint2D> eventPoints;
  // Reused from step to step.
  struct Gathered {
    PairKey key;
    uint32_t seq;  // place in the native contact list
    b2Contact* contact;
    ColliderRec *a, *b;
    bool swap;
  };
  std::vector<Gathered> gathered;
  std::vector<TouchingPair> nextTouching;
  std::vector<ContactPoint2D> nextPoints;
  std::vector<uint32_t> exits;
  std::vector<Event> spareEvents;
  std::vector<ContactPoint2D> sparePoints;
  std::vector<Handle<Component>> receivers;  // a stack: nested dispatches push above
  std::vector<std::unique_ptr<Collision2D>> collisions;  // one per dispatch depth
  int dispatchDepth = 0;
  // Classes seen not to listen to Stay (bit 0: collisions, bit 1: triggers).
  std::unordered_map<const std::type_info*, uint8_t> silentTypes;
  uint32_t silentEpoch = 1;  // grows with every class found silent
  struct Saved {
    BodyRec* b;
    b2Vec2 pos, vel;
    float ang;
    bool restoreVel;
    int depth;
  };
  std::vector<Saved> saved;
  uint32_t layerMatrix[32];
  int steps = 0;
  bool stepping = false;
  std::unique_ptr<b2ContactFilter> filter;
  std::unique_ptr<b2ContactListener> listener;

  Impl();
  BodyRec* ResolveOwner(ColliderRec* rec);
  void Attach(ColliderRec* rec);
  void DestroyFixtures(ColliderRec* rec, const std::vector<uint64_t>* parts);
  void Build(ColliderRec* rec);
  void BuildParts(ColliderRec* rec, const std::vector<uint64_t>& parts);
  void CreateFixtures(ColliderRec* rec, const std::vector<ColliderShape>& shapes);
  void UpdateMass(BodyRec* b);
  void SyncBody(BodyRec* b);
  void ApplyBodySettings(BodyRec* b);
  void BuildJoint(JointRec* jr);
  void DestroyJoint(JointRec* jr);
  void QueueJoint(JointRec* jr);
  void UnqueueJoint(JointRec* jr);
  // The live colliders in order (closes the holes removals left).
  const std::vector<ColliderRec*>& LiveColliders();
  void Flush(bool syncTransforms);
  void SyncAll();
  void GatherContacts();
  // The Stays of an unchanged touching list, as a full gather would make them.
  void ReplayStays();
  // The touching pairs someone listens to, while nothing their answer reads changed.
  std::vector<uint32_t> stayPairs;
  uint64_t stayComponents = ~uint64_t{0}, stayPoses = ~uint64_t{0};
  uint32_t staySilentEpoch = 0, stayGen = 0;
  // Pairs the proxies waiting in the broad phase's move buffer.
  void PairNewProxies();
  static constexpr size_t kPairEvery = 4096;  // proxies made before a flush pairs them midway
  size_t unpairedProxies = 0;
  ContactIndex contactIndex;  // answers the pairing's "made already?" for long contact lists
  std::vector<std::pair<void*, void*>> pairScratch;  // a pairing's pairs (see ProxyPairing)
  // While held (PhysicsWorld::HoldContactsUntilStep), the pairs the pairing
  // passes to the contact manager wait here, in order, as proxy ids (the
  // smaller first). A proxy's entry in `heldDropped` is the count of held
  // pairs when its fixture went or its body's type or enabled state changed:
  // its pairs held before that are dropped.
  bool holdContacts = false;
  std::vector<std::pair<int32, int32>> heldPairs;
  std::vector<uint32_t> heldDropped;  // by proxy id
  // Each proxy's side of the pairing's checks, by proxy id, read once per
  // proxy instead of once per pair. An entry is good while it names the
  // proxy now at its id and `pairSideEpoch` is unchanged; anything that could
  // change a side (a fixture gone, a body's settings applied, a layer or the
  // layer matrix changed) moves the epoch on.
  struct PairSide {
    const void* proxy = nullptr;
    const b2Body* body = nullptr;
    uint32_t epoch = 0;
    int group = 0;
    uint8_t layer = 0;
    bool dynamic = false;
    bool filtered = false;  // has a record, so the layer and group rule applies
  };
  std::vector<PairSide> pairSides;
  std::vector<int32> pairStack;  // the held pairing's walk
  // While held, every proxy whose body is dynamic (and perhaps some that are
  // no longer, or are gone), each once: a proxy that is not dynamic pairs only
  // with dynamic ones, so its query enters only the nodes above these.
  // A proxy made, or whose body's type changes, passes through the move
  // buffer, where the held pairing notes it before any query.
  std::vector<int32> heldDynamic;
  std::vector<uint8_t> heldDynamicIn;  // by proxy id
  std::vector<uint32_t> dynamicMarks;  // by tree node: above a noted proxy in this pairing
  uint32_t dynamicMark = 0;
  void StartHold();
  void NoteHeldDynamic(int32 id);
  uint32_t pairSideEpoch = 1;
  void StalePairSides() {
    ++pairSideEpoch;
    ++contactInputs;
  }
  const PairSide& PairSideOf(const b2DynamicTree& tree, int32 id);
  // The held form of `PairNewProxies`: the native pairing's pairs, in its
  // order, that pass its checks now, kept for the step.
  void HoldMovedPairs();
  // The contact filter's layer and group rule.
  bool LayersAndGroupsMeet(int layerA, int groupA, int layerB, int groupB) const {
    if ((layerMatrix[layerA] & (1u << layerB)) == 0) return false;
    return groupA == 0 || groupA != groupB;
  }
  // A fixture that goes, or a body whose type or enabled state changes, ends
  // its contacts: its held pairs are dropped (all of them, or those of `parts`).
  void DropHeld(ColliderRec* rec, const std::vector<uint64_t>* parts);
  // At a step, once the poses are synced: makes the held pairs' contacts,
  // leaving out those the step's first contact update would destroy unseen.
  void MakeHeldContacts();
  bool IsTouching(const PairKey& key) const;
  bool StaySilent(ColliderRec* rec, bool trigger);
  void Dispatch(const Event& e, const std::vector<ContactPoint2D>& points);
};

inline b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
inline Vector2 FromB2(b2Vec2 v) { return {v.x, v.y}; }
inline ColliderRec* RecOf(const b2Fixture* f) {
  return reinterpret_cast<ColliderRec*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}
// The group the contact filter compares: the body's, 0 without a rigidbody.
inline int FilterGroup(const ColliderRec* rec) {
  const Rigidbody2D* rb = rec->owner ? rec->owner->rb : nullptr;
  return rb ? rb->group() : 0;
}
// Point containment that also counts the skin of edges and chains.
bool FixtureContainsPoint(const b2Fixture* f, Vector2 p);
// The pose of a body frame: position and rotation of a transform.
Affine2D BodyFrame(const Transform& t);

}  // namespace eng
