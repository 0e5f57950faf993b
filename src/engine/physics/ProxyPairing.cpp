#include "engine/physics/ProxyPairing.h"

#include <algorithm>
#include <cstdint>

#include "engine/physics/NativeMembers.h"

namespace eng {

bool ProxyPairing::enabled = true;

namespace {

bool Dynamic(const b2DynamicTree& tree, int32 id) {
  const auto* p = static_cast<const b2FixtureProxy*>(tree.GetUserData(id));
  return p->fixture->GetBody()->GetType() == b2_dynamicBody;
}

// Every leaf in the order the tree's queries meet leaves (a query only skips
// subtrees, never reorders them): the dynamic ones get their place.
struct RankWalk {
  const b2DynamicTree* tree;
  std::vector<int32>* rank;  // by proxy id; -1: not dynamic
  std::vector<int32>* dynamic;
  int32 next = 0;
  bool QueryCallback(int32 id) {
    if (static_cast<size_t>(id) >= rank->size()) rank->resize(static_cast<size_t>(id) + 1, -1);
    if (Dynamic(*tree, id)) {
      (*rank)[static_cast<size_t>(id)] = next;
      dynamic->push_back(id);
    }
    ++next;
    return true;
  }
};

// The native query's rule for a found proxy: never itself, and a pair of two
// moved proxies only from the query of the larger id.
struct TreeQuery {
  const b2DynamicTree* tree;
  int32 self;
  std::vector<std::pair<int32, int32>>* out;
  bool QueryCallback(int32 id) {
    if (id == self) return true;
    if (tree->WasMoved(id) && id > self) return true;
    out->emplace_back(std::min(id, self), std::max(id, self));
    return true;
  }
};

struct Candidates {
  std::vector<int32>* found;
  const b2DynamicTree* small;
  bool QueryCallback(int32 id) {
    found->push_back(static_cast<int32>(reinterpret_cast<intptr_t>(small->GetUserData(id))));
    return true;
  }
};

}  // namespace

bool ProxyPairing::PairMovedProxies(b2BroadPhase& bp, std::vector<std::pair<void*, void*>>& pairs) {
  if (!enabled) return false;
  b2DynamicTree& tree = bp.*Reach(TreeOf{});
  int32* moves = bp.*Reach(MovesOf{});
  int32& moveCount = bp.*Reach(MoveCountOf{});
  size_t fixed = 0;
  for (int32 i = 0; i < moveCount; ++i)
    if (moves[i] != b2BroadPhase::e_nullProxy && !Dynamic(tree, moves[i])) ++fixed;
  if (fixed < kMinFixed) return false;

  std::vector<int32> rank, dynamic;
  RankWalk walk{&tree, &rank, &dynamic};
  b2AABB everything;
  everything.lowerBound = {-b2_maxFloat, -b2_maxFloat};
  everything.upperBound = {b2_maxFloat, b2_maxFloat};
  tree.Query(&walk, everything);
  // The dynamic proxies in a tree of their own (its leaves are fattened once
  // more: it only proposes candidates, each tested on the real fat boxes).
  b2DynamicTree small;
  for (int32 id : dynamic) small.CreateProxy(tree.GetFatAABB(id), reinterpret_cast<void*>(static_cast<intptr_t>(id)));

  std::vector<std::pair<int32, int32>> ids;
  std::vector<int32> found;
  std::vector<std::pair<int32, int32>> ranked;
  for (int32 i = 0; i < moveCount; ++i) {
    const int32 q = moves[i];
    if (q == b2BroadPhase::e_nullProxy) continue;
    const b2AABB& box = tree.GetFatAABB(q);
    if (Dynamic(tree, q)) {
      TreeQuery query{&tree, q, &ids};
      tree.Query(&query, box);
      continue;
    }
    // A fixed proxy pairs only with dynamic ones: those whose fat boxes
    // overlap its own, in the tree's order.
    if (dynamic.empty()) continue;
    found.clear();
    Candidates cand{&found, &small};
    small.Query(&cand, box);
    ranked.clear();
    for (int32 p : found)
      if (b2TestOverlap(tree.GetFatAABB(p), box)) ranked.emplace_back(rank[static_cast<size_t>(p)], p);
    std::sort(ranked.begin(), ranked.end());
    for (const auto& [r, p] : ranked) {
      if (tree.WasMoved(p) && p > q) continue;
      ids.emplace_back(std::min(p, q), std::max(p, q));
    }
  }
  for (int32 i = 0; i < moveCount; ++i)
    if (moves[i] != b2BroadPhase::e_nullProxy) tree.ClearMoved(moves[i]);
  moveCount = 0;
  pairs.clear();
  pairs.reserve(ids.size());
  for (const auto& [a, b] : ids) pairs.emplace_back(tree.GetUserData(a), tree.GetUserData(b));
  return true;
}

}  // namespace eng
