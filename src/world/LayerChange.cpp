// Finishing a freshly built layer (fade, modifier, title, arrival effects),
// leaving it at the bottom (continue now, or save and return to the menu),
// and clearing and regenerating the same layer object for the next index.
#include <algorithm>
#include <cmath>

#include "body/Body.h"
#include "core/Locale.h"
#include "core/Sound.h"
#include "core/Utils.h"
#include "core/ZQPrefs.h"
#include "port/touch/ZQHaptics.h"
#include "creatures/RadiationLine.h"
#include "creatures/Talker.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "items/Item.h"
#include "items/ItemInfo.h"
#include "player/DeathScreen.h"
#include "player/GlobalDark.h"
#include "player/PlayerCamera.h"
#include "run/SaveSystem.h"
#include "world/BuildingEntity.h"
#include "world/FluidManager.h"
#include "world/LayerFinishPanel.h"
#include "world/WorldGeneration.h"
#include "run/MusicManager.h"

namespace {
constexpr const char* kOrange = "<color=\"orange\">";
constexpr const char* kColorEnd = "</color>";
constexpr const char* kSpawnHolder = "DOSPAWN";
constexpr uint8_t kMagma = 6;
constexpr uint16_t kObsidian = 37;

// `line` is a Locale key, not the spoken text. Without a body or a talker nothing is said.
void Say(Body* b, const std::string& line) {
  if (b && b->talker) b->talker->Talk(Locale::GetCharacter(line), nullptr, false, false);
}
}  // namespace

std::string WorldGeneration::WrapOrange(const std::string& text) { return kOrange + text + kColorEnd; }

// Adds 30 % of the layer's height, cut to a whole number: a height of 505 adds 151.
// RegenerateWorld calls this before the old layer is cleared, and a second time when two layers
// are passed, so both calls count the height of the layer being left.
void WorldGeneration::IncreaseDepthByLayer() {
  totalTraveled += static_cast<int>(static_cast<float>(height) * 0.3f);
  if (Body* b = body()) b->skills.AddExp(2, 80);
}

void WorldGeneration::RaiseDeepestLayer(int layer) {
  // The stored value only grows. ContinueRun and RegenerateWorld can both report the same layer,
  // and the second report then changes nothing.
  if (layer > ZQPrefs::GetInt(kDeepestLayerPref)) ZQPrefs::SetInt(kDeepestLayerPref, layer);
}

// Returns at once without a GlobalDark. Otherwise it waits until the darkening ends, testing the
// pointer again on each pass because the object may disappear between frames.
eng::Routine WorldGeneration::FadeToBlack() {
  if (!GlobalDark::main) co_return;
  GlobalDark::main->Darken();
  // Inside a build these frames set the layer's stream aside too: what the fading
  // frames draw (sounds of falling items, bodies) must not shift the layer's draws.
  while (GlobalDark::main && GlobalDark::main->IsDarkening()) co_await GenerationFrame();
}

void WorldGeneration::ShowSavePanel(bool shown) {
  savePanelShown = shown;
  LayerFinishPanel::Show(shown);
}

// --- Finishing ----------------------------------------------------------------

