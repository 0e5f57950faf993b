// The layers' plants, props, crates and climbable parts from their templates,
// and what the interactive props do to the player's real body.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "body/Limb.h"
#include "core/Locale.h"
#include "creatures/Talker.h"
#include "creatures/TraderScript.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Light2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "items/BatteryItem.h"
#include "items/BatteryRecharger.h"
#include "items/DrillPod.h"
#include "items/ItemsFixture.h"
#include "items/UsableObject.h"
#include "player/Climbable.h"
#include "substances/Painkillers.h"
#include "world/ArrowGuide.h"
#include "world/BuildingEntity.h"
#include "world/BushCol.h"
#include "world/CargoDrillPod.h"
#include "world/ColdPuffScript.h"
#include "world/JumpPadScript.h"
#include "world/LampScript.h"
#include "world/MedStationScript.h"
#include "world/PopulationTable.h"
#include "world/PusSackScript.h"
#include "world/ScrapEaterScript.h"
#include "world/FluidManager.h"
#include "world/WorldObjectTemplates.h"
#include "world/WorldPropTemplates.h"

namespace {

// Both template sets are registered because the tests place objects of both, such as the trader
// under a lamp. They come off in reverse order, before the base fixture is torn down.
class WorldPropsTest : public itemstest::ItemsTest {
 protected:
  void SetUp() override {
    ItemsTest::SetUp();
    WorldObjectTemplates::RegisterAll();
    WorldPropTemplates::RegisterAll();
  }
  void TearDown() override {
    WorldPropTemplates::UnregisterAll();
    WorldObjectTemplates::UnregisterAll();
    ItemsTest::TearDown();
  }
  eng::Vector2 BodyPos() const {
    const eng::Vector3 p = body->transform().position();
    return {p.x, p.y};
  }
  eng::GameObject* Place(const std::string& path, eng::Vector2 at) {
    return eng::Templates::Instantiate(path, {at.x, at.y, 0}, 0);
  }
  // One-shots started of a clip (named by its lower-case file name).
  size_t Plays(std::string clip) const {
    // Works on its own copy of the name, since the records are matched by exact equality. The
    // unsigned char parameter matters: tolower is undefined for negative char values. The result
    // is a running total, so after a trigger that should stay silent a test expects the same count
    // again.
    std::transform(clip.begin(), clip.end(), clip.begin(), [](unsigned char ch) { return std::tolower(ch); });
    const auto& p = eng::AudioSystem::current().played();
    return static_cast<size_t>(std::count_if(p.begin(), p.end(), [&](const eng::AudioPlayRecord& r) {
      return r.clip == clip;
    }));
  }
};

TEST_F(WorldPropsTest, EveryPlacedPropHasItsTemplatePictureAndHealthRecord) {
  const auto waiting = PopulationTable::Waiting();
  for (const std::string& path : WorldPropTemplates::Paths()) {
    SCOPED_TRACE(path);
    const auto& names = PopulationTable::TemplateNames();
    // A registered template that the population table does not name is skipped. Those it does name
    // must no longer be on its waiting list.
    if (std::find(names.begin(), names.end(), path) == names.end()) continue;
    EXPECT_EQ(std::count(waiting.begin(), waiting.end(), path), 0);
    eng::GameObject* go = Place(path, {5, 5});
    ASSERT_NE(go, nullptr);
    // The search includes children, so a template may carry its renderer below the root. The same
    // holds for the building record further down, while the layer is checked on the root itself.
    auto* sr = go->GetComponentInChildren<eng::SpriteRenderer>();
    ASSERT_TRUE(sr && sr->sprite);
    if (path != WorldPropTemplates::kClimbingRope) {
      EXPECT_EQ(sr->sprite->name, path) << "drawn as a plain box";  // its own pixel art
    }
    // The holes leave the loop here, after the picture check, because they are not required to
    // have a building record or the pointer's layer.
    if (path == "Special/wallholes") continue;  // part of the backdrop
    auto* be = go->GetComponentInChildren<BuildingEntity>();
    ASSERT_NE(be, nullptr);
    EXPECT_FALSE(be->id.empty());
    EXPECT_EQ(go->layer(), eng::LayerMask::NameToLayer("Descriptor"));
  }
}

TEST_F(WorldPropsTest, PlantsDropTheirFruitWhenBroken) {
  struct Case {
    const char* plant;
    const char* fruit;
  };
  for (const Case& c : {Case{"glowplant", "glowplantfruit"}, Case{"geotree", "geofruit"}, Case{"frigiant", "frigiantfruit"},
                        Case{"heatfern", "heatfernsponge"}, Case{"spicevine", "spicevineleaf"}}) {
    SCOPED_TRACE(c.plant);
    eng::GameObject* go = Place(c.plant, {20, 20});
    auto* be = go->GetComponent<BuildingEntity>();
    be->dropChanceMultiplier = 10;  // every chance row drops
    // One frame passes before the plant is broken and one after, so the drop is looked for only
    // once the break has been acted on.
    step(1);
    be->SetHealth(0);
    step(1);
    bool dropped = false;
    // Looks through all items rather than near the plant, so where the fruit lands does not
    // matter. Entries can be null and are passed over.
    for (Item* it : Item::allItems)
      if (it && it->id == c.fruit) dropped = true;
    EXPECT_TRUE(dropped);
  }
}

TEST_F(WorldPropsTest, RopeVineAndVeinPartsAreClimbableAndStretchable) {
  for (const char* path : {"Special/sandvinerope", "Special/mushroomrope", "Special/veinloop"}) {
    SCOPED_TRACE(path);
    eng::GameObject* go = Place(path, {3, 3});
    EXPECT_NE(go->GetComponent<Climbable>(), nullptr);
    // Tiled drawing repeats the picture along the part's length, where the simple mode would
    // stretch its pixels.
    EXPECT_EQ(go->GetComponent<eng::SpriteRenderer>()->drawMode, eng::SpriteDrawMode::Tiled);
  }
  // The climbing rope climbs from its top, and its first child is the hanging part.
  eng::GameObject* rope = Place(WorldPropTemplates::kClimbingRope, {3, 10});
  auto* climb = rope->GetComponent<Climbable>();
  ASSERT_NE(climb, nullptr);
  // The two ends are 10 units apart, which is the total length expected below. The query at {3, 5}
  // lies halfway between them.
  climb->points = {{3, 0}, {3, 10}};
  ASSERT_GT(rope->transform().childCount(), 0);
  // The vertical scale is the wanted length over the part's own: 10 / 25 = 0.4.
  rope->transform().GetChild(0)->SetLocalScale({1, 0.4f, 0});
  step(1);
  EXPECT_FLOAT_EQ(climb->totalLength, 10);
  EXPECT_EQ(Climbable::GetClosestClimbable({3, 5}), climb);
  auto* part = rope->transform().GetChild(0)->gameObject()->GetComponent<eng::SpriteRenderer>();
  EXPECT_NEAR(part->worldBounds().height, 10, 0.01f);  // 25 units at scale 1, scaled to reach the floor
}

TEST_F(WorldPropsTest, ColdPuffBlowsOnceBelow150AndChillsOnlyANearPlayer) {
  struct Case {
    float distance;
    bool chilled;
  };
  for (const Case& c : {Case{5, true}, Case{9, false}}) {
    SCOPED_TRACE(c.distance);
    // Both cases share one body, so what the first puff did to it has to be undone before the
    // second.
    body->temperature = 37;
    body->snowAmount = 0;
    // The two distances lie on either side of the puff's reach: 5 units is chilled, 9 is not.
    eng::GameObject* go = Place("coldpuff", BodyPos() + eng::Vector2{c.distance, 0});
    auto* puff = go->GetComponent<ColdPuffScript>();
    auto* be = go->GetComponent<BuildingEntity>();
    step(1);
    // Keeps the closed picture so that the comparison after the blow shows the sprite was
    // replaced.
    const eng::SpritePtr closed = go->GetComponent<eng::SpriteRenderer>()->sprite;
    be->SetHealth(150);
    step(1);
    EXPECT_FALSE(puff->blown);  // exactly 150 holds
    be->SetHealth(149);
    step(1);
    EXPECT_TRUE(puff->blown);
    // A chill takes 8 degrees, 37 to 29. The tolerance leaves room for what the body's own step
    // does to its temperature in that frame.
    EXPECT_NEAR(body->temperature, c.chilled ? 29 : 37, 0.3f);
    EXPECT_NEAR(body->snowAmount, c.chilled ? 100 : 0, 1);
    EXPECT_EQ(be->description, Locale::GetBuilding("coldpuffdsc2"));
    EXPECT_NE(go->GetComponent<eng::SpriteRenderer>()->sprite, closed);
    // A second blow would take the near player from 29 down to about 21.
    be->SetHealth(100);  // blows once
    step(1);
    EXPECT_NEAR(body->temperature, c.chilled ? 29 : 37, 0.3f);
    // Removed at once, so the first puff is gone before the next one is placed.
    eng::Engine::DestroyImmediate(go);
  }
}

TEST_F(WorldPropsTest, PusSackBurstsIntoSludgeAndSplattersANearPlayer) {
  eng::GameObject* go = Place("pussack", BodyPos() + eng::Vector2{3, 0});
  auto* sack = go->GetComponent<PusSackScript>();
  step(1);
  const float dirt = body->dirtyness;
  // The sack tests its health in the render callback. Calling that directly means no frame passes
  // between the readings, so the body's own step cannot shift the dirt and the sums can be
  // compared exactly.
  sack->OnWillRenderObject();
  EXPECT_FALSE(sack->broke);
  go->GetComponent<BuildingEntity>()->SetHealth(139);
  sack->OnWillRenderObject();
  EXPECT_TRUE(sack->broke);
  EXPECT_FLOAT_EQ(body->dirtyness, dirt + 10);
  EXPECT_FLOAT_EQ(body->eyeScareTime, 1.5f);
  // The sludge is looked up at the sack's own position, 3 units from the player.
  EXPECT_EQ(FluidManager::main->GetLiquid(BodyPos() + eng::Vector2{3, 0}), PusSackScript::kRedSludge);
  EXPECT_EQ(Plays("gore"), 1u);
  sack->OnWillRenderObject();  // once
  EXPECT_FLOAT_EQ(body->dirtyness, dirt + 10);
}

TEST_F(WorldPropsTest, ScrapEaterOpensTheDoorAtOneAndAHalfScrap) {
  eng::GameObject* eater = Place("scrapeater", {10, 10});
  // One door stands 1.5 units from the eater and the other 6, so only the first is within its
  // reach.
  eng::GameObject* door = Place("reinforceddoor", {11.5f, 10});
  eng::GameObject* far = Place("reinforceddoor", {16, 10});
  step(2);
  auto* be = eater->GetComponent<BuildingEntity>();
  auto* s = eater->GetComponent<ScrapEaterScript>();
  eater->SendMessage("OnUse");  // nothing to feed
  EXPECT_FLOAT_EQ(s->scrapAmount, 0);
  // Each scrap counts by its condition. The first brings 0.75 of the 1.5 needed, shown as 50
  // percent with the door still shut; the second makes 1.5 and opens it.
  for (int feed = 0; feed < 2; ++feed) {
    Item* scrap = Spawn("scrapmetal", BodyPos());
    ASSERT_NE(scrap, nullptr);
    scrap->SetCondition(0.75f);
    body->PickUpItem(scrap, 0, true);
    eater->SendMessage("OnUse");
    step(1);
    if (feed == 0) {
      EXPECT_NE(be->description.find("50"), std::string::npos) << be->description;
      EXPECT_TRUE(door->GetComponent<eng::BoxCollider2D>()->enabled());
    }
  }
  EXPECT_FLOAT_EQ(s->scrapAmount, 1.5f);
  EXPECT_FALSE(door->GetComponent<eng::BoxCollider2D>()->enabled());  // out of the way
  EXPECT_TRUE(far->GetComponent<eng::BoxCollider2D>()->enabled());
  // One beep in all, over the empty use and both feeds.
  EXPECT_EQ(Plays("beep"), 1u);
  // The amount is 0.5 * 1.5 * 0.05 = 0.0375, and 0.0375 / 1.5 = 0.025, which is 2.5 percent before
  // rounding. The number takes the place of the <> mark.
  EXPECT_EQ(ScrapEaterScript::Description("<>%", 0.5f * 1.5f * 0.05f), "2%");  // 2.5 rounds to even
}

TEST_F(WorldPropsTest, TheRechargingStationHoldsTwoBatteriesFillsThemAndGivesAMusicPlayerOnce) {
  eng::GameObject* go = Place(BatteryRecharger::kTemplate, BodyPos() + eng::Vector2{1, 0});
  ASSERT_NE(go, nullptr);
  auto* station = go->GetComponent<BatteryRecharger>();
  ASSERT_NE(station, nullptr);
  step(1);
  // Puts a new item of the given charge into the active hand, where the station looks for it. The
  // hand must be free, which is why the test drops things between calls. A failed spawn is
  // reported with EXPECT and returned as null, since ASSERT cannot be used in a lambda that
  // returns a value.
  auto hold = [&](const std::string& id, float condition) {
    Item* it = Spawn(id, BodyPos());
    EXPECT_NE(it, nullptr) << id;
    if (!it) return it;
    it->condition = condition;
    body->PickUpItem(it, body->handSlot, true);
    step(1);
    return it;
  };
  Item* rock = hold("scrapmetal", 1);  // not a battery: refused
  go->SendMessage("OnUse");
  EXPECT_EQ(station->items[0].get(), nullptr);
  body->DropItem(rock);

  Item* first = hold("smallbattery", 0);  // 50 units
  go->SendMessage("OnUse");
  // The empty battery takes slot 0, and this first insertion is also what hands out the music
  // player and ends firstTime.
  ASSERT_EQ(station->items[0].get(), first);
  EXPECT_EQ(first->transform().parent(), nullptr);  // out of the hand, pinned to the clamp
  ASSERT_NE(station->joints[0].get(), nullptr);
  EXPECT_FALSE(station->joints[0]->autoConfigureConnectedAnchor());
  EXPECT_FALSE(station->firstTime);
  Item* gift = nullptr;
  ASSERT_TRUE(body->FindByIdThorough("mp3player", gift));
  ASSERT_NE(gift->GetComponent<BatteryItem>(), nullptr);
  EXPECT_FALSE(gift->GetComponent<BatteryItem>()->hasBattery());  // the gift comes without a battery
  EXPECT_EQ(go->GetComponent<Talker>()->currentString, Locale::GetOther("rechargingstationcheer"));
  EXPECT_EQ(Plays("batteryinsert"), 1u);
  body->DropItem(gift);  // free the hand it went to

  Item* second = hold("largebattery", 0.5f);  // 300 units
  go->SendMessage("OnUse");
  EXPECT_EQ(station->items[1].get(), second);
  EXPECT_TRUE(station->isFull());
  Item* third = hold("smallbattery", 0);
  go->SendMessage("OnUse");
  // A parent means the body still holds it; an accepted battery has none, as checked for the first
  // one.
  EXPECT_NE(third->transform().parent(), nullptr);  // a full station leaves it in the hand
  int gifts = 0;
  // Counted over all items after two accepted batteries and a refused one, so a second gift
  // anywhere would show.
  for (Item* it : Item::allItems) gifts += it && it->id == "mp3player";
  EXPECT_EQ(gifts, 1);

  // Each battery gains 1.35 units a second, and two at once do not share that rate. In 600 frames
  // the small one goes from 0 to 13.5 / 50 = 0.27 and the large one from 0.5 to 0.5 + 13.5 / 300 =
  // 0.545.
  step(60 * 10);  // ten seconds: 13.5 units
  EXPECT_NEAR(first->condition, 13.5f / 50, 0.01f);
  EXPECT_NEAR(second->condition, 0.5f + 13.5f / 300, 0.01f);
  // After 40 seconds the sum would be 54 units against a capacity of 50, so this also checks that
  // the condition stops at 1.
  step(60 * 30);  // an empty small battery is full after 37 s and stays full
  EXPECT_FLOAT_EQ(first->condition, 1);

  // Taken back: the holder and its joint are freed.
  body->DropItem(third);
  body->PickUpItem(first, body->handSlot, true);
  step(2);
  EXPECT_EQ(station->items[0].get(), nullptr);
  EXPECT_EQ(station->joints[0].get(), nullptr);
  EXPECT_FALSE(station->isFull());
  // Slot 0 is offered again as soon as its battery is taken, so the first free slot is not simply
  // the one after the last insertion.
  EXPECT_EQ(station->firstAvailable(), 0);
}

TEST_F(WorldPropsTest, MedicalStationHealsTheFirstBodyOnce) {
  eng::GameObject* st = Place("medstation", {30, 30});
  step(1);
  auto* med = st->GetComponent<MedStationScript>();
  body->hunger = 40;
  body->stamina = 10;
  Limb* arm = body->limbs[5];
  arm->skinHealth = 50;
  arm->bleedAmount = 8;
  // The trigger is called by hand with the body's collider, so the body need not be moved to the
  // station.
  med->OnTriggerEnter2D(body->GetComponent<eng::Collider2D>());
  EXPECT_TRUE(med->didHeal);
  EXPECT_EQ(Plays("medicalstation"), 1u);
  // The argument makes the search include inactive children, so the beam is found even while it is
  // switched off.
  auto* beam = st->GetComponentInChildren<eng::LineRenderer>(true);
  int frames = 0;
  // The first pass runs whatever the beam's state, since it may not be lit before a frame has
  // passed. The cap of 400 ends the loop if the beam never goes out.
  for (; frames < 400 && (frames == 0 || beam->enabled()); ++frames) {
    // The values are put back before every step, so only what the last step did survives the loop.
    // That is the frame in which the beam goes out and the healing lands: hunger 40 to 70, stamina
    // 10 to 60, skin 50 to 65, bleeding 8 to 4.
    body->hunger = 40;  // the body's own step would move them meanwhile
    body->stamina = 10;
    arm->skinHealth = 50;
    arm->bleedAmount = 8;
    step(1);
  }
  EXPECT_NEAR(frames, 180, 3);  // the beam runs three seconds first
  EXPECT_NEAR(body->hunger, 70, 0.2f);
  EXPECT_NEAR(body->stamina, 60, 1);
  EXPECT_NEAR(arm->skinHealth, 65, 0.5f);
  EXPECT_NEAR(arm->bleedAmount, 4, 0.2f);
  EXPECT_NE(body->GetComponent<Painkillers>(), nullptr);
  EXPECT_FALSE(beam->enabled());
  body->hunger = 40;
  med->OnTriggerEnter2D(body->GetComponent<eng::Collider2D>());  // spent
  // Longer than the 180 frames of a beam, so a second healing would have landed by now and lifted
  // hunger to about 70.
  step(200);
  EXPECT_LT(body->hunger, 41);
}

TEST_F(WorldPropsTest, JumpPadLimpsABodyThenLaunchesItsLimbsOncePerCooldown) {
  eng::GameObject* go = Place("jumppad", {40, 40});
  auto* pad = go->GetComponent<JumpPadScript>();
  step(1);
  auto hit = [&](eng::Rigidbody2D* rb) {
    // As the physics world reports it to the pad: the incoming body first.
    eng::Collision2D c;
    c.rigidbody = rb;
    c.otherRigidbody = go->GetComponent<eng::Rigidbody2D>();
    pad->OnCollisionEnter2D(c);
  };
  // A disabled pad ignores the contact altogether: no sound, and its light stays dark.
  pad->disabled = true;
  hit(body->limbs[0]->rb);
  EXPECT_EQ(Plays("jumppad"), 0u);
  EXPECT_LE(pad->light->intensity, 0);
  pad->disabled = false;

  ASSERT_TRUE(body->standing);
  // Going limp must not start the cooldown, or the limb's contact that follows would be ignored.
  hit(body->rb);  // the standing body only goes limp
  EXPECT_FALSE(body->standing);
  EXPECT_EQ(Plays("jumppad"), 0u);

  hit(body->limbs[12]->rb);
  EXPECT_EQ(Plays("jumppad"), 1u);
  EXPECT_FLOAT_EQ(pad->cooldown, JumpPadScript::kCooldown);
  EXPECT_FLOAT_EQ(pad->light->intensity, 1);
  // One limb's contact launches all of them. The speeds are compared before any step, so gravity
  // has not yet changed them.
  for (Limb* l : body->limbs) EXPECT_FLOAT_EQ(l->rb->velocity().y, JumpPadScript::kLimbLaunchSpeed);
  hit(body->limbs[12]->rb);  // cooling down
  EXPECT_EQ(Plays("jumppad"), 1u);
  step(30);
  EXPECT_LT(pad->light->intensity, 1);
}

TEST_F(WorldPropsTest, BushRustlesOnceWithinHalfASecond) {
  eng::GameObject* go = Place("drybush", {50, 50});
  auto* bush = go->GetComponent<BushCol>();
  step(2);
  // A light rustle may be any of five clips, so the count sums them together with the heavy one.
  auto count = [&] {
    size_t n = Plays("bushbig");
    for (int i = 1; i <= 5; ++i) n += Plays("bush" + std::to_string(i));
    return n;
  };
  auto* stone = eng::GameObject::Create("Stone");
  // Placed 20 units from the bush, so the contacts are the ones the test reports itself.
  stone->transform().SetPosition({70, 50});
  auto* rb = stone->AddComponent<eng::Rigidbody2D>();
  auto* col = stone->AddComponent<eng::BoxCollider2D>();
  step(1);
  // Two entries in the same frame with the stone at rest give one rustle, and a light one.
  bush->OnTriggerEnter2D(col);
  bush->OnTriggerEnter2D(col);
  EXPECT_EQ(count(), 1u);
  EXPECT_EQ(Plays("bushbig"), 0u);
  // 40 frames are about 0.67 seconds, past the half second in which the bush stays quiet.
  step(40);
  // The clip depends on how fast the visitor moves: at 40 units a second the heavy rustle plays.
  rb->SetVelocity({40, 0});
  bush->OnTriggerEnter2D(col);
  EXPECT_EQ(Plays("bushbig"), 1u);
}

TEST_F(WorldPropsTest, OnlyABrokenLampUpsetsTheTraderBelowIt) {
  eng::GameObject* t = Place("trader1", {60, 50});
  ASSERT_NE(t, nullptr);
  auto* trader = t->GetComponentInChildren<TraderScript>();
  ASSERT_NE(trader, nullptr);
  eng::GameObject* unloaded = Place("LifePodLight", {60, 60});
  step(2);
  // Read after the trader and lamp have run two frames, so the later comparisons start from a
  // settled value.
  const float rep = trader->reputation;
  eng::Engine::DestroyImmediate(unloaded);  // health intact: the layer went, not the lamp
  EXPECT_FLOAT_EQ(trader->reputation, rep);
  eng::GameObject* lamp = Place("LifePodLight", {60, 60});
  step(1);
  // The lamp's colour has to reach its light component; with pure red the green channel there
  // reads 0.
  lamp->GetComponent<LampScript>()->SetColor({1, 0, 0, 1});
  EXPECT_EQ(lamp->GetComponent<eng::Light2D>()->color.g, 0);
  // Here the lamp goes because its health ran out, and that costs 40 points of reputation.
  // Whatever tells the two endings apart has to look at the health, not just at the object's
  // removal.
  lamp->GetComponent<BuildingEntity>()->SetHealth(0);
  step(2);
  EXPECT_FLOAT_EQ(trader->reputation, rep - 40);
}

TEST_F(WorldPropsTest, DrillPodTakesARepairKitThenCountsACrouchBesideIt) {
  // Half a unit away, near enough for the crouch below to count as beside the pod.
  eng::GameObject* pod = Place("drillpod", BodyPos() + eng::Vector2{0.5f, 0});
  step(1);
  auto* drill = pod->GetComponent<DrillPod>();
  pod->SendMessage("OnUse");  // no kit: nothing
  EXPECT_FALSE(drill->working);
  Item* kit = Spawn(DrillPod::kRepairKit, BodyPos());
  ASSERT_NE(kit, nullptr);
  body->PickUpItem(kit, 0, true);
  pod->SendMessage("OnUse");
  step(1);
  EXPECT_TRUE(drill->working);
  EXPECT_EQ(pod->GetComponent<UsableObject>(), nullptr);  // no further use
  // The repair uses the kit up, so a search of the body's belongings no longer finds it.
  EXPECT_FALSE(body->FindByIdThorough(DrillPod::kRepairKit, kit));
  EXPECT_EQ(pod->GetComponent<BuildingEntity>()->description, Locale::GetBuilding("drillpoddscfixed"));
  auto& in = eng::InputSystem::current();
  in.PressKey(eng::KeyCode::S);  // crouched beside it
  // 120 frames are 2 seconds, and the bar shows the share of the 5 needed: 2 / 5 = 0.4. The
  // teleport must not have happened yet.
  step(120);
  EXPECT_TRUE(body->crouching);
  EXPECT_NEAR(cam->bonusActionBarTime, 0.4f, 0.02f);  // two of the five seconds
  EXPECT_FALSE(drill->didTeleport);
  in.ReleaseKey(eng::KeyCode::S);  // standing up starts the count again
  step(2);
  EXPECT_FLOAT_EQ(drill->timeHeld, 0);
  EXPECT_FLOAT_EQ(cam->bonusActionBarTime, 0);
}

TEST_F(WorldPropsTest, CargoDrillPodOnlyRemarksUntilTheCargoThenStartsTheDescentOnce) {
  eng::GameObject* pod = Place(CargoDrillPod::kTemplate, BodyPos() + eng::Vector2{1, 0});
  step(1);
  auto* drill = pod->GetComponent<CargoDrillPod>();
  ASSERT_NE(drill, nullptr);
  // The pod and the wrecks the layer change leaves are drawn in their own pixel art.
  for (const char* p : {CargoDrillPod::kTemplate, "drillpodbroken", "highpowereddrillpodbroken"}) {
    // The pod under test stands in for its own template, so no second cargo pod is placed.
    // Wrapping the name in std::string compares text; two char pointers would compare addresses.
    eng::GameObject* go = p == std::string(CargoDrillPod::kTemplate) ? pod : Place(p, {40, 40});
    auto* sr = go->GetComponent<eng::SpriteRenderer>();
    ASSERT_TRUE(sr && sr->sprite) << p;
    EXPECT_EQ(sr->sprite->name, p);
  }
  auto* use = pod->GetComponent<UsableObject>();
  ASSERT_NE(use, nullptr);
  EXPECT_EQ(use->toggleString, Locale::GetOther("highpowereddrillpoduse"));
  pod->SendMessage("OnUse");  // without the cargo: only the remark
  EXPECT_EQ(body->talker->currentString, Locale::GetCharacter("endpodexamine").front());
  EXPECT_FALSE(drill->started);
  EXPECT_FALSE(world->doingRegen);
  // Half a second without the cargo must not make the pod ready.
  step(30);
  EXPECT_FALSE(drill->didReady);
  // The sparks are added as the last child, so the old count is also their index afterwards.
  const int parts = pod->transform().childCount();
  // The pod notices the cargo by itself within a frame or two; no use is needed for its texts to
  // change.
  body->hasCargo = true;
  step(2);
  EXPECT_TRUE(drill->didReady);
  EXPECT_EQ(use->toggleString, Locale::GetOther("finaltravel"));
  EXPECT_EQ(pod->GetComponent<BuildingEntity>()->description, Locale::GetBuilding("highpowereddrillpoddsc2"));
  ASSERT_EQ(pod->transform().childCount(), parts + 1);  // the sparks, twice their size
  EXPECT_FLOAT_EQ(pod->transform().GetChild(parts)->localScale().x, 2);
  pod->SendMessage("OnUse");
  EXPECT_TRUE(drill->started);
  EXPECT_TRUE(world->doingRegen);  // one layer down
  EXPECT_EQ(Plays("drillpoduse"), 1u);
  pod->SendMessage("OnUse");  // later uses do nothing
  EXPECT_EQ(Plays("drillpoduse"), 1u);
}

TEST_F(WorldPropsTest, GuideArrowBobsWhereItWasPlacedUpsideDownOnTheAscentAndHiddenOnLayerNine) {
  eng::GameObject* go = Place(ArrowGuide::kTemplate, {4, 12});
  step(1);
  auto* arrow = go->GetComponent<ArrowGuide>();
  ASSERT_NE(arrow, nullptr);
  auto* sr = go->GetComponent<eng::SpriteRenderer>();
  ASSERT_TRUE(sr && sr->sprite);
  EXPECT_EQ(sr->sprite->name, ArrowGuide::kTemplate);  // its own picture
  struct Case {
    int layer;
    float y0;
    bool flipped, shown;
  };
  // The same arrow goes through all the cases, so each checks a change of layer on a live object.
  // The last follows the hidden one and must bring the arrow back, shown, upright and at its
  // placed height.
  for (const Case& k : {Case{0, 12, false, true}, Case{10, -12, true, true}, Case{9, 12, false, false},
                        Case{3, 12, false, true}}) {
    SCOPED_TRACE(k.layer);
    world->biomeDepth = k.layer;
    step(7);
    const eng::Vector3 p = go->transform().position();
    EXPECT_FLOAT_EQ(p.x, 4);
    // On the ascent the placed height is negated but the bob is not. With a sine of 0.5 the arrow
    // stands at 12.5 normally and at -11.5 on layer 10. The height is worked out from where it was
    // placed, so the bobbing does not add up over frames.
    EXPECT_NEAR(p.y, k.y0 + std::sin(eng::Time::time()), 1e-3f);
    EXPECT_EQ(sr->flipY, k.flipped);
    EXPECT_EQ(sr->enabled(), k.shown);
  }
}

}  // namespace
