// Every catalogue item, world object, limb, liquid, block, recipe, run setting
// and status icon has its texts in all five built-in languages, so nothing the
// player hovers or reads shows a key.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "body/BodyTemplate.h"
#include "core/Locale.h"
#include "core/ZQLanguageRuntime.h"
#include "creatures/EndLabScript.h"
#include "creatures/GuardScript.h"
#include "creatures/StoryTemplates.h"
#include "creatures/TurretScript.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "items/Item.h"
#include "port/frontend/ZQLanguageV106.h"
#include "run/RunSettings.h"
#include "substances/Liquids.h"
#include "substances/Recipes.h"
#include "support/EngineFixture.h"
#include "world/BlockInfo.h"
#include "world/BuildingEntity.h"
#include "world/WorldGeneration.h"
#include "world/WorldObjectTemplates.h"
#include "world/WorldPropTemplates.h"

namespace {

// The building ids of every world object template, as the templates make them.
std::set<std::string> BuildingIds() {
  WorldObjectTemplates::RegisterAll();
  WorldPropTemplates::RegisterAll();
  TurretScript::RegisterTemplates();
  StoryTemplates::RegisterAll();
  std::vector<std::string> paths = WorldObjectTemplates::Paths();
  for (std::string& p : WorldPropTemplates::Paths()) paths.push_back(std::move(p));
  paths.push_back(TurretScript::kTemplate);
  paths.push_back(EndLabScript::kTemplate);  // the surgical device is built with the lab
  paths.push_back(GuardScript::kTemplate);    // let out by the lab's door, hovered like any creature
  std::set<std::string> ids;
  for (const std::string& p : paths) {
    eng::GameObject* go = eng::Templates::Instantiate(p, {}, 0);
    if (!go) continue;
    for (BuildingEntity* be : go->GetComponentsInChildren<BuildingEntity>(true)) ids.insert(be->id);
    eng::Engine::DestroyImmediate(go);
  }
  WorldPropTemplates::UnregisterAll();
  WorldObjectTemplates::UnregisterAll();
  return ids;
}

// Where a text is looked up and what the game made of it.
struct Row {
  std::string key;
  int table;
  std::string shown;
  bool ownTable;              // must be in the language's own table, not only a fallback
  bool mayReadAsKey = false;  // a limb named as its object ("Head")
};

const Language::Table& TableOf(int table) {
  const Language& l = Locale::Current();
  return table == Locale::Main ? l.main : table == Locale::Buildings ? l.buildings : table == Locale::Moodles ? l.moodles
                                                                                                              : l.other;
}

class GameTextsTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ZQLanguageV106::SeedBundledLanguages();
    ZQLanguageRuntime::Install();
  }
};

// Every built-in language, the English and Korean ones built in, the others seeded from the resources.
constexpr const char* kLanguages[] = {"EN", "ko-KR", "es-ES", "zh-CN", "ja-JP"};

