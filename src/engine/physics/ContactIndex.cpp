#include "engine/physics/ContactIndex.h"

#include <algorithm>
#include <utility>

namespace eng {

namespace {
// A body's contact list is private to the native world. An explicit
// instantiation may name a private member, so this reaches it without
// touching the library's headers.
template <b2ContactEdge* b2Body::*Member>
struct ContactListAccess {
  friend b2ContactEdge*& ContactListOf(b2Body& body) { return body.*Member; }
};
template struct ContactListAccess<&b2Body::m_contactList>;
b2ContactEdge*& ContactListOf(b2Body& body);
}  // namespace

uint64_t ContactIndex::Side(const b2Fixture* f, int32 child) {
  const uint64_t p = reinterpret_cast<uintptr_t>(f);
  if (p >> 48 || child < 0 || child >= (1 << 16)) return 0;
  return p << 16 | static_cast<uint64_t>(child);
}

ContactIndex::Key ContactIndex::KeyOf(const b2Fixture* fa, int32 ia, const b2Fixture* fb, int32 ib) {
  uint64_t x = Side(fa, ia), y = Side(fb, ib);
  if (!x || !y) return {};
  if (y < x) std::swap(x, y);
  return {x, y};
}

size_t ContactIndex::Hash(const Key& k) {
  uint64_t h = k.lo * 0x9E3779B97F4A7C15ull ^ k.hi * 0xC2B2AE3D27D4EB4Full;
  return static_cast<size_t>(h ^ (h >> 29));
}

bool ContactIndex::Contains(const Key& k) const {
  if (slots_.empty()) return false;
  const size_t mask = slots_.size() - 1;
  for (size_t i = Hash(k) & mask;; i = (i + 1) & mask) {
    if (slots_[i].lo == 0) return false;
    if (slots_[i] == k) return true;
  }
}

bool ContactIndex::Insert(const Key& k) {
  if (k.lo == 0) return false;
  if ((count_ + 1) * 2 > slots_.size()) {  // at most half full
    std::vector<Key> old(std::max<size_t>(1024, slots_.size() * 4));
    old.swap(slots_);
    count_ = 0;
    for (const Key& o : old)
      if (o.lo) Insert(o);
  }
  const size_t mask = slots_.size() - 1;
  for (size_t i = Hash(k) & mask;; i = (i + 1) & mask) {
    if (slots_[i].lo == 0) {
      slots_[i] = k;
      ++count_;
      return true;
    }
    if (slots_[i] == k) return true;  // never: the native world makes one contact per pair
  }
}

bool ContactIndex::Valid(const b2ContactManager& cm, int steps) const {
  return built_ && steps_ == steps && count_ == static_cast<size_t>(cm.m_contactCount);
}

bool ContactIndex::Rebuild(const b2ContactManager& cm, int steps) {
  size_t want = 1024;
  while (want < static_cast<size_t>(cm.m_contactCount) * 4) want *= 2;
  slots_.assign(want, Key{});
  count_ = 0;
  built_ = false;
  walked_ = 0;
  for (const b2Contact* c = cm.m_contactList; c; c = c->GetNext())
    if (!Insert(KeyOf(c))) return false;
  built_ = true;
  steps_ = steps;
  return true;
}

void ContactIndex::Made(const b2ContactManager& cm) {
  if (!Insert(KeyOf(cm.m_contactList))) built_ = false;
}

void ContactIndex::AddPair(b2ContactManager& cm, void* a, void* b, int steps) {
  auto* pa = static_cast<b2FixtureProxy*>(a);
  auto* pb = static_cast<b2FixtureProxy*>(b);
  b2Body* bodyB = pb->fixture->GetBody();
  const Key key = KeyOf(pa->fixture, pa->childIndex, pb->fixture, pb->childIndex);
  const int32 before = cm.m_contactCount;
  if (!Valid(cm, steps)) {
    built_ = false;  // once stale, stale until made again: a later count may match by chance
    // The native call looks for the pair in B's list: a short one is walked as it is.
    size_t listed = 0;
    const b2ContactEdge* e = bodyB->GetContactList();
    for (; e && listed <= kShortList; e = e->next) ++listed;
    if (e) {  // a long one: counted to its end, the walk the set would spare
      for (; e; e = e->next) ++listed;
      walked_ += listed;
    }
    if (listed <= kShortList || key.lo == 0 || walked_ < static_cast<size_t>(cm.m_contactCount) ||
        !Rebuild(cm, steps)) {
      cm.AddPair(a, b);
      return;
    }
  } else if (key.lo == 0) {
    cm.AddPair(a, b);
    if (cm.m_contactCount != before) Made(cm);
    return;
  }
  if (Contains(key)) return;  // the walk would find it and return
  // Not there: the native call walks an empty list and puts the new contact at
  // its head; the rest of the list goes back behind it.
  b2ContactEdge*& list = ContactListOf(*bodyB);
  b2ContactEdge* rest = list;
  list = nullptr;
  cm.AddPair(a, b);
  if (list) {
    list->next = rest;
    if (rest) rest->prev = list;
  } else {
    list = rest;
  }
  if (cm.m_contactCount != before) Made(cm);
}

}  // namespace eng
