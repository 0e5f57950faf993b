// The life of a layer in the real game scene: the per-frame layer step, the
// bottom-of-layer panel, continuing, regenerating in place, clearing, the
// layer modifiers, explosions and stains.
#include <gtest/gtest.h>

#include "multiplayer/online/ZQExplorationClient.h"

#include <cmath>

#include "body/Limb.h"
#include "core/ConsoleScript.h"
#include "core/Locale.h"
#include "core/Utils.h"
#include "core/ZQPrefs.h"
#include "engine/audio/AudioWorker.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/UiButton.h"
#include "items/Item.h"
#include "world/BleedParticle.h"
#include "world/BuildingEntity.h"
#include "world/CargoDrillPod.h"
#include "world/ExplosionParams.h"
#include "world/FluidManager.h"
#include "world/GameSceneFixture.h"
#include "world/GroundBlood.h"
#include "world/LayerFinishPanel.h"
#include "world/LayerModifier.h"
#include "world/WorldPropTemplates.h"

namespace {

class LayerFlowTest : public worldtest::GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    ZQPrefs::SetInt("didbasiccourse", 1);
  }
  void BootRun(float modifierChance = 0) {
    Boot();
    WorldGeneration::runSettings["layermodifierchance"] = modifierChance;
    world().ResetLayerModifiers();  // whatever the first layer drew
  }
  int CountNamed(const std::string& name) {
    int n = 0;
    eng::Engine::current().ForEachObject([&](eng::GameObject* g) {
      if (g->name() == name && !g->pendingDestroy()) ++n;
    });
    return n;
  }
  // Fills the cells from `from` to `to` (world units, both included) with `block`.
  void Fill(eng::Vector2 from, eng::Vector2 to, uint16_t block) {
    const eng::Vector2Int a = world().WorldToBlockPos(from), b = world().WorldToBlockPos(to);
    for (int x = a.x; x <= b.x; ++x)
      for (int y = a.y; y <= b.y; ++y) world().SetBlock(x, y, block);
  }
};

TEST_F(LayerFlowTest, TheLayerStepFollowsTheLayersAirAndItsModifiers) {
  BootRun();
  WorldGeneration& w = world();
  const auto& curve = w.temperatureCurves.at(0);
  step();
  EXPECT_NEAR(w.ambientTemperature, curve.Evaluate(eng::Time::timeSinceLevelLoad()), 0.05f);
  w.ApplySpecificModifier(2);  // Hot: 8 degrees warmer air
  step();
  EXPECT_NEAR(w.ambientTemperature, curve.Evaluate(eng::Time::timeSinceLevelLoad()) + 8, 0.05f);
  w.ResetLayerModifiers();
  step();
  EXPECT_NEAR(w.ambientTemperature, curve.Evaluate(eng::Time::timeSinceLevelLoad()), 0.05f);

  // A due earthquake waits while the player sleeps and starts once they wake.
  w.earthquakeTime = 0;
  w.earthquakeIntensity = 0;
  w.earthquakeDelay = -1;
  body().sleeping = true;
  step(3);
  EXPECT_LT(w.earthquakeDelay, 0);
  body().sleeping = false;
  // One in ten due quakes starts at full strength; a fixed draw makes this one ramp.
  eng::Random::InitState(11);
  step();
  EXPECT_GT(w.earthquakeDelay, 500);
  EXPECT_GT(w.earthquakeTime, 0);
  step(30);
  EXPECT_GT(w.earthquakeIntensity, 0);
  EXPECT_LT(w.earthquakeIntensity, 0.1f);  // ramps at 0.1 a second

  // Off layer 6 the rain loop is silent; on it, a black rain map keeps the player dry.
  EXPECT_EQ(w.fungusRainIntensity, 0);
  w.biomeDepth = 6;
  std::fill(w.fungalRainMap.begin(), w.fungalRainMap.end(), 0.0f);
  body().wetness = 0;
  step(5);
  EXPECT_EQ(body().wetness, 0);
  EXPECT_EQ(w.rainAlpha, 0);
  std::fill(w.fungalRainMap.begin(), w.fungalRainMap.end(), 1.0f);
  step(5);
  EXPECT_GT(body().wetness, 0);
  EXPECT_FLOAT_EQ(w.rainAlpha, 1);
  w.biomeDepth = 0;

  // Fast time over a black screen steps physics more coarsely.
  EXPECT_FLOAT_EQ(eng::Time::fixedDeltaTime(), 0.02f);
}

