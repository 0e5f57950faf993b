/*
 * Replaces the player's body sprites with same-named PNGs from the chosen mod folder and can put
 * the game's sprites back. Configure finds the skin folder and switches the skin on or off, but
 * reads no pictures; the first Tick or face update while active loads them through EnsureTextures.
 * Both paths end in ApplyToRenderer, which makes one replacement per game sprite and records the
 * link in both directions. Restore depends on those links, so it has to run before ClearLoaded.
 */
#include "mods/ZQChangeSkinAdapter.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "body/Body.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Statics.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Time.h"
#include "engine/io/Image.h"
#include "engine/render/SpriteRenderer.h"
#include "mods/ZQInstalledMod.h"
#include "mods/ZQModRuntimeRequirements.h"
#include "player/PlayerCamera.h"

namespace fs = std::filesystem;

namespace {
// A picture bigger than the package rules let a file be is not read at all.
constexpr std::uintmax_t kMaxPngBytes = 50331648;

struct LessIgnoreCase {
  bool operator()(const std::string& a, const std::string& b) const { return eng::ToLower(a) < eng::ToLower(b); }
};

struct SkinState {
  std::string modPath, skinPath, activeSkinName;
  bool active = false, loaded = false;
  float nextScan = 0;
  std::map<std::string, eng::TexturePtr, LessIgnoreCase> textures;
  // Replaced sprite -> its replacement, made once; and back.
  std::map<const eng::Sprite*, std::pair<eng::SpritePtr, eng::SpritePtr>> generated;  // base -> (base, replacement)
  // Recognizes sprites made here, so a replacement is not taken for a game sprite and can be
  // traced back to one.
  std::map<const eng::Sprite*, eng::SpritePtr> originals;                            // replacement -> base
  // Renderers this adapter changed, with the sprite each showed before.
  std::vector<std::pair<eng::Handle<eng::SpriteRenderer>, eng::SpritePtr>> assigned;
};
SkinState& S() {
  static SkinState* s = [] {
    auto* st = new SkinState();
    // The reset assigns a fresh state into the same object, so the pointer held by S() stays
    // valid.
    eng::Statics::RegisterReset("ZQChangeSkinAdapter", [st] { *st = SkinState(); });
    return st;
  }();
  return *s;
}

bool IsPng(const fs::path& p) { return eng::EndsWith(eng::ToLower(p.filename().string()), ".png"); }

// True as soon as one part folder directly under dir holds a PNG. Linked part folders are passed
// over, as they are in EnsureTextures.
bool HasPngPart(const fs::path& dir) {
  std::error_code ec;
  for (auto& sub : fs::directory_iterator(dir, ec)) {
    if (!sub.is_directory(ec) || sub.is_symlink(ec) || !ZQChangeSkinAdapter::IsPart(sub.path().filename().string()))
      continue;
    for (auto& f : fs::directory_iterator(sub.path(), ec))
      if (f.is_regular_file(ec) && IsPng(f.path())) return true;
  }
  return false;
}

// The caller passes one budget for the whole pack, so each picture draws on what the earlier ones
// left. Returns null for an empty, oversized, unreadable or undecodable file, and the rest of the
// pack still loads.
eng::TexturePtr ReadPng(const fs::path& file, eng::ImageBudget& pixels) {
  std::error_code ec;
  auto size = fs::file_size(file, ec);
  if (ec || size == 0 || size > kMaxPngBytes) return nullptr;
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes(static_cast<size_t>(size));
  if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return nullptr;
  // A picture that does not decode, or would take more pixels than a pack may,
  // gives no replacement.
  std::string why;
  auto img = pixels.Decode(bytes.data(), bytes.size(), &why);
  if (!img || !img->valid()) {
    eng::Log::Warning("[ChangeSkin] " + file.filename().string() + " is left out: " + why);
    return nullptr;
  }
  auto tex = eng::Texture::Create(img->width, img->height);
  tex->mutablePixels() = std::move(img->rgba);
  tex->filterMode = eng::FilterMode::Point;
  tex->wrapMode = eng::WrapMode::Clamp;
  tex->name = file.stem().string();
  return tex;
}

void EnsureTextures() {
  SkinState& s = S();
  if (s.loaded || s.skinPath.empty()) return;
  // Set before reading, so a pack with missing or bad pictures is not read again on each tick and
  // face update. ClearLoaded sets it back.
  s.loaded = true;
  std::error_code ec;
  eng::ImageBudget pixels(ZQChangeSkinAdapter::kMaxImagePixels, ZQChangeSkinAdapter::kMaxPackPixels);
  for (auto& part : fs::directory_iterator(s.skinPath, ec)) {
    if (!part.is_directory(ec) || part.is_symlink(ec) || !ZQChangeSkinAdapter::IsPart(part.path().filename().string()))
      continue;
    std::error_code ec2;
    for (auto& f : fs::directory_iterator(part.path(), ec2)) {
      if (!f.is_regular_file(ec2) || f.is_symlink(ec2) || !IsPng(f.path())) continue;
      if (auto tex = ReadPng(f.path(), pixels)) s.textures[f.path().stem().string()] = tex;  // the last one read wins
    }
  }
}

// Puts back the game sprite on renderers that still show a replacement. A sprite the game has
// assigned since is not in originals and is left alone.
void Restore() {
  SkinState& s = S();
  for (auto& [h, before] : s.assigned) {
    eng::SpriteRenderer* r = h.get();
    if (!r || !r->sprite) continue;
    auto it = s.originals.find(r->sprite.get());
    if (it != s.originals.end()) r->sprite = it->second;
  }
  s.assigned.clear();
}

// Call Restore first: without originals, renderers still showing a replacement could no longer be
// traced to their game sprite.
void ClearLoaded() {
  SkinState& s = S();
  s.generated.clear();
  s.originals.clear();
  s.textures.clear();
  s.assigned.clear();
  s.loaded = false;
}

bool IsPlayerBody(const Body* b) { return b && PlayerCamera::main && PlayerCamera::main->body == b; }
}  // namespace

