// Amputation, prosthesis repair and self-harm started from their real callers
// (the blade's and the material's limb actions, the low-mood event's maker)
// and driven by scripted pointer paths.
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "body/Body.h"
#include "body/BodyServices.h"
#include "body/Limb.h"
#include "core/Locale.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRectTransform.h"
#include "items/Item.h"
#include "minigames/AmputationMinigame.h"
#include "minigames/MinigameFixture.h"
#include "minigames/ProsthesisRepairMinigame.h"
#include "minigames/SelfHarmMinigame.h"
#include "minigames/TreatmentMinigames.h"
#include "port/touch/ZQMobileMinigameInput.h"

namespace {

class LimbMinigameTest : public minigametest::MinigameTest {
 protected:
  void UseOnLimb(Item* item, Limb* limb) {
    const ItemInfo* row = Item::TryGetItem(item->id);
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(row->useLimbAction) << item->id;
    row->useLimbAction(limb, item);
  }
  // The pointer swings between two points, `frames` frames each way.
  void Saw(float y, int strokes, int frames = 14) {
    for (int s = 0; s < strokes && host->running(); ++s) {
      PointAt({s % 2 ? 500.0f : -500.0f, y});
      step(frames);
    }
  }
  void Click(eng::Vector2 at, int settle = 30) {
    PointAt(at);
    step(settle);
    in().PressMouseButton(0);
    step(1);
    in().ReleaseMouseButton(0);
    step(1);
  }
  void Leave() {
    in().PressMouseButton(1);
    step(1);
    in().ReleaseMouseButton(1);
    step(1);
  }
};

TEST_F(LimbMinigameTest, AmputationSawsTheLimbOffAndCleansWhatIsLeft) {
  Item* machete = Spawn("machete", {0, 0});
  ASSERT_NE(machete, nullptr);
  Limb* upper = body->limbs[3];
  upper->infected = true;
  upper->infectionAmount = 40;
  UseOnLimb(machete, forearm());
  ASSERT_TRUE(host->running());
  auto* game = dynamic_cast<AmputationMinigame*>(host->currentMinigame.get());
  ASSERT_NE(game, nullptr);
  EXPECT_NE(Locale::GetOther(game->GuideLocaleString()), game->GuideLocaleString());  // a real text

  // Sawing the air above the limb does nothing (once the window has slid up).
  PointAt({0, 400});
  step(60);
  PointAt({0, 400});
  step(30);
  game->cutProgress = 0;
  forearm()->pain = 0;
  Saw(400, 8);
  EXPECT_EQ(game->cutProgress, 0);
  EXPECT_EQ(forearm()->pain, 0);

  // Sawing on the cut: it deepens, hurts and bleeds; the blade sinks with it.
  const float trauma = body->traumaAmount;
  Saw(-524, 20);
  EXPECT_GT(game->cutProgress, 0.05f);
  EXPECT_LT(game->cutProgress, 1);
  EXPECT_GT(forearm()->pain, 0);
  EXPECT_GT(forearm()->bleedAmount, 0);
  EXPECT_GE(body->adrenaline, 60);
  EXPECT_NEAR(host->handPos.y, game->maxHandPos(), 2);
  EXPECT_FALSE(body_services::RecentHaptics().empty());

  Saw(-524, 400);
  EXPECT_FALSE(host->running());
  EXPECT_TRUE(forearm()->dismembered);
  EXPECT_TRUE(body->limbs[5]->dismembered);  // the hand goes with it
  EXPECT_FALSE(upper->dismembered);
  EXPECT_FALSE(upper->infected);
  EXPECT_EQ(upper->infectionAmount, 0);
  EXPECT_GT(upper->disinfectionTime, 299);
  EXPECT_NEAR(upper->skinHealth, 66, 0.5f);
  EXPECT_NEAR(upper->muscleHealth, 100, 0.5f);
  EXPECT_NEAR(body->traumaAmount, trauma, 1);  // the dismemberment's rise is taken back
}

TEST_F(LimbMinigameTest, AmputationLeftEarlyKeepsTheDamageButNotTheCut) {
  Item* knife = Spawn("flimsyknife", {0, 0});
  ASSERT_NE(knife, nullptr);
  UseOnLimb(knife, forearm());
  ASSERT_TRUE(host->running());
  Saw(-524, 30);
  auto* game = dynamic_cast<AmputationMinigame*>(host->currentMinigame.get());
  ASSERT_NE(game, nullptr);
  ASSERT_GT(game->cutProgress, 0);
  const float skin = forearm()->skinHealth;
  Leave();
  EXPECT_FALSE(host->running());
  EXPECT_FALSE(forearm()->dismembered);
  EXPECT_NEAR(forearm()->skinHealth, skin, 0.05f);
  EXPECT_NE(knife->gameObject(), nullptr);
  // A new start begins at the top again.
  UseOnLimb(knife, forearm());
  game = dynamic_cast<AmputationMinigame*>(host->currentMinigame.get());
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->cutProgress, 0);
  step(1);
  Leave();
  ASSERT_FALSE(host->running());
  // The head and the torso are refused.
  UseOnLimb(knife, body->limbs[1]);
  EXPECT_FALSE(host->running());
}

