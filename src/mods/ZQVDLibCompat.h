#pragma once
// The custom content registry: mods add catalogue rows (items, liquids,
// recipes, texts) without object templates of their own, and take them all
// out again when they are switched off. A mod item is a copy of an existing
// item template with its own id and sprite; Utils::Create falls back here for
// ids without a template. Ids compare ignoring case.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/sprite/Sprite.h"

class ItemInfo;
class Recipe;
struct LiquidType;
namespace eng {
class GameObject;
class Transform;
}  // namespace eng

struct ZQCustomItemDefinition {
  std::string modId, id;
  std::string originPrefab;  // empty: "geofruit"
  std::string spritePath;    // PNG or JPEG file
  std::string resourcePath;  // a texture in the assets; wins over spritePath
  float spriteScale = 1;
};

class ZQVDLibCompat {
 public:
  using OwnedMap = std::unordered_map<std::string, std::vector<std::string>>;

  static bool RegisterItem(const std::string& modId, const std::string& id, std::unique_ptr<ItemInfo> info,
                           std::unique_ptr<ZQCustomItemDefinition> definition = nullptr);
  static bool RegisterLiquid(const std::string& modId, const std::string& id, const LiquidType& liquid,
                             const std::string& displayName, const std::string& description);
  static bool RegisterRecipe(const std::string& modId, const Recipe& recipe);
  static eng::GameObject* CreateCustomItem(const std::string& id, float x, float y, float rotation);
  static eng::GameObject* CreateCustomItem(const std::string& id, eng::Transform* parent);
  static void ApplySprite(eng::GameObject* object, const ZQCustomItemDefinition* definition);
  static void UnregisterMod(const std::string& modId, bool destroyExistingItems = true);
  static void AddOwned(OwnedMap& map, const std::string& modId, const std::string& id);
  static void InjectLocaleItem(const std::string& id, const std::string& name, const std::string& description);
  static void InjectLocaleOther(const std::string& id, const std::string& text);
  static void DestroyExistingItems(const std::vector<std::string>& ids);
  static const ZQCustomItemDefinition* Definition(const std::string& id);
  static const std::vector<std::string>* ItemsOf(const std::string& modId);
  static size_t SpriteCacheSize();
  // Makes Utils::Create fall back to the registry (once, at start-up).
  static void Hook();
};