bool ZQChangeSkinAdapter::IsPart(const std::string& n) {
  for (const char* p : {"Body", "Head", "Wings", "Tail"})
    if (eng::EqualsIgnoreCase(n, p)) return true;
  return false;
}

std::string ZQChangeSkinAdapter::ResolveSkinPath(const std::string& folder) {
  std::error_code ec;
  if (folder.empty() || !fs::is_directory(folder, ec)) return {};
  std::string n, w;
  // A folder this call recognizes gets no skin path, whatever pictures it holds; the two strings
  // it fills are not used here.
  if (ZQModRuntimeRequirements::TryDescribeDirectory(folder, n, w)) return {};
  std::vector<fs::path> candidates{fs::path(folder)};
  for (auto it = fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
    if (it->is_directory(ec) && !it->is_symlink(ec)) candidates.push_back(it->path());
  auto robot = [](const fs::path& p) { return eng::EqualsIgnoreCase(p.filename().string(), "robot"); };
  // Folders named "robot" come first, the rest follow by path without regard to case. With PNG
  // parts in both "mod/alpha" and "mod/robot", the robot folder is chosen.
  std::stable_sort(candidates.begin(), candidates.end(), [&](const fs::path& a, const fs::path& b) {
    if (robot(a) != robot(b)) return robot(a);
    return eng::ToLower(a.string()) < eng::ToLower(b.string());
  });
  for (const auto& c : candidates) {
    // Skips this folder as a skin, but folders inside it remain candidates.
    if (eng::EqualsIgnoreCase(c.filename().string(), "og")) continue;
    if (HasPngPart(c)) return c.string();
  }
  return {};
}

void ZQChangeSkinAdapter::Configure(const ZQInstalledMod* mod, bool enabled) {
  SkinState& s = S();
  std::string folder = mod ? mod->folder() : std::string();
  // The same folder keeps its textures and replacements, so switching a skin off and on does not
  // read the disk again. A null mod gives an empty folder and so no skin.
  if (!eng::EqualsIgnoreCase(folder, s.modPath)) {
    Restore();
    ClearLoaded();
    s.modPath = folder;
    s.skinPath = ResolveSkinPath(folder);
    s.activeSkinName = s.skinPath.empty() ? std::string() : fs::path(s.skinPath).filename().string();
  }
  s.active = enabled && !s.skinPath.empty();
  // Makes the next Tick apply at once and not wait out the old interval.
  s.nextScan = 0;
  if (!s.active) Restore();
}

bool ZQChangeSkinAdapter::ApplyToRenderer(eng::SpriteRenderer* renderer) {
  SkinState& s = S();
  if (!renderer || !renderer->sprite) return false;
  eng::SpritePtr base = renderer->sprite;
  // The renderer may already show a replacement. Going back to the game sprite first keeps
  // replacements from being built on replacements.
  if (auto o = s.originals.find(base.get()); o != s.originals.end()) base = o->second;
  auto tex = s.textures.find(base->name);
  if (tex == s.textures.end()) return false;
  eng::SpritePtr replacement;
  // Looked up by sprite object and not by name, so two sprites of one name keep their own pivot,
  // scale and border.
  if (auto g = s.generated.find(base.get()); g != s.generated.end()) {
    replacement = g->second.second;
  } else {
    const eng::TexturePtr& t = tex->second;
    // The PNG's size need not match the game sprite's. At 16 pixels per unit, a 64 pixel wide PNG
    // shows 4 units wide even if the original was 32 pixels, or 2 units.
    replacement = eng::Sprite::Create(t, eng::Rect(0, 0, float(t->width()), float(t->height())), base->pivot,
                                      base->pixelsPerUnit, base->border);
    replacement->name = base->name;
    // The entry holds both sprites as well as the key. Keeping them alive stops a freed address
    // from being reused by another sprite and matching a stale key.
    s.generated[base.get()] = {base, replacement};
    s.originals[replacement.get()] = base;
  }
  bool known = false;
  for (auto& [h, before] : s.assigned)
    if (h.get() == renderer) {
      before = base;
      known = true;
    }
  if (!known) s.assigned.emplace_back(eng::Handle<eng::SpriteRenderer>(renderer), base);
  renderer->sprite = replacement;
  return true;
}

void ZQChangeSkinAdapter::ApplyToBody(eng::GameObject* root) {
  if (!root) return;
  for (auto* r : root->GetComponentsInChildren<eng::SpriteRenderer>(true)) ApplyToRenderer(r);
}

void ZQChangeSkinAdapter::Tick() {
  SkinState& s = S();
  if (!s.active) return;
  float now = eng::Time::unscaledTime();
  if (now < s.nextScan) return;
  s.nextScan = now + kTickSeconds;
  EnsureTextures();
  // Destroyed renderers are dropped before the walk adds new ones, so the list does not grow
  // without end.
  s.assigned.erase(std::remove_if(s.assigned.begin(), s.assigned.end(), [](const auto& e) { return !e.first; }),
                   s.assigned.end());
  if (PlayerCamera::main && PlayerCamera::main->body) ApplyToBody(PlayerCamera::main->body->gameObject());
}

void ZQChangeSkinAdapter::ApplyAnimatedSprites(Body* owner, eng::SpriteRenderer* head, eng::SpriteRenderer* eyes) {
  if (!S().active || !IsPlayerBody(owner)) return;
  // The face can update before the first Tick has loaded the pictures.
  EnsureTextures();
  ApplyToRenderer(head);
  if (eyes && eyes != head) ApplyToRenderer(eyes);
}

bool ZQChangeSkinAdapter::IsActive() { return S().active; }
// Does not depend on the active flag: the name of the configured skin folder is kept while the
// skin is switched off.
const std::string& ZQChangeSkinAdapter::ActiveSkinName() { return S().activeSkinName; }
std::string ZQChangeSkinAdapter::ActiveSkinPath() { return S().active ? S().skinPath : std::string(); }

eng::SpritePtr ZQChangeSkinAdapter::OriginalSprite(const eng::SpritePtr& sprite) {
  if (!sprite) return sprite;
  // Works while the skin is off too, since the links stay until another folder is configured.
  auto it = S().originals.find(sprite.get());
  return it == S().originals.end() ? sprite : it->second;
}