TEST_F(LayerFlowTest, TheBottomPanelContinuesToTheNextLayerInPlace) {
  BootRun();
  WorldGeneration& w = world();
  WorldGeneration* const layerObject = &w;
  const int traveled = w.totalTraveled;
  const float loot = w.lootRarityMultiplier;
  const float expBefore = body().skills.expINT + body().skills.INT * 1000.0f;
  const eng::Vector3 at = body().transform().position();
  // One bandage lies loose, one is carried: only the loose one goes with the layer.
  eng::GameObject* loose = Utils::Create("bandage", at.x + 2, at.y + 1);
  if (loose) loose->SetName("loosebandage");
  eng::GameObject* kept = Utils::Create("bandage", at.x, at.y);
  ASSERT_TRUE(loose && kept);
  body().AutoPickUpItem(kept->GetComponent<Item>());
  ASSERT_NE(kept->transform().parent(), nullptr);

  // Above the bottom edge, Continue does nothing.
  w.ContinueRun();
  EXPECT_FALSE(w.doingRegen);
  MoveBody({at.x, w.BottomExitY() - 0.5f});
  step();
  EXPECT_TRUE(LayerFinishPanel::IsShown());
  EXPECT_TRUE(body().forceWalk);
  ASSERT_NE(LayerFinishPanel::main->continueButton, nullptr);
  LayerFinishPanel::main->continueButton->onClick.Invoke();
  EXPECT_TRUE(w.doingRegen);
  EXPECT_FALSE(LayerFinishPanel::IsShown());
  EXPECT_FALSE(body().forceWalk);
  w.ContinueRun();  // a second press while the change runs starts nothing more
  ASSERT_TRUE(WaitForLayer(1));

  EXPECT_EQ(WorldGeneration::world, layerObject);  // the same layer object, rebuilt
  EXPECT_EQ(w.totalTraveled, traveled + 153);      // 512 rows of 0.3 m
  EXPECT_GE(body().skills.expINT + body().skills.INT * 1000.0f, expBefore);
  EXPECT_GE(ZQPrefs::GetInt(WorldGeneration::kDeepestLayerPref), 1);
  EXPECT_FLOAT_EQ(w.lootRarityMultiplier, loot * WorldGeneration::GetRunSettingFloat("lootmultiplier"));
  EXPECT_EQ(CountNamed("loosebandage"), 0);
  EXPECT_FALSE(kept->pendingDestroy());
  ASSERT_NE(PlayerCamera::main, nullptr);
  EXPECT_EQ(PlayerCamera::main->alertText(), Locale::GetOther("layer") + " 2\n" + w.biomeTitles.at(1));
  EXPECT_GT(body().transform().position().y, w.BottomExitY() + 10);
}

// A change that starts while the bottom's panel is open (the console's layer skip, the host's
// continue reaching a client) closes the panel and ends its slow walk; the next layer's exits fire.
TEST_F(LayerFlowTest, ALayerChangeWithTheBottomPanelOpenLeavesThePanelBehind) {
  BootRun();
  WorldGeneration& w = world();
  const eng::Vector3 at = body().transform().position();
  MoveBody({at.x, w.BottomExitY() - 0.5f});
  step();
  ASSERT_TRUE(LayerFinishPanel::IsShown());
  ASSERT_TRUE(body().forceWalk);
  w.StartRoutine(w.RegenerateWorld(false));
  ASSERT_TRUE(WaitForLayer(1));
  EXPECT_FALSE(LayerFinishPanel::IsShown());
  EXPECT_FALSE(w.savePanelShown);
  EXPECT_FALSE(body().forceWalk);
  MoveBody({body().transform().position().x, w.BottomExitY() - 0.5f});
  step();
  EXPECT_TRUE(LayerFinishPanel::IsShown());  // this layer's bottom works
}

