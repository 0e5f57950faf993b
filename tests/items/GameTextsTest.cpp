// Every catalogue item, world object and limb has a name and a description of
// its own in the built-in languages, so nothing the player hovers shows a key.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "body/BodyTemplate.h"
#include "core/Locale.h"
#include "core/ZQPrefs.h"
#include "creatures/TurretScript.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "items/Item.h"
#include "support/EngineFixture.h"
#include "world/BuildingEntity.h"
#include "world/WorldObjectTemplates.h"

namespace {

// The building ids of every world object template, as the templates make them.
std::set<std::string> BuildingIds() {
  WorldObjectTemplates::RegisterAll();
  TurretScript::RegisterTemplates();
  std::vector<std::string> paths = WorldObjectTemplates::Paths();
  paths.push_back(TurretScript::kTemplate);
  std::set<std::string> ids;
  for (const std::string& p : paths) {
    eng::GameObject* go = eng::Templates::Instantiate(p, {}, 0);
    if (!go) continue;
    for (BuildingEntity* be : go->GetComponentsInChildren<BuildingEntity>(true)) ids.insert(be->id);
    eng::Engine::DestroyImmediate(go);
  }
  WorldObjectTemplates::UnregisterAll();
  return ids;
}

class GameTextsTest : public test::EngineTest {};

TEST_F(GameTextsTest, EveryItemObjectAndLimbHasItsOwnTexts) {
  const std::set<std::string> buildings = BuildingIds();
  ASSERT_TRUE(buildings.count("lifepodchest"));
  ASSERT_TRUE(buildings.count("turret"));
  for (const char* code : {"EN", "ko-KR"}) {
    SCOPED_TRACE(code);
    ZQPrefs::SetString("zq.locale.selected", code);
    Locale::ClearCurrent();
    Item::SetupItems();
    ASSERT_EQ(Item::GlobalItems.size(), Item::CatalogueIds().size() + 5);  // and the port's rows

    // What is looked up, the table it must be in, and the text the game made of it.
    struct Row {
      std::string key;
      int table;
      std::string shown;
      bool mayReadAsKey = false;  // a limb named as its object ("Head")
    };
    std::vector<Row> rows;
    for (auto& [id, info] : Item::GlobalItems) {
      rows.push_back({id, Locale::Main, info->fullName});
      rows.push_back({id + "dsc", Locale::Main, info->description});
    }
    for (const std::string& id : buildings) {
      rows.push_back({id, Locale::Buildings, Locale::GetBuilding(id)});
      rows.push_back({id + "dsc", Locale::Buildings, Locale::GetBuilding(id + "dsc")});
    }
    for (const auto& limb : BodyTemplate::Get().limbs) {
      rows.push_back({limb.name, Locale::Other, Locale::GetOther(limb.name), true});
      rows.push_back({limb.name + "Short", Locale::Other, Locale::GetOther(limb.name + "Short")});
    }
    for (const Row& r : rows) {
      const auto& table = r.table == Locale::Main        ? Locale::Current().main
                          : r.table == Locale::Buildings ? Locale::Current().buildings
                                                         : Locale::Current().other;
      auto it = table.find(r.key);
      ASSERT_TRUE(it != table.end() && !it->second.empty()) << "no text for " << r.key;
      // What the game shows (the port's own rows keep the texts they set themselves).
      EXPECT_FALSE(r.shown.empty()) << r.key;
      if (!r.mayReadAsKey) EXPECT_NE(r.shown, r.key) << r.key << " shows as its key";
    }
  }
}

}  // namespace
