// The held pairing (PhysicsWorld::HoldContactsUntilStep): the pairs found
// before a step, kept by proxy id until the step makes their contacts.
//
// A layer's population makes each object where it is built (the origin) and
// places it afterwards, so until the step every new proxy meets all earlier
// ones there: hundreds of pairs per object, nearly all of which the step
// leaves out once the poses are synced. The pairs are found as the native
// pairing finds them, in its order, and checked as the pairing checks them,
// but each proxy's side of the checks is read once from a table by proxy id,
// and a pair is kept as two ids with nothing recorded per collider.
#include <algorithm>

#include "engine/physics/NativeMembers.h"
#include "engine/physics/PhysicsNative.h"
#include "engine/physics/ProxyPairing.h"

namespace eng {

namespace {

// A joint between the two bodies that keeps them from colliding (each joint
// is on both bodies' lists, so either list answers).
bool JointRefuses(const b2Body* listed, const b2Body* other) {
  for (const b2JointEdge* j = const_cast<b2Body*>(listed)->GetJointList(); j; j = j->next)
    if (j->other == other && !j->joint->GetCollideConnected()) return true;
  return false;
}

}  // namespace

void PhysicsWorld::Impl::NoteHeldDynamic(int32 id) {
  const auto at = static_cast<size_t>(id);
  if (at >= heldDynamicIn.size()) heldDynamicIn.resize(at + 1 + heldDynamicIn.size() / 2, 0);
  if (heldDynamicIn[at]) return;
  heldDynamicIn[at] = 1;
  heldDynamic.push_back(id);
}

// Every side read while held is read in the hold, so it agrees with the
// proxies noted here and in the move buffer.
void PhysicsWorld::Impl::StartHold() {
  StalePairSides();
  heldDynamic.clear();
  heldDynamicIn.clear();
  for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
    if (b->GetType() != b2_dynamicBody) continue;
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
      const b2FixtureProxy* proxies = f->*Reach(ProxiesOf{});
      for (int32 i = 0, n = f->*Reach(ProxyCountOf{}); i < n; ++i) NoteHeldDynamic(proxies[i].proxyId);
    }
  }
}

const PhysicsWorld::Impl::PairSide& PhysicsWorld::Impl::PairSideOf(const b2DynamicTree& tree, int32 id) {
  if (static_cast<size_t>(id) >= pairSides.size()) pairSides.resize(static_cast<size_t>(id) + 1 + pairSides.size() / 2);
  PairSide& s = pairSides[static_cast<size_t>(id)];
  const void* proxy = tree.GetUserData(id);
  if (s.epoch == pairSideEpoch && s.proxy == proxy) return s;
  const b2Fixture* f = static_cast<const b2FixtureProxy*>(proxy)->fixture;
  const ColliderRec* rec = RecOf(f);
  s.proxy = proxy;
  s.body = f->GetBody();
  s.epoch = pairSideEpoch;
  s.dynamic = s.body->GetType() == b2_dynamicBody;
  s.filtered = rec != nullptr;
  s.layer = static_cast<uint8_t>(rec ? rec->layer & 31 : 0);
  s.group = rec ? FilterGroup(rec) : 0;
  return s;
}

