// World start, the loading progress record and the generation pipeline.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>
#include <tuple>
#include <tuple>

#include "body/Body.h"
#include "body/FacialExpression.h"
#include "body/MindwipeScript.h"
#include "core/Utils.h"
#include "creatures/RadiationLine.h"
#include "items/Item.h"
#include "substances/Recipes.h"
#include "substances/Painkillers.h"
#include "core/Locale.h"
#include "core/Sound.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "engine/core/TextUtil.h"
#include "core/Units.h"
#include "engine/render/Material.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Light2D.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics2D.h"
#include "core/ZQPrefs.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "items/Item.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "player/GlobalDark.h"
#include "body/WoundView.h"
#include "player/PlayerCamera.h"
#include "player/VisionMask.h"
#include "run/RunSettings.h"
#include "run/SaveSystem.h"
#include "world/BlockPalette.h"
#include "world/CrimsonParticles.h"
#include "world/FluidManager.h"
#include "world/LayerOverlay.h"
#include "world/LoadingPicture.h"
#include "world/WorldGeneration.h"
#include "run/MusicManager.h"
#include "core/ConsoleScript.h"

namespace {
// A path relative to the assets folder; LoadGenerationData joins the two before reading.
constexpr const char* kLayersData = "world/generation_layers.json";

// The game scene starts with the layer object; scene builders of the other
// subsystems add theirs after it. The shipped template data (the tutorial
// facility) is read before the first scene.
struct SceneRegistration {
  // Runs during static initialization, so it creates no scene or object itself. It hands the
  // engine two callbacks, which run later in their own phases.
  SceneRegistration() {
    eng::Engine::AddInstaller(eng::InstallerPhase::Registration, "WorldGeneration.RegisterScene", [] {
      // A scene already registered under this name is kept rather than registered a second time.
      if (!eng::Engine::HasScene(WorldGeneration::kGameScene))
        eng::Engine::RegisterScene(WorldGeneration::kGameScene, [](eng::Scene&) {
          WorldGeneration::CreateLayerObject();
          PlayerCamera::CreateGameSceneCamera();
          MusicManager::Create();
        });
    });
    eng::Engine::AddInstaller(eng::InstallerPhase::BeforeFirstScene, "WorldGeneration.LoadTemplateData",
                              [] { eng::Templates::LoadDataFolder(); });
  }
};
// Constructing this object is what queues the installers; nothing else in the file refers to it.
const SceneRegistration sceneRegistration;

// An empty string counts as blank too, since all_of is true for an empty range. The unsigned char
// parameter matters: passing a negative char to isspace is undefined.
bool IsBlank(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}
}  // namespace

// --- World start -------------------------------------------------------------

void WorldGeneration::LoadGenerationData() {
  // Filled curves mean the data is already loaded. A failed load leaves the list empty, so a later
  // call on the same data tries again.
  if (!temperatureCurves.empty()) return;
  auto path = eng::Files::SafeJoin(eng::Files::AssetsDir(), kLayersData);
  auto text = path ? eng::Files::ReadText(*path, 1u << 20) : std::nullopt;
  std::string err;
  // A rejected path, an unreadable file and malformed text all end up as a JSON value that is not
  // an object, so the one check below covers them.
  eng::json j = text ? eng::ParseJson(*text, &err) : eng::json();
  if (!j.is_object()) {
    eng::Log::Warning(std::string("[World] ") + kLayersData + " could not be read " + err);
    return;
  }
  if (j.contains("temperatureCurves") && j["temperatureCurves"].is_array()) {
    for (const auto& c : j["temperatureCurves"]) {
      eng::AnimationCurve curve;
      // The curves are taken whole or not at all. Awake uses their number as the number of layers,
      // and dropping just one bad entry would shift the curves after it to the wrong depth.
      if (!eng::AnimationCurve::FromJson(c, &curve, &err)) {
        eng::Log::Warning("[World] bad temperature curve: " + err);
        temperatureCurves.clear();
        break;
      }
      temperatureCurves.push_back(std::move(curve));
    }
  }
  // The sky gradient is independent of the curves: when it fails, a warning is logged and the
  // curves already read are kept.
  if (j.contains("skyColors") && !eng::Gradient::FromJson(j["skyColors"], &skyColors, &err))
    eng::Log::Warning("[World] bad sky colours: " + err);
}

