#pragma once
// Engine-private: the broad phase's pairing of moved proxies, for a layer's
// worth of new grid boxes.
//
// The native pairing queries the tree with every moved proxy. When a new
// layer's chunk bodies are built, tens of thousands of fixed (static) boxes
// are moved proxies, and each query walks the tree to find its neighbours,
// only for every pair of two fixed bodies to be refused afterwards (neither
// can move, so no contact is made). `PairMovedProxies` gives the same pairs
// in the same order, minus those of two bodies neither of which is dynamic:
// a fixed proxy is matched only against the dynamic ones, in the order the
// native query of the tree would have met them.
#include <box2d/box2d.h>

#include <cstddef>
#include <utility>
#include <vector>

namespace eng {

struct ProxyPairing {
  // Below this many moved proxies of fixed bodies the native pairing is used:
  // its queries are then cheaper than a walk of the whole tree.
  static constexpr std::size_t kMinFixed = 1024;
  // Tests switch this off to compare with the native pairing.
  static bool enabled;

  // The pairs `b2BroadPhase::UpdatePairs` would hand to its callback (the
  // proxies' user data, smaller proxy first), leaving out pairs of two
  // bodies that are both not dynamic; the move buffer is emptied as the
  // native call empties it. False (nothing done) when the native call
  // should run instead.
  static bool PairMovedProxies(b2BroadPhase& bp, std::vector<std::pair<void*, void*>>& pairs);
};

}  // namespace eng