eng::Routine WorldGeneration::FinishWorldGeneration() {
  // The order matters from here on: modifiers are applied behind the dark screen, chunks are
  // switched to their visible set, and only then is the loading object hidden and the title shown.
  ZQSetLoadingProgress(0.94f, zqLoadingStageKey, false);
  layerTimeSpent = 0;
  SetFog(0);
  if (RadiationLine::line) RadiationLine::line->Deactivate();
  Body* b = body();
  if (doPod) {
    // Cleared at once, so the pod's toll on the body and its wreck happen once for each time the
    // flag is set.
    doPod = false;
    if (b) {
      b->hearingLoss += 10;
      b->hunger -= 8;
      b->thirst -= 10;
      Say(b, "drillend");
      const eng::Vector3 p = b->transform().position();
      eng::Templates::Instantiate("drillpodbroken", {p.x, p.y - 2, 0}, eng::Random::Range(-10.0f, 10.0f));
    }
  }
  if (GlobalDark::main) GlobalDark::main->Darken();
  if (biomeOverride == OverrideSceneType::None && biomeDepth <= 9) DistributeMiniBarrels();
  co_await FadeToBlack();
  if (biomeOverride == OverrideSceneType::None && biomeDepth != 9 && biomeDepth != 11) ApplyLayerModifiers();

  // Must come before ArrivalEffects: GeothermalLavaCool, which is started there, loops only while
  // this flag is false and would otherwise end immediately.
  generatingWorld = false;
  if (caveAudio) {
    caveAudio->Stop();
    // A depth outside the list keeps the clip already set, which is then started again.
    if (biomeDepth >= 0 && biomeDepth < static_cast<int>(backgroundDrones.size()))
      caveAudio->clip = eng::AudioClip::Load(backgroundDrones[static_cast<size_t>(biomeDepth)]);
    caveAudio->Play();
  }
  DisableAllChunks();
  UpdateChunkVisibility();
  timeSinceFinishedGeneration = 0;
  ZQCompleteLoadingProgress();
  co_await GenerationFrame();

  if (loadingObject) loadingObject->SetActive(false);
  ShowLayerTitle();
  ArrivalEffects();
  specialLightOn = biomeDepth == 9 || specialLightEnable;
  if (crimsonParticle) crimsonParticle->SetActive(biomeDepth == 10);
  if (!canStartMercRun && !isMercRun)
    for (const char* id : {"regenerationchip", "capacitorchip", "swapchip", "rejuvenationchip", "aichip", "kineticchip"})
      if (Item::TryGetItem(id)) Item::GetItem(id).rec.min = 99;
  if (MusicManager* music = MusicManager::main) {
    if (biomeDepth == 9) music->PlayLayerSong();
    if (biomeDepth == 10) music->StartRoutine(music->AscentMusic());
    music->cutsceneVolMult = 1;
  }
  eng::Log::Info("[World] Layer " + std::to_string(biomeDepth) + " ready");
}

void WorldGeneration::ShowLayerTitle() {
  PlayerCamera* cam = PlayerCamera::main;
  if (biomeOverride == OverrideSceneType::Debug) return;
  std::string title;
  if (biomeOverride == OverrideSceneType::Tutorial) {
    title = Locale::GetOther("layertitletutorial");
  } else if (biomeDepth == 11) {
    title = Locale::GetOther("layertitle12");
  } else {
    // A depth without a title gives an empty name instead of an index past the end; the number is
    // still shown, counted from 1, so depth 3 reads as layer 4.
    std::string name = biomeDepth >= 0 && biomeDepth < static_cast<int>(biomeTitles.size())
                           ? biomeTitles[static_cast<size_t>(biomeDepth)]
                           : std::string();
    if (!layerPrefix.empty()) {
      name = WrapOrange(layerPrefix) + " " + name;
      if (cam) cam->StartRoutine(cam->DoAlertDelayed(WrapOrange(layerDescription), false, 6));
      // The prefix and its description are used once. Without clearing them the next layer's title
      // would repeat them unless they were set anew.
      layerPrefix.clear();
      layerDescription.clear();
    }
    title = Locale::GetOther("layer") + " " + std::to_string(biomeDepth + 1) + "\n" + name;
  }
  if (cam) cam->DoAlert(title, true);
  eng::Log::Info("[World] Layer title: " + title);
  // A fresh layer starts dry above the player: nothing pours down on arrival.
  Body* b = body();
  if (biomeOverride == OverrideSceneType::None && b && FluidManager::main && FluidManager::main->gridExists()) {
    const int row = WorldToBlockPos({b->transform().position().x, b->transform().position().y}).y;
    FluidManager* f = FluidManager::main;
    // Goes from the top row down to the body's own row, inclusive: with height 300 and row 280,
    // rows 299 to 280 are emptied. A body below the grid has a negative row, which the max turns
    // into 0 to keep y inside the grid.
    for (int x = 0; x < static_cast<int>(width); ++x)
      for (int y = static_cast<int>(height) - 1; y >= std::max(row, 0); --y)
        if (f->GetLiquid(x, y) != 0) f->SetLiquid(x, y, 0);
  }
}