TEST_F(LayerFlowTest, LayerIndicesOfRegenerationAndTheModifierTitle) {
  BootRun(100);
  WorldGeneration& w = world();
  // Twice from layer 8 lands on the ascent, whose depth counts from zero again.
  w.biomeDepth = 8;
  w.totalTraveled = 1000;
  w.StartRoutine(w.RegenerateWorld(true));
  ASSERT_TRUE(StepUntil([&] { return w.biomeDepth == 10; }, 300));
  EXPECT_EQ(w.totalTraveled, 0);
  ASSERT_TRUE(WaitForLayer(10));
  // The last layer goes round to layer 1.
  w.biomeDepth = w.amountOfLayers - 1;
  w.StartRoutine(w.RegenerateWorld(false));
  ASSERT_TRUE(WaitForLayer(1));
  // With every layer modified, the title carries the modifier's orange name.
  const std::string& title = PlayerCamera::main->alertText();
  EXPECT_NE(title.find("<color=\"orange\">"), std::string::npos) << title;
  int active = 0;
  for (const auto& m : LayerModifier::availableModifiers()) {
    if (!m->active) continue;
    ++active;
    EXPECT_FALSE(m->hideOnFirstLayer) << m->ClassName();
    EXPECT_NE(title.find(Locale::GetOther(LayerModifier::NameKey(m->modifierIndex))), std::string::npos);
  }
  EXPECT_EQ(active, 1);
}

TEST_F(LayerFlowTest, EveryModifierChangesWhatItNamesAndIsUndone) {
  BootRun();
  WorldGeneration& w = world();
  Body& b = body();
  const auto& table = LayerModifier::availableModifiers();
  ASSERT_EQ(table.size(), 19u);
  for (const auto& m : table) {
    const std::string name = Locale::GetOther(LayerModifier::NameKey(m->modifierIndex));
    EXPECT_NE(name, LayerModifier::NameKey(m->modifierIndex));
    EXPECT_FALSE(Locale::GetOther(LayerModifier::DescriptionKey(m->modifierIndex)).empty()) << m->ClassName();
  }
  struct Case {
    int index;
    std::function<bool()> on, off;
  };
  const float happy = b.happiness;
  const Case cases[] = {
      {0, [&] { return w.fogAmount == 1; }, [&] { return w.fogAmount == 0; }},
      {1, [&] { return w.temperatureOffset == 4; }, [&] { return w.temperatureOffset == 0; }},
      {4, [&] { return w.temperatureOffset == -10; }, [&] { return w.temperatureOffset == 0; }},
      {7, [&] { return w.forceRain && w.fogAmount == 0.8f; }, [&] { return !w.forceRain && w.fogAmount == 0; }},
      {10, [&] { return w.unchippedMode; }, [&] { return !w.unchippedMode; }},
      {11,
       [&] { return eng::Physics2D::gravity().y >= -45 && eng::Physics2D::gravity().y <= -30; },
       [&] { return eng::Physics2D::gravity().y == -55; }},
      {12, [&] { return w.specialLightEnable; }, [&] { return !w.specialLightEnable; }},
      {13, [&] { return b.staminaGainMultiplier == 2; }, [&] { return b.staminaGainMultiplier == 1; }},
      {14, [&] { return b.infectionChanceMultiplier == 0.2f; }, [&] { return b.infectionChanceMultiplier == 1; }},
      {15, [&] { return !w.allowEarthquakes; }, [&] { return w.allowEarthquakes; }},
      {16, [&] { return b.layerModifierHappiness == 10 && b.happiness == happy + 15; },
       [&] { return b.layerModifierHappiness == 0 && b.happiness == happy + 15; }},
  };
  for (const Case& c : cases) {
    w.ApplySpecificModifier(c.index);
    EXPECT_TRUE(table[static_cast<size_t>(c.index)]->active);
    EXPECT_TRUE(c.on()) << table[static_cast<size_t>(c.index)]->ClassName();
    EXPECT_NE(PlayerCamera::main->alertText().find(
                  Locale::GetOther(LayerModifier::DescriptionKey(c.index))),
              std::string::npos);
    w.ResetLayerModifiers();
    EXPECT_TRUE(c.off()) << table[static_cast<size_t>(c.index)]->ClassName();
    EXPECT_FALSE(table[static_cast<size_t>(c.index)]->active);
  }
  // Dry empties the fluid grid; unchipped in an already unchipped run stays so.
  FluidManager::main->SetLiquid(100, 100, 1);
  w.ApplySpecificModifier(6);
  EXPECT_EQ(FluidManager::main->GetLiquid(100, 100), 0);
  w.SetUnchipped(true);
  w.ApplySpecificModifier(10);
  w.ResetLayerModifiers();
  EXPECT_TRUE(w.unchippedMode);
  EXPECT_THROW(w.ApplySpecificModifier(19), std::out_of_range);

  // The choice: never with chance 0, always with 100; the first layers never
  // draw the hidden ones.
  w.biomeDepth = 0;
  WorldGeneration::runSettings["layermodifierchance"] = 0.0f;
  w.ApplyLayerModifiers();
  EXPECT_TRUE(w.layerPrefix.empty());
  WorldGeneration::runSettings["layermodifierchance"] = 100.0f;
  for (int i = 0; i < 60; ++i) {
    w.ResetLayerModifiers();
    w.ApplyLayerModifiers();
    ASSERT_FALSE(w.layerPrefix.empty());
    for (const auto& m : table) {
      if (m->active) {
        EXPECT_FALSE(m->hideOnFirstLayer) << m->ClassName();
      }
    }
  }
  w.ResetLayerModifiers();

  // An exploration session rolls none, and a layer entered with one active leaves it behind.
  w.biomeDepth = 4;
  w.ApplyLayerModifiers();
  ASSERT_FALSE(w.layerPrefix.empty());
  ZQExplorationClient::Active = true;
  for (int i = 0; i < 20; ++i) {
    w.ApplyLayerModifiers();
    EXPECT_TRUE(w.layerPrefix.empty());
    for (const auto& m : table) EXPECT_FALSE(m->active) << m->ClassName();
  }
  ZQExplorationClient::Active = false;
}

