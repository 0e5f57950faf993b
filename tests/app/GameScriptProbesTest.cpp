// The game's script probes on a small layer: an item counts as settled only
// once it lies still, and never while a hand holds it.
#include <gtest/gtest.h>

#include "app/GameScriptProbes.h"
#include "player/Climbable.h"
#include "substances/Recipes.h"
#include "tutorial/TutorialHandler.h"
#include "items/Container.h"
#include "items/ItemsFixture.h"
#include "port/frontend/MenuFixture.h"

namespace {

class GameScriptProbesTest : public itemstest::ItemsTest {
 protected:
  app::GameScriptProbes probes;
  std::optional<std::string> Test(std::vector<std::string> words) { return probes.Test(words); }
};

TEST_F(GameScriptProbesTest, AnItemIsSettledOnceItLiesStill) {
  EXPECT_NE(Test({"settled", "splint"}), std::nullopt) << "none lies anywhere";
  Item* splint = Spawn("splint", {3, 0});
  ASSERT_NE(splint, nullptr);
  auto* rb = splint->GetComponent<eng::Rigidbody2D>();
  ASSERT_NE(rb, nullptr);
  rb->SetVelocity({2, 0});
  step();
  const auto moving = Test({"settled", "splint"});
  ASSERT_NE(moving, std::nullopt);
  EXPECT_NE(moving->find("still moves"), std::string::npos) << *moving;

  rb->SetVelocity({0, 0});
  rb->SetAngularVelocity(0);
  step();
  EXPECT_EQ(Test({"settled", "splint"}), std::nullopt);

  // Held, it lies nowhere.
  body->PickUpItem(splint, 0, true);
  ASSERT_TRUE(body->HoldingItem(splint));
  step();
  EXPECT_NE(Test({"settled", "splint"}), std::nullopt);
  EXPECT_NE(Test({"settled"}), std::nullopt) << "the item is named";
}

// A drag onto the body is held until the pack is worn: "wearing" reads the body's wearables,
// not what a hand holds, and a misspelt id is an error rather than "not worn".
TEST_F(GameScriptProbesTest, TheWornProbeReadsTheBodysWearables) {
  Item* pack = Spawn("smallpack", {1, 0});
  ASSERT_NE(pack, nullptr);
  step();
  EXPECT_NE(Test({"wearing", "smallpack"}), std::nullopt) << "lying in the world";
  EXPECT_EQ(Test({"not", "wearing", "smallpack"}), std::nullopt);
  body->PickUpItem(pack, 0, true);
  step();
  EXPECT_NE(Test({"wearing", "smallpack"}), std::nullopt) << "held, not worn";
  body->WearWearable(pack);
  step();
  ASSERT_TRUE(body->HasWearable(pack));
  EXPECT_EQ(Test({"wearing", "smallpack"}), std::nullopt);
  const auto worn = Test({"not", "wearing", "smallpack"});
  ASSERT_NE(worn, std::nullopt);
  EXPECT_NE(worn->find("wears a smallpack"), std::string::npos) << *worn;
  const auto unknown = Test({"wearing", "smalpack"});
  ASSERT_NE(unknown, std::nullopt);
  EXPECT_NE(unknown->find("no item smalpack"), std::string::npos) << *unknown;
  EXPECT_NE(Test({"wearing"}), std::nullopt) << "the item is named";
}

// "inside" follows an item into a container's contents and out again.
TEST_F(GameScriptProbesTest, TheInsideProbeFindsAnItemInAContainersContents) {
  Item* bag = Spawn("trashbag", {1, 0});
  Item* bandage = Spawn("bandage", {2, 0});
  ASSERT_NE(bag, nullptr);
  ASSERT_NE(bandage, nullptr);
  ASSERT_NE(bag->container(), nullptr);
  step();
  EXPECT_NE(Test({"inside", "bandage", "trashbag"}), std::nullopt);
  EXPECT_EQ(Test({"not", "inside", "bandage", "trashbag"}), std::nullopt);
  ASSERT_TRUE(bag->container()->CanHoldItem(bandage));
  bag->container()->LoadItem(bandage);
  step();
  EXPECT_EQ(Test({"inside", "bandage", "trashbag"}), std::nullopt);
  const auto in = Test({"not", "inside", "bandage", "trashbag"});
  ASSERT_NE(in, std::nullopt);
  EXPECT_NE(in->find("is inside"), std::string::npos) << *in;
  EXPECT_NE(Test({"inside", "bandage", "smallpack"}), std::nullopt) << "another container";
  EXPECT_NE(Test({"inside", "bandage", "trashbg"}), std::nullopt) << "an unknown id";
  EXPECT_NE(Test({"inside", "bandage"}), std::nullopt) << "the container is named";
  bag->container()->UnloadItem(bandage);
  step();
  EXPECT_NE(Test({"inside", "bandage", "trashbag"}), std::nullopt) << "taken out again";
}

// A recipe short of a material says where the nearest loose item lies that would fill it, so a
// walk can go there: out of reach it is far off; once the recipe can be made, nothing is lacking.
TEST_F(GameScriptProbesTest, TheWantedProbeFindsTheNearestMaterialARecipeLacks) {
  Recipes::SetUpRecipes();
  EXPECT_NE(Test({"wanted", "rope", "dx", ">", "0"}), std::nullopt) << "no foliage lies anywhere";
  Item* held = Spawn("foliage", {0.5f, 0});
  ASSERT_NE(held, nullptr);
  body->PickUpItem(held, 0, true);
  Spawn("foliage", {-30, 0});
  ASSERT_NE(Spawn("foliage", {25, 5}), nullptr);
  step();
  EXPECT_EQ(Test({"wanted", "rope", "dx", ">", "24"}), std::nullopt) << *Test({"wanted", "rope", "dx", "<", "0"});
  EXPECT_EQ(Test({"wanted", "rope", "dy", ">", "2"}), std::nullopt);
  const auto far = Test({"wanted", "rope", "distance", "<", "20"});
  ASSERT_NE(far, std::nullopt);
  EXPECT_NE(far->find("foliage"), std::string::npos) << *far;

  Spawn("foliage", {1.5f, 0});
  step();
  EXPECT_EQ(Test({"wanted", "rope", "distance", "==", "0"}), std::nullopt) << "the rope can be made";
  EXPECT_NE(Test({"wanted", "rope", "dx"}), std::nullopt) << "the comparison is asked for";
  EXPECT_NE(Test({"wanted", "nosuchthing", "dx", "==", "0"}), std::nullopt);
}

// The liquid probe reads the fluid grid's cell at a world position, as the block probe reads
// the block grid.
TEST_F(GameScriptProbesTest, TheLiquidProbeReadsTheFluidGridAtAWorldPosition) {
  ASSERT_NE(fluids, nullptr);
  const eng::Vector2 at = world->BlockToWorldPos({5, 5});
  const std::string x = std::to_string(at.x), y = std::to_string(at.y);
  const auto dry = Test({"liquid", x, y, ">", "0"});
  ASSERT_NE(dry, std::nullopt);
  EXPECT_NE(dry->find("is 0"), std::string::npos) << *dry;
  fluids->SetLiquid(5, 5, liquid::kWater);
  EXPECT_EQ(Test({"liquid", x, y, "==", std::to_string(liquid::kWater)}), std::nullopt);
  EXPECT_NE(Test({"liquid", x, y}), std::nullopt) << "the comparison is asked for";
}

// A walk along an island's top asks for rock ahead of the feet and whether the body stands:
// `ground DX DY` reads the cell DX right of and DY above the feet, `grounded` the body's own
// standing, which ends when the floor under it is dug away.
TEST_F(GameScriptProbesTest, TheGroundProbesFindRockBesideTheFeetAndTellAStandFromAFall) {
  ASSERT_NE(body->rb, nullptr);
  const eng::Vector2 p = body->rb->position();
  const eng::Vector2Int feet = world->WorldToBlockPos({p.x, p.y - 0.5f * body->origColSize.y});
  // An open room round the body with a floor row under the feet.
  for (int x = -6; x <= 6; ++x)
    for (int y = -1; y <= 5; ++y) world->SetBlock(feet.x + x, feet.y + y, y == -1 ? 1 : 0);
  const eng::Vector2 stand = world->BlockToWorldPos(feet) + eng::Vector2{0, 0.5f * body->origColSize.y};
  body->transform().SetPosition({stand.x, stand.y + 0.2f, 0});
  eng::Physics2D::SetGravity({0, -20});
  step(90);
  EXPECT_EQ(Test({"grounded"}), std::nullopt);
  EXPECT_EQ(Test({"ground", "0", "-0.6"}), std::nullopt) << "the floor under the feet";
  EXPECT_EQ(Test({"ground", "3", "-0.6"}), std::nullopt) << "the floor ahead";
  const auto air = Test({"ground", "3", "1"});
  ASSERT_NE(air, std::nullopt);
  EXPECT_NE(air->find("no block at"), std::string::npos) << *air;
  world->SetBlock(feet.x - 3, feet.y + 1, 1);
  EXPECT_EQ(Test({"ground", "-3", "1"}), std::nullopt) << "rock set to the left";
  // A column's span: the rock set 1 above the feet lies within 0 … 2, none within 2 … 4.
  EXPECT_EQ(Test({"ground", "-3", "-0.6", "1.4"}), std::nullopt) << "rock within the span";
  EXPECT_EQ(Test({"ground", "-3", "1.1", "1.2"}), std::nullopt) << "a span inside one cell";
  const auto above = Test({"ground", "-3", "2", "4"});
  ASSERT_NE(above, std::nullopt);
  EXPECT_NE(above->find(" to "), std::string::npos) << *above;
  EXPECT_NE(Test({"ground", "-3", "4", "2"}), std::nullopt) << "the span's top below its bottom";
  EXPECT_NE(Test({"ground", "-3", "-0.6", "1", "2"}), std::nullopt) << "three offsets at most";
  EXPECT_NE(Test({"ground", "x", "1"}), std::nullopt);

  // The anchor keeps the place: rock is read round it, and the pointer aims beside it, after
  // the body has gone.
  EXPECT_NE(Test({"rock", "-3", "0"}), std::nullopt) << "nothing was anchored yet";
  std::string unanchored;
  EXPECT_EQ(probes.Aim({"anchor", "-3", "1"}, &unanchored), std::nullopt);
  EXPECT_EQ(unanchored, "nothing was anchored");
  ASSERT_EQ(Test({"anchor"}), std::nullopt);
  const float up = 1 - 0.5f * body->origColSize.y;  // the set cell, seen from the body's middle
  EXPECT_EQ(Test({"rock", "-3", std::to_string(up)}), std::nullopt);
  EXPECT_EQ(Test({"rock", "-3", "-2", std::to_string(up)}), std::nullopt) << "rock within the span";
  EXPECT_NE(Test({"rock", "-3", std::to_string(up + 1), std::to_string(up + 3)}), std::nullopt);
  EXPECT_NE(Test({"rock", "3", std::to_string(up)}), std::nullopt) << "air to the right";
  std::string why;
  // (This small layer has no camera: the aim is checked in the meeting probes' scene.)
  EXPECT_EQ(probes.Aim({"anchor", "-3", "1"}, &why), std::nullopt);
  EXPECT_EQ(why, "there is no camera");
  EXPECT_EQ(probes.Aim({"anchor", "-3"}, &why), std::nullopt) << "two offsets";

  // The floor dug away: the body falls and stands no longer, and sinks below the mark.
  ASSERT_EQ(Test({"mark"}), std::nullopt);
  EXPECT_NE(Test({"sank", "0.5"}), std::nullopt) << "still at the mark";
  for (int x = -6; x <= 6; ++x)
    for (int y = -12; y <= -1; ++y) world->SetBlock(feet.x + x, feet.y + y, 0);
  step(6);
  const auto falling = Test({"grounded"});
  ASSERT_NE(falling, std::nullopt);
  EXPECT_NE(falling->find("stands on nothing"), std::string::npos) << *falling;
  EXPECT_NE(Test({"ground", "0", "-0.6"}), std::nullopt);
  step(20);
  EXPECT_EQ(Test({"sank", "0.5"}), std::nullopt);
  EXPECT_NE(Test({"rose", "0.5"}), std::nullopt);
  // The highest place the player stood on the layer outlasts the fall.
  EXPECT_NE(Test({"player", "peak", ">", "0"}), std::nullopt) << "not yet followed";
  // Where the body waits while a layer is made does not count as a height reached on it.
  world->generatingWorld = true;
  body->transform().SetPosition({stand.x, stand.y + 100, 0});
  eng::Physics2D::SyncTransforms();
  probes.Observe();
  world->generatingWorld = false;
  body->transform().SetPosition({stand.x, stand.y + 30, 0});
  eng::Physics2D::SyncTransforms();
  probes.Observe();
  body->transform().SetPosition({stand.x, stand.y - 5, 0});
  eng::Physics2D::SyncTransforms();
  probes.Observe();
  EXPECT_EQ(Test({"player", "peak", ">", std::to_string(stand.y + 29)}), std::nullopt);
  EXPECT_NE(Test({"player", "peak", ">", std::to_string(stand.y + 31)}), std::nullopt);
  // The body fell away, the anchor stayed where it stood.
  EXPECT_EQ(Test({"rock", "-3", std::to_string(up)}), std::nullopt);
}

// The climb probe leads to the nearest path a hop reaches (a path starting high above is no
// goal, however near), and a path given up on is not chosen again.
TEST_F(GameScriptProbesTest, TheClimbProbeSkipsPathsOutOfReachAndPathsGivenUpOn) {
  ASSERT_NE(body->rb, nullptr);
  const eng::Vector2 p = body->rb->position();
  auto path = [&](float dx, float bottom, float top) {
    auto* c = eng::GameObject::Create("vein")->AddComponent<Climbable>();
    c->points = {{p.x + dx, p.y + bottom}, {p.x + dx, p.y + top}};
    return c;
  };
  path(1, 10, 30);  // nearest, but its bottom is out of a hop's reach
  path(2, -1, 20);
  path(-5, -1, 20);
  step();
  EXPECT_EQ(Test({"climb", "dx", ">", "1.5"}), std::nullopt);
  EXPECT_EQ(Test({"climb", "dx", "<", "2.5"}), std::nullopt);
  EXPECT_EQ(Test({"climb", "top", ">", "19"}), std::nullopt);
  ASSERT_EQ(Test({"climb", "skip"}), std::nullopt);
  EXPECT_EQ(Test({"climb", "dx", "<", "-4.5"}), std::nullopt) << "the next nearest";
  ASSERT_EQ(Test({"climb", "skip"}), std::nullopt);
  const auto none = Test({"climb", "dx", "<", "100"});
  ASSERT_NE(none, std::nullopt);
  EXPECT_NE(none->find("no climbable path"), std::string::npos) << *none;
  EXPECT_NE(Test({"climb", "skip"}), std::nullopt) << "nothing held or chosen";
}

}  // namespace

