// The locked world objects of the layers (the life-pod chest behind a keypad,
// the container crate behind a lock) used as the player uses them, and the
// keypad and lock-picking minigames they start, driven by pointer and taps.
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "body/Body.h"
#include "body/Limb.h"
#include "core/Locale.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Templates.h"
#include "engine/input/Input.h"
#include "engine/ui/UiRectTransform.h"
#include "engine/ui/UiText.h"
#include "items/Item.h"
#include "items/UsableObject.h"
#include "minigames/KeypadMinigame.h"
#include "minigames/LockpingMinigame.h"
#include "minigames/MinigameFixture.h"
#include "minigames/Openable.h"
#include "port/touch/ZQMobileMinigameInput.h"
#include "world/BuildingEntity.h"
#include "world/WorldObjectTemplates.h"
#include "world/WorldPropTemplates.h"

namespace {

class LockTest : public minigametest::MinigameTest {
 protected:
  void SetUp() override {
    MinigameTest::SetUp();
    WorldObjectTemplates::RegisterAll();
    WorldPropTemplates::RegisterAll();
  }
  // A locked object from its template, beside the player, used as the pointer uses it.
  eng::GameObject* Locked(const char* path, eng::Vector2 at = {2, 0}) {
    eng::GameObject* go = eng::Templates::Instantiate(path, at, 0);
    EXPECT_NE(go, nullptr);
    EXPECT_NE(go ? go->GetComponent<Openable>() : nullptr, nullptr) << path;
    EXPECT_NE(go ? go->GetComponent<UsableObject>() : nullptr, nullptr) << path;
    step(1);
    return go;
  }
  void Use(eng::GameObject* go) {
    go->SendMessage("OnUse", {}, eng::SendMessageOptions::DontRequireReceiver);
    step(60);  // the window slides up
  }
  void Click(eng::Vector2 at, int settle = 30) {
    PointAt(at);
    step(settle);
    in().PressMouseButton(0);
    step(1);
    in().ReleaseMouseButton(0);
    step(1);
  }
  void Type(KeypadMinigame* game, const std::string& digits) {
    for (char c : digits) {
      eng::GameObject* key = game->inputButtons[size_t(c - '0')];
      Click(key->GetComponent<eng::ui::RectTransform>()->anchoredPosition());
    }
  }
  void Leave() {
    in().PressMouseButton(1);
    step(1);
    in().ReleaseMouseButton(1);
    step(1);
  }
};

TEST_F(LockTest, KeypadOpensTheChestWithItsCodeAndKeepsTheCodeBetweenUses) {
  eng::GameObject* chest = Locked("lifepodchest");
  auto* build = chest->GetComponent<BuildingEntity>();
  eng::Handle<BuildingEntity> alive(build);
  Use(chest);
  auto* game = dynamic_cast<KeypadMinigame*>(host->currentMinigame.get());
  ASSERT_NE(game, nullptr);
  ASSERT_EQ(game->inputButtons.size(), 10u);
  const std::string code = chest->GetComponent<Openable>()->code;
  ASSERT_GE(code.size(), 6u);
  ASSERT_LE(code.size(), 12u);
  EXPECT_EQ(std::string(game->matchText->text()), KeypadMinigame::AddDashes(code));

  // A wrong first digit: the display stops at the code's length and never matches.
  const std::string wrong = std::string(1, code[0] == '1' ? '2' : '1') + code.substr(1) + "7";
  Type(game, wrong);
  EXPECT_EQ(game->current.size(), code.size());
  EXPECT_TRUE(host->running());
  EXPECT_EQ(std::string(game->inputText->text()), KeypadMinigame::AddDashes(game->current));
  // Leaving loses the digits but not the code.
  Leave();
  EXPECT_FALSE(host->running());
  Use(chest);
  game = dynamic_cast<KeypadMinigame*>(host->currentMinigame.get());
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->match, code);
  EXPECT_TRUE(game->current.empty());
  // Digits typed, cleared, then the code: the chest opens.
  Type(game, code.substr(0, 2));
  Click(game->clearButton->GetComponent<eng::ui::RectTransform>()->anchoredPosition());
  EXPECT_TRUE(game->current.empty());
  Type(game, code);
  step(2);
  EXPECT_FALSE(host->running());
  EXPECT_TRUE(!alive.get() || alive->health() <= 0);
}