TEST_F(LimbMinigameTest, AFingerSawsAsThePointerDoes) {
  Item* machete = Spawn("machete", {0, 0});
  UseOnLimb(machete, forearm());
  auto* game = dynamic_cast<AmputationMinigame*>(host->currentMinigame.get());
  ASSERT_NE(game, nullptr);
  step(60);
  // The touch layer hands a finger on the minigame to the host, which steers the hand by it.
  ZQMobileMinigameInput::Begin(3, host->WindowToScreen({-500, -524}));
  for (int s = 0; s < 24; ++s)
    for (int f = 1; f <= 14; ++f) {
      const float t = float(f) / 14;
      const float x = s % 2 ? 500 - 1000 * t : -500 + 1000 * t;
      ZQMobileMinigameInput::Move(3, host->WindowToScreen({x, -524}));
      step(1);
    }
  EXPECT_GT(game->cutProgress, 0.05f);
  EXPECT_GT(forearm()->pain, 0);
  ZQMobileMinigameInput::End(3, host->WindowToScreen({0, -524}));
  step(1);
}

class ProsthesisRepairTest : public LimbMinigameTest {
 protected:
  // A peg leg (10 holes at most) on the left thigh, at the given integrity.
  Limb* PegLeg(float muscle) {
    Limb* thigh = body->limbs[9];
    thigh->Dismember();
    thigh->AttachProsthetic(Item::PegLimbInfo(), false);
    thigh->muscleHealth = muscle;
    // Calm hands: pain makes the hand tremble.
    for (Limb* l : body->limbs) l->pain = 0;
    body->traumaAmount = 0;
    step(2);
    return thigh;
  }
  // Drags the first pile patch onto a target in window units.
  void Place(ProsthesisRepairMinigame* game, eng::Vector2 windowTarget) {
    ASSERT_FALSE(game->patches.empty());
    eng::Vector2 from = game->patches.front()->anchoredPosition();
    PointAt(from);
    step(40);
    in().PressMouseButton(0);
    step(2);
    if (!game->grabbed) in().ReleaseMouseButton(0);
    ASSERT_NE(game->grabbed, nullptr);
    eng::Vector2 offset = game->grabbed->anchoredPosition() - host->handPos;
    PointAt(windowTarget - offset);
    step(60);
    in().ReleaseMouseButton(0);
    step(2);
  }
  eng::Vector2 HoleInWindow(eng::ui::RectTransform* hole) {
    eng::Vector3 p = hole->transform().position();
    return host->ScreenToWindow({p.x, p.y});
  }
};

TEST_F(ProsthesisRepairTest, PatchesOnTheHolesRestoreTheProsthesisAndWearTheMaterial) {
  Limb* thigh = PegLeg(50);
  ASSERT_TRUE(thigh->fitted());
  Item* wood = Spawn("woodscraps", {0, 0});  // 10 patches
  ASSERT_NE(wood, nullptr);
  UseOnLimb(wood, thigh);
  ASSERT_TRUE(host->running());
  auto* game = dynamic_cast<ProsthesisRepairMinigame*>(host->currentMinigame.get());
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->holesPresent, 5);
  EXPECT_EQ(game->holes.size(), 5u);
  EXPECT_EQ(game->patches.size(), 10u);
  step(60);  // the window has slid up

  // A patch dropped beside every hole stays where it fell.
  Place(game, {-480, 480});
  EXPECT_NEAR(thigh->muscleHealth, 50, 0.01f);
  EXPECT_EQ(game->patches.size(), 10u);

  for (int i = 0; i < 5 && host->running(); ++i) {
    Place(game, HoleInWindow(game->holes.front()));
    if (i < 4) {
      EXPECT_NEAR(thigh->muscleHealth, 50 + 10 * (i + 1), 0.01f) << i;
      EXPECT_NEAR(wood->condition, 1 - (i + 1) * (0.1f - 0.0015f), 1e-4f);
    }
  }
  step(2);
  EXPECT_FALSE(host->running());
  EXPECT_GE(thigh->muscleHealth, 99.9f);
}