TEST_F(LayerFlowTest, AnExplosionDigsAHoleAndHurtsWhatIsInTheOpen) {
  BootRun();
  WorldGeneration& w = world();
  const eng::Vector3 p = body().transform().position();
  const eng::Vector2 centre{p.x + 4, p.y};
  eng::GameObject* can = Utils::Create("bandage", centre.x, centre.y + 1);
  ASSERT_NE(can, nullptr);
  Item* item = can->GetComponent<Item>();
  const float cond = item->condition;
  float muscle = 0;
  for (Limb* l : body().limbs) muscle += l->muscleHealth;
  ExplosionParams e;
  e.position = centre;
  e.range = 5;
  e.shrapnelChance = 0;
  e.disfigureChance = 0;  // a disfigurement would wake the head to 30
  WorldGeneration::CreateExplosion(e);
  EXPECT_EQ(body().consciousness, 0);  // the head took the blast
  step();
  EXPECT_EQ(w.GetBlock(centre), 0);
  float after = 0;
  for (Limb* l : body().limbs) after += l->muscleHealth;
  EXPECT_LT(after, muscle);
  EXPECT_LE(item->condition, cond);
  EXPECT_GE(CountNamed("Special/blastmark"), 1);

  // Behind a wall of border rock, which no blast breaks, the body takes
  // nothing but the deafening.
  body().Heal(false);
  step(2);
  const eng::Vector2 far{centre.x + 40, centre.y};
  Fill({far.x - 14, far.y - 14}, {far.x + 14, far.y + 14}, 0);
  Fill({far.x + 6, far.y - 12}, {far.x + 8, far.y + 12}, 14);
  MoveBody({far.x + 11, far.y});
  step(2);
  for (Limb* l : body().limbs) l->muscleHealth = 100;
  e.position = far;
  e.range = 14;
  e.bleedChance = 0;
  WorldGeneration::CreateExplosion(e);
  for (Limb* l : body().limbs) EXPECT_EQ(l->muscleHealth, 100) << l->fullName;
  EXPECT_EQ(body().consciousness, 31);
}

TEST_F(LayerFlowTest, StainsStayOnTheirBlockAndGoWithIt) {
  BootRun();
  WorldGeneration& w = world();
  const eng::Vector3 p = body().transform().position();
  const eng::Vector2 spot{p.x + 20, p.y - 30};
  Fill({spot.x - 3, spot.y - 3}, {spot.x + 3, spot.y + 3}, 1);
  const eng::Vector2Int cell = w.WorldToBlockPos(spot);
  w.SetBlock(cell.x, cell.y + 1, 0);
  const eng::Vector2 top = w.BlockToWorldPos(cell);
  eng::GameObject* stain = eng::Templates::Instantiate("Special/blockbloodhuman", {top.x, top.y, 0});
  ASSERT_NE(stain, nullptr);
  const size_t listeners = w.ChunkUpdatedAt(cell.x / 64, cell.y / 64).listenerCount();
  stain->AddComponent<GroundBlood>();
  step(2);
  EXPECT_EQ(w.ChunkUpdatedAt(cell.x / 64, cell.y / 64).listenerCount(), listeners + 1);
  w.SetBlock(cell.x - 2, cell.y, 0);  // a neighbour goes: the stain stays
  step(2);
  EXPECT_FALSE(stain->pendingDestroy());
  w.SetBlock(cell, 0);
  step(2);
  EXPECT_EQ(CountNamed("Special/blockbloodhuman"), 0);

  // A blood burst over open floor leaves stains where its drops end, with the drip.
  eng::GameObject* burst = eng::Templates::Instantiate("BloodExplosion", {p.x, p.y + 1, 0});
  ASSERT_NE(burst, nullptr);
  ASSERT_NE(burst->GetComponent<BleedParticle>(), nullptr);
  step(120);
  EXPECT_GT(CountNamed("wallbloodhuman") + CountNamed("Special/blockbloodhuman"), 0);
}

