// Syringe, shrapnel and dislocation minigames driven by scripted mouse paths
// on a real body: the right motion succeeds, the wrong one fails as each says.
#include <cmath>

#include <gtest/gtest.h>

#include "body/Body.h"
#include "body/Limb.h"
#include "body/WoundView.h"
#include "core/ZQInput.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRectTransform.h"
#include "minigames/DislocationMinigame.h"
#include "minigames/MinigameBase.h"
#include "minigames/MinigameFixture.h"
#include "minigames/ShrapnelMinigame.h"
#include "minigames/SyringeMinigame.h"

namespace {

class TreatmentTest : public minigametest::MinigameTest {
 protected:
  // Moves the pointer in a straight line over `frames` frames.
  void Drag(eng::Vector2 from, eng::Vector2 to, int frames) {
    for (int i = 1; i <= frames; ++i) {
      PointAt(from + (to - from) * (float(i) / frames));
      step(1);
    }
  }
  void Settle(eng::Vector2 at, int frames = 90) {
    PointAt(at);
    step(frames);
  }
};

TEST_F(TreatmentTest, SyringeInjectsWithDepthAndBreaksWhenPulledSideways) {
  float injected = 0;
  Item* syringe = Spawn("morphine", {0, 0});
  ASSERT_NE(syringe, nullptr);
  WoundView* view = WoundView::CreatePanel(cam);
  ASSERT_NE(view, nullptr);
  const size_t marksBefore = view->limbImages[4]->gameObject()->children().size();
  host->StartMinigame(std::make_unique<SyringeMinigame>([&](float m) { injected += m * 100; }, forearm()), syringe);
  // The puncture is on the health panel's forearm.
  EXPECT_EQ(view->limbImages[4]->gameObject()->children().size(), marksBefore + 1);
  auto* game = static_cast<SyringeMinigame*>(host->currentMinigame.get());
  ASSERT_NE(game->syringe, nullptr);
  // The contents sit inside the barrel, above the needle (the syringe's origin is its tip).
  ASSERT_NE(game->syringeFill, nullptr);
  {
    eng::Vector3 c[4];
    game->syringeFill->gameObject()->GetComponent<eng::ui::RectTransform>()->GetLocalCorners(c);
    const eng::Vector2 at = game->syringeFill->gameObject()->GetComponent<eng::ui::RectTransform>()->anchoredPosition();
    EXPECT_GT(at.y + c[0].y, 480 * 7.0f / 20);  // above the needle's six rows
  }
  step(40);
  eng::Vector2 grip = game->syringe->anchoredPosition() + eng::Vector2{0, 200};
  Settle(grip);
  in().PressMouseButton(0);
  step(2);
  ASSERT_TRUE(game->holdingSyringe);
  // Straight down to the floor, then held there for a second: about 100 mL.
  Drag(grip, grip + eng::Vector2{0, -400}, 60);
  float before = injected;
  step(60);
  EXPECT_NEAR(injected - before, 100, 12);
  EXPECT_TRUE(game->wasInjectingBefore);
  EXPECT_FLOAT_EQ(game->syringe->anchoredPosition().y, SyringeMinigame::syringeInjectEndHeight);
  // Sideways with the needle in: it breaks off into the limb.
  float pain = forearm()->pain;
  eng::Vector2 at = host->handPos;
  Drag(at, at + eng::Vector2{300, 0}, 40);
  EXPECT_FALSE(host->running());
  EXPECT_GE(forearm()->shrapnel, 1);
  EXPECT_NEAR(forearm()->pain - pain, 20, 5);
}

TEST_F(TreatmentTest, ShrapnelComesOutStraightUpAndTearsOnASidewaysJerk) {
  forearm()->shrapnel = 2;
  host->StartMinigame(std::make_unique<ShrapnelMinigame>(forearm(), false), nullptr);
  auto* game = static_cast<ShrapnelMinigame*>(host->currentMinigame.get());
  ASSERT_EQ(game->objects.size(), 5u);
  step(40);
  std::vector<eng::ui::RectTransform*> inWound;
  for (auto* o : game->objects)
    if (o->anchoredPosition().y < ShrapnelMinigame::kWoundTop) inWound.push_back(o);
  ASSERT_EQ(inWound.size(), 2u);

  // A sideways pull loses the grip and tears the wound.
  eng::Vector2 p = inWound[0]->anchoredPosition();
  Settle(p);
  in().PressMouseButton(0);
  step(2);
  ASSERT_EQ(game->currentlyHeld, inWound[0]);
  float skin = forearm()->skinHealth;
  Drag(p, p + eng::Vector2{200, 0}, 30);
  EXPECT_EQ(game->currentlyHeld, nullptr);
  EXPECT_LT(forearm()->skinHealth, skin - 3.9f);
  in().ReleaseMouseButton(0);
  step(2);

  // Each piece drawn slowly straight up comes out; the count follows.
  for (auto* piece : inWound) {
    eng::Vector2 at = piece->anchoredPosition();
    Settle(at);
    in().PressMouseButton(0);
    step(2);
    ASSERT_EQ(game->currentlyHeld, piece);
    Drag(at, at + eng::Vector2{0, 260}, 240);
    in().ReleaseMouseButton(0);
    step(2);
    if (!host->running()) break;
  }
  EXPECT_FALSE(host->running());
  EXPECT_EQ(forearm()->shrapnel, 0);
}

TEST_F(TreatmentTest, DislocationIsSetByStrikesTowardTheSocketAndRefusedInPain) {
  Limb* arm = body->limbs[3];
  // A fresh dislocation, set bare-handed as from the health panel.
  arm->Dislocate();
  ASSERT_TRUE(arm->dislocated);
  ASSERT_GE(arm->dislocationTimer, 80);
  host->StartMinigame(std::make_unique<DislocationMinigame>(arm, false), nullptr);
  auto* game = static_cast<DislocationMinigame*>(host->currentMinigame.get());
  ASSERT_NE(game->bone, nullptr);
  // Where the hand reaches it (the hand stays within 524 of the window's centre).
  const eng::Vector2 startBone = game->bone->anchoredPosition();
  EXPECT_LT(std::fabs(startBone.x), 524 - 60);
  EXPECT_LT(std::fabs(startBone.y), 524 - 60);
  step(40);
  // Sweep the gripping hand through the bone toward the socket, a new grab each time.
  for (int strike = 0; strike < 40 && host->running(); ++strike) {
    for (Limb* l : body->limbs) l->pain = 0;
    eng::Vector2 bone = game->bone->anchoredPosition();
    eng::Vector2 toSocket = game->FinishSpot() - bone;
    float len = std::hypot(toSocket.x, toSocket.y);
    if (len < 1) break;
    eng::Vector2 dir = toSocket * (1.0f / len);
    Settle(bone - dir * 220, 60);
    in().PressMouseButton(0);
    Drag(bone - dir * 220, bone + dir * 120, 12);
    in().ReleaseMouseButton(0);
    step(30);
  }
  EXPECT_FALSE(host->running());
  EXPECT_FALSE(arm->dislocated);

  // In too much pain no strike lands.
  arm->dislocated = true;
  arm->dislocationTimer = 40;
  host->StartMinigame(std::make_unique<DislocationMinigame>(arm, true), nullptr);
  game = static_cast<DislocationMinigame*>(host->currentMinigame.get());
  step(40);
  eng::Vector2 start = game->bone->anchoredPosition();
  for (int strike = 0; strike < 3; ++strike) {
    for (Limb* l : body->limbs) l->pain = 100;
    body->averagePain = 100;
    eng::Vector2 dir{-1, 0};
    Settle(start - dir * 220, 30);
    in().PressMouseButton(0);
    Drag(start - dir * 220, start + dir * 120, 12);
    in().ReleaseMouseButton(0);
    step(5);
  }
  EXPECT_TRUE(host->running());
  eng::Vector2 now = game->bone->anchoredPosition();
  EXPECT_LT(std::hypot(now.x - start.x, now.y - start.y), 1.0f);
}

}  // namespace