// Builds the layer object with its sound and light children, plus a separate loading screen object
// that stays inactive until InstantiateWorld shows it. Returns the new WorldGeneration component;
// its later setup is done by Awake and Start.
WorldGeneration* WorldGeneration::CreateLayerObject() {
  auto* go = eng::GameObject::Create("WorldGeneration");
  auto* loading = eng::GameObject::Create("LoadingScreen");
  loading->SetActive(false);
  // The cave ambience, taken by the layer when it wakes; each arrival gives it the layer's loop.
  auto* cave = go->AddComponent<eng::AudioSource>();
  cave->playOnAwake = false;
  cave->loop = true;
  cave->volume = 0;  // the music player fades it in
  // The ambient light of the layer (its intensity is the layer step's).
  auto* ambient = go->AddComponent<eng::Light2D>();
  ambient->lightType = eng::Light2DType::Global;
  ambient->intensity = 0;
  auto* w = go->AddComponent<WorldGeneration>();
  w->ambientLight = ambient;
  // The names are the prefix followed by 0 up to kCaveDroneCount - 1.
  for (int i = 0; i < kCaveDroneCount; ++i) w->backgroundDrones.push_back(kCaveDronePrefix + std::to_string(i));
  // The earthquake rumble and the rain, looping silently until the layer step gives them a volume.
  auto loopSource = [go](const char* name, const char* clip) {
    auto* child = eng::GameObject::Create(name, go);
    auto* src = child->AddComponent<eng::AudioSource>();
    src->playOnAwake = false;
    src->clip = eng::AudioClip::Load(clip);
    src->loop = true;
    src->volume = 0;
    // If the clip could not be loaded, the source still exists but is not started, so both source
    // pointers are set either way.
    if (src->clip) src->Play();
    return src;
  };
  w->earthquakeSource = loopSource("EarthquakeSound", "Sounds/earthquakeloop");
  w->rainLoopSource = loopSource("RainSound", "Sounds/rainloop");
  eng::GameObject::Create("LayerOverlay", go)->AddComponent<LayerOverlay>()->sortingOrder = LayerOverlay::kSortingOrder;
  // An existing fluid manager is reused; its grid is reset per layer in InstantiateWorld.
  if (!FluidManager::main) eng::GameObject::Create("FluidManager")->AddComponent<FluidManager>();
  // These counts set the grid size in AllocateGrid. Start replaces them when the plaza is
  // requested.
  std::tie(w->chunkWidth, w->chunkHeight) = LayerChunkCounts();
  // The block palette gives the chunks their tiles, and so their colliders.
  w->tiles = BlockPalette::Build();
  w->loadingObject = loading;
  loading_picture::Build(*w, loading);
  w->crimsonParticle = CrimsonParticles::Build(go);
  return w;
}