TEST_F(GameTextsTest, NoTextTheGameShowsIsARawKeyInAnyLanguage) {
  const std::set<std::string> buildings = BuildingIds();
  ASSERT_TRUE(buildings.count("lifepodchest"));
  ASSERT_TRUE(buildings.count("turret"));
  ASSERT_TRUE(buildings.count("surgicaldevice"));
  Locale::ClearCurrent();
  const Language english = Locale::Current();
  for (const char* code : kLanguages) {
    SCOPED_TRACE(code);
    std::string err;
    ASSERT_TRUE(ZQLanguageV106::Apply(code, err)) << err;
    ASSERT_EQ(Locale::CurrentLangName(), code);
    Item::SetupItems();
    Recipes::SetUpRecipes();
    ASSERT_EQ(Item::GlobalItems.size(), Item::CatalogueIds().size() + 5);  // and the port's rows

    std::vector<Row> rows;
    for (auto& [id, info] : Item::GlobalItems) {
      rows.push_back({id, Locale::Main, info->fullName, true});
      rows.push_back({id + "dsc", Locale::Main, info->description, true});
    }
    for (const std::string& id : buildings) {
      rows.push_back({id, Locale::Buildings, Locale::GetBuilding(id), true});
      rows.push_back({id + "dsc", Locale::Buildings, Locale::GetBuilding(id + "dsc"), true});
    }
    for (const auto& limb : BodyTemplate::Get().limbs) {
      rows.push_back({limb.name, Locale::Other, Locale::GetOther(limb.name), true, true});
      rows.push_back({limb.name + "Short", Locale::Other, Locale::GetOther(limb.name + "Short"), true});
    }
    for (const auto& [id, liquid] : Liquids::Registry()) {
      rows.push_back({liquid.localeName, Locale::Other, Locale::GetOther(liquid.localeName), true});
      rows.push_back({liquid.localeName + "dsc", Locale::Other, Locale::GetOther(liquid.localeName + "dsc"), true});
    }
    for (uint16_t b = 1; b < BlockInfo::kBlockCount; ++b) {  // 0 is air, never shown
      auto info = WorldGeneration::GetBlockInfo(b);
      ASSERT_TRUE(info.has_value());
      rows.push_back({BlockInfo::NameKey(b), Locale::Other, info->name, true});
    }
    for (const Recipe& r : Recipes::recipes) {
      const int table = r.result.isLiquid ? Locale::Other : Locale::Main;
      const std::string name = r.result.isLiquid ? Locale::GetOther(r.result.id) : Locale::GetItem(r.result.id);
      rows.push_back({r.result.id, table, name, false});
      rows.push_back({r.result.id + "dsc", table, r.description(), false});
    }
    for (const auto& s : RunSettings::settingTypes()) {
      const std::string n = "runset" + s->name;
      rows.push_back({n, Locale::Other, Locale::GetOther(n), true});
      rows.push_back({n + "dsc", Locale::Other, Locale::GetOther(n + "dsc"), true});
      if (!s->divider.empty())
        rows.push_back({"rundiv" + s->divider, Locale::Other, Locale::GetOther("rundiv" + s->divider), true});
      if (auto* d = dynamic_cast<const RunSettingDropdown*>(s.get()))
        for (const std::string& c : d->choices) rows.push_back({n + c, Locale::Other, Locale::GetOther(n + c), true});
    }
    // What the tools and devices say or show: the battery line, the alerts, the watch.
    for (const char* key : {"hasbattery", "nobattery", "small", "medium", "large", "alertnanotechrepeat",
                            "alertnanotechfail", "alertnanotechsuccess", "learnedrecipe", "watchruntime",
                            "watchtemperature", "rechargingstationcheer"})
      rows.push_back({key, Locale::Other, Locale::GetOther(key), true, std::string(key).size() <= 6});  // "small" reads as itself
    // Status icons: every text of the English table, in each language's own table.
    for (const auto& [key, text] : english.moodles)
      if (!text.empty()) rows.push_back({key, Locale::Moodles, Locale::GetMoodle(key), true});
    // Interface texts (health panel, crafting, item details, settings, mood words, layer titles, ...): every
    // English text that is more than its own key, in each language's own table, since the
    // reference tables behind it hold only some of them and a miss shows the raw key.
    for (const auto& [key, text] : english.other)
      if (!text.empty() && text != key && key.rfind("_comment", 0) != 0)
        rows.push_back({key, Locale::Other, Locale::GetOther(key), true});

    // A seeded language reads in that language: English stand-ins are the exception
    // (names that read the same, such as "ePDA" or "Magma"), not the rule.
    size_t sameAsEnglish = 0, compared = 0;
    if (std::string(code) != "EN") {
      for (const Row& r : rows) {
        if (r.table == Locale::Other) continue;
        const auto& en = r.table == Locale::Main ? english.main : r.table == Locale::Buildings ? english.buildings
                                                                                                : english.moodles;
        auto it = en.find(r.key);
        if (it == en.end() || it->second.empty()) continue;
        ++compared;
        if (it->second == r.shown) ++sameAsEnglish;
      }
      EXPECT_GT(compared, 1000u);
      EXPECT_LT(sameAsEnglish * 20, compared) << sameAsEnglish << " of " << compared << " texts are the English ones";
    }

    for (const Row& r : rows) {
      if (r.ownTable) {
        const auto& table = TableOf(r.table);
        auto it = table.find(r.key);
        EXPECT_TRUE(it != table.end() && !it->second.empty()) << "no text of its own for " << r.key;
      }
      EXPECT_FALSE(r.shown.empty()) << r.key;
      if (!r.mayReadAsKey) {
        EXPECT_NE(r.shown, r.key) << r.key << " shows as its key";
      }
    }
  }
}

}  // namespace