namespace {

// The tools' use on a limb and the health panel's treatment button start these minigames.
TEST_F(TreatmentTest, ToolsAndTheTreatmentButtonStartTheirMinigames) {
  Limb* limb = forearm();
  Item* tweezers = Spawn("tweezers", {0, 0});
  ASSERT_NE(tweezers, nullptr);
  const ItemInfo& row = Item::GetItem("tweezers");
  ASSERT_TRUE(row.useLimbAction);
  row.useLimbAction(limb, tweezers);  // no shrapnel: nothing
  EXPECT_FALSE(host->running());
  limb->shrapnel = 2;
  row.useLimbAction(limb, tweezers);
  ASSERT_TRUE(host->running());
  EXPECT_STREQ(host->currentMinigame->Name(), "ShrapnelMinigame");
  EXPECT_NEAR(tweezers->condition, 0.99f, 1e-4f);
  host->EndMinigame();
  step(1);

  // The button: bare fingers for shrapnel first, then a bare-handed dislocation.
  limb->dislocated = true;
  limb->dislocationTimer = 30;
  cam->selectedLimb = limb;
  cam->WoundSpecialAction();
  ASSERT_TRUE(host->running());
  EXPECT_EQ(static_cast<ShrapnelMinigame*>(host->currentMinigame.get())->hasTweezers, false);
  host->EndMinigame();
  step(1);
  limb->shrapnel = 0;
  cam->WoundSpecialAction();
  ASSERT_TRUE(host->running());
  EXPECT_STREQ(host->currentMinigame->Name(), "DislocationMinigame");
  host->EndMinigame();
  step(1);
  Item* wrench = Spawn("wrench", {0, 0});
  Item::GetItem("wrench").useLimbAction(limb, wrench);
  ASSERT_TRUE(host->running());
  EXPECT_TRUE(static_cast<DislocationMinigame*>(host->currentMinigame.get())->hasWrench);
}

}  // namespace