// The checks of the pairing (see `Pairer` in PhysicsWorld.cpp) and of the
// contact filter, on the two sides; a joint that refuses the pair now leaves
// it out as the manager would leave it out now.
void PhysicsWorld::Impl::HoldMovedPairs() {
  auto& cm = const_cast<b2ContactManager&>(world.GetContactManager());
  b2BroadPhase& bp = cm.m_broadPhase;
  const b2DynamicTree& tree = bp.*Reach(TreeOf{});
  int32* moves = bp.*Reach(MovesOf{});
  int32& moveCount = bp.*Reach(MoveCountOf{});
  for (int32 i = 0; i < moveCount; ++i) {
    if (moves[i] == b2BroadPhase::e_nullProxy) continue;
    const auto* proxy = static_cast<const b2FixtureProxy*>(tree.GetUserData(moves[i]));
    if (proxy->fixture->GetBody()->GetType() == b2_dynamicBody) NoteHeldDynamic(moves[i]);
  }
  auto passes = [this](const PairSide& a, const PairSide& b) {
    if (a.body == b.body || (!a.dynamic && !b.dynamic)) return false;
    if (a.filtered && b.filtered && !LayersAndGroupsMeet(a.layer, a.group, b.layer, b.group)) return false;
    return !JointRefuses(b.body, a.body);
  };
  if (ProxyPairing::PairMovedProxies(bp, pairScratch)) {
    for (const auto& [a, b] : pairScratch) {
      const int32 ia = static_cast<const b2FixtureProxy*>(a)->proxyId;
      const int32 ib = static_cast<const b2FixtureProxy*>(b)->proxyId;
      const PairSide sa = PairSideOf(tree, ia);
      if (passes(sa, PairSideOf(tree, ib))) heldPairs.emplace_back(ia, ib);
    }
    pairScratch.clear();
    return;
  }
  // As `b2BroadPhase::UpdatePairs`: each moved proxy queries the tree with its
  // fat box, never meets itself, and meets another moved proxy only from the
  // query of the larger id; the pair is the smaller id first. Checking a pair
  // as it is found changes nothing the queries read, so the order is the
  // native one, which checks them all after the queries.
  struct Query {
    Impl* w;
    const b2DynamicTree* tree;
    int32 self;
    PairSide side;
    bool jointed;
    bool QueryCallback(int32 id) {
      if (id == self) return true;
      if (tree->WasMoved(id) && id > self) return true;
      const PairSide& other = w->PairSideOf(*tree, id);
      if (side.body == other.body || (!side.dynamic && !other.dynamic)) return true;
      const bool selfFirst = self < id;
      const PairSide& a = selfFirst ? side : other;
      const PairSide& b = selfFirst ? other : side;
      if (a.filtered && b.filtered && !w->LayersAndGroupsMeet(a.layer, a.group, b.layer, b.group)) return true;
      if (jointed && JointRefuses(side.body, other.body)) return true;
      w->heldPairs.emplace_back(std::min(id, self), std::max(id, self));
      return true;
    }
  };
  // The walk of `b2DynamicTree::Query` (the same order), which fetches both
  // children of a node it enters: at the origin a query enters most of the
  // crowd's nodes, scattered over the tree's array.
  const b2TreeNode* nodes = tree.*Reach(NodesOf{});
  const int32 root = tree.*Reach(RootOf{});
  std::vector<int32>& stack = pairStack;
  // Two sides that are not dynamic never pair, so the query of a proxy that is
  // not dynamic enters only the nodes above a dynamic leaf, marked once per
  // pairing: it meets the same dynamic leaves in the same order.
  bool marked = false;
  auto markAboveDynamic = [&] {
    marked = true;
    if (++dynamicMark == 0) {
      std::fill(dynamicMarks.begin(), dynamicMarks.end(), 0);
      dynamicMark = 1;
    }
    if (dynamicMarks.size() < static_cast<size_t>(tree.*Reach(NodeCapacityOf{})))
      dynamicMarks.resize(static_cast<size_t>(tree.*Reach(NodeCapacityOf{})), 0);
    for (int32 id : heldDynamic) {
      // A gone proxy's node is free (-1) or reused as a branch (above 0).
      if (nodes[id].height != 0) continue;
      for (int32 n = id; n != b2_nullNode && dynamicMarks[static_cast<size_t>(n)] != dynamicMark; n = nodes[n].parent)
        dynamicMarks[static_cast<size_t>(n)] = dynamicMark;
    }
  };
  for (int32 i = 0; i < moveCount; ++i) {
    const int32 self = moves[i];
    if (self == b2BroadPhase::e_nullProxy) continue;
    Query q{this, &tree, self, PairSideOf(tree, self), false};
    q.jointed = const_cast<b2Body*>(q.side.body)->GetJointList() != nullptr;
    const b2AABB box = tree.GetFatAABB(self);
    const bool dynamicOnly = !q.side.dynamic;
    if (dynamicOnly && !marked) markAboveDynamic();
    stack.clear();
    stack.push_back(root);
    while (!stack.empty()) {
      const int32 id = stack.back();
      stack.pop_back();
      if (id == b2_nullNode) continue;
      if (dynamicOnly && dynamicMarks[static_cast<size_t>(id)] != dynamicMark) continue;
      const b2TreeNode& node = nodes[id];
      if (!b2TestOverlap(node.aabb, box)) continue;
      if (node.IsLeaf()) {
        q.QueryCallback(id);
        continue;
      }
      __builtin_prefetch(nodes + node.child1);
      __builtin_prefetch(nodes + node.child2);
      stack.push_back(node.child1);
      stack.push_back(node.child2);
    }
  }
  for (int32 i = 0; i < moveCount; ++i)
    if (moves[i] != b2BroadPhase::e_nullProxy) const_cast<b2DynamicTree&>(tree).ClearMoved(moves[i]);
  moveCount = 0;
}