// Chooses effects by depth. Without a live body it does nothing, so the fog and sky settings are
// skipped too.
void WorldGeneration::ArrivalEffects() {
  Body* b = body();
  if (!b || !b->gameObject()) return;
  const eng::Vector3 p = b->transform().position();
  if (biomeDepth == 0 && biomeOverride == OverrideSceneType::None) {
    Sound::Play("lifePodHit", {p.x, p.y}, true);
    ZQHaptics::WorldExplosion({p.x, p.y - 11}, 8, 55);  // the pod's landing, felt as a blast below
    if (PlayerCamera::main) PlayerCamera::main->Invoke("LifePodShake", 1);
    eng::Templates::Instantiate("Special/ExplosionParticle", {p.x, p.y - 11, 0});
  }
  if (biomeDepth == 5) SetFog(eng::Random::Range(0.8f, 1.0f));
  if (biomeDepth == 8) {
    StartRoutine(GeothermalLavaCool());
    // The second test sees the result of the first. -15 becomes -5 and stops there, while -25
    // becomes -15 and then 5, so a very unhappy body gains 30 in all.
    if (b->happiness < 10) b->happiness += 10;
    if (b->happiness < -10) b->happiness += 20;
  }
  if (biomeDepth == 9 && !GetRunSettingBool("endless")) {
    Say(b, "wwmr");
    b->happiness += 25;
    b->caffeinated += 300;
  }
  if (biomeDepth == 10) {
    Item* scarf = nullptr;
    skyColor = b->FindByIdThorough("mercscarf", scarf) ? eng::Color{0.5411765f, 0.5411765f, 0.5411765f, 1}
                                                        : eng::Color{0.98039216f, 0.7882353f, 0.3019608f, 1};
    if (skyMaterial) {
      skyMaterial->SetColor(kSkyTopColor, skyColor);
      skyMaterial->SetFloat(kSkyRainIntensity, 0);
    }
    Say(b, "ascententer");
    Utils::Create("highpowereddrillpodbroken", p.x, p.y, 30);
    // `p` was read before the move, so the wreck appears where the body stood and the body ends up
    // 6 units higher.
    b->transform().SetPosition({p.x, p.y + 6, p.z});
  }
}

// --- Leaving a layer --------------------------------------------------------------

void WorldGeneration::ContinueRun() {
  Body* b = body();
  // doingRegen covers the fade and the clearing in RegenerateWorld, so a second press during them
  // does not start another change of layer.
  if (doingRegen || generatingWorld || !worldExists() || !b || !b->gameObject()) return;
  // Heights grow upward, so a body at or above the exit line has not left the layer yet and the
  // call is dropped.
  if (b->transform().position().y >= BottomExitY()) return;
  b->forceWalk = false;
  ShowSavePanel(false);
  RaiseDeepestLayer(biomeDepth + 1);
  StartRoutine(RegenerateWorld(false));
}

void WorldGeneration::SaveAndExit() {
  if (Body* b = body()) b->forceWalk = false;
  lootRarityMultiplier *= GetRunSettingFloat("lootmultiplier");
  trapRarityMultiplier += GetRunSettingFloat("trapincrease");
  RaiseDeepestLayer(biomeDepth + 1);
  IncreaseDepthByLayer();
  // A failed save is told to the player by the save system; the run goes on
  // on this layer, with the panel still open, rather than losing it.
  try {
    SaveSystem::SaveGame();
  } catch (const std::exception& e) {
    eng::Log::Warning(std::string("[World] The run could not be saved at the bottom of the layer: ") + e.what());
    return;
  }
  ShowSavePanel(false);
  DeathScreen::LeaveRun();  // the run is saved: leaving is no give-up
}