TEST_F(LockTest, ThePressThatUsesTheLockDoesNotAlsoLeaveItsMinigame) {
  eng::GameObject* chest = Locked("lifepodchest");
  // The player uses a world object with the "iteminteract" button, which also leaves minigames.
  in().PressMouseButton(1);
  chest->SendMessage("OnUse", {}, eng::SendMessageOptions::DontRequireReceiver);
  step(1);
  in().ReleaseMouseButton(1);
  step(1);
  EXPECT_TRUE(host->running());
  Leave();
  EXPECT_FALSE(host->running());
}

TEST_F(LockTest, KeypadTakesTapsAndTheHiddenCodeGoesOffAnywhereInTheInput) {
  eng::GameObject* chest = Locked("lifepodchest", {8, 0});  // beyond the blast
  chest->GetComponent<Openable>()->code = "111111";
  Use(chest);
  auto* game = dynamic_cast<KeypadMinigame*>(host->currentMinigame.get());
  ASSERT_NE(game, nullptr);
  // A queued tap on a key presses it.
  auto tapKey = [&](int digit) {
    auto* rt = game->inputButtons[size_t(digit)]->GetComponent<eng::ui::RectTransform>();
    ZQMobileMinigameInput::QueueKeypadTap(host->WindowToScreen(rt->anchoredPosition()));
    step(2);
  };
  tapKey(2);
  EXPECT_EQ(game->current, "2");
  auto muscle = [&] {
    float m = 0;
    for (Limb* l : body->limbs) m += l->muscleHealth;
    return m;
  };
  const float before = muscle();
  for (int d : {5, 8, 0}) tapKey(d);
  EXPECT_TRUE(host->running());
  tapKey(3);
  step(2);
  EXPECT_FALSE(host->running());
  EXPECT_LT(muscle(), before - 7);  // the blast at the player's body
  EXPECT_GT(chest->GetComponent<BuildingEntity>()->health(), 0);  // the chest stays shut
}

// A mouse left at rest over a key keeps the hand there: past the 3 s a moving mouse owns the
// pointer, the hand does not drift to the middle of the screen (key 5), and a click after a
// longer rest types the key the hand is on.
TEST_F(LockTest, AMouseAtRestKeepsTheHandOnItsKeyAndTheClickTypesIt) {
  eng::GameObject* chest = Locked("lifepodchest", {8, 0});
  chest->GetComponent<Openable>()->code = "111111";
  Use(chest);
  auto* game = dynamic_cast<KeypadMinigame*>(host->currentMinigame.get());
  ASSERT_NE(game, nullptr);
  const eng::Vector2 nine = game->inputButtons[9]->GetComponent<eng::ui::RectTransform>()->anchoredPosition();
  const eng::Vector2 five = game->inputButtons[5]->GetComponent<eng::ui::RectTransform>()->anchoredPosition();
  ASSERT_GT(eng::Vector2::Distance(nine, five), 100);
  PointAt(nine);
  step(30);
  ASSERT_LT(eng::Vector2::Distance(host->handPos, nine), 20);
  step(192);  // 3.2 s at rest
  EXPECT_LT(eng::Vector2::Distance(host->handPos, nine), 20) << host->handPos.x << ", " << host->handPos.y;
  step(108);  // 5 s
  in().PressMouseButton(0);
  step(1);
  in().ReleaseMouseButton(0);
  step(2);
  EXPECT_EQ(game->current, "9");
}

