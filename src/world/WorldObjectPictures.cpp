/*
 * Turns rows of letters and colour lists from two JSON files into sprites for object templates.
 * Both files are read into one table on first use, and a picture is drawn when its path is first
 * asked for and then cached. Get compares the picture with the object's size and hands out a copy
 * that shares the texture but has its own pivot. An engine reset empties the table, the cache and
 * the list of refused paths together, so the next request reads the files again.
 */
#include "world/WorldObjectPictures.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "items/ItemPictures.h"

namespace {
constexpr uint64_t kMaxFileBytes = 1u << 20;
constexpr size_t kMaxSide = 128;  // pixels; the lifepod's backdrop is the largest
constexpr size_t kMaxColors = 6;

// Holds its own copy of the shape's rows, so several objects can use one shape with different
// colours.
struct Entry {
  std::vector<std::string> rows;
  std::vector<eng::Color> colors;
};

struct Data {
  float ppu = 8;
  std::unordered_map<std::string, Entry> objects;
};

void Warn(const char* file, const std::string& what) { eng::Log::Warning(std::string("[World] ") + file + ": " + what); }

// Adds one picture file's objects (each names a shape of its own file).
void LoadFile(const char* file, Data& out) {
  // Hides the function of the same name to fill in the file; `::Warn` reaches the hidden one.
  auto Warn = [file](const std::string& what) { ::Warn(file, what); };
  auto path = eng::Files::SafeJoin(eng::Files::AssetsDir(), file);
  auto text = path ? eng::Files::ReadText(*path, kMaxFileBytes) : std::nullopt;
  std::string err;
  eng::json j = text ? eng::ParseJson(*text, &err) : eng::json();
  // A missing, oversized or malformed file ends up here alike, because each leaves `j` something
  // other than an object.
  if (!j.is_object()) {
    Warn("could not be read " + err + "; its objects are drawn as plain boxes");
    return;
  }
  if (j.contains("pixelsPerUnit") && j["pixelsPerUnit"].is_number()) {
    float p = j["pixelsPerUnit"].get<float>();
    // Both files write the same value, so a scale given in the props file, which loads second,
    // applies to all pictures.
    if (std::isfinite(p)) out.ppu = std::clamp(p, 1.0f, 64.0f);
  }
  std::map<std::string, std::vector<std::string>> shapes;
  if (j.contains("shapes") && j["shapes"].is_object())
    for (auto it = j["shapes"].begin(); it != j["shapes"].end(); ++it) {
      std::vector<std::string> rows;
      // The first bad row clears `ok` and ends the loop, and the whole shape is then skipped
      // rather than kept in part.
      bool ok = it->is_array() && !it->empty() && it->size() <= kMaxSide;
      for (size_t i = 0; ok && i < it->size(); ++i) {
        const eng::json& r = (*it)[i];
        ok = r.is_string() && r.get<std::string>().size() <= kMaxSide;
        if (ok) rows.push_back(r.get<std::string>());
      }
      if (ok) shapes[it.key()] = std::move(rows);
      else Warn("shape \"" + it.key() + "\" is not a list of at most 128 rows of at most 128 pixels; skipped");
    }
  if (j.contains("objects") && j["objects"].is_object())
    for (auto it = j["objects"].begin(); it != j["objects"].end(); ++it) {
      if (!it->is_object()) continue;
      const eng::json* name = it->contains("shape") ? &(*it)["shape"] : nullptr;
      auto sh = name && name->is_string() ? shapes.find(name->get<std::string>()) : shapes.end();
      if (sh == shapes.end()) {
        Warn("\"" + it.key() + "\" names no known shape; it keeps its box");
        continue;
      }
      Entry e;
      e.rows = sh->second;
      if (it->contains("colors") && (*it)["colors"].is_array())
        for (const auto& c : (*it)["colors"]) {
          auto col = c.is_string() ? ItemPictures::HexColor(c.get<std::string>()) : std::nullopt;
          // Unreadable colours are left out, which moves later ones up a place, and those after
          // the sixth are ignored.
          if (col && e.colors.size() < kMaxColors) e.colors.push_back(*col);
        }
      // A path that occurs in both files keeps the entry loaded last.
      out.objects[it.key()] = std::move(e);
    }
}

Data Load() {
  Data out;
  LoadFile(WorldObjectPictures::kFile, out);
  LoadFile(WorldObjectPictures::kPropsFile, out);
  return out;
}

// Read on first use after each engine reset, so a changed assets folder counts.
std::unique_ptr<Data>& Loaded() {
  static auto* d = new std::unique_ptr<Data>();
  return *d;
}
const Data& D() {
  if (!Loaded()) Loaded() = std::make_unique<Data>(Load());
  return *Loaded();
}

// Drawn once per path. Never destroyed (textures must not outlive the engine's
// texture bookkeeping at exit); each engine reset empties it.
std::unordered_map<std::string, eng::SpritePtr>& Cache() {
  static auto* c = new std::unordered_map<std::string, eng::SpritePtr>();
  return *c;
}
std::set<std::string>& Refused() {
  static auto* r = new std::set<std::string>();
  return *r;
}

// Initialising this constant registers the reset at program start, before any picture is asked
// for.
const bool kRegistered = [] {
  eng::Statics::RegisterReset("WorldObjectPictures", [] {
    Cache().clear();
    Refused().clear();
    Loaded().reset();
  });
  return true;
}();
}  // namespace

bool WorldObjectPictures::HasEntry(const std::string& path) { return D().objects.count(path) > 0; }

// Returns null when the path has no entry, was refused before, could not be drawn or does not fit
// `size`; BuildObject then draws a plain box.
eng::SpritePtr WorldObjectPictures::Get(const std::string& path, eng::Vector2 size, eng::Vector2 pivot) {
  auto it = D().objects.find(path);
  if (it == D().objects.end() || Refused().count(path)) return nullptr;
  // The index operator adds an empty slot for a new path. If drawing fails the slot stays empty
  // and the next call tries again.
  eng::SpritePtr& drawn = Cache()[path];
  if (!drawn) {
    drawn = ItemPictures::DrawRows(it->second.rows, it->second.colors, D().ppu);
    if (!drawn) return nullptr;
    drawn->name = path;
  }
  // The collider is the box of the object's size: a picture that does not
  // cover it would show the object where it is not.
  const eng::Vector2 s = drawn->size();
  // One pixel of tolerance plus a little for rounding: at 8 pixels per unit a side may differ by
  // just over 0.125.
  const float pixel = 1.0f / D().ppu + 1e-4f;
  if (std::abs(s.x - size.x) > pixel || std::abs(s.y - size.y) > pixel) {
    Warn(kFile, "the picture of \"" + path + "\" is " + std::to_string(s.x) + " x " + std::to_string(s.y) +
         " units, its object " + std::to_string(size.x) + " x " + std::to_string(size.y) + "; it keeps its box");
    // Remembered so that later calls return early and the warning is not repeated until the next
    // reset.
    Refused().insert(path);
    return nullptr;
  }
  auto own = std::make_shared<eng::Sprite>(*drawn);  // shares the texture, with this object's pivot
  own->pivot = pivot;
  return own;
}
