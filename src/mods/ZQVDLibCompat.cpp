/*
 * Keeps a per-mod ledger of the items, liquids and recipes put into the game's global tables, so
 * that they can be withdrawn again by mod id. Registering writes the global row first and then
 * notes the id in the ledger; unregistering walks the ledger backwards into the same tables.
 * Creating an item goes from its definition to a copied template, which then gets its own id and,
 * last, its sprite. All state sits in one Registry, which a statics reset empties.
 */
#include "mods/ZQVDLibCompat.h"

#include <algorithm>
#include <cmath>

#include "core/Locale.h"
#include "core/Utils.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/Templates.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/sprite/Texture.h"
#include "items/Item.h"
#include "items/ItemInfo.h"
#include "items/ItemPictures.h"
#include "substances/Liquids.h"
#include "substances/Recipe.h"
#include "substances/Recipes.h"
#include "substances/WaterContainerItem.h"

namespace {

// Definitions are keyed by lower-cased item id and the three mod maps by lower-cased mod id. The
// id lists keep the spelling used at registration, because the global tables are keyed by that
// spelling.
struct Registry {
  std::unordered_map<std::string, std::unique_ptr<ZQCustomItemDefinition>> customItems;
  ZQVDLibCompat::OwnedMap modItemIds, modLiquidIds;
  std::unordered_map<std::string, std::vector<Recipe>> modRecipes;
  std::unordered_map<std::string, eng::SpritePtr> spriteCache;
};

// Built on first use and never deleted. A reset assigns an empty Registry into the same object, so
// the reference stays good, but pointers to definitions or lists taken earlier do not.
Registry& R() {
  static Registry* r = [] {
    auto* p = new Registry();
    eng::Statics::RegisterReset("ZQVDLibCompat", [p] { *p = Registry(); });
    return p;
  }();
  return *r;
}

std::string Key(const std::string& s) { return eng::ToLower(s); }

// "0.###": at most three decimals, no trailing zeros.
std::string Ppu(float v) {
  // The text is part of the sprite cache key: 32 gives "32" and 42.66667 gives "42.667", so
  // densities that differ only beyond the third decimal share one sprite.
  std::string s = eng::FormatNumber(v, "0.###");
  return s;
}

// The first template that exists wins. A named origin that does not exist goes on to scrapmetal
// and then bandage, not to geofruit, which stands in only for an empty name.
eng::GameObject* TemplateCopy(const std::string& originPrefab, eng::Vector3 pos, float rotation) {
  for (const std::string& name : {originPrefab.empty() ? std::string("geofruit") : originPrefab,
                                  std::string("scrapmetal"), std::string("bandage")})
    if (eng::Templates::Exists(name)) return eng::Templates::Instantiate(name, pos, rotation);
  return nullptr;
}

}  // namespace

bool ZQVDLibCompat::RegisterItem(const std::string& modId, const std::string& id, std::unique_ptr<ItemInfo> info,
                                 std::unique_ptr<ZQCustomItemDefinition> definition) {
  // An empty catalogue refuses the item, so callers have to wait until it is filled and try again.
  if (!info || id.empty() || Item::GlobalItems.empty()) return false;
  // The name is settled first because the description falls back to it: with both blank, id "x"
  // gives "x" for each.
  if (info->fullName.empty()) info->fullName = id;
  if (info->description.empty()) info->description = info->fullName;
  if (info->category.empty()) info->category = "custom";
  info->SetTags();
  // Copied before the move below, which leaves info empty while the locale still needs both texts.
  const std::string name = info->fullName, description = info->description;
  Item::GlobalItems[id] = std::move(info);
  // Without a definition the row still joins the catalogue, but CreateCustomItem needs a
  // definition to build an object.
  if (definition) {
    definition->modId = modId;
    definition->id = id;
    R().customItems[Key(id)] = std::move(definition);
  }
  AddOwned(R().modItemIds, modId, id);
  InjectLocaleItem(id, name, description);
  return true;
}

bool ZQVDLibCompat::RegisterLiquid(const std::string& modId, const std::string& id, const LiquidType& liquid,
                                   const std::string& displayName, const std::string& description) {
  if (id.empty()) return false;
  LiquidType copy = liquid;
  // The stored copy's id has to equal its key, whatever id the caller's struct carried.
  copy.id = id;
  Liquids::Registry()[id] = copy;
  AddOwned(R().modLiquidIds, modId, id);
  InjectLocaleOther(id, displayName);
  InjectLocaleOther(id + "dsc", description);
  return true;
}

