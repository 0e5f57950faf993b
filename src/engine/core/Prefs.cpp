/*
 * Keeps preferences in memory and exchanges them with a JSON file that has one section per value
 * kind. The constructor only records the path; Load fills the map, getters and setters work on
 * that map alone, and Save writes all of it back. Changes since the last Save are therefore lost
 * if the store is loaded again. When Load meets an unusable file it cannot move, it sets a flag
 * that makes Save refuse to write. The static facade forwards to the current engine's store.
 */
#include "engine/core/Prefs.h"

#include <climits>
#include <cmath>
#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"

namespace eng {

PreferenceStore::PreferenceStore(std::filesystem::path file) : file_(std::move(file)) {}

namespace {

constexpr uint64_t kMaxStoreBytes = 32u << 20;
// The order must match the Kind enum, because Load casts the section index to a Kind.
const char* const kSections[] = {"ints", "floats", "strings"};

}  // namespace

void PreferenceStore::Load() {
  values_.clear();
  keepFile_ = keepFileReported_ = false;
  // A missing file is a normal first start: the store stays empty and Save may create the file.
  if (!Files::Present(file_)) return;
  const std::string name = file_.filename().string();
  auto text = Files::ReadText(file_, kMaxStoreBytes);
  std::string err;
  json j;
  if (!text) {
    err = "unreadable or larger than " + std::to_string(kMaxStoreBytes) + " bytes";
  } else {
    j = ParseJson(*text, &err);
    // Text such as [1, 2] parses without error but has no sections to look up.
    if (err.empty() && !j.is_object()) err = "not a JSON object";
  }
  if (!err.empty()) {
    // The whole file is unusable: it moves aside, and the store starts empty.
    if (auto aside = Files::SetAside(file_)) {
      Log::Error("Preference store " + name + " is corrupt (" + err + "); kept as " +
                 aside->filename().string() + ", starting empty.");
    } else {
      // Blocks Save until the next Load, so the only copy of the unreadable data is not replaced.
      keepFile_ = true;
      Log::Error("Preference store " + name + " is corrupt (" + err +
                 ") and could not be moved aside; it is left as it is and not overwritten.");
    }
    return;
  }
  // One bad value costs only itself: the good ones load, the bad ones are
  // written aside with their section and key, as they were in the file.
  // Keys are unique within a section of the parsed file, so they are appended.
  json bad = json::object();
  // One slot per section, null until reject fills it; the loop that collects them after reading
  // tests for that.
  json badMembers[3];
  // Declared outside the loop because reject captures it by reference to pick the current
  // section's slot.
  int s = 0;
  auto reject = [&](const char* section, const std::string& key, const json& v, const std::string& why) {
    AppendMember(badMembers[s], key, v);
    Log::Warning("Preference store " + name + ": " + section + "/" + key + " " + why + "; set aside.");
  };
  for (s = 0; s < 3; ++s) {
    const char* section = kSections[s];
    auto it = j.find(section);
    if (it == j.end()) continue;
    if (!it->is_object()) {
      bad[section] = *it;
      Log::Warning("Preference store " + name + ": \"" + section + "\" is not an object; set aside.");
      continue;
    }
    for (auto& [k, v] : it->items()) {
      Value val;
      val.kind = static_cast<Kind>(s);
      if (val.kind == Kind::Int) {
        if (!v.is_number_integer()) { reject(section, k, v, "is not an integer"); continue; }
        auto i = v.get<int64_t>();
        // Values above the signed 64-bit range would wrap in the conversion: 18446744073709551615
        // would turn into -1 and pass. Forcing 2147483648 makes the range check below reject them.
        if (v.is_number_unsigned() && v.get<uint64_t>() > uint64_t(INT32_MAX)) i = int64_t(INT32_MAX) + 1;
        if (i < INT32_MIN || i > INT32_MAX) { reject(section, k, v, "is out of range"); continue; }
        val.i = static_cast<int>(i);
      } else if (val.kind == Kind::Float) {
        if (!v.is_number()) { reject(section, k, v, "is not a number"); continue; }
        double d = v.get<double>();
        // The second test catches numbers that are finite only as a double, such as 1e300.
        if (!std::isfinite(d) || !std::isfinite(static_cast<float>(d))) {
          reject(section, k, v, "is not a finite float");
          continue;
        }
        val.f = static_cast<float>(d);
      } else {
        if (!v.is_string()) { reject(section, k, v, "is not a string"); continue; }
        val.s = v.get<std::string>();
      }
      // All kinds share one map, so a key found in two sections keeps the later one: a string
      // replaces an int of the same name.
      values_[k] = std::move(val);
    }
  }
  for (int i = 0; i < 3; ++i)
    if (!badMembers[i].is_null()) bad[kSections[i]] = std::move(badMembers[i]);
  // The store file itself stays in place here, but the next successful Save writes only the loaded
  // values, so the rejected ones need their own copy.
  if (!bad.empty()) {
    if (!Files::WriteAside(file_, DumpJson(bad, 1)))
      Log::Warning("Preference store: the values set aside could not be written beside " + name);
  }
}

bool PreferenceStore::Save() {
  // Counts attempts, including those refused or failed below.
  stats_.saves++;
  if (keepFile_) {
    // Warns once per Load, so repeated saves do not flood the log.
    if (!keepFileReported_)
      Log::Warning("Preference store " + file_.filename().string() + " is left untouched: it could not be read.");
    keepFileReported_ = true;
    return false;
  }
  // The keys of the map are unique: appended, not looked up, so a store of
  // many keys saves in linear time.
  json j = json::object();
  json ints = json::object(), floats = json::object(), strings = json::object();
  for (auto& [k, v] : values_) {
    switch (v.kind) {
      case Kind::Int: AppendMember(ints, k, v.i); break;
      case Kind::Float: AppendMember(floats, k, JsonFloat(v.f)); break;
      case Kind::String: AppendMember(strings, k, v.s); break;
    }
  }
  j["ints"] = std::move(ints);
  j["floats"] = std::move(floats);
  j["strings"] = std::move(strings);
  // On failure the values remain in memory, so a later Save can try again.
  if (!Files::WriteAtomic(file_, DumpJson(j, 1))) {
    Log::Warning("Preference store could not be saved to " + file_.string());
    return false;
  }
  return true;
}

// A missing key or one of another kind yields def, without conversion: after SetFloat("x", 2),
// GetInt("x", 7) returns 7. The lookup adds no entry.
int PreferenceStore::GetInt(const std::string& key, int def) {
  stats_.gets++;
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  return it->second.kind == Kind::Int ? it->second.i : def;
}

float PreferenceStore::GetFloat(const std::string& key, float def) {
  stats_.gets++;
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  return it->second.kind == Kind::Float ? it->second.f : def;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& def) {
  stats_.gets++;
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  return it->second.kind == Kind::String ? it->second.s : def;
}

void PreferenceStore::SetInt(const std::string& key, int v) {
  stats_.sets++;
  Value& val = values_[key];
  // Resets every field first, so a key that changes kind keeps no leftover from its old value.
  val = {};
  val.kind = Kind::Int;
  val.i = v;
}

void PreferenceStore::SetFloat(const std::string& key, float v) {
  stats_.sets++;
  // The file format has no infinity or NaN: such a value would spoil the file.
  if (!std::isfinite(v)) {
    Log::Warning("Preference " + key + ": a float that is not finite is refused; the old value stays.");
    return;
  }
  Value& val = values_[key];
  val = {};
  val.kind = Kind::Float;
  val.f = v;
}

void PreferenceStore::SetString(const std::string& key, const std::string& v) {
  stats_.sets++;
  Value& val = values_[key];
  val = {};
  val.kind = Kind::String;
  val.s = v;
}

bool PreferenceStore::HasKey(const std::string& key) {
  stats_.has++;
  return values_.count(key) > 0;
}

// Deleting an absent key does nothing but still counts. The file keeps the key until Save.
void PreferenceStore::DeleteKey(const std::string& key) {
  stats_.deletes++;
  values_.erase(key);
}

// Counts as one delete however many keys go.
void PreferenceStore::DeleteAll() {
  stats_.deletes++;
  values_.clear();
}

int PlayerPrefs::GetInt(const std::string& k, int d) { return store().GetInt(k, d); }
float PlayerPrefs::GetFloat(const std::string& k, float d) { return store().GetFloat(k, d); }
std::string PlayerPrefs::GetString(const std::string& k, const std::string& d) { return store().GetString(k, d); }
void PlayerPrefs::SetInt(const std::string& k, int v) { store().SetInt(k, v); }
void PlayerPrefs::SetFloat(const std::string& k, float v) { store().SetFloat(k, v); }
void PlayerPrefs::SetString(const std::string& k, const std::string& v) { store().SetString(k, v); }
bool PlayerPrefs::HasKey(const std::string& k) { return store().HasKey(k); }
void PlayerPrefs::DeleteKey(const std::string& k) { store().DeleteKey(k); }
void PlayerPrefs::DeleteAll() { store().DeleteAll(); }
bool PlayerPrefs::Save() { return store().Save(); }
// Fetched anew on each call, so the facade follows whichever engine is current.
PreferenceStore& PlayerPrefs::store() { return Engine::current().prefs(); }

}  // namespace eng
