// A generated first layer holds catalogue items: in the start pod, in the
// life pods, and in the chests and capsules that break open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "body/Body.h"
#include "body/BodyTemplate.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "items/Item.h"
#include "items/ItemLootPool.h"
#include "items/ItemTemplates.h"
#include "player/PlayerCamera.h"
#include "support/EngineFixture.h"
#include "world/BuildingEntity.h"
#include "world/WorldGeneration.h"
#include "world/WorldObjectTemplates.h"
#include "world/WorldPropTemplates.h"

namespace {

class LayerLootTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    logId_ = eng::Log::AddListener([this](const std::string& m, const std::string&, eng::LogType) { logs.push_back(m); });
    WorldObjectTemplates::RegisterAll();
    WorldPropTemplates::RegisterAll();  // the pods' devices, as the game's installer does
    ItemTemplates::RegisterAll();
  }
  void TearDown() override {
    eng::Log::RemoveListener(logId_);
    WorldPropTemplates::UnregisterAll();
    WorldObjectTemplates::UnregisterAll();
    EngineTest::TearDown();
  }
  std::vector<Item*> Items(const std::string& id = "") {
    std::vector<Item*> out;
    for (Item* it : eng::Engine::FindObjectsOfType<Item>())
      if ((id.empty() || it->id == id) && !it->pendingDestroy()) out.push_back(it);
    return out;
  }
  std::vector<std::string> logs;
  int logId_ = 0;
};

TEST_F(LayerLootTest, FirstLayerPodsHoldItems) {
  auto* cam = eng::GameObject::Create("Player")->AddComponent<PlayerCamera>();
  Body* body = BodyTemplate::CreateBody(0, {0, 0});
  cam->body = body;
  WorldGeneration* w = WorldGeneration::CreateLayerObject();
  for (int i = 0; i < 4000; ++i) {
    step();
    if (i > 2 && !w->generatingWorld && !w->instantiatingWorld && (w->zqLoadingProgress >= 1 || !w->generationError.empty()))
      break;
  }
  ASSERT_TRUE(w->generationError.empty()) << w->generationError;
  ASSERT_EQ(Item::GlobalItems.size(), 305u);  // the world built the catalogue
  for (const std::string& l : logs) EXPECT_EQ(l.find("No template at path"), std::string::npos) << l;

  // The start pod's bandage lies beside the body.
  bool nearBody = false;
  for (Item* b : Items("bandage"))
    if (eng::Vector2::Distance(b->transform().position(), body->transform().position()) < 12) nearBody = true;
  EXPECT_TRUE(nearBody);
  // Every life pod, and the start pod, holds one.
  const int pods = w->structurePlacements["Lifepod"];
  EXPECT_GT(pods, 0);
  EXPECT_GE(static_cast<int>(Items("bandage").size()), pods + 1);

  // A chest breaks open into its guaranteed draws from the loot pools.
  BuildingEntity* chest = nullptr;
  for (BuildingEntity* be : eng::Engine::FindObjectsOfType<BuildingEntity>())
    if (be->gameObject()->name().rfind("lifepodchest", 0) == 0) chest = be;
  ASSERT_NE(chest, nullptr);
  for (Item* it : Items()) eng::Engine::Destroy(it->gameObject());
  step();
  chest->dropChanceMultiplier = 0;  // only the guaranteed drops
  const int guaranteed = chest->guaranteedDropAmount;
  chest->SetHealth(0);  // the chest is destroyed: read nothing of it afterwards
  step();
  std::vector<Item*> drops = Items();
  EXPECT_EQ(drops.size(), static_cast<size_t>(guaranteed));
  for (Item* d : drops) {
    const std::string& cat = Item::GetItem(d->id).category;
    EXPECT_TRUE(cat == "food" || cat == "medical" || cat == "water" || cat == "tool") << d->id;
  }
}

}  // namespace
