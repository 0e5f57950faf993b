/*
 * Serves preferences from memory, with one map per value type and one for key presence. A read
 * looks in its value map, then checks presence, and asks the store for the value only if the key
 * exists. A write goes to the store first and then replaces what the maps hold for that key.
 */
#include "core/ZQPrefs.h"

#include <unordered_map>

#include "engine/core/Prefs.h"
#include "engine/core/Statics.h"

namespace {

// A key read under two types can sit in two value maps at once. In has, false means known to be
// absent, while no entry means the store has not been asked.
struct PrefCache {
  std::unordered_map<std::string, int> ints;
  std::unordered_map<std::string, float> floats;
  std::unordered_map<std::string, std::string> strings;
  std::unordered_map<std::string, bool> has;
};

// Never replaced; a reset (a new process, in tests) empties it. A plain
// static rather than a function-local one: reads are per-frame hot paths.
PrefCache g_cache;
const bool kRegistered = [] {
  eng::Statics::RegisterReset("ZQPrefs", [] {
    g_cache.ints.clear();
    g_cache.floats.clear();
    g_cache.strings.clear();
    g_cache.has.clear();
  });
  return true;
}();
inline PrefCache& C() { return g_cache; }

eng::PreferenceStore& Store() { return eng::PlayerPrefs::store(); }

// A default for an absent key is returned but not cached, so callers may use different ones:
// GetInt("a", 5) gives 5 and a later GetInt("a", 7) gives 7.
template <class Map, class Read>
auto ReadThrough(Map& map, const std::string& key, typename Map::mapped_type def, Read read) {
  if (auto it = map.find(key); it != map.end()) return it->second;
  if (!ZQPrefs::HasKey(key)) return def;
  auto v = read(def);
  map[key] = v;
  return v;
}

}  // namespace

bool ZQPrefs::HasKey(const std::string& key) {
  auto& c = C();
  if (auto it = c.has.find(key); it != c.has.end()) return it->second;
  bool h = Store().HasKey(key);
  c.has[key] = h;
  return h;
}

int ZQPrefs::GetInt(const std::string& key, int def) {
  return ReadThrough(C().ints, key, def, [&](int d) { return Store().GetInt(key, d); });
}

float ZQPrefs::GetFloat(const std::string& key, float def) {
  return ReadThrough(C().floats, key, def, [&](float d) { return Store().GetFloat(key, d); });
}

std::string ZQPrefs::GetString(const std::string& key, const std::string& def) {
  return ReadThrough(C().strings, key, def, [&](const std::string& d) { return Store().GetString(key, d); });
}

void ZQPrefs::SetInt(const std::string& key, int value) {
  Store().SetInt(key, value);
  // Drops values cached under the other types, so an earlier GetString result does not outlive
  // this write.
  Forget(key);
  C().ints[key] = value;
  C().has[key] = true;
}

void ZQPrefs::SetFloat(const std::string& key, float value) {
  Store().SetFloat(key, value);
  Forget(key);
  C().floats[key] = value;
  C().has[key] = true;
}

void ZQPrefs::SetString(const std::string& key, const std::string& value) {
  Store().SetString(key, value);
  Forget(key);
  C().strings[key] = value;
  C().has[key] = true;
}

void ZQPrefs::DeleteKey(const std::string& key) {
  Store().DeleteKey(key);
  Forget(key);
  // Remembering the absence lets later reads return their default without asking the store.
  C().has[key] = false;
}

void ZQPrefs::DeleteAll() {
  Store().DeleteAll();
  auto& c = C();
  c.ints.clear();
  c.floats.clear();
  c.strings.clear();
  // Presence is emptied too, so the next lookup of a key asks the store again.
  c.has.clear();
}

void ZQPrefs::Save() { Store().Save(); }

void ZQPrefs::Forget(const std::string& key) {
  auto& c = C();
  c.ints.erase(key);
  c.floats.erase(key);
  c.strings.erase(key);
}

bool ZQPrefs::Cached(Map m, const std::string& key) {
  auto& c = C();
  switch (m) {
    case Map::Ints: return c.ints.count(key) != 0;
    case Map::Floats: return c.floats.count(key) != 0;
    case Map::Strings: return c.strings.count(key) != 0;
    // A key remembered as absent counts as cached here as well.
    case Map::Has: return c.has.count(key) != 0;
  }
  return false;
}