// Memory and objects do not grow from layer to layer. The first round through
// the layers loads what each layer needs once; a second round ends where it began.
TEST_F(LayerFlowTest, TwelveLayerChangesKeepObjectsAndMemoryLevel) {
  BootRun();
  WorldGeneration& w = world();
  auto twelveChanges = [&] {
    for (int change = 1; change <= 12; ++change) {
      const int next = w.biomeDepth < w.amountOfLayers - 1 ? w.biomeDepth + 1 : 1;
      w.StartRoutine(w.RegenerateWorld(false));
      if (!WaitForLayer(next)) return false;
    }
    step(10);
    return true;
  };
  ASSERT_TRUE(twelveChanges());
  ASSERT_EQ(w.biomeDepth, 1);  // round the last layer and back on layer 1
  eng::AudioWorker::WaitIdle();  // the clips loaded so far have their samples
  const int objects = LiveObjects();
  const long rss = ResidentKiB();
  ASSERT_TRUE(twelveChanges());
  ASSERT_EQ(w.biomeDepth, 2);
  w.biomeDepth = 0;
  w.StartRoutine(w.RegenerateWorld(false));
  ASSERT_TRUE(WaitForLayer(1));
  step(10);
  eng::AudioWorker::WaitIdle();
  EXPECT_LE(LiveObjects(), objects * 11 / 10) << "objects on layer 1 before: " << objects;
  EXPECT_LE(ResidentKiB(), rss * 11 / 10) << "KiB on layer 1 before: " << rss;
}

TEST_F(LayerFlowTest, TheHighPoweredDrillPodBesideTheHeartTakesTheCargoCarrierToTheAscent) {
  // The props the game registers with the world's objects (this fixture registers only the latter).
  WorldPropTemplates::RegisterAll();
  struct Unregister {
    ~Unregister() { WorldPropTemplates::UnregisterAll(); }
  } unregister;
  BootRun();
  WorldGeneration& w = world();
  w.biomeDepth = 8;
  w.StartRoutine(w.RegenerateWorld(false));
  ASSERT_TRUE(WaitForLayer(9));
  auto find = [](const std::string& id) -> BuildingEntity* {
    for (BuildingEntity* b : eng::Engine::FindObjectsOfType<BuildingEntity>())
      if (b->id == id && !b->gameObject()->pendingDestroy()) return b;
    return nullptr;
  };
  BuildingEntity* pod = find(CargoDrillPod::kTemplate);  // in the heart's chamber
  ASSERT_NE(pod, nullptr);
  auto* drill = pod->GetComponent<CargoDrillPod>();
  ASSERT_NE(drill, nullptr);
  pod->gameObject()->SendMessage("OnUse");  // no cargo yet: a remark, no travel
  step(30);
  EXPECT_EQ(w.biomeDepth, 9);
  EXPECT_FALSE(w.doingRegen);
  PlayerCamera::main->body->hasCargo = true;
  step(2);
  ASSERT_TRUE(drill->didReady);
  pod->gameObject()->SendMessage("OnUse");
  ASSERT_TRUE(WaitForLayer(10));
  // The ascent begins beside the pod's burnt-out wreck.
  BuildingEntity* wreck = find("highpowereddrillpodbroken");
  ASSERT_NE(wreck, nullptr);
  const eng::Vector3 wp = wreck->transform().position(), bp = PlayerCamera::main->body->transform().position();
  EXPECT_LT(eng::Vector2::Distance({wp.x, wp.y}, {bp.x, bp.y}), 12);
  // The lines of the way down are real texts, not their keys.
  for (const char* key : {"endpodexamine", "wwmr", "ascententer", "drillend"}) {
    const auto lines = Locale::GetCharacter(key);
    ASSERT_FALSE(lines.empty()) << key;
    EXPECT_NE(lines.front(), key);
  }
}

}  // namespace