// Sets up what the layer needs before Start: the shared world pointer, run settings, audio groups,
// items, recipes and layer data. The world pointer is set first, and the sound provider below
// reads it.
void WorldGeneration::Awake() {
  world = this;
  GlobalDark::CheckForDark();
  // Settings chosen earlier are kept; without any, the run uses the normal preset. This must come
  // before ApplyRunStart, which reads many of them.
  if (runSettings.empty()) runSettings = RunSettings::ToLookup(RunSettings::GetPreset("normal").presetValues);
  // The tutorial preference is a one-time request. It is cleared as soon as it is taken, so the
  // next world start is not a tutorial unless it is set again.
  if (ZQPrefs::GetInt("tutorial") > 0) {
    ZQPrefs::SetInt("tutorial", 0);
    biomeOverride = OverrideSceneType::Tutorial;
  }
  caveAudio = GetComponent<eng::AudioSource>();
  if (!skyMaterial) skyMaterial = std::make_shared<eng::Material>(kSkyShader);
  // Sounds played while a layer exists go through its mixer group.
  if (auto* mixer = eng::AudioMixer::Find(kWorldMixer)) {
    soundMixerGroup = mixer->FindGroup(kWorldMixerGroup);
    if (caveAudio) caveAudio->outputAudioMixerGroup = mixer->FindGroup(kAmbienceMixerGroup);
  }
  // The lambda looks at the world pointer on each call instead of capturing this layer, so it
  // follows a new layer and gives null when there is none.
  Sound::SetWorldMixerGroupProvider([] { return world ? world->soundMixerGroup : nullptr; });
  Item::SetupItems();
  Recipes::SetUpRecipes();
  timeSinceFinishedGeneration = 1000;
  LoadFootsteps();
  LoadGenerationData();
  ConsoleScript::CheckForConsole();
  // One temperature curve stands for one layer. With no curves the count is 0, and
  // InstantiateWorld then skips its depth limit.
  amountOfLayers = static_cast<int>(temperatureCurves.size());
}

// Rolls the per-layer random values, applies the run's settings and save, then starts the routine
// that builds the world. ApplyRunStart has to come before that routine, which depends on the depth
// and the run seed.
void WorldGeneration::Start() {
  // A seed that is already set is kept, so a run can be started with a chosen one.
  if (!runSeed) runSeed = eng::Random::global().DeriveSeed();
  eng::Physics2D::SetGravity(eng::Vector2{0, -55});
  earthquakeDelay = eng::Random::Range(240.0f, 1000.0f);
  skyColor = skyColors.Evaluate(eng::Random::value());
  // About three layers in ten get rain; the value is either 1 or 0, with nothing between.
  skyRainIntensity = eng::Random::value() < 0.3f ? 1.0f : 0.0f;
  if (skyMaterial) {
    skyMaterial->SetColor(kSkyTopColor, skyColor);
    skyMaterial->SetFloat(kSkyRainIntensity, skyRainIntensity);
  }
  ApplyRunStart();
  zqPlazaDirectRequested = ZQMultiplayerState::IsPlaza();
  plazaDirectWorld = false;
  // The plaza has a fixed size of 16 by 2 chunks and is built without the generation stages, hence
  // the negated flag passed to InstantiateWorld below. The size must be set before the routine
  // allocates the grid.
  if (zqPlazaDirectRequested) {
    chunkWidth = 16;
    chunkHeight = 2;
  }
  RadiationLine::Ensure();
  StartRoutine(InstantiateWorld(!zqPlazaDirectRequested));
}

void WorldGeneration::ApplyRunStart() {
  // Set ahead of TryLoadGame, so that whatever a loaded save puts here is not overwritten by the
  // debug depth.
  biomeDepth = debugStartDepth;
  biomeTitles.clear();
  // Titles are numbered from 1 while depth counts from 0: depth 0 uses the key "layertitle1".
  for (int i = 0; i < amountOfLayers; ++i) biomeTitles.push_back(Locale::GetOther("layertitle" + std::to_string(i + 1)));
  SaveSystem::TryLoadGame();
  if (GetRunSettingBool("unchipped")) SetUnchipped(true);
  // With a setting of 0.1 and a start depth of 3 this adds 0.3; a start at depth 0 adds nothing.
  trapRarityMultiplier += GetRunSettingFloat("trapincrease") * static_cast<float>(debugStartDepth);
  // A continued run saved on the first layer already carries these effects in its file.
  if (biomeDepth == 0 && !SaveSystem::loadedRun)
    if (Body* b = body()) ApplyFirstLayerRunSettings(*b);
  // Starting past the ascent (a debug start): the body carries the cargo, whole.
  if (debugStartDepth > 9)
    if (Body* b = body()) {
      b->EmbedCargo();
      b->Heal(false);
    }
  if (debugStartDepth == 11) SetUnchipped(true);
  // The setting is multiplied by 60, so 10 becomes 600.
  maxTimePerLayer = GetRunSettingFloat("timelimit") * 60;
  globalDecayRate = GetRunSettingFloat("itemdecayrate");
  bonusTemperatureOffset = GetRunSettingFloat("temperatureoffset");
  if (FluidManager::main) FluidManager::main->liquidPushing = GetRunSettingBool("liquidpushing");
  // Evaluated last because it reads the depth and the chip mode, which the save and the
  // SetUnchipped calls above can change.
  canStartMercRun = (ZQPrefs::GetInt("didbiopod") == 1 || ZQPrefs::GetInt("didescape") == 1) &&
                    biomeDepth == 0 && !unchippedMode && !GetRunSettingBool("endless") &&
                    biomeOverride == OverrideSceneType::None;
}

