// Liquid containers of real catalogue items: mixing and draining in
// proportion, the colour of a mix, intake by drinking and injecting, pouring
// from one container into another and filling from the world's fluid grid.
#include <gtest/gtest.h>

#include "body/Body.h"
#include "body/Limb.h"
#include "items/ItemsFixture.h"
#include "substances/Liquids.h"
#include "substances/WaterContainerItem.h"
#include "world/FluidManager.h"

namespace {

class LiquidContainerTest : public itemstest::ItemsTest {
 protected:
  // A catalogue container emptied, then filled with the given stacks.
  WaterContainerItem* Make(const std::string& id, std::vector<std::pair<std::string, float>> contents,
                           eng::Vector2 at = {0, 0}) {
    Item* it = Spawn(id, at);
    EXPECT_NE(it, nullptr);
    auto* w = it ? it->GetComponent<WaterContainerItem>() : nullptr;
    if (!w) return nullptr;
    w->DrainAll();
    for (auto& [liquid, ml] : contents) w->AddLiquid(liquid, ml);
    return w;
  }
  static eng::Color Colour(const char* id) { return Liquids::Registry().at(id).color; }
};

TEST_F(LiquidContainerTest, DefaultContentsCapacityAndCondition) {
  Item* jug = Spawn("waterjug", {0, 0});
  auto* w = jug->GetComponent<WaterContainerItem>();
  ASSERT_NE(w, nullptr);
  EXPECT_FLOAT_EQ(w->Capacity(), 3000);
  ASSERT_EQ(w->stack.size(), 1u);
  EXPECT_EQ(w->stack[0].liquidId, "water");
  EXPECT_FLOAT_EQ(w->stack[0].amount, 3000);
  EXPECT_FLOAT_EQ(jug->condition, 1);
  // Two default liquids keep their order; an empty syringe starts empty.
  auto* heroin = Spawn("heroin", {1, 0})->GetComponent<WaterContainerItem>();
  ASSERT_EQ(heroin->stack.size(), 2u);
  EXPECT_EQ(heroin->stack[1].liquidId, "water");
  EXPECT_NEAR(heroin->item->condition, 1, 1e-6);
  auto* syringe = Spawn("syringe", {2, 0})->GetComponent<WaterContainerItem>();
  EXPECT_TRUE(syringe->stack.empty());
  EXPECT_FLOAT_EQ(syringe->item->condition, 0);
}

TEST_F(LiquidContainerTest, AddingDrainingAndTheSmallestStack) {
  auto* w = Make("waterbottle", {{"water", 400}});
  EXPECT_FLOAT_EQ(w->AddLiquid("water", 300), 100);  // 500 mL bottle
  EXPECT_FLOAT_EQ(w->AddLiquid("milk", 10), 0);
  EXPECT_FLOAT_EQ(w->item->condition, 1);
  w->DrainAll();
  EXPECT_FLOAT_EQ(w->AddLiquid("", 50), 0);  // magma's empty id is refused
  EXPECT_TRUE(w->stack.empty());

  struct Case { float drain; bool kept; };
  for (Case c : {Case{9.6f, false}, Case{9.5f, true}}) {
    SCOPED_TRACE(c.drain);
    w->DrainAll();
    w->AddLiquid("water", 10);
    w->Drain(w->CalculateDrain(c.drain));
    EXPECT_EQ(w->HasLiquid("water"), c.kept);
  }
  // A plan made for other contents is ignored, condition included.
  w->AddLiquid("milk", 20);
  const float before = w->CurrentTotal();
  w->Drain({5});
  EXPECT_FLOAT_EQ(w->CurrentTotal(), before);
  // Single-liquid plans take only that liquid, at most what it holds.
  auto plan = w->CalculateDrainSingleLiquid("milk", 50);
  ASSERT_EQ(plan.size(), 2u);
  EXPECT_FLOAT_EQ(plan[0], 0);
  EXPECT_FLOAT_EQ(plan[1], 20);
}

TEST_F(LiquidContainerTest, AverageColourBlendsByHalfTheRelativeAmount) {
  const eng::Color water = Colour("water"), milk = Colour("milk");
  auto* w = Make("waterjug", {{"water", 100}, {"milk", 100}});
  eng::Color c = w->AverageColor();
  EXPECT_NEAR(c.r, (water.r + milk.r) / 2, 1e-5);
  EXPECT_NEAR(c.g, (water.g + milk.g) / 2, 1e-5);
  w->AddLiquid("milk", 200);  // twice the first liquid: the milk colour
  c = w->AverageColor();
  EXPECT_NEAR(c.r, milk.r, 1e-5);
  EXPECT_NEAR(c.b, milk.b, 1e-5);
  w->DrainAll();
  EXPECT_FLOAT_EQ(w->AverageColor().a, 0);
  // An unknown first liquid leaves the blend starting from white.
  w->stack = {{"nosuchliquid", 100}, {"water", 100}};
  c = w->AverageColor();
  EXPECT_NEAR(c.r, 1 + (water.r - 1) * 0.5f, 1e-5);
}

TEST_F(LiquidContainerTest, DrinkingAMixRunsEachLiquidWithItsShare) {
  auto* w = Make("waterjug", {{"water", 100}, {"milk", 50}});
  const float thirst = body->thirst, hunger = body->hunger, temp = body->temperature;
  w->Drink(body, 30, "drink");
  // 20 mL of water and 10 mL of milk.
  EXPECT_NEAR(body->thirst - thirst, 90 * 0.02f + 90 * 0.01f, 1e-4);
  EXPECT_NEAR(body->hunger - hunger, 30 * 0.01f, 1e-4);
  EXPECT_NEAR(body->temperature - temp, -2.5f * 0.03f, 1e-4);
  EXPECT_FLOAT_EQ(w->AmountOf("water"), 80);
  EXPECT_FLOAT_EQ(w->AmountOf("milk"), 40);
  EXPECT_NEAR(w->item->condition, 120.0f / 3000, 1e-6);
  // A dose of 0 runs the effects with nothing and drains nothing; an empty
  // container gives nothing at all.
  w->DrainAll();
  w->AddLiquid("oil", 100);
  float mood = body->happiness;
  w->Drink(body, 0, "drink");
  EXPECT_FLOAT_EQ(body->happiness, mood - 3);  // oil's flat mood drop
  EXPECT_FLOAT_EQ(w->AmountOf("oil"), 100);
  w->DrainAll();
  mood = body->happiness;
  w->Drink(body, 100, "drink");
  EXPECT_FLOAT_EQ(body->happiness, mood);
}

TEST_F(LiquidContainerTest, InjectionSicknessReachesEveryLiquidInTheSyringe) {
  Limb* arm = body->limbs[4];
  struct Case { const char* liquid; float sickness, viscosity; };
  for (Case c : {Case{"water", 0, 0}, Case{"mold", 10.5f, -0.3f}, Case{"saline", 0, -50 * 10.0f / 750}}) {
    SCOPED_TRACE(c.liquid);
    auto* w = Make("syringe", {{c.liquid, 10}});
    const float sick = body->sicknessAmount, visc = body->bloodViscosity;
    w->Inject(arm, 10);
    EXPECT_NEAR(body->sicknessAmount - sick, c.sickness, 1e-4);
    EXPECT_NEAR(body->bloodViscosity - visc, c.viscosity, 1e-4);
    EXPECT_TRUE(w->stack.empty());
  }
  // Applying: only health-usable liquids act, and never on a prosthesis.
  auto* w = Make("spraybottle", {{"alcohol", 100}});
  float pain = arm->pain;
  w->ApplyToLimb(arm, 50);
  EXPECT_NEAR(arm->pain - pain, 5, 1e-4);
  EXPECT_FLOAT_EQ(w->AmountOf("alcohol"), 50);
  arm->prostheticInfo.hasProsthetic = true;
  pain = arm->pain;
  w->ApplyToLimb(arm, 50);
  EXPECT_FLOAT_EQ(arm->pain, pain);
  EXPECT_TRUE(w->stack.empty());  // used up all the same
}

TEST_F(LiquidContainerTest, PouringMovesTheSourcesMixInProportion) {
  auto* target = Make("waterbottle", {{"water", 350}});  // 150 mL free
  auto* source = Make("waterjug", {{"water", 200}, {"milk", 100}}, {1, 0});
  body->CombineLiquids(target, source, 1000);
  EXPECT_FLOAT_EQ(target->AmountOf("water"), 450);
  EXPECT_FLOAT_EQ(target->AmountOf("milk"), 50);
  EXPECT_FLOAT_EQ(source->AmountOf("water"), 100);
  EXPECT_FLOAT_EQ(source->AmountOf("milk"), 50);
  EXPECT_FLOAT_EQ(target->item->condition, 1);
}

TEST_F(LiquidContainerTest, ALooseContainerFillsFromItsFluidCellAndEmptiesIt) {
  auto* w = Make("milk", {{"milk", 900}}, {0.2f, 0.2f});  // 1000 mL, auto-fill
  eng::Vector2Int cell = world->WorldToBlockPos({0.2f, 0.2f});
  fluids->SetLiquid(cell.x, cell.y, liquid::kWater);
  step(1);
  EXPECT_FLOAT_EQ(w->AmountOf("groundwater"), 100);
  EXPECT_EQ(fluids->GetLiquid(cell.x, cell.y), 0);
  // Full now: the next cell stays.
  fluids->SetLiquid(cell.x, cell.y, liquid::kWater);
  step(1);
  EXPECT_EQ(fluids->GetLiquid(cell.x, cell.y), liquid::kWater);
  // A barrel without auto-fill never fills; a bottle beside it does.
  auto* barrel = Make("minibarrel", {}, {0.2f, 0.2f});
  auto* bottle = Make("waterbottle", {}, {0.2f, 0.2f});
  fluids->SetLiquid(cell.x, cell.y, liquid::kWater);
  step(1);
  EXPECT_TRUE(barrel->stack.empty());
  EXPECT_EQ(fluids->GetLiquid(cell.x, cell.y), 0);
  EXPECT_FLOAT_EQ(bottle->AmountOf("groundwater"), 200);
}

}  // namespace
