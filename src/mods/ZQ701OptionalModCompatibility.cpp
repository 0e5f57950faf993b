/*
 * Finds skin folders on disk, keeps one selected, and swaps the player's sprites for sprites built
 * from that folder's PNGs. The component made by Boot rescans on a timer, and its Update walks the
 * player's renderers every kRefreshSeconds, while ApplyAnimatedSprites covers head and eyes
 * between those passes. Both go through ApplySkinRenderer, which takes pictures from LoadTexture
 * and notes the sprite it displaced. The selection changes in SelectSkinPath, which has to restore
 * displaced sprites before it drops the caches.
 */
#include "mods/ZQ701OptionalModCompatibility.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "body/Body.h"
#include "core/ZQPrefs.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Statics.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Time.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiSkin.h"
#include "engine/gui/GuiStyle.h"
#include "engine/gui/GuiSystem.h"
#include "engine/io/Image.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "mods/ZQChangeSkinAdapter.h"
#include "player/PlayerCamera.h"
#include "port/frontend/ZQPortLocaleV106.h"

namespace fs = std::filesystem;

ZQ701OptionalModCompatibility* ZQ701OptionalModCompatibility::instance = nullptr;

namespace {
const char* const kParts[] = {"Body", "Head", "Wings", "Tail"};

// Rounds to at most two decimals, so tiny float differences in a pivot do not give the same sprite
// a second cache key.
std::string Number(float v) { return eng::FormatNumber(v, "0.##"); }

bool IsPlayerBody(const Body* b) { return b && PlayerCamera::main && PlayerCamera::main->body == b; }
}  // namespace

// Both cache maps use this order, so sprite names that differ only in case share one entry.
bool ZQ701OptionalModCompatibility::LessIgnoreCase::operator()(const std::string& a, const std::string& b) const {
  return eng::ToLower(a) < eng::ToLower(b);
}

const std::vector<std::string>& ZQ701OptionalModCompatibility::Roots() {
  static const std::vector<std::string> roots = {"Mods/CustomSprites", "Mods/skins", "BepInEx/plugins/CustomSprites",
                                                 "Mods/BepInEx/plugins/CustomSprites"};
  return roots;
}

void ZQ701OptionalModCompatibility::Boot() {
  if (instance || eng::Engine::FindObjectOfType<ZQ701OptionalModCompatibility>(true)) return;
  auto* go = eng::GameObject::Create(kObjectName);
  eng::Engine::current().DontDestroyOnLoad(go);
  go->AddComponent<ZQ701OptionalModCompatibility>();
}

void ZQ701OptionalModCompatibility::Awake() {
  if (!eng::ClaimSingleton(instance, this)) return;
  Rescan();
  scanAgain_ = eng::Time::unscaledTime() + kRescanSeconds;
}

void ZQ701OptionalModCompatibility::OnDestroy() {
  // A duplicate being destroyed must not clear the pointer to the component in use.
  if (instance == this) instance = nullptr;
}

// Lists the skin folders, then settles the selection in this order: the stored name, the current
// path if it is still listed, the first in the sorted list. It reselects only when the result
// differs, because SelectSkinPath empties the caches and the pictures would be read from disk
// again.
void ZQ701OptionalModCompatibility::Rescan() {
  std::vector<std::string> found;
  for (const auto& root : Roots()) {
    const fs::path dir = eng::Files::DataDir() / root;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) continue;
    // The error_code calls report a folder that cannot be listed without throwing; the loop then
    // ends and the next root is tried.
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
      const std::string name = it->path().filename().string();
      if (name.empty() || name[0] == '_' || name[0] == '.' || !it->is_directory(ec)) continue;
      std::error_code e2;
      // Body or Head is needed for a folder to be listed. Wings or Tail alone is not enough,
      // though LoadTexture looks in all four.
      if (fs::is_directory(it->path() / "Body", e2) || fs::is_directory(it->path() / "Head", e2))
        found.push_back(it->path().string());
    }
  }
  // Directory order is unspecified, so sorting gives the button a steady cycle and makes
  // skins.front() predictable.
  std::sort(found.begin(), found.end(), [](const std::string& a, const std::string& b) {
    return eng::ToLower(a) < eng::ToLower(b);
  });
  skins = std::move(found);
  if (skins.empty()) {
    // An empty path restores the game's sprites but leaves the stored name alone, so the same skin
    // is chosen again when its folder returns.
    if (!selectedPath.empty()) SelectSkinPath("");
    return;
  }
  const std::string wanted = ZQPrefs::GetString(kSelectedKey);
  std::string choice;
  for (const auto& s : skins)
    if (eng::EqualsIgnoreCase(fs::path(s).filename().string(), wanted)) {
      choice = s;
      break;
    }
  if (choice.empty() && !selectedPath.empty() && std::find(skins.begin(), skins.end(), selectedPath) != skins.end())
    choice = selectedPath;
  if (choice.empty()) choice = skins.front();
  if (choice != selectedPath) SelectSkinPath(choice);
}

