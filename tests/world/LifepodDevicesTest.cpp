// The life pod's console, shower and pump from the pod's devices template, on
// the player's real body.
#include <gtest/gtest.h>

#include "body/Limb.h"
#include "core/Locale.h"
#include "engine/render/SpriteRenderer.h"
#include "items/Heater.h"
#include "items/ItemsFixture.h"
#include "world/BuildingEntity.h"
#include "world/FluidManager.h"
#include "world/LifepodButton.h"
#include "world/LifepodController.h"
#include "world/LifepodPump.h"
#include "world/LifepodShower.h"
#include "world/WorldObjectTemplates.h"
#include "world/WorldPropTemplates.h"

namespace {

// Drives heat button, shower button and floor pump as a player's use would, by sending OnUse or
// letting frames pass, then checks the controller, the body and the fluid grid. Templates must be
// registered before the devices object is instantiated, and one frame passes before a test touches
// it. The two buttons reach their effects through the controller on that shared object, while the
// pump test spawns its own pump. Timings assume 60 steps to a second.
class LifepodDevicesTest : public itemstest::ItemsTest {
 protected:
  void SetUp() override {
    ItemsTest::SetUp();
    WorldObjectTemplates::RegisterAll();
    WorldPropTemplates::RegisterAll();
    devices = eng::Templates::Instantiate(WorldPropTemplates::kLifepodDevices, {3, 0, 0}, 0);
    ctl = devices->GetComponent<LifepodController>();
    // The conditional picks which field to assign: type 0 fills heat, and a button of another type
    // fills wash. A field stays null if no button matches, which the heat test asserts first.
    for (auto* b : devices->GetComponentsInChildren<LifepodButton>()) (b->type == 0 ? heat : wash) = b->gameObject();
    step(1);
  }
  void TearDown() override {
    // Templates are unregistered in the reverse of their registration order, before the base
    // fixture goes down.
    WorldPropTemplates::UnregisterAll();
    WorldObjectTemplates::UnregisterAll();
    ItemsTest::TearDown();
  }
  eng::GameObject* devices = nullptr;
  LifepodController* ctl = nullptr;
  eng::GameObject* heat = nullptr;
  eng::GameObject* wash = nullptr;
};

// No step runs between a press and its checks, so heater, state, sprite and description must all
// change within SendMessage itself.
TEST_F(LifepodDevicesTest, HeatButtonCyclesHotCoolOffAndBackToHot) {
  ASSERT_TRUE(heat && wash && ctl->heater);
  auto* be = heat->GetComponent<BuildingEntity>();
  auto describes = [&](const char* key) { return be->description.find(Locale::GetOther(key)) != std::string::npos; };
  EXPECT_TRUE(describes("heaterhot"));
  EXPECT_EQ(ctl->heatSprite->color.r, ctl->hotColor.r);
  heat->SendMessage("OnUse");
  EXPECT_EQ(ctl->heatState, 1);
  EXPECT_FLOAT_EQ(ctl->heater->desiredTemp, 33);
  EXPECT_TRUE(ctl->heater->enabled());
  EXPECT_TRUE(describes("heatercold"));
  heat->SendMessage("OnUse");
  EXPECT_FALSE(ctl->heater->enabled());
  EXPECT_TRUE(describes("heateroff"));
  EXPECT_EQ(ctl->heatSprite->color.r, ctl->baseColor.r);
  heat->SendMessage("OnUse");
  EXPECT_EQ(ctl->heatState, 0);
  EXPECT_FLOAT_EQ(ctl->heater->desiredTemp, 39);
  EXPECT_TRUE(ctl->heater->enabled());
}

TEST_F(LifepodDevicesTest, ShowerRunsOnceForThreeSecondsAndKeepsAHigherDisinfection) {
  body->dirtyness = 80;
  body->limbs[3]->disinfectionTime = 300;
  wash->SendMessage("OnUse");
  EXPECT_EQ(ctl->disinfectSprite->color.r, ctl->offColor.r);
  for (int i = 0; i < 60; ++i) step(1);
  // One second of washing takes about 16.7 off the dirt, so 80 falls to roughly 63.3.
  EXPECT_NEAR(body->dirtyness, 80 - 16.7f, 1.5f);
  EXPECT_FLOAT_EQ(body->limbs[0]->disinfectionTime >= LifepodShower::kDisinfection - 1 ? 1 : 0, 1);
  EXPECT_GE(body->limbs[3]->disinfectionTime, 290);  // above 120: kept
  // With the first 60 frames this makes 210, or 3.5 seconds, which is past the end of the run. A
  // second wash would then remove far more than the 0.5 allowed below.
  step(150);
  const float dirt = body->dirtyness;
  wash->SendMessage("OnUse");  // spent: only the light
  step(60);
  EXPECT_NEAR(body->dirtyness, dirt, 0.5f);
  EXPECT_EQ(ctl->disinfectSprite->color.r, ctl->offColor.r);
}

TEST_F(LifepodDevicesTest, PumpMovesOneFloorCellEveryFifthOfASecondToItsOutlet) {
  WorldGeneration* w = WorldGeneration::world;
  eng::GameObject* go = nullptr;
  for (int tries = 0; tries < 20 && !go; ++tries) {  // one pump in five is missing
    go = eng::Templates::Instantiate("Special/lifepodpump", {10, 10, 0}, 0);
    step(1);
    // A pump that removed itself during the step is dropped here, so the loop tries again, up to
    // 20 times.
    if (go && go->pendingDestroy()) go = nullptr;
  }
  ASSERT_NE(go, nullptr);
  auto* pump = go->GetComponent<LifepodPump>();
  // Both bounds are inclusive, hence the + 1.
  EXPECT_EQ(pump->pumpMax.x - pump->pumpMin.x + 1, 10);  // ten columns
  FluidManager* f = FluidManager::main;
  for (int x = pump->pumpMin.x; x <= pump->pumpMax.x; ++x) f->SetLiquid(x, pump->pumpMax.y, 1);
  step(60 + 12);  // its start wait, then about a cell every 12 frames
  int left = 0;
  for (int x = pump->pumpMin.x; x <= pump->pumpMax.x; ++x) left += f->GetLiquid(x, pump->pumpMax.y) ? 1 : 0;
  EXPECT_LT(left, 10);
  EXPECT_EQ(f->GetLiquid(pump->pumpOut.x, pump->pumpOut.y), 1);
  // At 12 frames a cell, 150 frames cover about 12 cells, more than the nine or so still wet.
  step(2 * 60 + 30);
  left = 0;
  for (int x = pump->pumpMin.x; x <= pump->pumpMax.x; ++x) left += f->GetLiquid(x, pump->pumpMax.y) ? 1 : 0;
  EXPECT_EQ(left, 0);  // one pass drains the row in about two seconds
  (void)w;
}

}  // namespace
