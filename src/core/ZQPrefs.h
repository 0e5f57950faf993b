#pragma once
// The only road to the engine's preference store: a read-through,
// write-through cache. A value read once is served from memory; a key the
// store lacks is remembered as absent; writes reach the store at once, and
// only Save flushes it to disk. Main thread only.
#include <string>

class ZQPrefs {
 public:
  static bool HasKey(const std::string& key);
  static int GetInt(const std::string& key, int defaultValue = 0);
  static float GetFloat(const std::string& key, float defaultValue = 0);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  // Flushes the engine store to disk; nothing else.
  static void Save();
  // Drops the key from the three value maps (not from the presence map).
  static void Forget(const std::string& key);

  // Cache inspection (tests): whether a map holds the key, and its cached presence.
  enum class Map { Ints, Floats, Strings, Has };
  static bool Cached(Map m, const std::string& key);
};
