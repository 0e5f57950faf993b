/*
 * Converts mod.json text to a ZQModManifest and back. Parse keeps three outcomes apart: a record,
 * nothing for blank text or a JSON null, and an exception for oversized, malformed or wrongly
 * typed input.
 */
#include "mods/ZQModManifest.h"

#include <stdexcept>

#include "engine/core/Json.h"
#include "engine/core/TextUtil.h"

std::optional<ZQModManifest> ZQModManifest::Parse(const std::string& text) {
  // Checked before the text is copied or parsed; exactly 1,048,576 bytes still passes.
  if (text.size() > kMaxBytes) throw std::runtime_error("mod.json is larger than 1 MiB");
  std::string body = text;
  // A byte-order mark is not part of the JSON.
  if (eng::StartsWith(body, "\xEF\xBB\xBF")) body.erase(0, 3);
  if (eng::Trim(body).empty()) return std::nullopt;
  std::string err;
  eng::json j = eng::ParseJson(body, &err);
  if (j.is_discarded()) throw std::runtime_error(err);
  if (j.is_null()) return std::nullopt;
  if (!j.is_object()) throw std::runtime_error("mod.json must hold a JSON object");
  ZQModManifest m;
  auto str = [&](const char* key, std::string& out) {
    auto it = j.find(key);
    // A missing member and a null one both leave the field an empty string, so callers test for
    // empty.
    if (it == j.end() || it->is_null()) return;
    if (!it->is_string()) throw std::runtime_error(std::string("\"") + key + "\" must be a string");
    out = it->get<std::string>();
  };
  str("id", m.id);
  str("name", m.name);
  str("version", m.version);
  str("type", m.type);
  str("author", m.author);
  str("description", m.description);
  if (auto it = j.find("dependencies"); it != j.end() && !it->is_null()) {
    if (!it->is_array()) throw std::runtime_error("\"dependencies\" must be an array");
    for (const auto& d : *it) {
      // Null elements are dropped: ["a", null, "b"] yields two dependencies.
      if (d.is_null()) continue;
      if (!d.is_string()) throw std::runtime_error("\"dependencies\" must hold strings");
      m.dependencies.push_back(d.get<std::string>());
    }
  }
  return m;
}

std::string ZQModManifest::ToJson() const {
  eng::json j = eng::json::object();
  j["id"] = id;
  j["name"] = name;
  j["version"] = version;
  j["type"] = type;
  j["author"] = author;
  j["description"] = description;
  // Empty fields are written too, not left out.
  j["dependencies"] = dependencies;
  return eng::DumpJson(j, 2);
}