// Resets the caches and the pixel allowance along with the path. Remembered misses go too, so
// choosing the same skin again rereads its files.
void ZQ701OptionalModCompatibility::SelectSkinPath(const std::string& path) {
  // Renderers still showing the old pictures get the game's sprites back first.
  for (auto& [h, before] : replaced_)
    if (eng::SpriteRenderer* r = h.get()) {
      // A renderer is put back only if it still shows one of the sprites made here; if the game
      // has assigned another since, that one stays. The search needs sprites_, so it must run
      // before the clear.
      for (const auto& [key, sprite] : sprites_)
        if (r->sprite == sprite) {
          r->sprite = before;
          break;
        }
    }
  replaced_.clear();
  sprites_.clear();
  textures_.clear();
  pixelsLeft_ = ZQChangeSkinAdapter::kMaxPackPixels;
  selectedPath = path;
  selectedName = path.empty() ? std::string() : fs::path(path).filename().string();
  if (!selectedName.empty()) ZQPrefs::SetString(kSelectedKey, selectedName);
}

bool ZQ701OptionalModCompatibility::SelectSkin(const std::string& skinFolderName) {
  if (!instance) return false;
  for (const auto& s : instance->skins)
    if (eng::EqualsIgnoreCase(fs::path(s).filename().string(), skinFolderName)) {
      instance->SelectSkinPath(s);
      return true;
    }
  return false;
}

// Tries the part folders in kParts order and returns the first picture that passes the checks, or
// null. The outcome is cached either way, so a sprite without a picture costs one search per
// selection, not one per refresh.
eng::TexturePtr ZQ701OptionalModCompatibility::LoadTexture(const std::string& spriteName) {
  if (auto it = textures_.find(spriteName); it != textures_.end()) return it->second;
  eng::TexturePtr result;
  for (const char* part : kParts) {
    try {
      const fs::path file = fs::path(selectedPath) / part / (spriteName + ".png");
      std::error_code ec;
      if (!fs::is_regular_file(file, ec)) continue;
      const auto size = fs::file_size(file, ec);
      // The lower bound also guarantees that the four signature bytes read below exist.
      if (ec || size < kMinPngBytes || size > kMaxPngBytes) continue;
      std::ifstream in(file, std::ios::binary);
      std::vector<char> bytes(static_cast<size_t>(size));
      if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) continue;
      if (static_cast<unsigned char>(bytes[0]) != 0x89 || bytes[1] != 'P' || bytes[2] != 'N' || bytes[3] != 'G') continue;
      // The sides, and the pixels left to the pack, are checked on the header before decoding.
      int w = 0, h = 0;
      if (!eng::Image::ReadSize(bytes.data(), bytes.size(), &w, &h) || w > kMaxPngSide || h > kMaxPngSide) continue;
      // Widened to 64 bits before multiplying. With 4194304 pixels left, four 1024 x 1024 pictures
      // of 1048576 each fit and a fifth is refused.
      if (int64_t(w) * h > pixelsLeft_) continue;
      auto img = eng::Image::Decode(bytes.data(), bytes.size(), nullptr, int64_t(w) * h);
      if (!img || !img->valid()) continue;
      // Charged only after a successful decode, so a damaged file uses up none of the allowance.
      pixelsLeft_ -= int64_t(w) * h;
      auto tex = eng::Texture::Create(img->width, img->height);
      tex->mutablePixels() = std::move(img->rgba);
      tex->filterMode = eng::FilterMode::Point;
      tex->wrapMode = eng::WrapMode::Clamp;
      tex->name = spriteName;
      result = tex;
      break;
    } catch (...) {
      // an unreadable file is a rejection; the next part is tried
    }
  }
  textures_[spriteName] = result;
  return result;
}

