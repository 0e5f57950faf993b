// The hand-crank charger started from its use action, cranked by a scripted
// circle, and the port's fallback rows of the seven medical items.
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "body/Body.h"
#include "body/Limb.h"
#include "body/ZQSevenMedicalSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "items/BatteryItem.h"
#include "items/Item.h"
#include "items/ItemInfo.h"
#include "minigames/HandCrankMinigame.h"
#include "minigames/MinigameFixture.h"
#include "minigames/ZQSevenMinigameItemsBootstrap.h"

namespace {

class DeviceItemsTest : public minigametest::MinigameTest {
 protected:
  Item* Crank() {
    Item* it = Spawn("handcrank", {0, 0});
    EXPECT_NE(it, nullptr);
    const ItemInfo* row = it ? Item::TryGetItem("handcrank") : nullptr;
    EXPECT_TRUE(row && row->useAction);
    if (!row || !row->useAction) return it;
    row->useAction(body, it);
    step(60);  // the window slides up
    return it;
  }
  // The pointer goes round the crank's circle by `degrees`, a few degrees a frame.
  void Turn(float fromDeg, float degrees, float perFrame = 3) {
    const int frames = int(std::fabs(degrees) / perFrame);
    for (int i = 1; i <= frames && host->running(); ++i) {
      const float a = (fromDeg + degrees * float(i) / float(frames)) / 57.29578f;
      PointAt({-HandCrankMinigame::kRadius * std::sin(a), HandCrankMinigame::kRadius * std::cos(a)});
      step(1);
    }
  }
  void Grab(eng::Vector2 at) {
    PointAt(at);
    step(40);
    in().PressMouseButton(0);
    step(1);
  }
};

TEST_F(DeviceItemsTest, CrankingChargesTheBatteryAndCostsStaminaEitherWay) {
  Item* crank = Crank();
  ASSERT_TRUE(host->running());
  auto* game = dynamic_cast<HandCrankMinigame*>(host->currentMinigame.get());
  ASSERT_NE(game, nullptr);
  auto* battery = crank->GetComponent<BatteryItem>();
  ASSERT_NE(battery, nullptr);
  ASSERT_TRUE(battery->hasBattery());
  crank->condition = 0.5f;
  body->stamina = 100;

  // A grab away from the handle turns nothing.
  Grab({300, -300});
  EXPECT_FALSE(game->held);
  Turn(135, 90);
  EXPECT_FLOAT_EQ(crank->condition, 0.5f);
  in().ReleaseMouseButton(0);
  step(1);

  Grab({0, HandCrankMinigame::kRadius});
  ASSERT_TRUE(game->held);
  const float stamina = body->stamina;
  Turn(0, 360);
  Turn(360, -180);  // back the other way counts as much
  in().ReleaseMouseButton(0);
  step(1);
  const float gained = crank->condition - 0.5f;
  EXPECT_GT(gained, 0.012f);
  EXPECT_LT(gained, 0.02f);  // about 1.2 % of a 100-unit battery a turn
  EXPECT_GT(stamina - body->stamina, 3);  // 8.1 spent, less what resting won back

  // Too tired: the charger is let go.
  body->stamina = 14;
  step(2);
  EXPECT_FALSE(host->running());
  EXPECT_NE(crank->gameObject(), nullptr);
}

TEST_F(DeviceItemsTest, ACrankWithoutABatteryTurnsForNothingAndLeavingStopsIt) {
  Item* crank = Spawn("handcrank", {0, 0});
  ASSERT_NE(crank, nullptr);
  crank->GetComponent<BatteryItem>()->UnloadBattery(true);
  Item::TryGetItem("handcrank")->useAction(body, crank);
  step(60);
  ASSERT_TRUE(host->running());
  body->stamina = 100;
  Grab({0, HandCrankMinigame::kRadius});
  Turn(0, 180);
  EXPECT_LT(body->stamina, 99);
  EXPECT_EQ(crank->condition, 0);
  in().ReleaseMouseButton(0);
  step(1);
  in().PressMouseButton(1);
  step(1);
  in().ReleaseMouseButton(1);
  step(1);
  EXPECT_FALSE(host->running());
}

TEST_F(DeviceItemsTest, TheMedicalFallbackRowsFillOnlyWhatTheCatalogueLacks) {
  // The catalogue's own devices keep their rows; the two drugs it lacks get the port's.
  const ItemInfo* aed = Item::TryGetItem("aed");
  ASSERT_NE(aed, nullptr);
  EXPECT_NE(aed->description, "New compatibility item");
  const ItemInfo* epi = Item::TryGetItem("epinephrine");
  const ItemInfo* anti = Item::TryGetItem("antivenom");
  ASSERT_NE(epi, nullptr);
  ASSERT_NE(anti, nullptr);
  EXPECT_EQ(epi->fullName, "Epinephrine");
  EXPECT_EQ(epi->value, 55);
  EXPECT_TRUE(epi->usableOnLimb);
  EXPECT_TRUE(epi->onlyHoldInHands);
  ASSERT_TRUE(epi->useLimbAction);

  // Epinephrine restarts a stopped heart and wakes; the item is used up.
  body->heartRate = 0;
  body->fibrillationProgress = 90;
  body->consciousness = 0;
  Item* shot = ZQSevenMinigameItemsBootstrap::Spawn("epinephrine", {0, 0});
  ASSERT_NE(shot, nullptr);
  eng::Handle<Item> alive(shot);
  epi->useLimbAction(body->limbs[4], shot);
  EXPECT_GE(body->heartRate, 72);
  EXPECT_LE(body->fibrillationProgress, 45);
  EXPECT_GE(body->adrenaline, 95);
  EXPECT_GE(body->consciousness, 30);
  step(1);
  EXPECT_EQ(alive.get(), nullptr);

  // The ids are known in any case; Spawn keeps the id as written and makes nothing else.
  EXPECT_TRUE(ZQSevenMinigameItemsBootstrap::IsKnown("AED"));
  Item* upper = ZQSevenMinigameItemsBootstrap::Spawn("AED", {1, 0});
  ASSERT_NE(upper, nullptr);
  EXPECT_EQ(upper->id, "AED");
  EXPECT_EQ(ZQSevenMinigameItemsBootstrap::Spawn("bandage", {1, 0}), nullptr);

  // A rebuilt catalogue gets the rows again from the persistent object's frame.
  ZQSevenMinigameItemsBootstrap::Install();
  ASSERT_NE(ZQSevenMinigameItemsBootstrap::instance, nullptr);
  Item::GlobalItems.clear();
  Item::GlobalItems.Add("rock", std::make_unique<ItemInfo>());
  step(1);
  for (const char* id : ZQSevenMinigameItemsBootstrap::ItemIds) EXPECT_NE(Item::TryGetItem(id), nullptr) << id;
  EXPECT_EQ(Item::TryGetItem("aed")->description, "New compatibility item");
}

}  // namespace
