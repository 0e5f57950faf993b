// The automated and the manual defibrillator started from their items' limb
// actions on a real body, driven by scripted pointer paths: pads, analysis,
// dial, charge and shock, and what leaving or an empty battery does.
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "body/Body.h"
#include "body/BodyServices.h"
#include "body/Limb.h"
#include "engine/core/Handle.h"
#include "engine/input/Input.h"
#include "engine/ui/UiRectTransform.h"
#include "engine/ui/UiText.h"
#include "items/BatteryItem.h"
#include "items/Item.h"
#include "minigames/AEDMinigame.h"
#include "minigames/ManualDefibMinigame.h"
#include "minigames/MinigameFixture.h"

namespace {

class DefibTest : public minigametest::MinigameTest {
 protected:
  Limb* torso() { return body->limbs[1]; }
  Item* Device(const char* id) {
    Item* it = Spawn(id, {0, 0});
    EXPECT_NE(it, nullptr);
    if (it) it->condition = 1;
    return it;
  }
  void Use(Item* item, Limb* limb) {
    const ItemInfo* row = Item::TryGetItem(item->id);
    ASSERT_TRUE(row && row->useLimbAction);
    row->useLimbAction(limb, item);
    step(60);  // the window slides up
  }
  void Click(eng::Vector2 at) {
    PointAt(at);
    step(40);
    in().PressMouseButton(0);
    step(1);
    in().ReleaseMouseButton(0);
    step(1);
  }
  // Grabs at `from` and carries what was grabbed so that it ends at `to`.
  void Carry(eng::Vector2 from, eng::Vector2 to) {
    PointAt(from);
    step(40);
    in().PressMouseButton(0);
    step(2);
    PointAt(to + (host->handPos - from));
    step(60);
    in().ReleaseMouseButton(0);
    step(2);
  }
  void Leave() {
    in().PressMouseButton(1);
    step(1);
    in().ReleaseMouseButton(1);
    step(1);
  }
  static std::string TextOf(eng::ui::Text* t) { return t ? std::string(t->text()) : std::string(); }
};

TEST_F(DefibTest, AEDAnalysesThenShocksAFibrillatingHeartOnThePlayersPress) {
  Item* aed = Device("aed");
  Use(aed, torso());
  auto* game = dynamic_cast<AEDMinigame*>(host->currentMinigame.get());
  ASSERT_NE(game, nullptr);
  ASSERT_NE(game->pads[0], nullptr);
  const float charge = aed->condition;
  EXPECT_EQ(game->state, AEDMinigame::PlacingPads);
  EXPECT_NE(TextOf(game->text), "aedstate0");
  EXPECT_FALSE(TextOf(game->text).empty());

  // A pad still held on its spot does not start the analysis.
  Carry(game->pads[0]->anchoredPosition(), AEDMinigame::desiredSpots[0]);
  PointAt(game->pads[1]->anchoredPosition());
  step(40);
  in().PressMouseButton(0);
  step(2);
  ASSERT_EQ(game->currentlyHeld, game->pads[1]);
  PointAt(AEDMinigame::desiredSpots[1] + (host->handPos - game->pads[1]->anchoredPosition()));
  step(60);
  EXPECT_EQ(game->state, AEDMinigame::PlacingPads);
  in().ReleaseMouseButton(0);
  step(2);
  ASSERT_EQ(game->state, AEDMinigame::Analysing);

  body->fibrillationProgress = 40;
  step(int(4.3f * 60));
  ASSERT_EQ(game->state, AEDMinigame::ShockAdvised);
  body->fibrillationProgress = 40;
  body_services::RecentHaptics();
  Click(game->button->anchoredPosition());
  ASSERT_EQ(game->state, AEDMinigame::Charging);
  step(int(3.6f * 60));
  EXPECT_EQ(game->state, AEDMinigame::ShockDelivered);
  EXPECT_EQ(body->fibrillationProgress, 0);
  EXPECT_LT(aed->condition, charge);
  bool cue = false;
  for (const auto& c : body_services::RecentHaptics()) cue |= c == "AEDShock";
  EXPECT_TRUE(cue);
}

TEST_F(DefibTest, AEDAdvisesNoShockForABeatingHeartAndEndsWithItsBattery) {
  Item* aed = Device("aed");
  Use(aed, torso());
  auto* game = dynamic_cast<AEDMinigame*>(host->currentMinigame.get());
  ASSERT_NE(game, nullptr);
  Carry(game->pads[0]->anchoredPosition(), AEDMinigame::desiredSpots[0]);
  Carry(game->pads[1]->anchoredPosition(), AEDMinigame::desiredSpots[1]);
  ASSERT_EQ(game->state, AEDMinigame::Analysing);
  body->fibrillationProgress = 0;
  step(int(4.3f * 60));
  EXPECT_EQ(game->state, AEDMinigame::NoShockAdvised);
  // Leaving keeps the device and the heart as they were.
  Leave();
  EXPECT_FALSE(host->running());
  EXPECT_GT(aed->condition, 0);
  // On an arm the analysis always advises a shock; an empty battery ends it in any state.
  Use(aed, body->limbs[3]);
  game = dynamic_cast<AEDMinigame*>(host->currentMinigame.get());
  ASSERT_NE(game, nullptr);
  game->state = AEDMinigame::Analysing;
  step(int(4.3f * 60));
  EXPECT_EQ(game->state, AEDMinigame::ShockAdvised);
  aed->condition = 0;
  step(1);
  EXPECT_FALSE(host->running());
  // Without charge it does not open.
  Use(aed, torso());
  EXPECT_FALSE(host->running());
}

TEST_F(DefibTest, ManualDefibrillatorDialsChargesAndShocksWithPowerFromTheFibrillation) {
  Item* defib = Device("manualdefibrillator");
  Use(defib, torso());
  auto* game = dynamic_cast<ManualDefibMinigame*>(host->currentMinigame.get());
  ASSERT_NE(game, nullptr);
  ASSERT_EQ(game->texts.size(), 8u);
  EXPECT_TRUE(game->onTorso);
  EXPECT_EQ(game->desiredCharge, 100);
  EXPECT_NE(TextOf(game->texts[4]).find('-'), std::string::npos);  // the estimate window
  EXPECT_NE(TextOf(game->texts[7]).find('%'), std::string::npos);

  // Shocking with nothing stored does nothing.
  Click(game->shock->anchoredPosition());
  EXPECT_EQ(game->shockCount, 0);
  EXPECT_EQ(game->HandType(), Minigame::HandSpriteType::Point);
  Click(game->charge->anchoredPosition());
  EXPECT_TRUE(game->charging);
  step(int(2.6f * 60));
  EXPECT_FALSE(game->charging);
  EXPECT_FLOAT_EQ(game->currentCharge, 100);
  EXPECT_EQ(TextOf(game->texts[1]), "100");

  // At twice the fibrillation the shock works fully.
  body->fibrillationProgress = 50;
  const float battery = defib->condition;
  Click(game->shock->anchoredPosition());
  EXPECT_EQ(game->shockCount, 1);
  EXPECT_EQ(game->currentCharge, 0);
  EXPECT_EQ(body->fibrillationProgress, 0);
  EXPECT_LT(defib->condition, battery);

  // The dial: the hand to its right chooses about 155; it cannot pull away from it.
  const eng::Vector2 dial = game->dial->anchoredPosition();
  PointAt(dial);
  step(40);
  in().PressMouseButton(0);
  step(2);
  ASSERT_TRUE(game->holdingDial);
  PointAt(dial + eng::Vector2{400, 0});
  step(60);
  EXPECT_NEAR(game->desiredCharge, 200 - 80 * 190.0f / 340, 2);
  EXPECT_LE(std::hypot(host->handPos.x - dial.x, host->handPos.y - dial.y), 75.5f);
  in().ReleaseMouseButton(0);
  step(2);
  EXPECT_FALSE(game->holdingDial);
}

TEST_F(DefibTest, ManualDefibrillatorOffTheTorsoShowsNothingAndItsShockPowerFollowsTheFormula) {
  Item* defib = Device("manualdefibrillator");
  Use(defib, body->limbs[10]);
  auto* game = dynamic_cast<ManualDefibMinigame*>(host->currentMinigame.get());
  ASSERT_NE(game, nullptr);
  EXPECT_FALSE(game->onTorso);
  EXPECT_EQ(TextOf(game->texts[3]), "0");
  EXPECT_EQ(TextOf(game->texts[4]), "n/a");
  EXPECT_EQ(TextOf(game->texts[6]), "n/a");
  EXPECT_EQ(TextOf(game->texts[7]), "n/a");
  body->fibrillationProgress = 50;
  game->currentCharge = 180;
  EXPECT_FLOAT_EQ(game->ChanceToWork(), 0);
  game->currentCharge = 10;
  EXPECT_FLOAT_EQ(game->ChanceToWork(), -0.125f);  // clamped to no power by the shock
  game->currentCharge = 100;
  EXPECT_FLOAT_EQ(game->ChanceToWork(), 1);
  EXPECT_FLOAT_EQ(ManualDefibMinigame::AngleToChargeAmount(-170), 200);
  EXPECT_FLOAT_EQ(ManualDefibMinigame::AngleToChargeAmount(170), 10);
  body->skills.INT = 23;
  EXPECT_FLOAT_EQ(game->GetEstimationRange(), 5);
  body->skills.INT = 7;
  EXPECT_FLOAT_EQ(game->GetEstimationRange(), 85);
  // Leaving early keeps the stored charge out of the body and the device whole.
  Leave();
  EXPECT_FALSE(host->running());
  EXPECT_NEAR(body->fibrillationProgress, 50, 1);
  EXPECT_GT(defib->condition, 0);
}

}  // namespace
