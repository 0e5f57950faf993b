/*
 * Turns JSON drawings of structures into StructureTemplate values and keeps them in one map shared
 * by the whole process. Get looks a path up there first; on a miss it builds a file name from the
 * path, has Parse read the text, and stores the result or a null entry. Add and Clear change the
 * same map, so a pointer obtained from Get ends with the entry it came from.
 */
#include "world/StructureTemplate.h"

#include <algorithm>

#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/TextUtil.h"

namespace {
std::map<std::string, std::unique_ptr<StructureTemplate>>& Cache() {
  static std::map<std::string, std::unique_ptr<StructureTemplate>> c;
  return c;
}
// Exists for its initializer, which registers the reset at static initialization. The callback
// reaches the map through Cache(), so it does not matter which static is built first.
const bool kReset = [] {
  eng::Statics::RegisterReset("StructureTemplates", [] { Cache().clear(); });
  return true;
}();
// Lower case makes "Structures/CratePod" and "structures/cratepod" share one entry.
std::string Key(const std::string& path) { return eng::ToLower(path); }
}  // namespace

// Scans linearly and returns the first match, so a stamp costs the box area times the number of
// cells. Null means the drawing has no tile there, which differs from a cell with an empty tile
// name.
const StructureTemplate::Cell* StructureTemplate::CellAt(int x, int y) const {
  for (auto& c : cells)
    if (c.x == x && c.y == y) return &c;
  return nullptr;
}

// Fills a local template and returns it only at the end, so a failure never hands out a partial
// one. Every failing path writes through error, which therefore must not be null; success leaves
// it alone.
std::optional<StructureTemplate> StructureTemplate::Parse(const std::string& name, const std::string& text,
                                                          std::string* error) {
  std::string err;
  eng::json j = eng::ParseJson(text, &err);
  if (!j.is_object()) {
    *error = err.empty() ? "not an object" : err;
    return std::nullopt;
  }
  StructureTemplate t;
  t.name = name;
  // "rows": strings from the top row down; "legend": character -> tile name
  // ("" for the air marker); '.' or ' ' is a cell without a tile.
  if (!j.contains("rows") || !j["rows"].is_array() || !j.contains("legend") || !j["legend"].is_object()) {
    *error = "needs \"rows\" and \"legend\"";
    return std::nullopt;
  }
  std::map<char, std::string> legend;
  for (auto& [k, v] : j["legend"].items()) {
    // The size counts bytes, so a character outside ASCII is refused as a key.
    if (k.size() != 1 || !v.is_string()) {
      *error = "legend entries map one character to a tile name";
      return std::nullopt;
    }
    legend[k[0]] = v.get<std::string>();
  }
  const auto& rows = j["rows"];
  int h = static_cast<int>(rows.size());
  int w = 0;
  for (auto& r : rows) {
    if (!r.is_string()) {
      *error = "rows are strings";
      return std::nullopt;
    }
    // The longest row sets the width; a shorter one just has no cells at its right end.
    w = std::max(w, static_cast<int>(r.get<std::string>().size()));
  }
  // The origin is counted from the bottom left of the drawing and names the cell that becomes
  // local (0, 0).
  int ox = 0, oy = 0;
  if (j.contains("origin")) {
    const auto& o = j["origin"];
    if (!o.is_array() || o.size() != 2 || !o[0].is_number_integer() || !o[1].is_number_integer()) {
      *error = "origin is [x, y]";
      return std::nullopt;
    }
    ox = o[0].get<int>();
    oy = o[1].get<int>();
  }
  t.startX = -ox;
  t.startY = -oy;
  t.sizeX = w;
  t.sizeY = h;
  for (int row = 0; row < h; ++row) {
    std::string s = rows[row].get<std::string>();
    // Rows are listed downwards but y grows upwards. With 3 rows and oy 1, row 0 gets y 1 and row
    // 2 gets y -1.
    int y = h - 1 - row - oy;
    for (int col = 0; col < static_cast<int>(s.size()); ++col) {
      char ch = s[col];
      if (ch == '.' || ch == ' ') continue;
      auto it = legend.find(ch);
      if (it == legend.end()) {
        *error = std::string("character '") + ch + "' is not in the legend";
        return std::nullopt;
      }
      t.cells.push_back({col - ox, y, it->second});
    }
  }
  // Reports failure without a message, which each caller supplies. The output may be half filled
  // by then, so callers drop it.
  auto readObject = [&](const eng::json& o, StructureTemplate::Object& out) -> bool {
    if (!o.is_object() || !o.contains("template") || !o["template"].is_string()) return false;
    out.path = o["template"].get<std::string>();
    if (o.contains("at")) {
      const auto& a = o["at"];
      if (!a.is_array() || a.size() != 2 || !a[0].is_number() || !a[1].is_number()) return false;
      out.local = {a[0].get<float>(), a[1].get<float>()};
    }
    out.rotation = o.value("rotation", 0.0f);
    std::string kind = o.value("kind", std::string());
    // Any other kind leaves both flags false; such an object is copied only if its name is
    // "DOSPAWN".
    out.item = kind == "item";
    out.building = kind == "building";
    out.name = o.value("name", out.path);
    if (o.contains("chanceToLive")) {
      const auto& c = o["chanceToLive"];
      if (!c.is_number() || !(c.get<float>() >= 0 && c.get<float>() <= 1)) return false;
      out.chanceToLive = c.get<float>();
    }
    return true;
  };
  if (j.contains("objects")) {
    if (!j["objects"].is_array()) {
      *error = "objects is a list";
      return std::nullopt;
    }
    for (auto& o : j["objects"]) {
      StructureTemplate::Object obj;
      if (!readObject(o, obj)) {
        *error = "an object needs a \"template\" and may give \"at\" [x, y], \"rotation\", \"kind\", \"name\", \"chanceToLive\" 0..1";
        return std::nullopt;
      }
      t.objects.push_back(std::move(obj));
    }
  }
  // Kept apart from the list, so a loop over objects does not meet it.
  if (j.contains("inner")) {
    StructureTemplate::Object obj;
    if (!readObject(j["inner"], obj)) {
      *error = "inner is an object with a \"template\"";
      return std::nullopt;
    }
    t.innerObject = std::move(obj);
  }
  return t;
}

