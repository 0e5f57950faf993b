/*
 * Assembles item objects from the catalogue record, the item's picture and a JSON table of
 * containers and batteries. RegisterAll gives each known id a factory that calls Build with that
 * id. The record is looked up when an object is made, not when its template is registered, so
 * registration may come before the catalogue is filled.
 */
#include "items/ItemTemplates.h"

#include <functional>

#include "engine/physics/BoxCollider2D.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Json.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/sprite/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/core/Templates.h"
#include "additions/ZQ701NativeItemRegistry.h"
#include "items/BatteryItem.h"
#include "items/Container.h"
#include "items/FirearmTemplates.h"
#include "items/GearTemplates.h"
#include "items/Item.h"
#include "items/ItemPictures.h"
#include "items/LiquidFillPicture.h"
#include "items/NonDescriptCan.h"
#include "minigames/ZQSevenMinigameItemsBootstrap.h"
#include "substances/WaterContainerItem.h"

namespace {
// Parsed once. An unreadable file or a root that is not an object becomes an empty object, so the
// lookups in Build find nothing and items get no container or battery from it.
const eng::json& Table() {
  static const eng::json t = [] {
    auto text = eng::Files::ReadText(eng::Files::AssetsDir() / ItemTemplates::kFile, 1u << 20);
    eng::json j = text ? eng::ParseJson(*text) : eng::json();
    return j.is_object() ? j : eng::json::object();
  }();
  return t;
}

eng::GameObject* Build(const std::string& id, const eng::TemplateContext& ctx) {
  // Null for an id outside the catalogue; such an item is still built, with the fallback mass and
  // no liquid parts.
  const ItemInfo* info = Item::TryGetItem(id);
  const eng::json& t = Table();
  auto* go = eng::GameObject::Create(id, ctx.parent);
  // Built inactive, so that every component wakes with all the others present.
  go->SetActive(false);
  go->SetLayer(eng::LayerMask::NameToLayer("Item"));  // what the pointer picks up
  go->AddComponent<Item>(id);
  auto* sr = go->AddComponent<eng::SpriteRenderer>();
  sr->sprite = ItemPictures::Get(id);
  auto* rb = go->AddComponent<eng::Rigidbody2D>();
  // A weight of zero or less, like a missing record, becomes 0.1 so that the body has a positive
  // mass.
  rb->SetMass(info && info->weight > 0 ? info->weight : 0.1f);
  // The body is the picture's box, so an item rests on what it is drawn on.
  go->AddComponent<eng::BoxCollider2D>()->SetSize(ItemPictures::Size(id));
  // The table is const, and indexing a const json with a missing key is undefined, so contains has
  // to come first.
  if (t.contains("containers") && t["containers"].contains(id)) {
    const eng::json& c = t["containers"][id];
    std::vector<std::string> tags;
    if (c.contains("tagRestriction"))
      for (auto& x : c["tagRestriction"])
        if (x.is_string()) tags.push_back(x.get<std::string>());
    go->AddComponent<Container>(c.value("maxWeight", 0.0f), c.value("maxWeightPerItem", 0.0f),
                                c.value("itemsVisible", false), std::move(tags), c.value("encumberanceMult", 1.0f));
  }
  // Only an integer is accepted; a value written as 100.0 adds no battery.
  if (t.contains("batteries") && t["batteries"].contains(id) && t["batteries"][id].is_number_integer())
    go->AddComponent<BatteryItem>(t["batteries"][id].get<int>());
  if (id == "nondescriptcan") go->AddComponent<NonDescriptCan>();
  FirearmTemplates::Add(go, id);
  GearTemplates::Add(go, id);
  // The record's concrete type decides this, not the JSON table. The cast of a null record is null
  // as well.
  if (dynamic_cast<const LiquidItemInfo*>(info)) {
    go->AddComponent<WaterContainerItem>();
    go->AddComponent<LiquidFillPicture>();
  }
  go->SetActive(true);
  return go;
}
}  // namespace

void ItemTemplates::Register(const std::string& id) {
  // The id is captured by copy, since the factory is called after this function has returned.
  eng::Templates::Register(id, [id](const eng::TemplateContext& ctx) { return Build(id, ctx); });
}

void ItemTemplates::RegisterAll() {
  // Every id a catalogue build can hold, so that templates exist before the
  // first world builds the catalogue; then rows added some other way.
  GearTemplates::RegisterTemplates();
  // Ids that already have a template are left alone, so whatever GearTemplates registered above is
  // kept, and an id found in several lists is registered once.
  auto add = [](const std::string& id) {
    if (!eng::Templates::Exists(id)) Register(id);
  };
  for (const std::string& id : Item::CatalogueIds()) add(id);
  for (const char* id : ZQ701NativeItemRegistry::kAddedIds) add(id);
  for (const char* id : ZQSevenMinigameItemsBootstrap::ItemIds) add(id);
  for (auto& [id, info] : Item::GlobalItems) add(id);
}