// Null while there is no main camera, so callers must check the result.
Body* WorldGeneration::body() const { return PlayerCamera::main ? PlayerCamera::main->body : nullptr; }

void WorldGeneration::SetUnchipped(bool unchipped) {
  // Back in chipped mode the line of sight may be off: nothing stays hidden.
  if (unchippedMode && !unchipped && PlayerCamera::main && PlayerCamera::main->LOSHole)
    PlayerCamera::main->LOSHole->ClearMask();
  unchippedMode = unchipped;
  if (PlayerCamera::main) PlayerCamera::main->SetUnchippedUI(unchipped);
  // Without the chip there is no armour readout: the health panel goes back to health mode.
  if (unchipped && WoundView::view && WoundView::view->armorMode) WoundView::view->ToggleMode();
}

// Depth is measured downward from the top of the grid, whose middle lies at y = 0. With a height
// of 320, a body at y = 100 is 160 - 100 = 60 deep. Without a body, y counts as 0 and the result
// is half the height.
float WorldGeneration::PlayerLayerDepthUnits() const {
  Body* b = body();
  float y = b && b->gameObject() ? b->transform().position().y : 0.0f;
  return std::floor(static_cast<float>(height) / 2) - y;
}

float WorldGeneration::RadlineLayerDepthUnits() const {
  const float y = RadiationLine::line ? RadiationLine::line->transform().position().y : 0.0f;
  return std::floor(static_cast<float>(height) / 2) - y;
}

std::string WorldGeneration::RadlineTotalDepthString() const {
  return eng::FormatNumber(Units::ConvertDistance(RadlineTotalDepthMeters()), "0") + Units::DistanceUnit(false);
}

std::string WorldGeneration::TotalDepthString() const {
  return eng::FormatNumber(Units::ConvertDistance(PlayerTotalDepthMeters()), "0") + Units::DistanceUnit(false);
}

// Adds the time of the current layer to the time kept from the save, so it also works with no
// world loaded.
float WorldGeneration::TotalRunTime() {
  return SaveSystem::savedRunTime + (world ? world->realTimeElapsed : 0.0f);
}

// One-time changes to the body for a new run. ApplyRunStart skips them for a loaded run, which
// would otherwise get the addiction component, the item and the prosthetics a second time.
void WorldGeneration::ApplyFirstLayerRunSettings(Body& b) {
  if (GetRunSettingBool("permanentaddiction") && b.gameObject()) {
    auto* pk = b.gameObject()->AddComponent<Painkillers>();
    pk->permanent = true;
    pk->opiateAmount = pk->opiateTolerance = pk->opiateReception = pk->actualOpiateReception = 40;
    eng::Vector3 at = b.transform().position();
    if (eng::GameObject* go = Utils::Create("heroin", at.x, at.y))
      if (Item* it = go->GetComponent<Item>()) b.AutoPickUpItem(it);
  }
  if (GetRunSettingBool("mindwiped")) {
    if (b.gameObject()) b.gameObject()->AddComponent<MindwipeScript>()->active = true;
    b.skills.INT = 0;
    b.skills.expINT = 0;
    // The boundaries are recalculated after the levels and experience are changed, here and in the
    // zero-skills case.
    b.skills.UpdateExpBoundaries();
  }
  if (GetRunSettingBool("zeroskills")) {
    b.skills.STR = b.skills.RES = b.skills.INT = 0;
    b.skills.expSTR = b.skills.expRES = b.skills.expINT = 0;
    b.skills.UpdateExpBoundaries();
  }
  if (GetRunSettingBool("amputee"))
    for (int i : {3, 6, 9, 12})
      if (Limb* l = b.limb(i)) l->AttachProsthetic(Item::PegLimbInfo(), true);
  if (GetRunSettingBool("blind")) {
    b.eyeGone = true;
    b.bothEyesGone = true;
    if (b.face) b.face->eyeTimeHealed = 500;  // long healed: the closed eyes, not fresh wounds
  }
}

