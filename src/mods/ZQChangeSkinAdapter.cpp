#include "mods/ZQChangeSkinAdapter.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Statics.h"
#include "engine/core/TextUtil.h"
#include "mods/ZQInstalledMod.h"
#include "mods/ZQModRuntimeRequirements.h"

namespace fs = std::filesystem;

namespace {
struct SkinState {
  std::string modPath, skinPath, activeSkinName;
  bool active = false;
  // Replacement -> the game sprite it stands for; a replacement that is gone
  // no longer matches anything.
  std::vector<std::pair<std::weak_ptr<eng::Sprite>, eng::SpritePtr>> replaced;
};
SkinState& S() {
  static SkinState* s = [] {
    auto* st = new SkinState();
    eng::Statics::RegisterReset("ZQChangeSkinAdapter", [st] { *st = SkinState(); });
    return st;
  }();
  return *s;
}

bool HasPngPart(const fs::path& dir) {
  std::error_code ec;
  for (auto& sub : fs::directory_iterator(dir, ec)) {
    if (!sub.is_directory(ec) || sub.is_symlink(ec) || !ZQChangeSkinAdapter::IsPart(sub.path().filename().string()))
      continue;
    for (auto& f : fs::directory_iterator(sub.path(), ec))
      if (f.is_regular_file(ec) && eng::EndsWith(eng::ToLower(f.path().filename().string()), ".png")) return true;
  }
  return false;
}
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
  if (ZQModRuntimeRequirements::TryDescribeDirectory(folder, n, w)) return {};
  std::vector<fs::path> candidates{fs::path(folder)};
  for (auto it = fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
    if (it->is_directory(ec) && !it->is_symlink(ec)) candidates.push_back(it->path());
  auto robot = [](const fs::path& p) { return eng::EqualsIgnoreCase(p.filename().string(), "robot"); };
  std::stable_sort(candidates.begin(), candidates.end(), [&](const fs::path& a, const fs::path& b) {
    if (robot(a) != robot(b)) return robot(a);
    return eng::ToLower(a.string()) < eng::ToLower(b.string());
  });
  for (const auto& c : candidates) {
    if (eng::EqualsIgnoreCase(c.filename().string(), "og")) continue;
    if (HasPngPart(c)) return c.string();
  }
  return {};
}

void ZQChangeSkinAdapter::Configure(const ZQInstalledMod* mod, bool enabled) {
  std::string folder = mod ? mod->folder() : std::string();
  if (!eng::EqualsIgnoreCase(folder, S().modPath)) {
    S().modPath = folder;
    S().skinPath = ResolveSkinPath(folder);
    S().activeSkinName = S().skinPath.empty() ? std::string() : fs::path(S().skinPath).filename().string();
  }
  S().active = enabled && !S().skinPath.empty();
}

bool ZQChangeSkinAdapter::IsActive() { return S().active; }
const std::string& ZQChangeSkinAdapter::ActiveSkinName() { return S().activeSkinName; }
std::string ZQChangeSkinAdapter::ActiveSkinPath() { return S().active ? S().skinPath : std::string(); }

eng::SpritePtr ZQChangeSkinAdapter::OriginalSprite(const eng::SpritePtr& sprite) {
  if (!sprite) return sprite;
  for (const auto& [replacement, original] : S().replaced)
    if (replacement.lock() == sprite) return original;
  return sprite;
}

void ZQChangeSkinAdapter::RecordReplacement(const eng::SpritePtr& replacement, eng::SpritePtr original) {
  if (!replacement || replacement == original) return;
  auto& list = S().replaced;
  list.erase(std::remove_if(list.begin(), list.end(),
                            [&](const auto& e) { return e.first.expired() || e.first.lock() == replacement; }),
             list.end());
  list.emplace_back(replacement, std::move(original));
}
