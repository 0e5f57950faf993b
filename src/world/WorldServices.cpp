/*
 * Passes sounds, item requests and body remarks to replaceable functions kept in one shared State.
 * Each request is first noted in a Recent ring and then handed to the installed function. Without
 * one, a sound goes to Sound::Play, an item is made from its template, and a remark is only
 * recorded.
 */
#include "world/WorldServices.h"

#include <algorithm>

#include "core/Sound.h"
#include "core/Utils.h"
#include "engine/core/GameObject.h"
#include "items/Item.h"
#include "engine/core/Statics.h"
#include "engine/core/Templates.h"

namespace world_services {

namespace {
// The last 256 entries, kept as a ring (a busy fluid step asks for thousands
// of sounds); put back in order, oldest first, when read.
template <class T>
struct Recent {
  std::vector<T> v;
  size_t head = 0;  // the oldest entry once the ring is full
  void Add(T item) {
    if (v.size() < 256) {
      v.push_back(std::move(item));
      return;
    }
    // The ring is full, so the oldest entry gives way and head moves to the next oldest; after
    // slot 255 it returns to 0.
    v[head] = std::move(item);
    head = (head + 1) % v.size();
  }
  const std::vector<T>& Ordered() {
    // With head at 3, v[3] comes to the front and v[0] to v[2] go to the end. Resetting head keeps
    // the next Add overwriting the oldest entry.
    std::rotate(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(head), v.end());
    head = 0;
    return v;
  }
  void clear() {
    v.clear();
    head = 0;
  }
};
struct State {
  std::function<void(const WorldSound&)> soundSink;
  std::function<eng::GameObject*(const std::string&, eng::Vector2, float)> itemFactory;
  Recent<WorldSound> sounds;
  Recent<CreatedItem> items;
  std::function<void(Body*, const std::string&)> remarkSink;
  Recent<std::string> remarks;
};
State& S() {
  static State s;
  static bool registered = false;
  if (!registered) {
    registered = true;
    // Drops the installed functions and the records together. The flag lives outside State, so a
    // reset does not lead to a second registration.
    eng::Statics::RegisterReset("world_services", [] { S() = State{}; });
  }
  return s;
}
template <class T>
void Remember(Recent<T>& r, T item) {
  r.Add(std::move(item));
}
}  // namespace

void PlaySound(const std::string& clip, eng::Vector2 pos) {
  if (clip.empty()) return;
  WorldSound s{clip, pos, true};
  Remember(S().sounds, s);
  if (S().soundSink) S().soundSink(s);
  else Sound::Play(clip, pos);
}

void SetSoundSink(std::function<void(const WorldSound&)> sink) { S().soundSink = std::move(sink); }

eng::GameObject* CreateItem(const std::string& id, eng::Vector2 pos, float condition) {
  // Noted before the item is made, so a request that yields no object is on record too.
  Remember(S().items, CreatedItem{id, pos, condition});
  if (S().itemFactory) return S().itemFactory(id, pos, condition);
  // An item id names its object template (or a mod's custom item).
  eng::GameObject* go = Utils::Create(id, pos.x, pos.y, 0);
  // A negative condition, the default, leaves the item as its template made it.
  if (go)
    if (auto* it = go->GetComponent<Item>(); it && condition >= 0) it->SetCondition(condition);
  return go;
}

void SetItemFactory(std::function<eng::GameObject*(const std::string&, eng::Vector2, float)> f) {
  S().itemFactory = std::move(f);
}

void BodyRemark(Body* body, const std::string& what) {
  Remember(S().remarks, what);
  if (S().remarkSink) S().remarkSink(body, what);
}
void SetBodyRemarkSink(std::function<void(Body*, const std::string&)> sink) { S().remarkSink = std::move(sink); }
const std::vector<std::string>& RecentRemarks() { return S().remarks.Ordered(); }

const std::vector<WorldSound>& RecentSounds() { return S().sounds.Ordered(); }
const std::vector<CreatedItem>& RecentItems() { return S().items.Ordered(); }
void ClearRecent() {
  S().sounds.clear();
  S().items.clear();
  S().remarks.clear();
}

}  // namespace world_services
