/*
 * Checks how a breakable world object reacts to falling health, what it drops, how its name,
 * ground check and physics body follow the world around it, and that registered templates build
 * usable objects. Tests place a crate relative to the fixture's player body, change some state and
 * then step the engine. Drops and flags can be read straight after the change, while the object
 * itself goes only with a step, so its survival is checked through a handle afterwards.
 */
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/core/Time.h"
#include "creatures/TraderScript.h"
#include "items/FreshItemDrop.h"
#include "items/ItemsFixture.h"
#include "world/BuildingEntity.h"
#include "world/WorldObjectTemplates.h"

namespace {

class BuildingEntityTest : public itemstest::ItemsTest {
 protected:
  void SetUp() override {
    ItemsTest::SetUp();
    WorldObjectTemplates::RegisterAll();
    Item::itemFloating = true;  // fresh drops float with their highlight
  }
  // Undoes SetUp in reverse, so the templates go while the base fixture is still up.
  void TearDown() override {
    WorldObjectTemplates::UnregisterAll();
    ItemsTest::TearDown();
  }

  // The id is also the key for the name and description, hence "crate" and "cratedsc" in the name
  // test.
  BuildingEntity* Make(eng::Vector2 at, float health = 10) {
    auto* go = eng::GameObject::Create("crate");
    go->transform().SetPosition(at);
    auto* be = go->AddComponent<BuildingEntity>(health);
    be->id = "crate";
    return be;
  }
  // Skips items already marked for destruction, which the engine can still find until the next
  // step.
  std::vector<Item*> ItemsNamed(const std::string& id) {
    std::vector<Item*> out;
    for (Item* it : eng::Engine::FindObjectsOfType<Item>())
      if (it->id == id && !it->pendingDestroy()) out.push_back(it);
    return out;
  }
  eng::Vector2 BodyAt() { return body->transform().position(); }
};

// Half means 0.5 health points, not half of the crate's starting 10: 0.5 survives and 0.49 breaks
// it.
TEST_F(BuildingEntityTest, BreaksOnceBelowHalf) {
  BuildingEntity* be = Make(BodyAt() + eng::Vector2{20, 0});
  be->alwaysDrop = {{"wrench", 1, 1, 1}};
  // The handle turns false when the object is destroyed; the raw pointer would dangle after that
  // step.
  eng::Handle<BuildingEntity> h(be);
  be->SetHealth(0.5f);
  step();
  ASSERT_TRUE(h);
  EXPECT_FALSE(be->didDestroyRoutine);
  be->SetHealth(0.49f);
  be->SetHealth(0);  // a second blow before the object is gone drops nothing more
  EXPECT_TRUE(be->didDestroyRoutine);
  step();
  EXPECT_FALSE(h);
  EXPECT_EQ(ItemsNamed("wrench").size(), 1u);
}

TEST_F(BuildingEntityTest, IndestructibleObjectIsSpentAndStays) {
  BuildingEntity* be = Make(BodyAt() + eng::Vector2{20, 0});
  be->indestructible = true;
  be->alwaysDrop = {{"wrench", 1, 1, 1}};
  eng::Handle<BuildingEntity> h(be);
  be->SetHealth(0.2f);
  // 0.2 is below the breaking point, so the health is set to 0 instead of being kept at 0.2.
  EXPECT_EQ(be->health(), 0.0f);
  be->SetHealth(-5);
  EXPECT_EQ(be->health(), -5.0f);  // stored, but it never breaks
  step();
  EXPECT_TRUE(h);
  EXPECT_TRUE(ItemsNamed("wrench").empty());
}

TEST_F(BuildingEntityTest, DropKindsConditionsAndMultiplier) {
  BuildingEntity* be = Make(BodyAt() + eng::Vector2{30, 0});
  be->itemsDropOnDestroy = {{"wrench", 1, 1, 1}, {"crowbar", 1, 1, 1}};
  // Zero suppresses the chance-based list above, but neither the guaranteed picks nor alwaysDrop.
  be->dropChanceMultiplier = 0;
  be->guaranteedDropAmount = 2;
  be->itemCategoriesToAdd = {"trash"};  // the catalogue's trash: scrap metal and circuit boards
  // Equal last two numbers leave the condition no range, so it must come out as 0.3.
  be->alwaysDrop = {{"bandage", 1, 0.3f, 0.3f}};
  be->SetHealth(0);
  step();
  EXPECT_TRUE(ItemsNamed("wrench").empty());
  EXPECT_TRUE(ItemsNamed("crowbar").empty());
  auto bandages = ItemsNamed("bandage");
  ASSERT_EQ(bandages.size(), 1u);
  EXPECT_NEAR(bandages[0]->condition, 0.3f, 1e-5f);
  EXPECT_FALSE(bandages[0]->GetComponent<FreshItemDrop>());  // 30 units from the player
  // The split between the two trash items is random (2+0, 1+1 or 0+2), so only their sum is
  // checked.
  auto guaranteed = ItemsNamed("scrapmetal");
  for (Item* c : ItemsNamed("circuitboard")) guaranteed.push_back(c);
  ASSERT_EQ(guaranteed.size(), 2u);
  for (Item* g : guaranteed) EXPECT_NEAR(g->condition, 1, 1e-5f);
}

TEST_F(BuildingEntityTest, FreshDropHighlightOnlyNearThePlayer) {
  // The limit is 8 units; one distance lies just inside it and one just outside.
  for (float dx : {7.9f, 8.1f}) {
    BuildingEntity* be = Make(BodyAt() + eng::Vector2{dx, 0});
    be->alwaysDrop = {{"wrench", 1, 1, 1}};
    be->SetHealth(0);
    auto drops = ItemsNamed("wrench");
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0]->GetComponent<FreshItemDrop>() != nullptr, dx < 8) << dx;
    eng::Engine::Destroy(drops[0]->gameObject());
    // Clears the broken crate and the destroyed wrench, so the next pass again finds exactly one
    // drop.
    step();
  }
}

