// The game's script probes of a running minigame: a part lies near a point of
// its window, and the hand has come near a pointer target.
#include <gtest/gtest.h>

#include "app/GameScriptProbes.h"
#include "engine/ui/UiRectTransform.h"
#include "minigames/AEDMinigame.h"
#include "minigames/MinigameFixture.h"

namespace {

class GameScriptMinigameProbesTest : public minigametest::MinigameTest {
 protected:
  app::GameScriptProbes probes;
  std::optional<std::string> Test(std::vector<std::string> words) { return probes.Test(words); }
};

TEST_F(GameScriptMinigameProbesTest, APartAndTheHandAreNearOnlyWithinTheirDistance) {
  EXPECT_EQ(Test({"minigame", "part", "1", "near", "0", "0", "10"}), std::string("no minigame runs"));
  Item* aed = Spawn("aed", {0, 0});
  ASSERT_NE(aed, nullptr);
  aed->condition = 1;
  const ItemInfo* row = Item::TryGetItem("aed");
  ASSERT_TRUE(row && row->useLimbAction);
  row->useLimbAction(body->limbs[1], aed);
  step(60);
  auto* game = dynamic_cast<AEDMinigame*>(host->currentMinigame.get());
  ASSERT_NE(game, nullptr);

  const eng::Vector2 pad = game->pads[0]->anchoredPosition();  // child 1 of the screen
  const std::string px = std::to_string(pad.x), py = std::to_string(pad.y);
  EXPECT_EQ(Test({"minigame", "part", "1", "near", px, py, "1"}), std::nullopt);
  const auto far = Test({"minigame", "part", "1", "near", std::to_string(pad.x + 100), py, "50"});
  ASSERT_NE(far, std::nullopt);
  EXPECT_NE(far->find("away"), std::string::npos) << *far;
  EXPECT_NE(Test({"minigame", "part", "99", "near", "0", "0", "10"}), std::nullopt);

  // The hand follows the pointer: far from the target at first, on it after a while.
  PointAt({-400, -400});
  step(60);
  const std::vector<std::string> target = {"minigame", "hand", "near", "minigame", "300", "200", "8"};
  EXPECT_NE(Test(target), std::nullopt);
  PointAt({300, 200});
  step(120);
  EXPECT_EQ(Test(target), std::nullopt);
}

}  // namespace
