// A syringe item used on a limb starts the syringe minigame through its own
// catalogue action; pushing the needle in injects its liquid, which changes
// the body as that liquid says.
#include <gtest/gtest.h>

#include "body/Body.h"
#include "body/Limb.h"
#include "engine/ui/UiRectTransform.h"
#include "minigames/MinigameFixture.h"
#include "minigames/SyringeMinigame.h"
#include "substances/Painkillers.h"
#include "substances/WaterContainerItem.h"

namespace {

class SyringeInjectionTest : public minigametest::MinigameTest {
 protected:
  void Drag(eng::Vector2 from, eng::Vector2 to, int frames) {
    for (int i = 1; i <= frames; ++i) {
      PointAt(from + (to - from) * (float(i) / frames));
      step(1);
    }
  }
  // Grabs the syringe and pushes it to full depth, then holds it there for `frames`.
  void PushIn(SyringeMinigame* game, int frames) {
    step(40);
    const eng::Vector2 grip = game->syringe->anchoredPosition() + eng::Vector2{0, 200};
    PointAt(grip);
    step(90);
    in().PressMouseButton(0);
    step(2);
    ASSERT_TRUE(game->holdingSyringe);
    Drag(grip, grip + eng::Vector2{0, -400}, 30);
    step(frames);
  }
};

TEST_F(SyringeInjectionTest, AMorphineSyringeInjectsItsOpiateThroughTheMinigame) {
  Item* syringe = Spawn("morphine", {0, 0});
  const ItemInfo& row = syringe->Stats();
  ASSERT_TRUE(row.usableOnLimb);
  ASSERT_TRUE(static_cast<bool>(row.useLimbAction));
  auto* wat = syringe->GetComponent<WaterContainerItem>();
  row.useLimbAction(forearm(), syringe);
  ASSERT_TRUE(host->running());
  auto* game = dynamic_cast<SyringeMinigame*>(host->currentMinigame.get());
  ASSERT_NE(game, nullptr);
  // Tinted with the contents' colour.
  EXPECT_NEAR(game->clr.r, wat->AverageColor().r, 1e-5);

  PushIn(game, 30);
  const float injected = 100 - wat->CurrentTotal();
  EXPECT_GT(injected, 20);
  auto* pk = body->GetComponent<Painkillers>();
  ASSERT_NE(pk, nullptr);
  // 0.9 opiate points per millilitre, less what the state has cleared meanwhile.
  EXPECT_NEAR(pk->opiateAmount, 0.9f * injected, 0.05f * injected);
  EXPECT_NEAR(syringe->condition, wat->CurrentTotal() / 100, 1e-5);

  // Held long enough the syringe empties and injecting stops.
  step(120);
  EXPECT_TRUE(wat->stack.empty());
  EXPECT_FLOAT_EQ(syringe->condition, 0);
}

TEST_F(SyringeInjectionTest, SalineGoesInAtEightyMillilitresASecond) {
  Item* bag = Spawn("saline", {0, 0});
  auto* wat = bag->GetComponent<WaterContainerItem>();
  bag->Stats().useLimbAction(forearm(), bag);
  auto* game = dynamic_cast<SyringeMinigame*>(host->currentMinigame.get());
  ASSERT_NE(game, nullptr);
  const float volume = body->bloodVolume;
  PushIn(game, 0);
  const float before = wat->CurrentTotal();
  const float blood = body->bloodVolume;
  step(60);  // one second at full depth
  EXPECT_NEAR(before - wat->CurrentTotal(), 80, 10);
  EXPECT_GT(body->bloodVolume, blood);
  EXPECT_GT(body->bloodVolume, volume);
}

}  // namespace