eng::Routine WorldGeneration::RegenerateWorld(bool twice) {
  canStartMercRun = false;
  doingRegen = true;
  // The screen is dark before anything is torn down, so the old layer is not seen vanishing.
  co_await FadeToBlack();
  IncreaseDepthByLayer();
  if (twice) IncreaseDepthByLayer();
  if (biomeDepth < amountOfLayers - 1) {
    biomeDepth += twice ? 2 : 1;
    if (biomeDepth == 10) totalTraveled = 0;
  } else {
    // After the last layer the run loops to depth 1, not 0, so the landing effects that
    // ArrivalEffects keeps for depth 0 do not play again.
    biomeDepth = 1;
  }
  RaiseDeepestLayer(biomeDepth);
  // Loot is multiplied and traps are added to, once per call even when two layers are passed. For
  // example, a loot setting of 0.9 leaves 0.729 of the start value after three calls, while a trap
  // setting of 0.1 has added 0.3.
  lootRarityMultiplier *= GetRunSettingFloat("lootmultiplier");
  trapRarityMultiplier += GetRunSettingFloat("trapincrease");
  eng::Log::Info("[World] Going down to layer " + std::to_string(biomeDepth));
  co_await Clear();
  doingRegen = false;
  co_await InstantiateWorld(true);
}

// Empties the layer over several frames for RegenerateWorld and ReloadScene. generatingWorld stays
// true throughout, which ends a running GeothermalLavaCool and makes ContinueRun refuse.
eng::Routine WorldGeneration::Clear() {
  // A change that begins with the bottom's panel open (the console, the host's continue) leaves
  // the panel and its slow walk here: on the next layer they would hold its exits shut.
  if (savePanelShown) {
    ShowSavePanel(false);
    if (Body* b = body()) b->forceWalk = false;
  }
  if (loadingObject) loadingObject->SetActive(true);
  ZQResetLoadingProgress(kStageClearing);
  SetLoadingText(kStageClearing);
  generatingWorld = true;
  // Gives the loading object a frame to appear before the heavy work starts.
  co_await eng::NextFrame();

  for (BuildingEntity* e : eng::Engine::FindObjectsOfType<BuildingEntity>(true))
    if (e->gameObject()) eng::Engine::Destroy(e->gameObject());
  // Loose items and the ones in structures' spawn holders go; held, worn and
  // stored ones are children of their holder and stay.
  const std::vector<Item*> items = Item::allItems;
  // Walks a copy of the list, since destroying items may change Item::allItems during the loop.
  for (Item* it : items) {
    if (!it || !it->gameObject()) continue;
    eng::Transform* parent = it->transform().parent();
    if (!parent || parent->gameObject()->name() == kSpawnHolder) eng::Engine::Destroy(it->gameObject());
  }
  // Gives the pending destructions a frame to finish before the chunks go.
  co_await eng::NextFrame();

  backgrounds.clear();
  backgroundPaths.clear();
  DestroyChunks();
  generatingWorld = false;
}

eng::Routine WorldGeneration::ReloadScene() {
  co_await Clear();
  // A paused or slowed game would otherwise carry its time scale into the loaded scene.
  eng::Time::SetTimeScale(1);
  if (eng::Scene* s = eng::Engine::current().activeScene()) eng::Engine::current().LoadScene(s->name());
}

// Tries a random point within 16 units of the body about 15 times a second, or five points each
// time under forceRain, and turns magma found there into obsidian. It ends when the next build or
// clearing begins.
eng::Routine WorldGeneration::GeothermalLavaCool() {
  while (!generatingWorld) {
    co_await eng::WaitSeconds(0.066f);
    // Clearing may have begun during the wait, so the flag is tested again before the grids are
    // touched.
    if (generatingWorld) break;
    Body* b = body();
    FluidManager* f = FluidManager::main;
    if (!b || !b->gameObject() || !f || !f->gridExists()) continue;
    const eng::Vector3 p = b->transform().position();
    for (int i = 0, n = forceRain ? 5 : 1; i < n; ++i) {
      const eng::Vector2 at = eng::Vector2{p.x, p.y} + eng::Random::insideUnitCircle() * 16;
      const eng::Vector2Int cell = WorldToBlockPos(at);
      if (f->GetLiquid(cell.x, cell.y) != kMagma) continue;
      SetBlock(cell, kObsidian);
      // Without this the cell would hold magma inside a solid block and could be picked again.
      f->SetLiquid(cell.x, cell.y, 0);
    }
  }
}
