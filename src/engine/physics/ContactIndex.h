#pragma once
// Engine-private: the pairing's fast answer to "does this contact exist yet?".
//
// The native contact manager answers it by walking one body's contact list for
// every new pair. A new layer's objects sit where they were made (the origin)
// until the next step, so between steps each of them meets hundreds of others
// and every pair walks a list of about a thousand contacts. `ContactIndex::AddPair`
// makes exactly the contacts the native call makes, in the same order and with
// the same lists: once long lists are met it answers the walk from a set of the
// existing contacts and hands the native call an empty list to walk.
#include <box2d/box2d.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

class ContactIndex {
 public:
  // While the set is stale, a list this long or shorter is walked as the
  // native call walks it. The set is made again only once the long lists
  // walked since it was last made add up to the world's contacts, so making
  // it never costs more than the walks it spares (a step between every
  // pairing, as in play, makes it stale each time).
  static constexpr int kShortList = 48;

  // The native `AddPair(a, b)`, for two fixture proxies of different bodies.
  // `steps` counts the world's steps: a step makes and ends contacts unseen.
  void AddPair(b2ContactManager& cm, void* a, void* b, int steps);

 private:
  // The two sides (fixture address above, child below) of a contact, the
  // smaller first; 0 for a side that does not fit, which the set never holds.
  struct Key {
    uint64_t lo = 0, hi = 0;
    bool operator==(const Key& o) const { return lo == o.lo && hi == o.hi; }
  };
  static uint64_t Side(const b2Fixture* f, int32 child);
  static Key KeyOf(const b2Fixture* fa, int32 ia, const b2Fixture* fb, int32 ib);
  static Key KeyOf(const b2Contact* c) {
    return KeyOf(c->GetFixtureA(), c->GetChildIndexA(), c->GetFixtureB(), c->GetChildIndexB());
  }
  // Valid while no step ran and the manager's count is what this set saw:
  // outside a step only this pairing makes contacts, so a destroyed one
  // shows as a count below the set's size.
  bool Valid(const b2ContactManager& cm, int steps) const;
  // False (and the set stays stale) when a contact's key does not fit.
  bool Rebuild(const b2ContactManager& cm, int steps);
  void Made(const b2ContactManager& cm);

  // Open addressing, never erased from (a stale set is made again whole).
  bool Insert(const Key& k);  // false when it does not fit
  bool Contains(const Key& k) const;
  static size_t Hash(const Key& k);
  std::vector<Key> slots_;  // lo == 0: empty
  size_t count_ = 0;
  bool built_ = false;
  int steps_ = 0;
  size_t walked_ = 0;  // entries of long lists walked while stale
};

}  // namespace eng
