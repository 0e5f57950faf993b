/*
 * Checks how blocks take damage, crack and break in a one-by-one test world that is made anew for
 * each test. Damage adds up in a record per cell, and the block turns to air once the sum reaches
 * its health. The tests read the outcome from the grid, from the damage records and from the
 * shared lists of recent sounds and items. Those lists keep growing, so a check on their size or
 * first entry needs ClearRecent before it.
 */
#include <string>

#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/core/Templates.h"
#include "world/WorldFixture.h"

using eng::Vector2Int;

namespace {

class BlockDamageTest : public test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    MakeWorld(1, 1);
  }
  // Counts the hits up to and including the one that empties the cell, or gives -1 if 1000 are not
  // enough. Every call reuses cell (10, 10), so the counts come out right only if a broken block
  // leaves no damage behind for the next one.
  int HitsToBreak(uint16_t id, float dmg, bool bonusMetal) {
    Vector2Int c{10, 10};
    world->SetBlock(c, id);
    for (int hits = 1; hits <= 1000; ++hits) {
      world->DamageBlock(c, dmg, false, bonusMetal, true);
      if (world->GetBlock(c) == 0) return hits;
    }
    return -1;
  }
};

TEST_F(BlockDamageTest, TableRowsAndIdChecks) {
  auto air = WorldGeneration::GetBlockInfo(0);
  ASSERT_TRUE(air);
  EXPECT_EQ(air->hitsound, "");
  EXPECT_EQ(air->sleep, 2);
  auto rock = WorldGeneration::GetBlockInfo(14);
  EXPECT_EQ(rock->health, 420133760.0f);
  auto glass = WorldGeneration::GetBlockInfo(7);
  EXPECT_TRUE(glass->noVariation);
  EXPECT_EQ(glass->stepsound, "Glass");
  auto mantle = WorldGeneration::GetBlockInfo(39);
  EXPECT_TRUE(mantle->hot && mantle->noVariation);
  EXPECT_FLOAT_EQ(mantle->toxicity, 0.4f);
  EXPECT_TRUE(WorldGeneration::GetBlockInfo(27)->slippery);
  EXPECT_TRUE(WorldGeneration::GetBlockInfo(42));
  // The table ends at id 42, so 43 is the first id without a row.
  EXPECT_FALSE(WorldGeneration::GetBlockInfo(43));
  EXPECT_FALSE(WorldGeneration::IsValidBlockId(-1));
  // This is what -1 becomes in a uint16_t, so a wrapped id is refused as well.
  EXPECT_FALSE(WorldGeneration::IsValidBlockId(65535));
  EXPECT_TRUE(WorldGeneration::IsValidBlockId(42));
}

// The layer loads its step clips at creation: every block's material can be drawn from.
TEST_F(BlockDamageTest, EveryBlockMaterialHasStepClipsFromTheWorldStart) {
  for (uint16_t id = 1; id < BlockInfo::kBlockCount; ++id) {
    auto info = WorldGeneration::GetBlockInfo(id);
    ASSERT_TRUE(info);
    EXPECT_NO_THROW(world->RandomStepSound(info->stepsound)) << BlockInfo::NameKey(id);
  }
  EXPECT_NO_THROW(world->RandomStepSound("Water"));
}

TEST_F(BlockDamageTest, BlocksBreakAfterHealthOverDamageHits) {
  struct Case { uint16_t id; float dmg; bool bonus; int hits; };
  const Case cases[] = {
      {6, 100, true, 5},    // steel with the metal bonus
      {6, 100, false, 50},  // without it
      {1, 20, false, 5},    // ratio reaches exactly 1.0 on the fifth hit
      {28, 1, false, 1},    // thin ice gives way at once
      {29, 1.5f, false, 1}, // powder snow
      {7, 10, true, 3},     // glass is not metallic
  };
  // Glass breaks on the third hit of 10 even with the bonus on; at the rate that takes steel from
  // 50 hits to 5, the first hit would have been enough.
  for (const Case& c : cases) EXPECT_EQ(HitsToBreak(c.id, c.dmg, c.bonus), c.hits) << c.id;
  // Unknown ids are ignored.
  world->Cell(3, 3) = 200;
  // The id was written straight into the cell and has no table row. The empty record list below
  // also shows that the blocks broken above took their records with them.
  world->DamageBlock(Vector2Int{3, 3}, 1e9f, true, false, false);
  EXPECT_EQ(world->Cell(3, 3), 200);
  EXPECT_TRUE(world->blockDamages.empty());
}

