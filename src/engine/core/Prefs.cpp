#include "engine/core/Prefs.h"

#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"

namespace eng {

PreferenceStore::PreferenceStore(std::filesystem::path file) : file_(std::move(file)) {}

void PreferenceStore::Load() {
  values_.clear();
  auto text = Files::ReadText(file_, 32u << 20);
  if (!text) return;
  std::string err;
  json j = ParseJson(*text, &err);
  bool ok = err.empty() && j.is_object();
  std::map<std::string, Value> loaded;
  if (ok) {
    auto section = [&](const char* name, Kind kind) {
      auto it = j.find(name);
      if (it == j.end()) return;
      if (!it->is_object()) { ok = false; return; }
      for (auto& [k, v] : it->items()) {
        Value val;
        val.kind = kind;
        if (kind == Kind::Int && v.is_number_integer()) val.i = v.get<int>();
        else if (kind == Kind::Float && v.is_number()) val.f = v.get<float>();
        else if (kind == Kind::String && v.is_string()) val.s = v.get<std::string>();
        else { ok = false; return; }
        loaded[k] = std::move(val);
      }
    };
    section("ints", Kind::Int);
    section("floats", Kind::Float);
    section("strings", Kind::String);
  }
  if (!ok) {
    std::error_code ec;
    auto bad = file_;
    bad += ".corrupt";
    std::filesystem::rename(file_, bad, ec);
    Log::Error("Preference store " + file_.filename().string() + " is corrupt (" +
               (err.empty() ? std::string("unexpected content") : err) + "); kept as " +
               bad.filename().string() + ", starting empty.");
    return;
  }
  values_ = std::move(loaded);
}

bool PreferenceStore::Save() {
  stats_.saves++;
  json j = json::object();
  json ints = json::object(), floats = json::object(), strings = json::object();
  for (auto& [k, v] : values_) {
    switch (v.kind) {
      case Kind::Int: ints[k] = v.i; break;
      case Kind::Float: floats[k] = JsonFloat(v.f); break;
      case Kind::String: strings[k] = v.s; break;
    }
  }
  j["ints"] = ints;
  j["floats"] = floats;
  j["strings"] = strings;
  if (!Files::WriteAtomic(file_, DumpJson(j, 1))) {
    Log::Warning("Preference store could not be saved to " + file_.string());
    return false;
  }
  return true;
}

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
  val = {};
  val.kind = Kind::Int;
  val.i = v;
}

void PreferenceStore::SetFloat(const std::string& key, float v) {
  stats_.sets++;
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

void PreferenceStore::DeleteKey(const std::string& key) {
  stats_.deletes++;
  values_.erase(key);
}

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
PreferenceStore& PlayerPrefs::store() { return Engine::current().prefs(); }

}  // namespace eng