// --- Loading progress ----------------------------------------------------------

void WorldGeneration::ZQSetLoadingProgress(float progress, const std::string& stageKey, bool allowReset) {
  float p = std::clamp(progress, 0.0f, 1.0f);
  // NaN compares false with everything, so clamp and max would let it through and it would be
  // stored as the progress.
  if (std::isnan(progress)) p = 0;
  if (!allowReset) p = std::max(p, zqLoadingProgress);
  zqLoadingProgress = p;
  if (!stageKey.empty()) {
    zqLoadingStageKey = stageKey;
    std::string text;
    try {
      text = Locale::GetOther(stageKey);
    } catch (...) {
      text.clear();
    }
    // An untranslated stage shows its key, whether the lookup threw or returned nothing.
    zqLoadingStageText = text.empty() ? stageKey : text;
  }
  // Raised on every call, even when the progress and stage are unchanged, so it counts updates and
  // not changes.
  ++zqLoadingRevision;
}

void WorldGeneration::ZQResetLoadingProgress(const std::string& stageKey) {
  ++zqLoadingRevision;
  zqLoadingProgress = 0;
  ZQSetLoadingProgress(0, stageKey, true);
}

// Passes the current key back in, so the bar reaches 1 without changing the stage.
void WorldGeneration::ZQCompleteLoadingProgress() { ZQSetLoadingProgress(1, zqLoadingStageKey, false); }

float WorldGeneration::ZQLoadingProgress() const { return std::clamp(zqLoadingProgress, 0.0f, 1.0f); }

std::string WorldGeneration::ZQLoadingStage() const {
  return IsBlank(zqLoadingStageText) ? zqLoadingStageKey : zqLoadingStageText;
}

void WorldGeneration::SetLoadingText(const std::string& localetext) {
  std::string text;
  try {
    text = Locale::GetOther(localetext);
  } catch (...) {
    text = localetext;
  }
  loadingText = text;
}

void WorldGeneration::SetLoadingTextNoLocale(const std::string& text) { loadingText = text; }

void WorldGeneration::TraceTutorialGeneration(const std::string& stage) const {
  if (biomeOverride == OverrideSceneType::Tutorial) eng::Log::Info("[Tutorial] " + stage);
}

// --- Pipeline --------------------------------------------------------------------

void WorldGeneration::AllocateGrid() {
  width = chunkWidth * CHUNKSIZE;
  height = chunkHeight * CHUNKSIZE;
  worldBlocks.assign(static_cast<size_t>(width) * height, 0);
}

// Each value is xored in and then multiplied, so the order of the cells affects the result. The
// dimensions go in first, so that grids with the same cells but another shape, such as 2 by 8 and
// 4 by 4, feed it different input.
uint64_t WorldGeneration::GridHash() const {
  uint64_t h = 1469598103934665603ULL;
  auto mix = [&](uint64_t v) {
    h ^= v;
    h *= 1099511628211ULL;
  };
  mix(width);
  mix(height);
  for (uint16_t b : worldBlocks) mix(b);
  return h;
}