bool ZQVDLibCompat::RegisterRecipe(const std::string& modId, const Recipe& recipe) {
  Recipe r = recipe;
  // The index is the list's length before the append, so with 120 recipes the new one gets 120.
  // The ledger's copy carries the same index, which UnregisterMod uses to find it.
  r.index = static_cast<int>(Recipes::recipes.size());
  Recipes::recipes.push_back(r);
  R().modRecipes[Key(modId)].push_back(r);
  return true;
}

// Registering an id again leaves the list as it was, with the first spelling kept.
void ZQVDLibCompat::AddOwned(OwnedMap& map, const std::string& modId, const std::string& id) {
  auto& list = map[Key(modId)];
  for (const auto& e : list)
    if (eng::EqualsIgnoreCase(e, id)) return;
  list.push_back(id);
}

void ZQVDLibCompat::InjectLocaleItem(const std::string& id, const std::string& name, const std::string& description) {
  // Texts are optional: with no language to load, or on an exception, they are dropped and the
  // registration around them still succeeds.
  try {
    if (!Locale::HasCurrent()) Locale::LoadLanguage();
    if (!Locale::HasCurrent()) return;
    Language& lang = Locale::Current();
    lang.hasMain = true;
    lang.main[id] = name;
    lang.main[id + "dsc"] = description;
  } catch (...) {
  }
}

void ZQVDLibCompat::InjectLocaleOther(const std::string& id, const std::string& text) {
  try {
    if (!Locale::HasCurrent()) Locale::LoadLanguage();
    if (!Locale::HasCurrent()) return;
    Locale::Current().other[id] = text;
  } catch (...) {
  }
}

// Returns null for an unknown id, for a missing template and for a template without an Item
// component.
eng::GameObject* ZQVDLibCompat::CreateCustomItem(const std::string& id, float x, float y, float rotation) {
  auto it = R().customItems.find(Key(id));
  if (it == R().customItems.end()) return nullptr;
  const ZQCustomItemDefinition* def = it->second.get();
  eng::GameObject* go = TemplateCopy(def->originPrefab, {x, y, 0}, rotation);
  if (!go) return nullptr;
  Item* item = go->GetComponent<Item>();
  if (!item) {
    // The copy already exists at this point, and the caller gets only null, so nobody else could
    // remove it.
    eng::Engine::DestroyImmediate(go);
    return nullptr;
  }
  item->id = id;
  auto row = Item::GlobalItems.find(id);
  // The catalogue row's type decides whether this is a liquid item. Such an item needs a container
  // even if the template had none, and starts empty whatever the template held.
  if (row != Item::GlobalItems.end() && dynamic_cast<LiquidItemInfo*>(row->second.get())) {
    auto* wc = go->GetComponent<WaterContainerItem>();
    if (!wc) wc = go->AddComponent<WaterContainerItem>();
    wc->stack.clear();
    item->condition = 0;
  }
  ApplySprite(go, def);
  return go;
}

eng::GameObject* ZQVDLibCompat::CreateCustomItem(const std::string& id, eng::Transform* parent) {
  // Without a parent the item is made at the origin, unrotated, and stays unattached.
  const eng::Vector3 p = parent ? parent->position() : eng::Vector3{};
  const float rot = parent ? parent->rotation() : 0.0f;
  eng::GameObject* go = CreateCustomItem(id, p.x, p.y, rot);
  if (go && parent) go->transform().SetParent(parent, true);
  return go;
}