TEST_F(LockTest, LockpickOpensAtTheRightAngleAndStrainsAndBreaksAtAWrongOne) {
  eng::GameObject* crate = Locked("containercrate");
  eng::Handle<BuildingEntity> alive(crate->GetComponent<BuildingEntity>());
  Use(crate);
  auto* game = dynamic_cast<LockpingMinigame*>(host->currentMinigame.get());
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->pickLevel, -1);  // no kit: the bare hand
  EXPECT_FALSE(game->NeedsItem());
  EXPECT_EQ(game->HandType(), Minigame::HandSpriteType::Point);
  EXPECT_GT(game->anglePrecision, 0);

  // 30 degrees off with a tolerance of 5: the lock stops at two thirds and strains.
  game->correctAngle = 120;
  game->anglePrecision = 5;
  const eng::Vector2 at{220 * std::cos(90 / 57.29578f), 220 * std::sin(90 / 57.29578f)};
  PointAt(at);
  step(60);
  for (Limb* l : body->limbs) l->pain = 0;
  const float claws = body->clawHealth;
  in().PressMouseButton(0);
  step(1);
  ASSERT_TRUE(game->clickingInside);
  step(int(1.1f * 60));
  EXPECT_NEAR(game->lockProgress, 1 - std::fabs(game->HandAngle() - 120) / 90, 0.01f);
  EXPECT_GT(game->anglePrecision, 5);
  step(40);  // more than half a second of straining breaks the pick on the hand
  EXPECT_LE(body->clawHealth, claws - 14);
  EXPECT_GE(body->limbs[5]->pain, 15);
  EXPECT_TRUE(host->running());
  in().ReleaseMouseButton(0);
  step(30);
  EXPECT_FALSE(game->clickingInside);
  EXPECT_LT(game->lockProgress, 0.7f);  // it unwinds

  // At the right angle it turns all the way and opens.
  game->correctAngle = game->HandAngle();
  in().PressMouseButton(0);
  step(int(1.8f * 60));
  EXPECT_FALSE(host->running());
  EXPECT_TRUE(!alive.get() || alive->health() <= 0);
}

TEST_F(LockTest, LockpickWithAKitWearsTheKitAndLeavingKeepsTheLockShut) {
  Item* kit = Spawn("lockpickingkit", {0, 0});
  ASSERT_NE(kit, nullptr);
  body->AutoPickUpItem(kit);
  step(1);
  body->skills.INT = 12;
  eng::GameObject* crate = Locked("containercrate");
  Use(crate);
  auto* game = dynamic_cast<LockpingMinigame*>(host->currentMinigame.get());
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->pickLevel, 2);
  EXPECT_TRUE(game->NeedsItem());
  EXPECT_EQ(host->item(), kit);
  game->correctAngle = 20;
  game->anglePrecision = 1;
  PointAt({0, 220});  // 70 degrees off: it barely turns
  step(60);
  const float condition = kit->condition;
  in().PressMouseButton(0);
  step(60);  // one break after half a second of straining
  EXPECT_NEAR(kit->condition, condition - 0.03f, 1e-4f);
  in().ReleaseMouseButton(0);
  step(2);
  Leave();
  EXPECT_FALSE(host->running());
  EXPECT_GT(crate->GetComponent<BuildingEntity>()->health(), 0);
  // Clicking outside the band does not pick.
  Use(crate);
  game = dynamic_cast<LockpingMinigame*>(host->currentMinigame.get());
  ASSERT_NE(game, nullptr);
  for (eng::Vector2 p : {eng::Vector2{0, 100}, eng::Vector2{0, 300}, eng::Vector2{0, -220}}) {
    Click(p, 60);
    EXPECT_FALSE(game->clickingInside) << p.x << "," << p.y;
  }
  // The guide and the precision line are real texts.
  EXPECT_NE(Locale::GetOther(game->GuideLocaleString()), game->GuideLocaleString());
  EXPECT_NE(Locale::GetOther("lockprecision"), "lockprecision");
}

}  // namespace