namespace {

class GameScriptPanelProbeTest : public itemstest::ItemsTest {};

// The inventory counts as open once it has grown to full size (its slots stay put), and as
// closed as soon as it is told to close.
TEST_F(GameScriptPanelProbeTest, TheInventoryIsOpenOnceFullyGrown) {
  app::GameScriptProbes probes;
  const std::vector<std::string> open = {"panel", "inventory", "open"}, closed = {"panel", "inventory", "closed"};
  EXPECT_EQ(probes.Test(closed), std::nullopt);
  cam->radialOpen = true;
  step(1);
  if (cam->RadialScale() < 0.99f) {
    EXPECT_NE(probes.Test(open), std::nullopt) << "still growing";
  }
  step(120);
  EXPECT_GT(cam->RadialScale(), 0.99f);
  EXPECT_EQ(probes.Test(open), std::nullopt);
  cam->radialOpen = false;
  EXPECT_EQ(probes.Test(closed), std::nullopt);
}

}  // namespace

#include "core/Utils.h"
#include "creatures/BoughtItem.h"
#include "creatures/TraderScript.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiRectTransform.h"
#include "items/ItemTemplates.h"
#include "player/DrawnPopulationFixture.h"
#include "world/BuildingEntity.h"
#include "world/WorldObjectTemplates.h"