// Until the step nothing reads or updates a contact; what would end one before
// the step (a fixture removed, or a body's type or enabled state changed)
// drops its held pairs, as the native call would destroy the contacts unseen,
// and its proxies pair again later either way. So the held pairs make the same
// contacts in the same order, only later. The first contact update of a step
// destroys, without a callback, a contact whose fat boxes are apart when one
// of its bodies is awake and not static (an update only ever wakes bodies):
// those are not made at all, and the rest keep their order in every list.
void PhysicsWorld::Impl::DropHeld(ColliderRec* rec, const std::vector<uint64_t>* parts) {
  if (heldPairs.empty()) return;
  const auto held = static_cast<uint32_t>(heldPairs.size());
  for (const auto& [part, f] : rec->fixtures) {
    if (parts && std::find(parts->begin(), parts->end(), part) == parts->end()) continue;
    const b2FixtureProxy* proxies = f->*Reach(ProxiesOf{});
    for (int32 i = 0, n = f->*Reach(ProxyCountOf{}); i < n; ++i) {
      const auto id = static_cast<size_t>(proxies[i].proxyId);
      if (id >= heldDropped.size()) heldDropped.resize(id + 1 + heldDropped.size() / 2, 0);
      heldDropped[id] = held;
    }
  }
}

void PhysicsWorld::Impl::MakeHeldContacts() {
  if (heldPairs.empty()) return;
  auto& cm = const_cast<b2ContactManager&>(world.GetContactManager());
  auto active = [](const b2Body* b) { return b->IsAwake() && b->GetType() != b2_staticBody; };
  auto dropped = [this](int32 id, uint32_t at) {
    return static_cast<size_t>(id) < heldDropped.size() && at < heldDropped[static_cast<size_t>(id)];
  };
  for (uint32_t at = 0, n = static_cast<uint32_t>(heldPairs.size()); at < n; ++at) {
    const auto [ia, ib] = heldPairs[at];
    if (dropped(ia, at) || dropped(ib, at)) continue;
    void* a = cm.m_broadPhase.GetUserData(ia);
    void* b = cm.m_broadPhase.GetUserData(ib);
    const auto* pa = static_cast<b2FixtureProxy*>(a);
    const auto* pb = static_cast<b2FixtureProxy*>(b);
    if ((active(pa->fixture->GetBody()) || active(pb->fixture->GetBody())) && !cm.m_broadPhase.TestOverlap(ia, ib))
      continue;
    contactIndex.AddPair(cm, a, b, steps);
  }
  heldPairs.clear();
  heldDropped.clear();
}

}  // namespace eng
