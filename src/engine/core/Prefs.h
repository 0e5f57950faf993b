#pragma once
// The key-value preference store: integers, floats and strings by key, flushed
// by Save to one file in the data folder with an atomic replace.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace eng {

class PreferenceStore {
 public:
  explicit PreferenceStore(std::filesystem::path file);
  // Reads the file. A file that cannot be read or parsed is reported, moved
  // aside as "<name>.corrupt" and replaced by an empty store; single bad values
  // (wrong type, out of range, not finite) are reported and written to
  // "<name>.corrupt" while the good ones load.
  void Load();
  bool Save();

  int GetInt(const std::string& key, int def = 0);
  float GetFloat(const std::string& key, float def = 0);
  std::string GetString(const std::string& key, const std::string& def = "");
  void SetInt(const std::string& key, int v);
  // A value that is not finite is refused with a warning.
  void SetFloat(const std::string& key, float v);
  void SetString(const std::string& key, const std::string& v);
  bool HasKey(const std::string& key);
  void DeleteKey(const std::string& key);
  void DeleteAll();

  // Call counters, so callers' caching can be measured.
  struct Stats {
    uint64_t gets = 0, sets = 0, has = 0, deletes = 0, saves = 0;
  };
  const Stats& stats() const { return stats_; }
  void ResetStats() { stats_ = {}; }
  const std::filesystem::path& file() const { return file_; }

 private:
  enum class Kind { Int, Float, String };
  struct Value {
    Kind kind = Kind::Int;
    int i = 0;
    float f = 0;
    std::string s;
  };
  std::filesystem::path file_;
  std::map<std::string, Value> values_;
  Stats stats_;
  bool keepFile_ = false;  // an unusable file could not be moved aside: never overwrite it
  bool keepFileReported_ = false;
};

// Facade over the running engine's store.
class PlayerPrefs {
 public:
  static int GetInt(const std::string& key, int def = 0);
  static float GetFloat(const std::string& key, float def = 0);
  static std::string GetString(const std::string& key, const std::string& def = "");
  static void SetInt(const std::string& key, int v);
  static void SetFloat(const std::string& key, float v);
  static void SetString(const std::string& key, const std::string& v);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  static bool Save();
  static PreferenceStore& store();
};

}  // namespace eng
