#pragma once
// Engine-private: read access to members the physics library keeps private
// (the broad phase's tree and move buffer, the tree's nodes, a fixture's
// proxies), for the pairing code that must walk them in the library's order.
// An explicit instantiation may name private members; the pointer-to-member
// it yields is reached through `Reach(Tag{})`. Each source that includes this
// gets its own copy (the tags live in an unnamed namespace).
#include <box2d/box2d.h>

namespace eng {
namespace {

template <typename Tag, typename Tag::type Member>
struct Expose {
  friend typename Tag::type Reach(Tag) { return Member; }
};
struct TreeOf {
  using type = b2DynamicTree b2BroadPhase::*;
  friend type Reach(TreeOf);
};
struct MovesOf {
  using type = int32* b2BroadPhase::*;
  friend type Reach(MovesOf);
};
struct MoveCountOf {
  using type = int32 b2BroadPhase::*;
  friend type Reach(MoveCountOf);
};
struct NodesOf {
  using type = b2TreeNode* b2DynamicTree::*;
  friend type Reach(NodesOf);
};
struct RootOf {
  using type = int32 b2DynamicTree::*;
  friend type Reach(RootOf);
};
struct NodeCapacityOf {
  using type = int32 b2DynamicTree::*;
  friend type Reach(NodeCapacityOf);
};
struct ProxiesOf {
  using type = b2FixtureProxy* b2Fixture::*;
  friend type Reach(ProxiesOf);
};
struct ProxyCountOf {
  using type = int32 b2Fixture::*;
  friend type Reach(ProxyCountOf);
};
template struct Expose<TreeOf, &b2BroadPhase::m_tree>;
template struct Expose<MovesOf, &b2BroadPhase::m_moveBuffer>;
template struct Expose<MoveCountOf, &b2BroadPhase::m_moveCount>;
template struct Expose<NodesOf, &b2DynamicTree::m_nodes>;
template struct Expose<RootOf, &b2DynamicTree::m_root>;
template struct Expose<NodeCapacityOf, &b2DynamicTree::m_nodeCapacity>;
template struct Expose<ProxiesOf, &b2Fixture::m_proxies>;
template struct Expose<ProxyCountOf, &b2Fixture::m_proxyCount>;

}  // namespace
}  // namespace eng