TEST_F(BuildingEntityTest, NameDisplayRoundsHalvesToEven) {
  // Rounding halves up would show 3 for 2.5 and 11 for 10.5; the 3.5 and 11.5 cases rule out plain
  // truncation.
  const std::pair<float, const char*> cases[] = {
      {2.5f, "crate (2)"}, {3.5f, "crate (4)"}, {10.5f, "crate (10)"}, {11.5f, "crate (12)"}, {7.2f, "crate (7)"}};
  // Every health in the table stays above 0.5, so one crate lasts through the whole loop.
  BuildingEntity* be = Make(BodyAt() + eng::Vector2{20, 0}, 50);
  step();  // name from the locale store: a missing key gives the key
  EXPECT_EQ(be->fullName, "crate");
  EXPECT_EQ(be->description, "cratedsc");
  for (auto [h, text] : cases) {
    be->SetHealth(h);
    EXPECT_EQ(be->fullNameDisplay(), text);
  }
}

TEST_F(BuildingEntityTest, GroundRequiringObjectBreaksWhenItsBlockIsDugOut) {
  const eng::Vector2Int cell{70, 40};  // chunk (1, 0) of the 2 x 2 layer
  world->SetBlock(cell, 1);
  // The crate sits in the cell directly above the block it depends on.
  BuildingEntity* be = Make(world->BlockToWorldPos(eng::Vector2Int{cell.x, cell.y + 1}));
  be->requireGround = true;
  be->blockPlacedOn = cell;
  be->ListenToGround();
  eng::Handle<BuildingEntity> h(be);
  // Cell (71, 40) shares the chunk, so this shows that a change elsewhere in it does not count as
  // lost ground.
  world->SetBlock(eng::Vector2Int{cell.x + 1, cell.y}, 2);  // another cell of that chunk: still seated
  step();
  ASSERT_TRUE(h);
  world->SetBlock(cell, 0);  // the chunk's change event runs the ground check
  step();
  EXPECT_FALSE(h);
}

TEST_F(BuildingEntityTest, BodyIsDynamicOnlyInDrawnChunksAtNormalSpeed) {
  BuildingEntity* be = Make(BodyAt() + eng::Vector2{10, 0});
  auto* rb = be->gameObject()->AddComponent<eng::Rigidbody2D>();
  step();
  EXPECT_EQ(rb->bodyType(), eng::RigidbodyType2D::Dynamic);
  eng::Time::SetTimeScale(6);
  step();
  EXPECT_EQ(rb->bodyType(), eng::RigidbodyType2D::Static);
  // Back to normal speed, so the second Static result can come only from the disabled chunk
  // renderers.
  eng::Time::SetTimeScale(1);
  for (auto* r : world->renderChunks) r->SetEnabled(false);
  step();
  EXPECT_EQ(rb->bodyType(), eng::RigidbodyType2D::Static);
}

TEST_F(BuildingEntityTest, WorldObjectTemplatesBuildTheirParts) {
  for (const std::string& path : WorldObjectTemplates::Paths()) {
    eng::GameObject* go = eng::Templates::Instantiate(path, {40, 0}, 0);
    ASSERT_TRUE(go) << path;
  }
  eng::GameObject* chest = eng::Templates::Instantiate("lifepodchest", {40, 0}, 0);
  auto* be = chest->GetComponent<BuildingEntity>();
  ASSERT_TRUE(be);
  EXPECT_EQ(be->health(), 60.0f);
  EXPECT_EQ(be->id, "lifepodchest");
  EXPECT_FALSE(be->itemCategoriesToAdd.empty());
  eng::GameObject* trader = eng::Templates::Instantiate("trader2", {40, 0}, 0);
  EXPECT_TRUE(trader->GetComponent<TraderScript>() && trader->GetComponent<BuildingEntity>());
  EXPECT_TRUE(eng::Templates::Instantiate("dropcapsule", {40, 0}, 0)->GetComponent<eng::AudioSource>());
  EXPECT_TRUE(eng::Templates::Instantiate("Special/PickupLine", {}, 0)->GetComponent<eng::LineRenderer>());
  // A burst removes itself once its particles are gone; the fresh-drop glow loops until its owner ends it.
  eng::Handle<eng::ParticleSystem> dust(eng::Templates::Instantiate("DustBig", {40, 0}, 0)->GetComponent<eng::ParticleSystem>());
  eng::Handle<eng::ParticleSystem> glow(
      eng::Templates::Instantiate("Special/ItemOutlineParticle", {40, 0}, 0)->GetComponent<eng::ParticleSystem>());
  // Two steps are enough for particles to appear and too few for the burst to end; the 120 further
  // steps outlast it.
  step(2);
  EXPECT_TRUE(dust && dust->particleCount() > 0);
  step(120);
  EXPECT_FALSE(dust);
  EXPECT_TRUE(glow);
  // Registering again keeps every template as it was.
  WorldObjectTemplates::RegisterAll();
  EXPECT_EQ(eng::Templates::Instantiate("lifepodchest", {40, 0}, 0)->GetComponent<BuildingEntity>()->health(), 60.0f);
}

}  // namespace