TEST_F(BlockDamageTest, CrackStagesAndTheRecordLimit) {
  Vector2Int c{20, 20};
  world->SetBlock(c, 1);  // health 100
  // 19.9 of 100 health is a ratio of 0.199, just under the first crack stage, yet the record and
  // its overlay exist from this first hit.
  world->DamageBlock(c, 19.9f, true, false, false);
  EXPECT_EQ(world->GetBlockDamage(c)->lastVisualStage, 0);
  ASSERT_NE(world->GetBlockDamage(c)->spr, nullptr);
  EXPECT_EQ(world->GetBlockDamage(c)->spr->name(), "blockbreak");
  world->DamageBlock(c, 0.1f, true, false, false);  // exactly 0.2
  EXPECT_EQ(world->GetBlockDamage(c)->lastVisualStage, 1);
  EXPECT_EQ(world_services::RecentSounds().back().clip, "rock");

  // The 129th damaged cell evicts the oldest record and its overlay.
  Fill(0, 30, 63, 40, 1);
  // The indices run over rows 30 and 31, 64 cells each, so all 128 cells differ. With the older
  // record at (20, 20) that makes 129, and the last hit pushes that one out.
  for (int i = 0; i < 128; ++i) world->DamageBlock(Vector2Int{i % 64, 30 + i / 64}, 1, false, false, false);
  EXPECT_EQ(world->blockDamages.size(), 128u);
  EXPECT_EQ(world->GetBlockDamage(c), nullptr);
  EXPECT_EQ(world->GetBlock(c), 1);  // evicted, not broken
  world->DamageBlock(c, 1, false, false, false);
  EXPECT_FLOAT_EQ(world->GetBlockDamage(c)->damage, 1);  // starts again from 0
  world->ClearBlockDamages();
  EXPECT_TRUE(world->blockDamages.empty());
}

TEST_F(BlockDamageTest, BreakingDropsLootEffectsAndAir) {
  world_services::ClearRecent();
  world->SetBlock(Vector2Int{5, 5}, 11);  // wood always drops scraps
  world->DamageBlock(Vector2Int{5, 5}, 150, false, false, false);
  EXPECT_EQ(world->GetBlock(Vector2Int{5, 5}), 0);
  ASSERT_EQ(world_services::RecentItems().size(), 1u);
  EXPECT_EQ(world_services::RecentItems()[0].id, "woodscraps");
  EXPECT_EQ(world_services::RecentItems()[0].pos, world->BlockToWorldPos({5, 5}));
  // Both sounds: the hit sound and a footstep of the block's material.
  auto& sounds = world_services::RecentSounds();
  ASSERT_GE(sounds.size(), 2u);
  EXPECT_EQ(sounds[sounds.size() - 2].clip, "wood");
  // The clip is drawn at random from the material's set, so only its prefix can be checked.
  EXPECT_EQ(sounds.back().clip.rfind("footstep/wood/", 0), 0u) << sounds.back().clip;

  // The burst takes the block's texture; the dust cloud follows.
  eng::ParticleSystem* burst = nullptr;
  int dusts = 0;
  eng::Templates::Register("BlockBreakParticle", [&](const eng::TemplateContext&) {
    auto* go = eng::GameObject::Create("burst");
    burst = go->AddComponent<eng::ParticleSystem>();
    return go;
  });
  eng::Templates::Register("DustBig", [&](const eng::TemplateContext&) {
    ++dusts;
    return eng::GameObject::Create("dust");
  });
  world->SetBlock(Vector2Int{8, 5}, 2);
  world->DamageBlock(Vector2Int{8, 5}, 25, false, false, false);
  // Both factories capture locals by reference, so they must be gone before the test returns.
  // Doing it ahead of the ASSERT covers its early return too, and keeps the later breaks out of
  // the dust count.
  eng::Templates::Unregister("BlockBreakParticle");
  eng::Templates::Unregister("DustBig");
  ASSERT_NE(burst, nullptr);
  EXPECT_EQ(burst->shapeSprite, world->tiles[2]->sprite);
  EXPECT_EQ(burst->transform().position(), eng::Vector3(world->BlockToWorldPos({8, 5})));
  EXPECT_EQ(dusts, 1);

  // With ignoreLoot, glass breaks without shards.
  world_services::ClearRecent();
  world->SetBlock(Vector2Int{6, 5}, 7);
  world->DamageBlock(Vector2Int{6, 5}, 30, false, false, true);
  EXPECT_EQ(world->GetBlock(Vector2Int{6, 5}), 0);
  EXPECT_TRUE(world_services::RecentItems().empty());
  EXPECT_EQ(world_services::RecentSounds().front().clip, "glass");

  // A failing effect (no clips for the material) is logged; the break completes.
  world->footstepDict.erase("Wood");
  std::string warning;
  int id = eng::Log::AddListener([&](const std::string& m, const std::string&, eng::LogType t) {
    if (t == eng::LogType::Warning) warning = m;
  });
  world->SetBlock(Vector2Int{7, 5}, 24);  // log
  world->DamageBlock(Vector2Int{7, 5}, 1000, false, false, false);
  eng::Log::RemoveListener(id);
  EXPECT_EQ(warning.rfind("[ZQ] block break effect failed: ", 0), 0u) << warning;
  EXPECT_EQ(world->GetBlock(Vector2Int{7, 5}), 0);
  EXPECT_EQ(world_services::RecentItems().back().id, "woodscraps");
}

}  // namespace