namespace {

// The probes a run uses to find a trader and a creature of the layer's population, to buy
// through the trade panel and to tell a fight's outcome, on the game scene's real player.
class GameScriptMeetingProbeTest : public playertest::DrawnPopulationTest {
 protected:
  app::GameScriptProbes probes;
  std::optional<std::string> Test(std::vector<std::string> words) { return probes.Test(words); }
  eng::Vector2 BodyPos() const {
    const eng::Vector3 p = body->transform().position();
    return {p.x, p.y};
  }
  // A trader of the game's template three units to the body's right and one below.
  TraderScript* TraderBeside() {
    const eng::Vector2 at = BodyPos() + eng::Vector2{3, -1};
    eng::GameObject* go = eng::Templates::Instantiate("trader1", {at.x, at.y, 0});
    TraderScript* t = go ? go->GetComponent<TraderScript>() : nullptr;
    step(2);
    return t;
  }
  // The left button pressed and let go on the buy button the probe aims at.
  bool ClickBuy() {
    std::string why;
    const auto buy = probes.Aim({"trade", "buy"}, &why);
    EXPECT_NE(buy, std::nullopt) << why;
    if (!buy) return false;
    Click(*buy, 0);
    return true;
  }
  // A mouse button pressed and let go at a point of the screen.
  void Click(eng::Vector2 at, int button) {
    in().SetMousePosition(at);
    step();
    in().PressMouseButton(button);
    step();
    in().ReleaseMouseButton(button);
    step(3);
  }
  BuildingEntity* Creature(eng::Vector2 at, float health) {
    eng::GameObject* go = eng::GameObject::Create("crawler");
    go->transform().SetPosition({at.x, at.y, 0});
    auto* be = go->AddComponent<BuildingEntity>(health);
    be->id = "crawler";
    be->animal = true;
    return be;
  }
};

// A shaft dug cell by cell aims beside the anchor, wherever the body has slid since.
TEST_F(GameScriptMeetingProbeTest, ThePointerAimsBesideTheAnchorAfterTheBodyMoved) {
  ASSERT_EQ(Test({"anchor"}), std::nullopt);
  const eng::Vector2 anchor = BodyPos();
  body->transform().SetPosition({anchor.x + 3, anchor.y - 2, 0});
  std::string why;
  const auto aim = probes.Aim({"anchor", "-0.9", "2.7"}, &why);
  ASSERT_NE(aim, std::nullopt) << why;
  const eng::Vector3 w = eng::Camera::main()->ScreenToWorldPoint({aim->x, aim->y, 0});
  EXPECT_NEAR(w.x, anchor.x - 0.9f, 0.05f);
  EXPECT_NEAR(w.y, anchor.y + 2.7f, 0.05f);
  EXPECT_EQ(probes.Aim({"anchor", "1"}, &why), std::nullopt) << "two offsets";
  // The console's position beside it, for a dig typed there.
  const auto typed = probes.Value("at:anchor:0.45:-1");
  ASSERT_NE(typed, std::nullopt);
  const size_t comma = typed->find(',');
  ASSERT_NE(comma, std::string::npos) << *typed;
  EXPECT_NEAR(std::stof(typed->substr(0, comma)), anchor.x + 0.45f, 0.01f) << *typed;
  EXPECT_NEAR(std::stof(typed->substr(comma + 1)), anchor.y - 1, 0.01f) << *typed;
  EXPECT_EQ(probes.Value("ground:anchor:0:0"), std::nullopt) << "only a point beside the anchor";
}

// "anchor ID" anchors at the nearest world object of that id (a door a trench is dug under),
// not at the body, and names an id the layer lacks.
TEST_F(GameScriptMeetingProbeTest, TheAnchorCanBeSetAtTheNearestWorldObjectOfAnId) {
  auto door = [&](eng::Vector2 at) {
    eng::GameObject* go = eng::GameObject::Create("reinforceddoor");
    go->transform().SetPosition({at.x, at.y, 0});
    go->AddComponent<BuildingEntity>(100.0f)->id = "reinforceddoor";
  };
  const eng::Vector2 at = BodyPos();
  door(at + eng::Vector2{-20, 0});
  door(at + eng::Vector2{4, 1});
  const auto missing = Test({"anchor", "drillpod"});
  ASSERT_NE(missing, std::nullopt);
  EXPECT_NE(missing->find("there is no drillpod"), std::string::npos) << *missing;
  ASSERT_EQ(Test({"anchor", "reinforceddoor"}), std::nullopt);
  const auto typed = probes.Value("at:anchor:1:-2");
  ASSERT_NE(typed, std::nullopt);
  const size_t comma = typed->find(',');
  ASSERT_NE(comma, std::string::npos) << *typed;
  EXPECT_NEAR(std::stof(typed->substr(0, comma)), at.x + 5, 0.01f) << *typed;
  EXPECT_NEAR(std::stof(typed->substr(comma + 1)), at.y - 1, 0.01f) << *typed;
  EXPECT_NE(Test({"anchor", "reinforceddoor", "1"}), std::nullopt) << "one id";
}

TEST_F(GameScriptMeetingProbeTest, TheNearestTraderIsFoundAndItsPanelBuysWhatTheCreditPaysFor) {
  const auto none = Test({"nearest", "trader", "distance", "<", "100"});
  ASSERT_NE(none, std::nullopt);
  EXPECT_NE(none->find("no living trader"), std::string::npos) << *none;
  std::string why;
  EXPECT_EQ(probes.Aim({"trader"}, &why), std::nullopt);

  TraderScript* t = TraderBeside();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(Test({"nearest", "trader", "dx", ">", "2.5"}), std::nullopt);
  EXPECT_EQ(Test({"nearest", "trader", "dy", "<", "0"}), std::nullopt);
  EXPECT_EQ(Test({"nearest", "trader", "distance", "<", "3.5"}), std::nullopt);
  // Reached: within the distance, or straight above or below, where a walk brings it no nearer.
  EXPECT_EQ(Test({"nearest", "trader", "reached", "4"}), std::nullopt);
  const auto far = Test({"nearest", "trader", "reached", "2"});
  ASSERT_NE(far, std::nullopt);
  EXPECT_NE(far->find("to the side"), std::string::npos) << *far;
  const eng::Vector3 beside = t->transform().position();
  t->transform().SetPosition({BodyPos().x + 0.3f, BodyPos().y + 6, 0});
  EXPECT_EQ(Test({"nearest", "trader", "reached", "2"}), std::nullopt);
  EXPECT_NE(Test({"nearest", "trader", "reached", "far"}), std::nullopt);
  t->transform().SetPosition(beside);
  EXPECT_NE(probes.Aim({"trader"}, &why), std::nullopt) << why;
  // A trader cannot be struck: it is no creature.
  EXPECT_NE(Test({"nearest", "creature", "distance", "<", "100"}), std::nullopt);

  // Nothing to buy before the panel is open, nor without credit for anything priced.
  EXPECT_EQ(probes.Aim({"trade", "buy"}, &why), std::nullopt);
  EXPECT_NE(why.find("not open"), std::string::npos) << why;
  EXPECT_NE(Test({"trade", "buy"}), std::nullopt);
  t->gameObject()->SendMessage("OnUse");
  step(60);
  eng::ui::Canvas::ForceUpdateCanvases();
  ASSERT_TRUE(pc->TradeMenuOpen());
  t->valueGiven = 0;
  bool anyFree = false;
  for (const auto& item : t->items) anyFree = anyFree || t->ItemPrice(item) == 0;
  if (!anyFree) {
    EXPECT_EQ(probes.Aim({"trade", "buy"}, &why), std::nullopt);
    const auto poor = Test({"trade", "buy"});
    ASSERT_NE(poor, std::nullopt);
    EXPECT_NE(poor->find("nothing in the stock costs 0 or less"), std::string::npos) << *poor;
  }

  // With credit, the button aimed at buys a row the credit pays for, and the bought item is carried.
  t->valueGiven = TraderScript::MAX_VALUE_GIVEN;
  const size_t stock = t->items.size();
  EXPECT_NE(Test({"bought", ">=", "1"}), std::nullopt);
  EXPECT_EQ(Test({"trade", "buy"}), std::nullopt);
  ASSERT_TRUE(ClickBuy());
  EXPECT_EQ(t->items.size(), stock - 1);
  EXPECT_LT(t->valueGiven, TraderScript::MAX_VALUE_GIVEN + 1);
  EXPECT_EQ(Test({"bought", "==", "1"}), std::nullopt);
  std::string boughtId;
  for (Item* it : Item::allItems)
    if (it->GetComponent<BoughtItem>()) boughtId = it->id;
  ASSERT_FALSE(boughtId.empty());
  EXPECT_EQ(Test({"count", boughtId, ">=", "1"}), std::nullopt);
  EXPECT_NE(Test({"count", boughtId, "==", "0"}), std::nullopt);
  // Worn out or given away since, it was still bought.
  for (Item* it : Item::allItems)
    if (it->GetComponent<BoughtItem>()) eng::Engine::Destroy(it->gameObject());
  step(2);
  EXPECT_EQ(Test({"count", boughtId, "==", "0"}), std::nullopt);
  EXPECT_EQ(Test({"bought", "==", "1"}), std::nullopt);
}

// In a long stock the one row the credit pays for lies below the list's view: the probe tells
// it is not shown, the wheel over the list rolls it into view, and the button aimed at buys it.
TEST_F(GameScriptMeetingProbeTest, ARowBelowTheStockListsViewIsRolledIntoViewAndBought) {
  TraderScript* t = TraderBeside();
  ASSERT_NE(t, nullptr);
  ASSERT_FALSE(t->items.empty());
  while (t->items.size() < 12) t->items.push_back(t->items.front());
  for (auto& item : t->items) {
    item.value = 400;
    item.preference = TraderScript::TraderItemPreference::Indifferent;
  }
  t->items.back().value = 1;
  t->gameObject()->SendMessage("OnUse");
  step(60);
  eng::ui::Canvas::ForceUpdateCanvases();
  ASSERT_TRUE(pc->TradeMenuOpen());
  t->valueGiven = t->ItemPrice(t->items.back());
  EXPECT_EQ(Test({"trade", "buy"}), std::nullopt);
  const auto hidden = Test({"trade", "buy", "shown"});
  ASSERT_NE(hidden, std::nullopt);
  EXPECT_NE(hidden->find("outside the stock list's view"), std::string::npos) << *hidden;
  EXPECT_NE(Test({"trade", "buy", "seen"}), std::nullopt) << "an unknown word";

  std::string why;
  const auto list = probes.Aim({"ui", "TraderStock"}, &why);
  ASSERT_NE(list, std::nullopt) << why;
  in().SetMousePresent(true);
  in().SetMousePosition(*list);
  step();
  for (int i = 0; i < 8 && Test({"trade", "buy", "shown"}); ++i) {
    in().ScrollWheel({0, -3});
    step(3);
    eng::ui::Canvas::ForceUpdateCanvases();
  }
  ASSERT_EQ(Test({"trade", "buy", "shown"}), std::nullopt);
  const size_t stock = t->items.size();
  ASSERT_TRUE(ClickBuy());
  EXPECT_EQ(t->items.size(), stock - 1);
  EXPECT_EQ(Test({"bought", "==", "1"}), std::nullopt);
}

// A bought wearable the body could not put on where it stood (the line to where the trader
// made it crossed the ground) lies loose: it is found, aimed at, and dragged onto the ring's
// centre it is worn and counts as bought.
TEST_F(GameScriptMeetingProbeTest, ABoughtItemLeftLyingIsFoundAimedAtAndWornFromTheRing) {
  std::string why;
  EXPECT_NE(Test({"bought", "loose"}), std::nullopt);
  EXPECT_EQ(probes.Aim({"bought"}, &why), std::nullopt);
  EXPECT_NE(why.find("no bought item"), std::string::npos) << why;
  const eng::Vector2 at = BodyPos() + eng::Vector2{1.5f, 0.5f};
  eng::GameObject* go = Utils::Create("balaclava", at.x, at.y);
  ASSERT_NE(go, nullptr);
  go->AddComponent<BoughtItem>();
  Item* balaclava = go->GetComponent<Item>();
  step(30);
  EXPECT_EQ(Test({"bought", "loose"}), std::nullopt);
  EXPECT_EQ(Test({"bought", "==", "0"}), std::nullopt);
  pc->radialOpen = true;
  step(120);
  const auto from = probes.Aim({"bought"}, &why);
  ASSERT_NE(from, std::nullopt) << why;
  const auto to = probes.Aim({"ui", "RadialCenter"}, &why);
  ASSERT_NE(to, std::nullopt) << why;
  in().SetMousePosition(*from);
  step();
  in().PressMouseButton(1);
  step(5);
  in().SetMousePosition(*to);
  step(10);
  in().ReleaseMouseButton(1);
  step(10);
  EXPECT_TRUE(body->HasWearable(balaclava));
  EXPECT_NE(Test({"bought", "loose"}), std::nullopt);
  EXPECT_EQ(Test({"bought", "==", "1"}), std::nullopt);
}

// The trader is aimed at where the pointer reaches it: an item lying in front of the middle
// of its picture would take the right click (dragged away), and the panel would stay shut.
TEST_F(GameScriptMeetingProbeTest, TheTraderIsAimedWhereTheRightClickReachesItPastAnItemInFront) {
  const eng::Vector2 at = BodyPos() + eng::Vector2{3, -1};
  eng::GameObject* go = eng::Templates::Instantiate("trader1", {at.x, at.y, 0});
  ASSERT_NE(go, nullptr);
  step(2);
  const auto* sr = go->GetComponent<eng::SpriteRenderer>();
  ASSERT_TRUE(sr && sr->sprite);
  const eng::Rect r = sr->worldBounds();
  const eng::Vector2 mid{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
  eng::GameObject* light = Utils::Create("emergencylight", mid.x, mid.y);
  ASSERT_NE(light, nullptr);
  auto* rb = light->GetComponent<eng::Rigidbody2D>();
  ASSERT_NE(rb, nullptr);
  rb->SetBodyType(eng::RigidbodyType2D::Static);
  step();
  ASSERT_NE(eng::Physics2D::OverlapPoint(mid, eng::LayerMask::GetMask({"Item"})), nullptr) << "the item covers the middle";

  std::string why;
  const auto aim = probes.Aim({"trader"}, &why);
  ASSERT_NE(aim, std::nullopt) << why;
  const eng::Vector3 w = eng::Camera::main()->ScreenToWorldPoint({aim->x, aim->y, 0});
  EXPECT_EQ(eng::Physics2D::OverlapPoint({w.x, w.y}, eng::LayerMask::GetMask({"Item"})), nullptr);
  EXPECT_TRUE(r.Contains({w.x, w.y})) << w.x << " " << w.y;
  Click(*aim, 1);
  EXPECT_TRUE(pc->TradeMenuOpen());
  EXPECT_EQ(Test({"panel", "trade", "open"}), std::nullopt);
}

// A fall is over once the body's speed is near 0.
TEST_F(GameScriptMeetingProbeTest, ThePlayersSpeedTellsAFallFromAStand) {
  ASSERT_NE(body->rb, nullptr);
  body->rb->SetVelocity({0, -12});
  EXPECT_EQ(Test({"player", "speed", ">", "11"}), std::nullopt);
  body->rb->SetVelocity({0, 0});
  EXPECT_EQ(Test({"player", "speed", "<", "0.5"}), std::nullopt);
  EXPECT_NE(Test({"player", "speed", "<"}), std::nullopt) << "the comparison is asked for";
}

// A body knocked down lies on the ground, where the keys do not walk it.
TEST_F(GameScriptMeetingProbeTest, ThePlayerStandsOrLiesOnTheGround) {
  body->Stand(true);
  step();
  EXPECT_EQ(Test({"player", "standing"}), std::nullopt);
  body->Ragdoll();
  step();
  const auto lying = Test({"player", "standing"});
  ASSERT_NE(lying, std::nullopt);
  EXPECT_NE(lying->find("lies"), std::string::npos) << *lying;
}

TEST_F(GameScriptMeetingProbeTest, AMarkedCreatureTellsItsHealthLossAndDeath) {
  EXPECT_NE(Test({"creature", "dead"}), std::nullopt) << "nothing was marked";
  const auto none = Test({"creature", "mark"});
  ASSERT_NE(none, std::nullopt);
  EXPECT_NE(none->find("no living creature"), std::string::npos) << *none;

  BuildingEntity* far = Creature(BodyPos() + eng::Vector2{-20, 0}, 80);
  BuildingEntity* near = Creature(BodyPos() + eng::Vector2{4, 0}, 50);
  step();
  EXPECT_EQ(Test({"nearest", "creature", "dx", ">", "3.5"}), std::nullopt);
  ASSERT_EQ(Test({"creature", "mark"}), std::nullopt);
  EXPECT_EQ(Test({"creature", "alive"}), std::nullopt);
  EXPECT_EQ(Test({"creature", "health", "==", "50"}), std::nullopt);
  EXPECT_EQ(Test({"creature", "distance", "<", "4.5"}), std::nullopt);
  std::string why;
  EXPECT_NE(probes.Aim({"creature"}, &why), std::nullopt) << why;

  near->SetHealth(20);
  EXPECT_EQ(Test({"creature", "lost", ">=", "30"}), std::nullopt);
  EXPECT_NE(Test({"creature", "dead"}), std::nullopt);
  // Struck down, it breaks and is gone; the mark stays on it, not on the other one.
  near->SetHealth(0);
  step(2);
  EXPECT_EQ(Test({"creature", "dead"}), std::nullopt);
  EXPECT_EQ(Test({"creature", "lost", "==", "50"}), std::nullopt);
  EXPECT_NE(Test({"creature", "alive"}), std::nullopt);
  EXPECT_EQ(Test({"nearest", "creature", "dx", "<", "-19"}), std::nullopt);
  EXPECT_EQ(far->health(), 80);
  EXPECT_NE(Test({"creature", "health"}), std::nullopt) << "the comparison is asked for";
  // Forgotten, no creature is asked about until the next mark.
  EXPECT_EQ(Test({"creature", "forget"}), std::nullopt);
  EXPECT_NE(Test({"creature", "lost", ">", "0"}), std::nullopt);
  ASSERT_EQ(Test({"creature", "mark"}), std::nullopt);
  EXPECT_EQ(Test({"creature", "health", "==", "80"}), std::nullopt);
}


// A slow frame carries the body elsewhere: the way to the nearest creature or trader is aimed
// from where the body is now, and the layer's exit line is told apart from a bounce above it.
TEST_F(GameScriptMeetingProbeTest, TheWayToTheNearestCreatureAndTheExitLineAreMeasuredFromTheBody) {
  std::string why;
  EXPECT_EQ(probes.Aim({"toward", "creature", "3", "0"}, &why), std::nullopt);
  EXPECT_NE(why.find("no living creature"), std::string::npos) << why;
  Creature(BodyPos() + eng::Vector2{6, 8}, 50);
  Creature(BodyPos() + eng::Vector2{-30, 0}, 50);
  step();
  const eng::Vector2 from = BodyPos();
  const auto aim = probes.Aim({"toward", "creature", "3", "1.5"}, &why);
  ASSERT_NE(aim, std::nullopt) << why;
  const eng::Vector3 w = eng::Camera::main()->ScreenToWorldPoint({aim->x, aim->y, 0});
  EXPECT_NEAR(w.x, from.x + 1.8f, 0.1f);
  EXPECT_NEAR(w.y, from.y + 2.4f + 1.5f, 0.1f);
  EXPECT_EQ(probes.Aim({"toward", "trader", "3", "0"}, &why), std::nullopt) << "a creature is no trader";
  EXPECT_EQ(probes.Aim({"toward", "creature", "3"}, &why), std::nullopt) << "no height given";

  // The body stands on the small layer high above its exit line: the height is told, and a
  // wait for the body below the line does not pass.
  const float dy = body->rb->position().y - WorldGeneration::world->BottomExitY();
  ASSERT_GT(dy, 1);
  EXPECT_EQ(Test({"exit", "dy", ">", std::to_string(dy - 0.05f)}), std::nullopt);
  EXPECT_EQ(Test({"exit", "dy", "<", std::to_string(dy + 0.05f)}), std::nullopt);
  const auto above = Test({"exit", "dy", "<", "0"});
  ASSERT_NE(above, std::nullopt);
  EXPECT_NE(above->find("exit"), std::string::npos) << *above;
  EXPECT_NE(Test({"exit", "below"}), std::nullopt) << "only dy is asked";
}

}  // namespace

namespace {

class GameScriptPickerProbeTest : public menutest::MenuTest {};

// The picker probe reads the course the menu's picker shows, as "Start training" would start
// it, and fails while the picker is closed.
TEST_F(GameScriptPickerProbeTest, ThePickerProbeNamesTheShownCourse) {
  SetPref("skipintro", 1);
  Boot();
  app::GameScriptProbes probes;
  const auto closed = probes.Test({"picker", "basicscourse"});
  ASSERT_NE(closed, std::nullopt);
  EXPECT_NE(closed->find("not open"), std::string::npos) << *closed;
  ASSERT_TRUE(Click("Tutorial"));
  EXPECT_EQ(probes.Test({"picker", "basicscourse"}), std::nullopt);
  ASSERT_TRUE(Click("◀"));
  EXPECT_EQ(probes.Test({"picker", "sandbox"}), std::nullopt);
  const auto other = probes.Test({"picker", "craftingcourse"});
  ASSERT_NE(other, std::nullopt);
  EXPECT_NE(other->find("shows sandbox"), std::string::npos) << *other;
  ASSERT_TRUE(Click("◀"));
  ASSERT_TRUE(Click("◀"));
  EXPECT_EQ(probes.Test({"picker", "craftingcourse"}), std::nullopt);
  EXPECT_NE(probes.Test({"picker"}), std::nullopt) << "the course is named";
}

}  // namespace

namespace {

class GameScriptBlowProbeTest : public itemstest::ItemsTest {
 protected:
  app::GameScriptProbes probes;
  std::optional<std::string> Test(std::vector<std::string> words) { return probes.Test(words); }
};

// A bare-handed blow goes from the chest along the aim, 4.5 far: the probe says whether it
// lands on the named block, and otherwise what it lands on or that it reaches nothing.
TEST_F(GameScriptBlowProbeTest, TheBlowProbeFollowsTheBlowsRayFromTheChest) {
  ASSERT_NE(body->limb(1), nullptr);
  const eng::Vector2 chest(body->limb(1)->transform().position());
  const eng::Vector2Int at = world->WorldToBlockPos(chest);
  for (int x = -3; x <= 3; ++x)
    for (int y = -2; y <= 9; ++y) world->SetBlock(at.x + x, at.y + y, 0);
  world->SetBlock(at.x, at.y + 3, 1);  // in reach straight above
  world->SetBlock(at.x + 3, at.y + 5, 1);  // out of reach
  step(2);
  const eng::Vector2 near = world->BlockToWorldPos({at.x, at.y + 3});
  const eng::Vector2 far = world->BlockToWorldPos({at.x + 3, at.y + 5});
  const std::string nearX = std::to_string(near.x), nearY = std::to_string(near.y);
  const std::string farX = std::to_string(far.x), farY = std::to_string(far.y);

  body->targetLookPos = near;
  EXPECT_EQ(Test({"blow", nearX, nearY}), std::nullopt);
  body->targetLookPos = far;
  const auto short_ = Test({"blow", farX, farY});
  ASSERT_NE(short_, std::nullopt);
  EXPECT_NE(short_->find("reaches nothing"), std::string::npos) << *short_;

  // A block between the chest and the one aimed at takes the blow.
  world->SetBlock(at.x, at.y + 2, 1);
  step(2);
  body->targetLookPos = near;
  const auto blocked = Test({"blow", nearX, nearY});
  ASSERT_NE(blocked, std::nullopt);
  EXPECT_NE(blocked->find("lands on the block at"), std::string::npos) << *blocked;

  body->consciousness = 10;
  body->targetLookPos = near;
  const auto dazed = Test({"blow", nearX, nearY});
  ASSERT_NE(dazed, std::nullopt);
  EXPECT_NE(dazed->find("too dazed"), std::string::npos) << *dazed;
  EXPECT_NE(Test({"blow", "x", "1"}), std::nullopt);
}

// The claw's distance and side are measured from the body as the courses measure them.
TEST_F(GameScriptBlowProbeTest, TheClawProbeMeasuresTheClawFromTheBody) {
  EXPECT_NE(Test({"claw", "distance", "<", "100"}), std::nullopt) << "no claw yet";
  auto* claw = eng::GameObject::Create("Tutorial")->AddComponent<TutorialHandler>();
  step(1);
  const eng::Vector3 p = body->transform().position();
  claw->handPosCurrent = {p.x + 3, p.y + 4};
  EXPECT_EQ(Test({"claw", "distance", "<", "5.01"}), std::nullopt);
  EXPECT_NE(Test({"claw", "distance", "<", "4.99"}), std::nullopt);
  EXPECT_EQ(Test({"claw", "dx", "<", "-2.99"}), std::nullopt) << "the body stands left of it";
  EXPECT_NE(Test({"claw", "dx", ">", "0"}), std::nullopt);
  EXPECT_NE(Test({"claw", "height", "<", "1"}), std::nullopt);
}

}  // namespace

#include "core/KeyBinds.h"
#include "core/ZQInput.h"
#include "creatures/StoryTemplates.h"
#include "run/CutsceneScreen.h"
#include "run/ScrollableText.h"

namespace {

// The probes a run follows through the surface breach: the ascent's top starts the cutscene,
// its first story, the breach's picture that waits for the attack key, the second story, and
// the end of the cutscene, after which the body walks on into the end lab.
class GameScriptBreachProbeTest : public itemstest::ItemsTest {
 protected:
  app::GameScriptProbes probes;
  bool Holds(std::vector<std::string> words) { return !probes.Test(words).has_value(); }
  // Steps until the probe holds; false when it never does within the frames.
  bool StepUntil(std::vector<std::string> words, int frames) {
    for (int i = 0; i < frames && !Holds(words); ++i) step(1);
    return Holds(words);
  }
  void PressAttack() {
    ZQInput::SetVirtualKey(KeyBinds::GetBind("attack"), true);
    step(1);
    ZQInput::SetVirtualKey(KeyBinds::GetBind("attack"), false);
    step(1);
  }
};

TEST_F(GameScriptBreachProbeTest, TheBreachIsFollowedFromTheTopEdgeThroughBothStoriesAndThePicture) {
  StoryTemplates::RegisterAll();  // installs the ascent's cutscenes, as the game's start does
  world->biomeDepth = 10;
  EXPECT_FALSE(Holds({"cutscene", "begun"}));
  EXPECT_TRUE(Holds({"cutscene", "idle"}));
  EXPECT_TRUE(Holds({"cutscene", "picture", "hidden"}));
  EXPECT_FALSE(Holds({"story", "surfacebreachnote"})) << "no panel is open";
  // Below the top edge nothing starts; above it the breach does.
  const float edge = std::floor(static_cast<float>(world->height) / 2) - 5;
  body->transform().SetPosition({0, edge - 1, 0});
  world->TickExits();
  EXPECT_FALSE(Holds({"cutscene", "begun"}));
  body->transform().SetPosition({0, edge + 1, 0});
  world->TickExits();
  EXPECT_TRUE(Holds({"cutscene", "begun"}));

  // After the fade, the first story; the body stands still.
  ASSERT_TRUE(StepUntil({"story", "surfacebreachnote"}, 600));
  EXPECT_TRUE(Holds({"cutscene", "running"}));
  EXPECT_FALSE(Holds({"story", "labenternote"}));
  EXPECT_TRUE(Holds({"cutscene", "picture", "hidden"}));
  EXPECT_TRUE(body->forceNoMovement);
  ScrollableText::ForceClose();

  // The picture waits for the attack key: a press in its first 3 s is not seen, and without
  // one it stays.
  ASSERT_TRUE(StepUntil({"cutscene", "picture", "shown"}, 600));
  PressAttack();
  step(600);
  EXPECT_TRUE(Holds({"cutscene", "picture", "shown"}));
  EXPECT_FALSE(Holds({"panel", "story", "open"}));
  PressAttack();
  ASSERT_TRUE(StepUntil({"story", "labenternote"}, 600));
  EXPECT_TRUE(Holds({"cutscene", "picture", "hidden"}));
  EXPECT_TRUE(Holds({"cutscene", "running"}));

  // The second story closed, the cutscene is over and the body walks on.
  ScrollableText::ForceClose();
  ASSERT_TRUE(StepUntil({"cutscene", "idle"}, 10));
  EXPECT_TRUE(Holds({"cutscene", "begun"})) << "the top starts it once";
  EXPECT_FALSE(body->forceNoMovement);
  EXPECT_TRUE(body->forceWalk);
  EXPECT_NE(probes.Test({"cutscene", "over"}), std::nullopt) << "an unknown form is refused";
  EXPECT_NE(probes.Test({"story"}), std::nullopt);
}

// The mercenaries' scarf packed in a bag the body carries still turns the top edge into their
// ending: its first story, never the breach's.
TEST_F(GameScriptBreachProbeTest, AScarfPackedInACarriedBagTakesTheTopEdgeToTheMercenaries) {
  StoryTemplates::RegisterAll();
  world->biomeDepth = 10;
  Item* bag = Spawn("trashbag", {1, 0});
  Item* scarf = Spawn("mercscarf", {2, 0});
  ASSERT_NE(bag, nullptr);
  ASSERT_NE(scarf, nullptr);
  ASSERT_TRUE(bag->container() && bag->container()->CanHoldItem(scarf));
  bag->container()->LoadItem(scarf);
  body->PickUpItem(bag, 0, true);
  step();
  ASSERT_TRUE(Holds({"carrying", "trashbag"}));
  ASSERT_FALSE(Holds({"holding", "mercscarf"})) << "the scarf is in the bag, not in a hand";
  body->transform().SetPosition({0, std::floor(static_cast<float>(world->height) / 2) - 4, 0});
  world->TickExits();
  ASSERT_TRUE(Holds({"cutscene", "begun"}));
  ASSERT_TRUE(StepUntil({"story", "mercnote1"}, 600));
  EXPECT_TRUE(Holds({"cutscene", "running"}));
  EXPECT_TRUE(body->forceNoMovement);
  ScrollableText::ForceClose();
  ASSERT_TRUE(StepUntil({"cutscene", "picture", "shown"}, 600));
  EXPECT_FALSE(Holds({"story", "surfacebreachnote"}));
}

}  // namespace

#include "engine/gui/GuiSystem.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "player/GlobalDark.h"
#include "world/ScrapEaterScript.h"
#include "world/WorldPropTemplates.h"

namespace {

class GameScriptTextProbeTest : public playertest::DrawnPopulationTest {
 protected:
  void SetUp() override {
    DrawnPopulationTest::SetUp();
    // The two passes that draw the game's texts: the interface canvases and the GUI overlays.
    engine().AddOwnedSystem<eng::GuiSystem>();
    engine().AddOwnedSystem<eng::ui::UiSystem>();
    WorldPropTemplates::RegisterAll();
  }
  void TearDown() override {
    WorldPropTemplates::UnregisterAll();
    DrawnPopulationTest::TearDown();
  }
  app::GameScriptProbes probes;
  std::optional<std::string> Test(std::vector<std::string> words) { return probes.Test(words); }
  // A line of the HUD canvas at a point of the screen (pixels from the bottom-left).
  eng::ui::Text* HudLine(const std::string& text, eng::Vector2 at) {
    eng::GameObject* go = eng::GameObject::Create("ProbeLine", pc->hudCanvas);
    auto* rt = go->AddComponent<eng::ui::RectTransform>();
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta({400, 40});
    rt->SetAnchoredPosition(at);
    auto* t = go->AddComponent<eng::ui::Text>();
    t->SetText(text);
    return t;
  }
};

// The text probe reads what the last frame drew on the screen: a world tooltip counts, a
// label moved off the screen or faded out does not, and a rich-text tag is not read.
TEST_F(GameScriptTextProbeTest, TheTextProbeReadsWhatTheFrameDrewTooltipsIncluded) {
  GlobalDark::CheckForDark();
  const eng::Vector3 p = body->transform().position();
  eng::GameObject* go = eng::Templates::Instantiate("scrapeater", {p.x + 2, p.y + 1, 0});
  ASSERT_NE(go, nullptr);
  auto* eater = go->GetComponent<ScrapEaterScript>();
  ASSERT_NE(eater, nullptr);
  eater->scrapAmount = ScrapEaterScript::target / 2;
  step(2);
  EXPECT_NE(Test({"text", "50%", "full"}), std::nullopt) << "nothing hovered yet";
  const eng::Vector3 s = eng::Camera::main()->WorldToScreenPoint(go->transform().position());
  in().SetMousePosition({s.x, s.y});
  step(20);
  ASSERT_TRUE(GlobalDark::main->tooltipActive);
  EXPECT_EQ(Test({"text", "50%", "full."}), std::nullopt);
  EXPECT_EQ(Test({"text", "open", "the", "door."}), std::nullopt) << "a wrapped line reads on";
  std::string why;
  const auto aim = probes.Aim({"text", "50%", "full."}, &why);
  ASSERT_NE(aim, std::nullopt) << why;
  EXPECT_GT(aim->x, s.x) << "the tooltip hangs right of the pointer";

  const float W = float(eng::Screen::width()), H = float(eng::Screen::height());
  eng::ui::Text* line = HudLine("Probe <b>bold</b> words", {W * 0.5f, H * 0.5f});
  step(2);
  EXPECT_EQ(Test({"text", "Probe", "bold", "words"}), std::nullopt);
  EXPECT_NE(Test({"text", "<b>"}), std::nullopt) << "tags are not drawn";
  line->gameObject()->GetComponent<eng::ui::RectTransform>()->SetAnchoredPosition({W * 50, H * 0.5f});
  step(2);
  EXPECT_NE(Test({"text", "Probe"}), std::nullopt) << "off the screen";
  line->gameObject()->GetComponent<eng::ui::RectTransform>()->SetAnchoredPosition({W * 0.5f, H * 0.5f});
  line->color.a = 0;
  step(2);
  EXPECT_NE(Test({"text", "Probe"}), std::nullopt) << "faded out";
}

}  // namespace