// Returns 1 when the renderer's sprite was changed, else 0. Calling it again on a changed renderer
// is harmless: the replacement has the same name, size, pivot and scale, so it leads to the same
// key and the same sprite.
int ZQ701OptionalModCompatibility::ApplySkinRenderer(eng::SpriteRenderer* r) {
  if (!r || !r->sprite) return 0;
  const eng::SpritePtr current = r->sprite;
  const std::string& name = current->name;
  if (name.empty() || !eng::StartsWith(eng::ToLower(name), "experiment")) return 0;
  eng::TexturePtr tex = LoadTexture(name);
  if (!tex) return 0;
  // Sizes are floats, hence the tolerance. A 32 x 32 sprite takes a 32 x 32 PNG and refuses a 33 x
  // 32 one.
  if (std::fabs(float(tex->width()) - current->rect.width) > 0.1f ||
      std::fabs(float(tex->height()) - current->rect.height) > 0.1f)
    return 0;
  // Sprites of one name can differ in pivot or scale, so both are in the key. A 32 x 32 sprite
  // with pivot (0.5, 0.5) and 16 pixels per unit gives the name followed by ":16:16:16".
  const std::string key = name + ":" + Number(current->pivot.x * current->rect.width) + ":" +
                          Number(current->pivot.y * current->rect.height) + ":" + Number(current->pixelsPerUnit);
  eng::SpritePtr replacement;
  if (auto it = sprites_.find(key); it != sprites_.end()) {
    replacement = it->second;
  } else {
    replacement = eng::Sprite::Create(tex, eng::Rect(0, 0, float(tex->width()), float(tex->height())), current->pivot,
                                      current->pixelsPerUnit);
    replacement->name = name;
    sprites_[key] = replacement;
  }
  if (r->sprite == replacement) return 0;
  bool known = false;
  // One entry per renderer, updated when the game has moved it to another sprite, so restoring
  // brings back the latest game sprite and not the first one seen.
  for (auto& [h, before] : replaced_)
    if (h.get() == r) {
      before = current;
      known = true;
    }
  if (!known) replaced_.emplace_back(eng::Handle<eng::SpriteRenderer>(r), current);
  r->sprite = replacement;
  return 1;
}

void ZQ701OptionalModCompatibility::ApplyPlayerSprites() {
  std::error_code ec;
  if (selectedPath.empty() || !fs::is_directory(selectedPath, ec)) return;
  if (!PlayerCamera::main || !PlayerCamera::main->body) return;
  // Entries of destroyed renderers would otherwise pile up for as long as one skin stays selected.
  replaced_.erase(std::remove_if(replaced_.begin(), replaced_.end(), [](const auto& e) { return !e.first; }),
                  replaced_.end());
  for (auto* r : PlayerCamera::main->body->gameObject()->GetComponentsInChildren<eng::SpriteRenderer>(true))
    ApplySkinRenderer(r);
}

void ZQ701OptionalModCompatibility::Update() {
  if (instance != this) return;
  const float now = eng::Time::unscaledTime();
  // Scanning comes before the skin pack check, so the list stays current while a pack is active.
  if (now >= scanAgain_) {
    scanAgain_ = now + kRescanSeconds;
    Rescan();
  }
  if (ZQChangeSkinAdapter::IsActive() || skins.empty()) return;
  if (now < refreshSprites_) return;
  refreshSprites_ = now + kRefreshSeconds;
  ApplyPlayerSprites();
}

void ZQ701OptionalModCompatibility::ApplyAnimatedSprites(Body* owner, eng::SpriteRenderer* head,
                                                         eng::SpriteRenderer* eyes) {
  if (ZQChangeSkinAdapter::IsActive() || !instance || instance->selectedPath.empty() || !IsPlayerBody(owner)) return;
  instance->ApplySkinRenderer(head);
  // Head and eyes may be the same renderer, which needs only one pass.
  if (eyes && eyes != head) instance->ApplySkinRenderer(eyes);
}

eng::Rect ZQ701OptionalModCompatibility::ButtonRect(eng::Vector2 screen) {
  // A quarter of the width, at most 180, centred. A 1280 wide screen gives w = 180 and x = 550; a
  // 400 wide one gives w = 100 and x = 150.
  const float w = std::min(0.25f * screen.x, 180.0f);
  return {std::max(8.0f, screen.x / 2 - w / 2), 10, w, 34};
}

void ZQ701OptionalModCompatibility::SelectNextSkin() {
  if (skins.empty()) return;
  auto it = std::find(skins.begin(), skins.end(), selectedPath);
  // Wraps at the end: with three skins, index 2 leads to (2 + 1) % 3 = 0. A selection that is not
  // in the list starts at 0.
  const size_t next = it == skins.end() ? 0 : (size_t(it - skins.begin()) + 1) % skins.size();
  SelectSkinPath(skins[next]);
}

void ZQ701OptionalModCompatibility::OnGUI() {
  if (instance != this || skins.size() < 2) return;
  auto* scene = eng::Engine::current().activeScene();
  if (!scene || scene->name() != "SampleScene") return;
  auto* gui = eng::GuiSystem::active();
  const eng::Vector2 screen = gui ? gui->screenSize() : eng::Screen::size();
  // A copy, so the size and alignment set below do not change the skin's shared button style.
  eng::GUIStyle style = eng::GUI::skin()->button;
  style.fontSize = 16;
  style.alignment = eng::TextAnchor::MiddleCenter;
  const std::string label = ZQPortLocaleV106::L4("스킨: ", "Skin: ", "皮肤：", "スキン: ") + selectedName;
  if (eng::GUI::Button(ButtonRect(screen), label, style)) SelectNextSkin();
}