// Each early return leaves the sprite shown so far, so a missing or unreadable file costs only the
// replacement.
void ZQVDLibCompat::ApplySprite(eng::GameObject* object, const ZQCustomItemDefinition* def) {
  if (!object || !def) return;
  auto* sr = object->GetComponent<eng::SpriteRenderer>();
  if (!sr) sr = object->GetComponentInChildren<eng::SpriteRenderer>(true);
  if (!sr) return;
  // An item with a picture of its own in the item pictures shows it until a sprite file replaces it.
  if (ItemPictures::HasEntry(def->id)) sr->sprite = ItemPictures::Get(def->id);
  // The density is taken from the sprite being replaced, then divided by the scale: 32 at scale 2
  // becomes 16, which draws twice as large. The 0.05 floor keeps a zero or negative scale from
  // dividing badly; 32 then becomes 640.
  float ppu = sr->sprite ? sr->sprite->pixelsPerUnit : 32.0f;
  ppu /= std::max(def->spriteScale, 0.05f);
  // The prefix keeps an asset and a data file with the same relative path from sharing a cache
  // entry.
  const std::string source = !def->resourcePath.empty() ? "res:" + def->resourcePath : def->spritePath;
  if (source.empty()) return;
  // Sprite files live under the data folder (a mod's own folder); nothing outside is read.
  std::optional<std::filesystem::path> file;
  // A plain sprite file must exist even when its sprite is cached; an asset path is checked only
  // when it has to be loaded.
  if (def->resourcePath.empty()) {
    file = eng::Files::SafeJoin(eng::Files::DataDir(), def->spritePath);
    if (!file || !eng::Files::Exists(*file)) return;
  }
  const std::string key = source + "|" + Ppu(ppu);
  auto& cache = R().spriteCache;
  if (auto c = cache.find(key); c != cache.end() && c->second) {
    sr->sprite = c->second;
    return;
  }
  eng::TexturePtr tex;
  if (!def->resourcePath.empty())
    if (auto res = eng::Files::SafeJoin(eng::Files::AssetsDir(), def->resourcePath); res && eng::Files::Exists(*res))
      tex = eng::Texture::LoadFile(*res);
  // Reached by plain sprite files, and by definitions whose asset was missing or failed to load.
  // In the second case the path has not been joined yet.
  if (!tex && !def->spritePath.empty()) {
    if (!file) file = eng::Files::SafeJoin(eng::Files::DataDir(), def->spritePath);
    if (file) tex = eng::Texture::LoadFile(*file);
  }
  if (!tex) return;
  // Point filtering keeps pixel edges hard, and clamping keeps the opposite edge from bleeding in
  // at the border.
  tex->filterMode = eng::FilterMode::Point;
  tex->wrapMode = eng::WrapMode::Clamp;
  auto sprite = eng::Sprite::Create(tex, {0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())},
                                    {0.5f, 0.5f}, ppu);
  sprite->name = def->id;
  // Only a successful load is stored, so a failed one is tried again at the next call.
  cache[key] = sprite;
  sr->sprite = sprite;
}

void ZQVDLibCompat::DestroyExistingItems(const std::vector<std::string>& ids) {
  // An exception ends the sweep quietly, so UnregisterMod can still take the catalogue rows out.
  try {
    for (Item* item : eng::Engine::FindObjectsOfType<Item>(true))
      for (const auto& id : ids)
        if (item && eng::EqualsIgnoreCase(item->id, id)) {
          eng::Engine::Destroy(item->gameObject());
          break;
        }
  } catch (...) {
  }
}

// Each section erases its ledger entry last, because the loops before it read from that entry. An
// unknown mod id, or a second call, finds nothing and changes nothing.
void ZQVDLibCompat::UnregisterMod(const std::string& modId, bool destroyExistingItems) {
  const std::string mk = Key(modId);
  if (auto it = R().modItemIds.find(mk); it != R().modItemIds.end()) {
    if (destroyExistingItems) DestroyExistingItems(it->second);
    for (const auto& id : it->second) {
      Item::GlobalItems.erase(id);
      R().customItems.erase(Key(id));
    }
    R().modItemIds.erase(it);
  }
  if (auto it = R().modLiquidIds.find(mk); it != R().modLiquidIds.end()) {
    for (const auto& id : it->second) Liquids::Registry().erase(id);
    R().modLiquidIds.erase(it);
  }
  if (auto it = R().modRecipes.find(mk); it != R().modRecipes.end()) {
    // Index and result id must both match, because erasing shortens the list and an index can be
    // handed out again: 0, 1, 2 without the first leave length 2, so the next recipe also gets 2.
    for (const Recipe& r : it->second)
      std::erase_if(Recipes::recipes,
                    [&](const Recipe& x) { return x.index == r.index && x.result.id == r.result.id; });
    R().modRecipes.erase(it);
  }
}

// The registry keeps ownership. The pointer ends with the item's unregistration, its replacement
// or a reset.
const ZQCustomItemDefinition* ZQVDLibCompat::Definition(const std::string& id) {
  auto it = R().customItems.find(Key(id));
  return it == R().customItems.end() ? nullptr : it->second.get();
}

const std::vector<std::string>* ZQVDLibCompat::ItemsOf(const std::string& modId) {
  auto it = R().modItemIds.find(Key(modId));
  return it == R().modItemIds.end() ? nullptr : &it->second;
}

size_t ZQVDLibCompat::SpriteCacheSize() { return R().spriteCache.size(); }

void ZQVDLibCompat::Hook() {
  // The lambdas pick between the two CreateCustomItem overloads, one for a position and one for a
  // parent.
  Utils::SetCustomItemFactory(
      [](const std::string& id, eng::Vector2 pos, float rot) { return CreateCustomItem(id, pos.x, pos.y, rot); },
      [](const std::string& id, eng::Transform* parent) { return CreateCustomItem(id, parent); });
}
