/*
 * Turns a path into a normalised key and the key into a list of sprites. Load, LoadAll and Exists
 * go through Find, which tries registered sheets, then sheets already read, and on a first request
 * has LoadTexture decode the image and Slice cut it. Misses are remembered too, so an image file
 * added after a failed lookup is not seen until Clear. All of it shares one static Library that is
 * used without a lock, so calls must not overlap between threads.
 */
#include "engine/sprite/SpriteLibrary.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/TextUtil.h"

namespace eng {

namespace {

// Find hands out pointers into these maps. std::map keeps its elements in place when others are
// inserted, so such a pointer outlives later loads, but not Clear or, for a registered sheet,
// Unregister.
struct Library {
  std::map<std::string, std::vector<SpritePtr>> registered;  // normalised path -> sheet
  std::map<std::string, std::vector<SpritePtr>> files;       // loaded from data (empty: missing)
  std::map<std::string, TexturePtr> textures;
  // Keys Load has already reported, so a sprite asked for every frame logs one warning.
  std::set<std::string> warned;
};
Library& L() {
  static Library l;
  return l;
}

constexpr uint64_t kMaxImageBytes = 64u << 20;

// The file at `relative` below `base`, each component matched ignoring case
// (resource paths are case-insensitive, file systems are not). Unsafe
// components and symlinks are refused by SafeJoin.
std::optional<fs::path> ResolveIgnoringCase(const fs::path& base, const std::string& relative) {
  // An exact spelling is answered here without listing any folder.
  if (auto exact = Files::SafeJoin(base, relative); exact && Files::Exists(*exact)) return exact;
  fs::path cur = base;
  size_t start = 0;
  // Walks one component at a time: "sprites/ui/logo.png" lists the base, then "sprites", then
  // "ui". Empty parts from doubled or trailing slashes are skipped.
  while (start <= relative.size()) {
    size_t slash = relative.find('/', start);
    std::string part = relative.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (!part.empty()) {
      std::string match;
      for (auto& name : Files::List(cur))
        if (EqualsIgnoreCase(name, part)) {
          match = name;
          break;
        }
      if (match.empty()) return std::nullopt;
      // The name found on disk goes through SafeJoin again, so every step down passes the same
      // check as the direct route.
      auto next = Files::SafeJoin(cur, match);
      if (!next) return std::nullopt;
      cur = *next;
    }
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return cur;
}

std::optional<fs::path> ImageFile(const std::string& key) {
  // The order decides between files of the same name: a .png hides a .jpg beside it.
  for (const char* ext : {".png", ".jpg", ".jpeg"}) {
    auto p = ResolveIgnoringCase(Files::AssetsDir(), "sprites/" + key + ext);
    if (p && Files::Exists(*p)) return p;
  }
  return std::nullopt;
}

std::optional<fs::path> MetaFile(const std::string& key) {
  return ResolveIgnoringCase(Files::AssetsDir(), "sprites/" + key + ".json");
}

// Wants exactly n finite numbers. NaN has to be refused here because every range comparison in
// Slice would be false for it and let it through.
bool ReadFloats(const json& j, float* out, size_t n) {
  if (!j.is_array() || j.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (!j[i].is_number()) return false;
    out[i] = j[i].get<float>();
    if (!std::isfinite(out[i])) return false;
  }
  return true;
}

// Slices of a sheet description; bad entries are skipped with a warning.
std::vector<SpritePtr> Slice(const TexturePtr& tex, const std::string& key) {
  float ppu = SpriteLibrary::kDefaultPixelsPerUnit;
  std::vector<SpritePtr> out;
  auto meta = MetaFile(key);
  if (meta && Files::Exists(*meta)) {
    std::string err;
    json j = ParseJson(Files::ReadText(*meta, 4u << 20).value_or(""), &err);
    if (!err.empty() || !j.is_object()) {
      Log::Warning("Sprite sheet " + key + ".json is not valid: " + err);
    } else {
      if (j.contains("pixelsPerUnit") && j["pixelsPerUnit"].is_number() && j["pixelsPerUnit"].get<float>() > 0)
        ppu = j["pixelsPerUnit"].get<float>();
      if (j.contains("sprites") && j["sprites"].is_array())
        for (auto& s : j["sprites"]) {
          float r[4], pv[2] = {0.5f, 0.5f}, b[4] = {0, 0, 0, 0};
          // A slice may touch the image's edge: in a 64 pixel wide image x 48 with width 16 passes
          // (64 > 64 is false), while width 17 is skipped. ReadFloats must come before the
          // comparisons, as it fills r.
          if (!s.is_object() || !s.contains("rect") || !ReadFloats(s["rect"], r, 4) || r[2] <= 0 || r[3] <= 0 ||
              r[0] < 0 || r[1] < 0 || r[0] + r[2] > tex->width() || r[1] + r[3] > tex->height()) {
            Log::Warning("Sprite sheet " + key + ": a slice is outside the image");
            continue;
          }
          if (s.contains("pivot")) ReadFloats(s["pivot"], pv, 2);
          if (s.contains("border")) ReadFloats(s["border"], b, 4);
          auto sp = Sprite::Create(tex, {r[0], r[1], r[2], r[3]}, {pv[0], pv[1]}, ppu, {b[0], b[1], b[2], b[3]});
          sp->name = s.value("name", key);
          out.push_back(sp);
        }
    }
  }
  // Without a usable slice the whole image becomes one sprite, named after the last path part
  // ("ui/logo" gives "logo"). The result is therefore never empty, which lets Find use an empty
  // list to mean a missing image.
  if (out.empty()) {
    auto sp = Sprite::FromTexture(tex, ppu);
    auto slash = key.rfind('/');
    sp->name = slash == std::string::npos ? key : key.substr(slash + 1);
    out.push_back(sp);
  }
  return out;
}

// Expects a normalised key. A non-null result points to a list with at least one sprite, which
// Load relies on when it takes the front.
const std::vector<SpritePtr>* Find(const std::string& key) {
  auto& l = L();
  if (auto it = l.registered.find(key); it != l.registered.end()) return &it->second;
  // An empty list is a remembered miss and is answered without going back to disk.
  if (auto it = l.files.find(key); it != l.files.end()) return it->second.empty() ? nullptr : &it->second;
  TexturePtr tex = SpriteLibrary::LoadTexture(key);
  // The slot is made even when there is no texture; that empty entry records the miss.
  auto& slot = l.files[key];
  if (tex) slot = Slice(tex, key);
  return slot.empty() ? nullptr : &slot;
}

}  // namespace

// " /UI\Logo/ " becomes "ui/logo". An extension is kept, so keys are meant to come without one:
// "logo.png" would look for "logo.png.png".
std::string SpriteLibrary::Normalize(std::string_view path) {
  std::string s = ToLower(Trim(path));
  for (char& c : s)
    if (c == '\\') c = '/';
  while (!s.empty() && s.front() == '/') s.erase(s.begin());
  while (!s.empty() && s.back() == '/') s.pop_back();
  return s;
}

void SpriteLibrary::Register(std::string_view path, SpritePtr sprite) {
  // Replaces whatever sheet the key had; a null sprite leaves it as it was.
  if (sprite) L().registered[Normalize(path)] = {std::move(sprite)};
}

void SpriteLibrary::Unregister(std::string_view path) { L().registered.erase(Normalize(path)); }

void SpriteLibrary::RegisterSheet(std::string_view path, std::vector<SpritePtr> sprites) {
  // Nulls are dropped first so that the front of a stored sheet is a real sprite. If nothing
  // remains, an earlier registration stays.
  sprites.erase(std::remove(sprites.begin(), sprites.end(), nullptr), sprites.end());
  if (!sprites.empty()) L().registered[Normalize(path)] = std::move(sprites);
}

bool SpriteLibrary::Exists(std::string_view path) { return Find(Normalize(path)) != nullptr; }

SpritePtr SpriteLibrary::Load(std::string_view path) {
  std::string key = Normalize(path);
  const auto* sheet = Find(key);
  if (!sheet) {
    if (L().warned.insert(key).second) Log::Warning("No sprite at path \"" + std::string(path) + "\"");
    return nullptr;
  }
  return sheet->front();
}

std::vector<SpritePtr> SpriteLibrary::LoadAll(std::string_view path) {
  std::string key = Normalize(path);
  if (const auto* sheet = Find(key); sheet && !sheet->empty()) return *sheet;
  // A folder: registered paths below it, then image files below it.
  std::map<std::string, std::vector<SpritePtr>> found;
  // The closing slash keeps folder "ui" from also taking in "uikit/a".
  std::string prefix = key.empty() ? "" : key + "/";
  for (auto& [p, s] : L().registered)
    if (StartsWith(p, prefix)) found[p] = s;
  if (auto dir = ResolveIgnoringCase(Files::AssetsDir(), key.empty() ? "sprites" : "sprites/" + key)) {
    std::error_code ec;
    if (fs::is_directory(*dir, ec))
      for (auto it = fs::recursive_directory_iterator(*dir, fs::directory_options::skip_permission_denied, ec);
           it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) break;
        std::string ext = ToLower(it->path().extension().string());
        if (ext != ".png" && ext != ".jpg" && ext != ".jpeg") continue;
        std::string rel = fs::relative(it->path(), *dir, ec).replace_extension().generic_string();
        // For folder "ui", the file "Icons/Star.png" gives the key "ui/icons/star".
        std::string sub = Normalize(prefix + rel);
        // Registered sheets were collected first, so they win over files. This also counts
        // star.png and star.jpg once, since both give the same key.
        if (found.count(sub)) continue;
        if (const auto* sheet = Find(sub)) found[sub] = *sheet;
      }
  }
  std::vector<SpritePtr> out;
  // The map iterates in key order, which gives the sorting by path; slices keep their order within
  // a sheet.
  for (auto& [p, s] : found) out.insert(out.end(), s.begin(), s.end());
  return out;
}

TexturePtr SpriteLibrary::LoadTexture(std::string_view path) {
  std::string key = Normalize(path);
  auto& l = L();
  if (auto it = l.textures.find(key); it != l.textures.end()) return it->second;
  std::optional<fs::path> file = key.empty() ? std::nullopt : ImageFile(key);
  TexturePtr tex;
  if (file) {
    if (auto bytes = Files::ReadText(*file, kMaxImageBytes)) tex = Texture::FromMemory(bytes->data(), bytes->size());
    if (tex) tex->name = fs::path(*file).stem().string();
  }
  // A null texture is stored as well, so a missing or undecodable image is tried only once.
  l.textures[key] = tex;
  return tex;
}

// Sprites and textures still held elsewhere live on through their shared pointers; only the
// library's own references go.
void SpriteLibrary::Clear() { L() = Library{}; }

}  // namespace eng