const StructureTemplate* StructureTemplates::Get(const std::string& path) {
  auto& c = Cache();
  std::string key = Key(path);
  if (auto it = c.find(key); it != c.end()) return it->second.get();
  std::string file = key;
  // "Structures/CratePod" becomes structures_cratepod.json.
  std::replace(file.begin(), file.end(), '/', '_');
  // Structures of the "Special" folder drop the folder in their file names.
  if (file.rfind("special_", 0) == 0) file = file.substr(8);
  auto p = eng::Files::SafeJoin(eng::Files::AssetsDir(), std::string(kFolder) + "/" + file + ".json");
  auto text = p ? eng::Files::ReadText(*p, 1u << 20) : std::nullopt;
  // Stands when there is no path or no text; Parse overwrites it with its own reason.
  std::string err = "missing";
  std::optional<StructureTemplate> t = text ? StructureTemplate::Parse(path, *text, &err) : std::nullopt;
  if (!t) {
    eng::Log::Error("[World] structure template \"" + path + "\": " + err);
    // The null entry makes later calls return at the lookup above, with no further read or log,
    // until Add or a clear removes it.
    c[key] = nullptr;
    return nullptr;
  }
  auto& slot = c[key];
  slot = std::make_unique<StructureTemplate>(std::move(*t));
  return slot.get();
}

void StructureTemplates::Add(StructureTemplate t) {
  // Taken before the move below, which may empty t.name.
  std::string key = Key(t.name);
  Cache()[key] = std::make_unique<StructureTemplate>(std::move(t));
}

// Forgets failed loads too, so the next Get tries the file again.
void StructureTemplates::Clear() { Cache().clear(); }