TEST_F(ProsthesisRepairTest, ABrokenProsthesisIsMendedAlongItsBreakAndAWornMaterialEndsAtOnce) {
  Limb* thigh = PegLeg(60);
  thigh->broken = true;
  thigh->boneHealTimer = 100;
  Item* wood = Spawn("woodscraps", {0, 0});
  eng::Handle<Item> woodAlive(wood);
  UseOnLimb(wood, thigh);
  auto* game = dynamic_cast<ProsthesisRepairMinigame*>(host->currentMinigame.get());
  ASSERT_NE(game, nullptr);
  EXPECT_TRUE(game->startedBroken);
  EXPECT_TRUE(game->holes.empty());  // greyed and unfillable
  step(60);
  for (int i = 0; i < 10 && host->running(); ++i) {
    Place(game, {420, 0});
    if (i == 8) {
      EXPECT_NEAR(thigh->boneHealTimer, 10, 0.01f);
    }
  }
  step(2);
  EXPECT_FALSE(thigh->broken);
  EXPECT_FALSE(host->running());
  EXPECT_TRUE(!woodAlive.get() || woodAlive->condition == 0);  // all ten patches used

  // Leaving keeps the repairs; a material too worn for one patch ends at once.
  thigh->muscleHealth = 70;
  Item* stick = Spawn("stick", {0, 0});  // 4 patches
  stick->condition = 0.2f;
  UseOnLimb(stick, thigh);
  step(1);
  EXPECT_FALSE(host->running());
  EXPECT_NEAR(stick->condition, 0.2f, 1e-6f);
}

TEST_F(LimbMinigameTest, SelfHarmHesitatesFifteenTimesThenCutsAndCannotBeLeft) {
  ASSERT_TRUE(TreatmentMinigames::selfHarm);
  ASSERT_TRUE(TreatmentMinigames::Start(TreatmentMinigames::selfHarm(1, false), nullptr));
  auto* game = dynamic_cast<SelfHarmMinigame*>(host->currentMinigame.get());
  ASSERT_NE(game, nullptr);
  step(30);
  // The exit keys do nothing here.
  Leave();
  in().PressKey(eng::KeyCode::Escape);
  step(1);
  in().ReleaseKey(eng::KeyCode::Escape);
  step(1);
  ASSERT_TRUE(host->running());
  for (int i = 0; i < 15; ++i) Click(host->handPos, 20);
  EXPECT_EQ(game->triesLeft, 0);
  EXPECT_FALSE(game->cutting);
  const float health = forearm()->skinHealth;
  Click(host->handPos, 20);
  EXPECT_TRUE(game->cutting);
  EXPECT_EQ(game->cutsDone, 1);
  step(20);
  EXPECT_FALSE(host->running());
  EXPECT_EQ(forearm()->skinHealth, health);  // the event, not the minigame, hurts the body

  // Five cuts, the eye: presses too soon after a cut are ignored.
  TreatmentMinigames::Start(TreatmentMinigames::selfHarm(5, true), nullptr);
  game = dynamic_cast<SelfHarmMinigame*>(host->currentMinigame.get());
  ASSERT_NE(game, nullptr);
  ASSERT_NE(game->eye, nullptr);
  game->triesLeft = 0;
  step(30);
  Click(host->handPos, 1);
  EXPECT_EQ(game->cutsDone, 1);
  Click(host->handPos, 5);
  EXPECT_EQ(game->cutsDone, 1);
  for (int i = 0; i < 4; ++i) Click(host->handPos, 40);
  EXPECT_EQ(game->cutsDone, 5);
  step(30);
  EXPECT_FALSE(host->running());
}

}  // namespace
