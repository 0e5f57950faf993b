// The tools' and devices' use actions as the catalogue binds them: building
// material, the drain, the lights, the nanotech scanner, the centrifuge, the
// dynamite, the present, the seed pod and the talking devices.
#include <gtest/gtest.h>

#include "body/BodyServices.h"
#include "core/Units.h"
#include "creatures/Talker.h"
#include "engine/core/Time.h"
#include "engine/render/Light2D.h"
#include "items/BatteryItem.h"
#include "items/CustomItemBehaviour.h"
#include "items/GunScript.h"
#include "items/SleepingBagUse.h"
#include "player/Climbable.h"
#include "world/WorldPropTemplates.h"
#include "run/MP3Menu.h"
#include "engine/core/Engine.h"
#include "items/ItemsFixture.h"
#include "substances/Recipes.h"
#include "world/FluidManager.h"

namespace {

// Runs each item's bound use action against a real world and body and checks what changed. SetUp
// stands the body on the ground in a pocket of air. A test then puts an item in a hand with Held,
// calls its action through Use and reads the result from blocks, liquids, item condition, speech
// or new objects. Results that come from newly made or destroyed objects show after a step, so
// tests step or call Count before looking for them.
class DeviceActionsTest : public itemstest::ItemsTest {
 protected:
  // The base set-up has to come first, because Clear works out its area from the body and the
  // world.
  void SetUp() override {
    ItemsTest::SetUp();
    body->grounded = true;
    Clear();
  }
  eng::Vector2 BodyPos() const { return {body->transform().position().x, body->transform().position().y}; }
  eng::Vector2Int BodyCell() const { return world->WorldToBlockPos(BodyPos()); }
  // Air all around the body.
  void Clear() {
    // Ten cells out each way leaves room for the aims of five to ten units that the tests use.
    const eng::Vector2Int c = BodyCell();
    Fill(c.x - 10, c.y - 10, c.x + 10, c.y + 10, 0);
  }
  // The step after the pick-up gives the new item a frame to start before its action is called. A
  // second item in the same test needs slot 1, since slot 0 is still taken.
  Item* Held(const std::string& id, int slot = 0) {
    Item* it = Spawn(id, BodyPos());
    body->PickUpItem(it, slot, true);
    step(1);
    return it;
  }
  // Standing still on the ground, as placing asks.
  void Use(Item* it) {
    // Set again on each use, since steps taken after SetUp may have changed it.
    body->grounded = true;
    // The action is called straight from the item's stats, so this route does not test the attack
    // key or the radial menu.
    it->Stats().useAction(body, it);
  }
  // Steps once first, so that items made by the last action are counted. Items waiting to be
  // destroyed are left out. Callers relying on exact timing must allow for this extra step.
  int Count(const std::string& id) {
    step(1);
    int n = 0;
    for (Item* it : Item::allItems)
      if (it && !it->pendingDestroy() && it->id == id) ++n;
    return n;
  }
};

// The two conditions bracket the limit: 0.23 is refused and unchanged, while 0.24 places block 3
// and drops by 0.25 to -0.01. The last block may therefore cost more than is left.
TEST_F(DeviceActionsTest, ScrapMetalPlacesABlockWhileItLastsAndNeverIntoAFullCell) {
  Item* scrap = Held("scrapmetal");
  body->targetLookPos = BodyPos() + eng::Vector2{10, 0};
  // The aim is ten units away but the block is expected at five, which is the reach when nothing
  // stands in the way.
  const eng::Vector2Int target = world->WorldToBlockPos(BodyPos() + eng::Vector2{5, 0});
  struct Case {
    float condition;
    bool places;
    float after;
  };
  for (const Case& c : {Case{0.23f, false, 0.23f}, Case{0.24f, true, -0.01f}}) {
    // Emptied for each case, so that a block found afterwards can only come from this use.
    world->SetBlock(target, 0);
    scrap->condition = c.condition;
    Use(scrap);
    EXPECT_EQ(world->GetBlock(target), c.places ? 3 : 0) << c.condition;
    EXPECT_NEAR(scrap->condition, c.after, 1e-6f) << c.condition;
  }
  EXPECT_FLOAT_EQ(body->attackCooldown, 0.5f);  // used up
  // An occupied cell at the aimed point: nothing placed, nothing spent (the
  // block has no collider yet, so the aim does not stop in front of it).
  scrap->condition = 1;
  // The block placed by the loop is removed and a step passes before the silent write below, so
  // that no earlier block stands in the aim.
  world->SetBlock(target, 0);
  step(1);
  world->SetBlockNoUpdate(target, 5);
  Use(scrap);
  EXPECT_EQ(world->GetBlock(target), 5);
  EXPECT_FLOAT_EQ(scrap->condition, 1);
  // Not in the air.
  world->SetBlock(target, 0);
  // Use would put the body back on the ground, so the action is called directly here.
  body->grounded = false;
  scrap->Stats().useAction(body, scrap);
  EXPECT_EQ(world->GetBlock(target), 0);
}

// With something solid closer than the five-unit reach, the block goes into the last free cell
// before it. The wall is centred at 3.5 and one unit wide, so its face is at 3.0 and the point at
// 2.8 lies just in front. One block costs a hundredth of the pack.
TEST_F(DeviceActionsTest, AWallWithinReachTakesTheBlockInFrontOfIt) {
  Item* pack = Held("scaffoldingpack");
  Wall(BodyPos() + eng::Vector2{3.5f, 0}, {1, 6});  // its face three units ahead
  step(1);
  body->targetLookPos = BodyPos() + eng::Vector2{10, 0};
  Use(pack);
  EXPECT_EQ(world->GetBlock(BodyPos() + eng::Vector2{2.8f, 0}), 21);
  EXPECT_EQ(world->GetBlock(BodyPos() + eng::Vector2{5, 0}), 0);
  EXPECT_NEAR(pack->condition, 0.99f, 1e-6f);
}

TEST_F(DeviceActionsTest, SpaceDrainEmptiesTheRoundPatchAroundTheBody) {
  Item* drain = Held("spacedrain");
  const eng::Vector2Int c = BodyCell();
  // Seven by seven cells are filled, more than the drain clears, so that the wet rim shows if it
  // reaches too far.
  for (int x = c.x - 3; x <= c.x + 3; ++x)
    for (int y = c.y - 3; y <= c.y + 3; ++y) fluids->SetLiquid(x, y, 1);
  drain->condition = 0.5f;
  Use(drain);
  EXPECT_NEAR(drain->condition, 0.4f, 1e-6f);
  int cleared = 0;
  for (int x = c.x - 3; x <= c.x + 3; ++x)
    for (int y = c.y - 3; y <= c.y + 3; ++y) {
      const int dx = std::abs(x - c.x), dy = std::abs(y - c.y);
      // A five by five square without its corners: three rows of five cells plus two rows of
      // three, 15 + 6 = 21.
      const bool inPatch = (dy <= 1 && dx <= 2) || (dy == 2 && dx <= 1);
      EXPECT_EQ(fluids->GetLiquid(x, y) == 0, inPatch) << dx << "," << dy;
      cleared += fluids->GetLiquid(x, y) == 0;
    }
  EXPECT_EQ(cleared, 21);
  drain->condition = 0.1f;  // too little left
  // The middle cell was emptied by the first use, so it is filled again to show that the refused
  // use leaves it wet.
  fluids->SetLiquid(c.x, c.y, 1);
  Use(drain);
  EXPECT_EQ(fluids->GetLiquid(c.x, c.y), 1);
}

TEST_F(DeviceActionsTest, LightsStepThroughTheirModesAndShineByThem) {
  Item* torch = Held("flashlight");
  auto* cib = torch->GetComponent<CustomItemBehaviour>();
  auto* light = torch->GetComponentInChildren<eng::Light2D>(true);
  ASSERT_NE(cib, nullptr);
  ASSERT_NE(light, nullptr);
  const float intensity[] = {0, 1, 0.5f};
  // The fourth use wraps from 3 back to 0. The fifth leaves the torch in state 1, so that losing
  // the battery has a lit torch to switch off.
  for (int expected : {1, 2, 3, 0, 1}) {
    Use(torch);
    step(1);
    EXPECT_EQ(cib->state, expected);
    // The intensity table ends at state 2, so this guard also keeps the index inside it.
    if (expected < 3) {
      EXPECT_FLOAT_EQ(light->intensity, intensity[expected]) << expected;
    }
  }
  // An empty battery switches it off, and it stays off with a fresh one.
  torch->GetComponent<BatteryItem>()->UnloadBattery(true);
  step(2);
  EXPECT_EQ(cib->state, 0);
  EXPECT_FLOAT_EQ(light->intensity, 0);

  Item* lamp = Held("emergencylight", 1);
  auto* lampState = lamp->GetComponent<CustomItemBehaviour>();
  for (int expected : {1, 0, 1}) {
    Use(lamp);
    EXPECT_EQ(lampState->state, expected);
  }
}

// The three uses depend on their order. The first is refused, the second starts the run and clears
// the permission, and the third finds the run already begun and gives the repeat message.
TEST_F(DeviceActionsTest, NanotechScannerFailsStartsTheSpecialRunOnceThenRepeats) {
  Item* scanner = Held("nanotechscanner");
  world->canStartMercRun = false;
  Use(scanner);
  EXPECT_FALSE(world->isMercRun);
  EXPECT_NE(cam->alertText().find(Locale::GetOther("alertnanotechfail")), std::string::npos);
  world->canStartMercRun = true;
  // Read after the failed use and before the successful one, so the 200 points are measured
  // against that single use.
  const float exp = body->skills.expINT;
  Use(scanner);
  EXPECT_TRUE(world->isMercRun);
  EXPECT_FALSE(world->canStartMercRun);
  EXPECT_FLOAT_EQ(body->skills.expINT, exp + 200);
  // The successful use also leaves the new recipe selected, and the selection is an index into the
  // shared recipe list.
  const Recipe& r = Recipes::recipes[static_cast<size_t>(cam->selectedRecipe)];
  EXPECT_EQ(r.result.id, "mercscarf");
  EXPECT_EQ(r.INT, 18);
  EXPECT_TRUE(r.specialKnown);
  EXPECT_TRUE(cam->CraftingPanelOpen());
  Use(scanner);
  EXPECT_NE(cam->alertText().find(Locale::GetOther("alertnanotechrepeat")), std::string::npos);
}

TEST_F(DeviceActionsTest, CentrifugeSplitsEachLiquidIntoABottleThenCoolsDown) {
  Item* fuge = Held("liquidcentrifuge");
  auto* wat = fuge->GetComponent<WaterContainerItem>();
  wat->stack = {{"water", 300}, {"juice", 150}, {"blood", 90}};
  body->DropItem(1);
  Use(fuge);
  EXPECT_TRUE(wat->stack.empty());
  EXPECT_EQ(Count("craftingbottle"), 3);
  std::vector<float> amounts;
  for (Item* it : Item::allItems)
    if (it && it->id == "craftingbottle") amounts.push_back(it->GetComponent<WaterContainerItem>()->CurrentTotal());
  // The item list promises no order by liquid, so the amounts are sorted. The smallest is then the
  // blood, 90 * 0.6666 = 59.99, and the largest the water, 300 * 0.6666 = 199.98.
  std::sort(amounts.begin(), amounts.end());
  ASSERT_EQ(amounts.size(), 3u);
  EXPECT_NEAR(amounts[0], 90 * 0.6666f, 0.01f);
  EXPECT_NEAR(amounts[2], 300 * 0.6666f, 0.01f);
  // Cooling down: only the error sound.
  wat->stack = {{"water", 100}};
  // Sounds from the first use are dropped, so the last one heard must belong to the refused use.
  body_services::ClearRecent();
  Use(fuge);
  EXPECT_EQ(wat->stack.size(), 1u);
  ASSERT_FALSE(body_services::RecentSounds().empty());
  EXPECT_EQ(body_services::RecentSounds().back().clip, "error");
}

// A depth of 11 counts as the lab, where the stick stays unlit. At depth 3 lighting adds one entry
// to its data, shows the fuse and schedules the explosion by name, so renaming that call breaks
// the check.
TEST_F(DeviceActionsTest, DynamiteLightsOnceExplodesAfterItsFuseAndNeverInTheLab) {
  world->biomeDepth = 11;
  Item* lab = Held("dynamite");
  Use(lab);
  EXPECT_TRUE(lab->GetComponent<CustomItemBehaviour>()->data.empty());
  world->biomeDepth = 3;
  Item* stick = Held("dynamite", 1);
  Use(stick);
  auto* cib = stick->GetComponent<CustomItemBehaviour>();
  ASSERT_EQ(cib->data.size(), 1u);
  EXPECT_TRUE(stick->transform().GetChild(0)->gameObject()->activeSelf());  // the fuse burns
  EXPECT_TRUE(cib->IsInvoking("DynamiteExplode"));
  Use(stick);  // already lit
  // The stick must survive these 240 steps and be gone after 90 more, which brackets the fuse
  // without fixing its exact length.
  step(60 * 4);
  EXPECT_FALSE(stick->pendingDestroy());
  step(90);
  EXPECT_EQ(Count("dynamite"), 1);  // the one in the lab's hand is left
}

TEST_F(DeviceActionsTest, PresentGivesAHatAndAPlushAndRosePodTurnsIntoALight) {
  Item* present = Held("present");
  Use(present);
  EXPECT_LE(present->condition, 0);
  EXPECT_EQ(Count("holidayhat"), 1);
  EXPECT_EQ(Count("plushie"), 1);
  body->DropItem(1);  // the plush took the free hand
  Item* pod = Held("rosepod", 1);
  Use(pod);
  step(1);
  // The light has to appear in the slot that held the pod, not merely somewhere in the world.
  ASSERT_NE(body->GetItem(1), nullptr);
  EXPECT_EQ(body->GetItem(1)->id, "roselight");
}

TEST_F(DeviceActionsTest, WatchAndRangeFinderSayTheirReadings) {
  Item* watch = Held("watch");
  world->ambientTemperature = 21.3f;
  Use(watch);
  auto* talker = watch->GetComponent<Talker>();
  ASSERT_NE(talker, nullptr);
  EXPECT_NE(talker->currentString.find(Locale::GetOther("watchruntime")), std::string::npos) << talker->currentString;
  EXPECT_NE(talker->currentString.find("21.3"), std::string::npos) << talker->currentString;

  Item* finder = Held("rangefinder", 1);
  // The finder measures along its own direction, and the hand may have turned it during the step
  // in Held. It is therefore levelled right before each reading.
  finder->transform().SetRotation(0);
  Use(finder);
  EXPECT_EQ(finder->GetComponent<Talker>()->currentString, "???");  // only air ahead
  // A wall ten units ahead reads three metres, and each reading costs charge.
  const eng::Vector2 at{finder->transform().position().x, finder->transform().position().y};
  // Centred at 10.5 and one unit wide, the wall has its face at exactly ten units. A reading of
  // 3.0 means 0.3 metres to a unit.
  Wall(at + eng::Vector2{10.5f, 0}, {1, 8});
  step(1);
  finder->transform().SetRotation(0);
  finder->condition = 1;
  Use(finder);
  EXPECT_EQ(finder->GetComponent<Talker>()->currentString, "3.0" + Units::DistanceUnit(false));
  EXPECT_NEAR(finder->condition, 1 - 0.0025f / 0.5f, 1e-5f);  // a small battery
  // Turned about, the hand holding it is mirrored: it measures where its picture points, the wall.
  body->SwitchDir();
  step(1);
  const eng::Vector3 s = finder->transform().lossyScale();
  // A negative product means one axis is flipped. The half turn then cancels the flip, so the
  // local point one unit ahead lies to the right again, towards the wall.
  ASSERT_LT(s.x * s.y, 0);
  finder->transform().SetRotation(180);
  const eng::Vector3 tip = finder->transform().TransformPoint({1, 0, 0});
  ASSERT_GT(tip.x, finder->transform().position().x);
  Use(finder);
  const std::string reading = finder->GetComponent<Talker>()->currentString;
  ASSERT_NE(reading, "???");
  // The number is parsed from the front of the text and the unit after it is ignored.
  EXPECT_NEAR(std::stof(reading), 3.0f, 0.2f) << reading;  // the hand moved a little as it turned
}

TEST_F(DeviceActionsTest, EveryToolAndDeviceRowIsBoundToItsAction) {
  // Guns and lights answer the attack key from the hand; the rest the radial menu.
  struct Case {
    const char* id;
    bool fromHand;
  };
  const Case cases[] = {{"scrapmetal", true},      {"scaffoldingpack", true}, {"climbingrope", true},
                        {"spacedrain", false},     {"flashlight", true},      {"emergencylight", true},
                        {"pistol", true},          {"rifle", true},           {"makeshiftrifle", true},
                        {"shotgun", true},         {"smallmagazine", false},  {"boxof12gauge", false},
                        {"riflemagazine", false},  {"plushie", false},        {"blueprint", false},
                        {"nanotechscanner", false}, {"watch", false},         {"terrainscanner", false},
                        {"geigercounter", false},  {"handcrank", false},      {"sleepingbag", false},
                        {"liquidcentrifuge", false}, {"epda", false},         {"rangefinder", true},
                        {"mp3player", false},      {"dynamite", false},       {"present", false},
                        {"grapplinghook", true},   {"rosepod", false}};
  for (const Case& c : cases) {
    const ItemInfo& r = Item::GetItem(c.id);
    EXPECT_TRUE(r.usable) << c.id;
    // Tests that an action is bound without running it, so no body or held item is needed.
    EXPECT_TRUE(static_cast<bool>(r.useAction)) << c.id;
    EXPECT_EQ(r.usableWithLMB, c.fromHand) << c.id;
  }
}

TEST_F(DeviceActionsTest, UsingAGunPullsItsTriggerAndTheGunFiresOnItsOwnStep) {
  Item* pistol = Held("pistol");
  auto* gun = pistol->GetComponent<GunScript>();
  gun->roundInChamber = GunScript::Round;
  pistol->condition = 0.5001f;  // no jam to meet
  // Goes through the hand's own use path rather than Use, so the link from the key to the trigger
  // is covered too.
  body->UseItemInHand();
  EXPECT_TRUE(gun->triggerPressed);
  EXPECT_EQ(gun->roundInChamber, GunScript::Round);  // nothing happens until the gun's own step
  step(1);
  EXPECT_FALSE(gun->triggerPressed);
  // The flag is cleared, the live round is gone and the condition has dropped, which together show
  // a shot and not just a released trigger.
  EXPECT_NE(gun->roundInChamber, GunScript::Round);
  EXPECT_LT(pistol->condition, 0.5001f);
}

TEST_F(DeviceActionsTest, ARopeHangsToTheGroundBelowOrItsFullLength) {
  struct Case {
    float floorDepth;  // below the aimed point; 0 for no floor
    float length;
  };
  WorldPropTemplates::RegisterAll();  // the hanging rope is a world prop
  for (const Case& c : {Case{12, 12}, Case{0, 25}}) {
    // Ropes from the previous case are removed and a step lets that take effect, because exactly
    // one is expected below.
    for (Climbable* old : eng::Engine::FindObjectsOfType<Climbable>()) eng::Engine::Destroy(old->gameObject());
    step(1);
    Item* rope = Held("climbingrope");
    body->targetLookPos = BodyPos() + eng::Vector2{10, 0};
    const eng::Vector2 p = BodyPos() + eng::Vector2{5, 0};
    // The centre is lowered by half the floor's height so that its top face lies at the wanted
    // depth: for 12 the centre is at -12.5 and the top at -12.
    if (c.floorDepth > 0) Wall(p + eng::Vector2{0, -c.floorDepth - 0.5f}, {4, 1});
    step(1);
    Use(rope);
    EXPECT_NEAR(rope->condition, 1 - 0.501f, 1e-6f);
    step(1);
    const auto ropes = eng::Engine::FindObjectsOfType<Climbable>();
    ASSERT_EQ(ropes.size(), 1u) << c.floorDepth;
    const auto& pts = ropes[0]->points;
    ASSERT_EQ(pts.size(), 2u);
    EXPECT_NEAR(pts[1].x, p.x, 1e-3f);
    // The second point is the top, fixed at the aimed point, and the first is the lower end. Their
    // difference in height is the length.
    EXPECT_NEAR(pts[1].y, p.y, 1e-3f);
    EXPECT_NEAR(pts[1].y - pts[0].y, c.length, 1e-3f) << c.floorDepth;
    body->DropItem(rope);
    // The floor must go before the next case, or the rope meant to hang its full 25 units would
    // stop at 12.
    for (auto* w : eng::Engine::FindObjectsOfType<eng::BoxCollider2D>())
      if (w->gameObject()->name() == "Wall") eng::Engine::Destroy(w->gameObject());
  }
  WorldPropTemplates::UnregisterAll();
}

TEST_F(DeviceActionsTest, TheSleepingBagNeedsATiredBodyAndLaysTheBagOnTheFloor) {
  // Centred four units down and one unit high, the floor has its top at -3.5, so the bag is
  // expected at -2.5 from the body.
  Wall(BodyPos() + eng::Vector2{0, -4}, {6, 1});
  step(1);
  Item* bag = Held("sleepingbag");
  body->energy = 90;  // not tired: refused
  Use(bag);
  EXPECT_FLOAT_EQ(bag->condition, 1);
  EXPECT_FALSE(body->usingSleepingBag);
  EXPECT_EQ(eng::Engine::FindObjectOfType<SleepingBagUse>(), nullptr);

  body->energy = 20;
  body->averagePain = 0;
  Use(bag);
  EXPECT_NEAR(bag->condition, 1 - 0.0501f, 1e-6f);
  EXPECT_TRUE(body->usingSleepingBag);
  step(1);
  auto* spread = eng::Engine::FindObjectOfType<SleepingBagUse>();
  ASSERT_NE(spread, nullptr);
  EXPECT_NEAR(spread->transform().position().y, BodyPos().y - 3.5f + 1, 0.05f);  // a unit above the floor
  EXPECT_EQ(body->GetItem(0), nullptr);  // the nap empties the hands
  // Already in the bag: refused again.
  body->PickUpItem(bag, 0, true);
  // The nap emptied the hands, so the bag was picked up again first. The unchanged condition shows
  // that the refusal costs nothing.
  Use(bag);
  EXPECT_NEAR(bag->condition, 1 - 0.0501f, 1e-6f);
}

TEST_F(DeviceActionsTest, TheMusicPlayerOpensItsSongListOnlyWithCharge) {
  Item* player = Held("mp3player");
  ASSERT_NE(player->battery, nullptr);
  // Opened beforehand so that the check below can see the player's action close it.
  cam->radialOpen = true;
  Use(player);
  step(1);
  EXPECT_NE(eng::Engine::FindObjectOfType<MP3Menu>(true), nullptr);
  EXPECT_FALSE(cam->radialOpen);
  // One opening costs 0.005 / 0.5 = 0.01 of the charge, leaving 0.99.
  EXPECT_NEAR(player->condition, 1 - 0.005f / 0.5f, 1e-5f);  // a 50-unit battery
  // The first list is removed so that finding none later proves that the use without a battery
  // opened nothing.
  for (MP3Menu* m : eng::Engine::FindObjectsOfType<MP3Menu>(true)) eng::Engine::Destroy(m->gameObject());
  step(1);
  player->battery->UnloadBattery(true);
  Use(player);
  step(1);
  EXPECT_EQ(eng::Engine::FindObjectOfType<MP3Menu>(true), nullptr);
}

}  // namespace