// Clears the state of the previous layer, creates the chunks, then either starts GenerateWorld or
// finishes with an ungenerated world. Each co_await hands a frame back to the engine, so other
// code can run while the layer is half built; generatingWorld and instantiatingWorld mark that
// time.
eng::Routine WorldGeneration::InstantiateWorld(bool generate) {
  ZQResetLoadingProgress(kStageInstantiating);
  if (loadingObject) loadingObject->SetActive(true);
  SetLoadingText(kStageInstantiating);
  // With 10 layers, a depth of 10 or more becomes 9. This comes before the seeding below, which
  // uses the depth.
  if (amountOfLayers > 0 && biomeDepth >= amountOfLayers) biomeDepth = amountOfLayers - 1;
  if (!runSeed) runSeed = eng::Random::global().DeriveSeed();
  // The layer's random stream depends on the run seed, depth and endless loop count, so the same
  // three values give the same seed. It is closed by End on each way out: after the last stage, on
  // a failed one, or below when nothing is generated.
  layerRandom.Begin(LayerRandom::LayerSeed(*runSeed, biomeDepth, endlessLoops));
  instantiatingWorld = true;
  generatingWorld = true;
  AllocateGrid();
  if (RadiationLine::line) RadiationLine::line->Deactivate();
  if (FluidManager::main) FluidManager::main->ResetGrid();
  // The backdrops of the previous layer went with its chunks.
  backgrounds.clear();
  backgroundPaths.clear();
  wallHolesPlaced = 0;
  chipSiteCell.reset();
  chipItemId.clear();
  // The sprites are destroyed before the list is cleared, since the entries are what is used to
  // reach them.
  for (auto& d : blockDamages) d.DestroySprite();
  blockDamages.clear();
  generationError.clear();
  instantiatedColumns = 0;
  co_await GenerationFrame();

  // The chunk objects are created together; the loading bar still advances
  // one chunk column per frame so the screen keeps drawing.
  InstantiateChunks();
  // At least 1, so the division below cannot be by zero.
  const float columns = static_cast<float>(std::max<uint32_t>(chunkWidth, 1));
  for (uint32_t w = 0; w < chunkWidth; ++w) {
    ++instantiatedColumns;
    // Chunk creation fills the first 12 percent of the bar: with 16 columns, the fourth gives 4 /
    // 16 * 0.12 = 0.03.
    ZQSetLoadingProgress(static_cast<float>(w + 1) / columns * 0.12f, kStageInstantiating, false);
    co_await GenerationFrame();
  }
  ZQSetLoadingProgress(0.12f, generate ? kStagePreprocessing : kStageInstantiating, false);
  // The plaza has no later stages to advance the bar, so it is filled here. The request flag is
  // then turned into the lasting plazaDirectWorld flag.
  if (!generate && zqPlazaDirectRequested) {
    ZQSetLoadingProgress(1, kStageInstantiating, false);
    co_await GenerationFrame();
    plazaDirectWorld = true;
    zqPlazaDirectRequested = false;
  }
  generatingWorld = false;
  instantiatingWorld = false;
  if (loadingObject) loadingObject->SetActive(false);
  UpdateChunkVisibility();
  hasRagdolled = false;
  if (generate) {
    StartRoutine(GenerateWorld());
  } else {
    if (loadingObject) loadingObject->SetActive(false);
    layerRandom.End();
  }
}

// Shared end of every failed stage. It reports the message in the log, the loading text and an
// alert, clears the busy flags and closes the random stream. What the earlier stages built is left
// in place.
void WorldGeneration::AbortGeneration(const std::string& stageName, const std::string& message) {
  eng::Log::Error("[World] Generation stopped in " + stageName + ": " + message);
  generationError = message;
  const std::string shown = "Generation failed: " + message;
  SetLoadingTextNoLocale(shown);
  if (PlayerCamera::main) PlayerCamera::main->DoAlert(shown, true);
  generatingWorld = false;
  instantiatingWorld = false;
  if (loadingObject) loadingObject->SetActive(false);
  layerRandom.End();
  TraceTutorialGeneration("failed");
}

// An exception thrown inside a stage surfaces at the co_await and is turned into a message here.
// The result goes out through the failed pointer, which refers to a local of GenerateWorld; that
// local lives on while GenerateWorld waits for this routine.
eng::Routine WorldGeneration::RunStage(const char* stageName, eng::Routine stage, bool* failed) {
  std::string error;
  try {
    co_await stage;
  } catch (const std::exception& e) {
    error = e.what();
    // An empty string means success below, so an exception without text needs a substitute.
    if (error.empty()) error = "unknown error";
  } catch (...) {
    error = "unknown error";
  }
  if (!error.empty()) {
    *failed = true;
    AbortGeneration(stageName, error);
  }
}

// Runs the stages strictly in order, each one awaited before the next starts. After each stage the
// failed flag is checked, and AbortGeneration has by then already cleaned up, so returning is
// enough.
eng::Routine WorldGeneration::GenerateWorld() {
  bool failed = false;
  if (loadingObject) loadingObject->SetActive(true);
  generatingWorld = true;
  // A full bar left by an earlier load may drop back to 0.12; a partly filled one may not.
  ZQSetLoadingProgress(0.12f, kStagePreprocessing, zqLoadingProgress >= 0.999f);
  TraceTutorialGeneration("WorldPreprocess");
  co_await RunStage("WorldPreprocess", WorldPreprocess(), &failed);
  if (failed) co_return;

  ZQSetLoadingProgress(0.18f, kStageBackground, false);
  TraceTutorialGeneration("WorldCreateBackground");
  co_await RunStage("WorldCreateBackground", WorldCreateBackground(), &failed);
  if (failed) co_return;

  // Terrain has the largest share of the bar, from 0.28 to 0.64.
  ZQSetLoadingProgress(0.28f, kStageTerrain, false);
  TraceTutorialGeneration("WorldGenerateTerrain");
  co_await RunStage("WorldGenerateTerrain", WorldGenerateTerrain(), &failed);
  if (failed) co_return;

  ZQSetLoadingProgress(0.64f, kStageBorders, false);
  TraceTutorialGeneration("WorldGenerateWorldBorders");
  co_await RunStage("WorldGenerateWorldBorders", WorldGenerateWorldBorders(), &failed);
  if (failed) co_return;

  ZQSetLoadingProgress(0.69f, kStageColliders, false);
  TraceTutorialGeneration("WorldPlaceChip");
  co_await RunStage("WorldPlaceChip", WorldPlaceChip(), &failed);
  if (failed) co_return;

  // No stage runs here; the frame lets the new text be drawn before the work that follows.
  SetLoadingText(kStageColliders);
  co_await GenerationFrame();

  ZQSetLoadingProgress(0.76f, kStagePlacingPlayer, false);
  TraceTutorialGeneration("WorldPlacePlayer");
  UpdateWorld();
  co_await RunStage("WorldPlacePlayer", WorldPlacePlayer(), &failed);
  if (failed) co_return;

  ZQSetLoadingProgress(0.82f, kStagePlacingEntities, false);
  TraceTutorialGeneration("WorldPlaceEntities");
  co_await RunStage("WorldPlaceEntities", WorldPlaceEntities(), &failed);
  if (failed) co_return;

  ZQSetLoadingProgress(0.94f, kStagePlacingEntities, false);
  TraceTutorialGeneration("FinishWorldGeneration");
  co_await RunStage("FinishWorldGeneration", FinishWorldGeneration(), &failed);
  if (failed) co_return;
  layerRandom.End();
  TraceTutorialGeneration("complete");
}

eng::Routine WorldGeneration::WorldPlaceEntities() {
  SetLoadingText(kStagePlacingEntities);
  // The body height is taken once and held until the layer is populated, across the frame break.
  // Resetting it first also drops a value left behind when an earlier placement threw before
  // reaching the last line.
  placementBodyY.reset();
  placementBodyY = PlacementBodyY();
  co_await GenerationFrame();
  PopulateLayer();
  placementBodyY.reset();
}
