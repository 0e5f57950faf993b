// The per-frame layer step: the layer clock and the radiation front, the
// earthquake cycle, the fungal rain, the physics step, the air temperature,
// the chunk window, snow, the mercenary ball, the chip, the exits at the
// bottom (or the ascent's top), the wrong-way check and the ambient light.
#include <algorithm>
#include <cmath>

#include "additions/SteamManager.h"
#include "body/Body.h"
#include "body/Limb.h"
#include "core/ConsoleScript.h"
#include "core/Sound.h"
#include "core/Utils.h"
#include "creatures/RadiationLine.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRectTransform.h"
#include "world/LoadingPicture.h"
#include "engine/core/Time.h"
#include "engine/noise/Noise.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Light2D.h"
#include "items/Item.h"
#include "player/DeathScreen.h"
#include "player/PlayerCamera.h"
#include "port/runtime/ZQGraphicsModeConfig.h"
#include "port/runtime/ZQGraphicsQuality.h"
#include "port/touch/ZQHaptics.h"
#include "world/RunSettingSlots.h"
#include "world/WorldGeneration.h"
#include "run/MusicManager.h"

namespace {
// Moves `v` toward `target` by at most `step`, stopping exactly on it.
float MoveTowards(float v, float target, float step) {
  // A step that would reach or pass the target lands on it: from 0.95 toward 1 with a step of 0.1
  // the result is 1, not 1.05.
  if (std::fabs(target - v) <= step) return target;
  return v + (target > v ? step : -step);
}

// A uniform draw below rate x dt, the form every per-frame chance takes here.
bool ChanceThisFrame(float rate, float dt) { return dt > 0 && eng::Random::value() / dt < rate; }

// Both layer numbers are compared with biomeDepth.
constexpr int kRainLayer = 6;
constexpr int kSnowLayer = 5;
// Snow builds up only while the body's own temperature is below this; the air temperature plays no
// part in the test.
constexpr float kSnowTemperature = 32.5f;
}  // namespace

// Factories of the two cutscenes that can end the ascent. TickExits picks one and tests it before
// calling, so an unset provider simply starts no cutscene.
std::function<eng::Routine(WorldGeneration&)> WorldGeneration::mercEndingProvider;
std::function<eng::Routine(WorldGeneration&)> WorldGeneration::surfaceBreachProvider;

// Runs the steps of one frame in a fixed order. The earthquake may change blocks before the chunk
// window is refreshed, and TickTemperature advances timeSinceFinishedGeneration before
// TickWrongWay reads it, so keep both pairs in this order when adding a step.
void WorldGeneration::Update() {
  const float dt = eng::Time::deltaTime();
  TickClocks(dt);
  TickEarthquakes(dt);
  TickRain(dt);
  TickPhysicsStep();
  TickTemperature(dt);
  RefreshChunkWindow(CameraPosition());
  TickLoadingScreen();
  TickSnow(dt);
  TickMercBall();
  TickChip();
  TickExits();
  TickWrongWay();
  UpdateAmbientLight();
}

// realTimeElapsed grows by unscaled time and so ignores the time scale, while layerTimeSpent
// follows the scaled clock and runs faster when the game is sped up.
void WorldGeneration::TickClocks(float dt) {
  realTimeElapsed += eng::Time::unscaledDeltaTime();
  layerTimeSpent += dt;
  // The `active` test keeps Activate from being called again on later frames, since layerTimeSpent
  // stays over the limit. Override scenes, layers deeper than 8 and unchipped runs get no
  // radiation front from here.
  if (layerTimeSpent > maxTimePerLayer && RadiationLine::line && !RadiationLine::line->active &&
      biomeOverride == OverrideSceneType::None && biomeDepth <= 8 && !unchippedMode)
    RadiationLine::line->Activate();
}

// Two timers drive the cycle: earthquakeDelay counts down to the next quake and earthquakeTime
// holds what is left of the current one. The intensity follows earthquakeTime gradually, and the
// shaking, falling blocks, haptics and sound all scale with that intensity.
void WorldGeneration::TickEarthquakes(float dt) {
  Body* b = body();
  earthquakeDelay -= dt;
  // The delay goes on falling while the body sleeps, so a quake that came due during sleep starts
  // on the first frame after waking.
  if (earthquakeDelay < 0 && biomeOverride == OverrideSceneType::None && !(b && b->sleeping) && biomeDepth <= 9) {
    // One quake in ten strikes at full strength at once, with a drone, a heavy shake and a scream.
    // The others build up through MoveTowards below.
    if (eng::Random::value() < 0.1f) {
      earthquakeIntensity = 1;
      if (MusicManager::main) MusicManager::main->StartDrone(MusicManager::kEarthquakeDrone);
      if (PlayerCamera::main) PlayerCamera::main->shaker.Shake(350);
      if (b) {
        b->Scream();
        b->eyePanicTime = 0.5f;
        b->eyeScareTime = 2;
      }
      Sound::Play("instantearthquake", {0, 0}, true);
    }
    // The setting stretches or shrinks the whole range: at 0.5 the next delay falls between 300
    // and 875 seconds.
    earthquakeDelay = eng::Random::Range(600.0f, 1750.0f) * GetRunSettingFloat("timebetweenearthquakes");
    if (allowEarthquakes) earthquakeTime = eng::Random::Range(3.0f, 25.0f);
    // Time goes back to normal speed whenever the delay runs out, so a sped-up game does not race
    // through the event.
    eng::Time::SetTimeScale(1);
  }
  earthquakeTime -= dt;
  // The intensity changes by 0.1 a second, so a full rise takes ten seconds. A quake of 3 seconds
  // peaks near 0.3 and then fades, while one of 25 seconds reaches 1 and holds it.
  earthquakeIntensity = MoveTowards(earthquakeIntensity, earthquakeTime > 0 ? 1.0f : 0.0f, 0.1f * dt);
  ZQHaptics::Earthquake(earthquakeIntensity);
  if (earthquakeIntensity > 0 && b && b->gameObject()) {
    // The rate is per second whatever the frame rate: at dt 0.02 the chance is 0.16 a frame, which
    // over 50 frames gives about 8 jolts.
    if (ChanceThisFrame(8, dt)) {
      if (PlayerCamera::main) PlayerCamera::main->shaker.Shake(earthquakeIntensity * 20);
      if (b->standing) {
        // A standing body is pushed through its main rigidbody, 2.5 times as hard when it is on
        // the ground.
        if (b->rb)
          b->rb->SetVelocity(b->rb->velocity() +
                             eng::Random::insideUnitCircle() * earthquakeIntensity * 10 * (b->grounded ? 2.5f : 1.0f));
      } else {
        // Drawn once and shared by the limbs, so a body that is not standing is thrown as a whole
        // instead of having its limbs pulled in different directions.
        const eng::Vector2 kick = eng::Random::insideUnitCircle() * earthquakeIntensity * 10;
        for (Limb* l : b->limbs)
          if (l && l->rb) l->rb->SetVelocity(l->rb->velocity() + kick);
      }
    }
    // Up to 16 blocks a second are removed at full intensity and about 4 at an intensity of 0.25.
    if (ChanceThisFrame(earthquakeIntensity * 16, dt)) {
      // The point in the unit circle is scaled by 5 to 30, so the block lies within 30 units of
      // the body and may be right beside it.
      const eng::Vector2 off = eng::Random::insideUnitCircle() * eng::Random::Range(5.0f, 30.0f);
      const eng::Vector3 p = b->transform().position();
      // World positions have their origin in the middle of the grid. Adding the floored half size
      // turns them into cell coordinates: with a width of 101, x = -50 is column 0.
      const float hx = std::floor(static_cast<float>(width) / 2), hy = std::floor(static_cast<float>(height) / 2);
      SetBlock(eng::Vector2Int{static_cast<int>(p.x + off.x + hx), static_cast<int>(p.y + off.y + hy)}, 0);
      ZQHaptics::EarthquakeDebris(earthquakeIntensity);
    }
    // Renewed each frame while the quake is strong, so the scared look lasts about a second after
    // the intensity drops to one half.
    if (earthquakeIntensity > 0.5f) b->eyeScareTime = 1;
  }
  if (earthquakeSource) earthquakeSource->volume = earthquakeIntensity;
}

// Fills the map that SampleRainMap reads; until it has run, the sampler returns 0 and no rain
// falls.
void WorldGeneration::BuildRainMap() {
  // Soft clouds of rain with dry gaps between them, fixed for the layer.
  // Seeded from the layer's own seed, not drawn from the build's stream: the
  // terrain built after it stays what the seed gives.
  const uint32_t seed = LayerRandom::LayerSeed(runSeed.value_or(0), biomeDepth, endlessLoops) ^ 0x5EEDu;
  eng::Noise noise;
  // The mask clears the top bit, so the unsigned seed fits a non-negative int.
  noise.SetSeed(static_cast<int>(seed & 0x7FFFFFFF));
  noise.SetFrequency(0.12f);
  fungalRainMap.assign(static_cast<size_t>(kRainMapSize) * kRainMapSize, 0);
  // The scale and offset widen the wet parts and cut the rest to dry: noise of 0.5 or more gives
  // full rain (0.5 x 1.4 + 0.3 = 1), 0 gives 0.3, and anything below about -0.21 gives none.
  for (int y = 0; y < kRainMapSize; ++y)
    for (int x = 0; x < kRainMapSize; ++x)
      fungalRainMap[static_cast<size_t>(y) * kRainMapSize + x] =
          std::clamp(noise.GetNoise(static_cast<float>(x), static_cast<float>(y)) * 1.4f + 0.3f, 0.0f, 1.0f);
}

// Blends the four map cells around `uv`, where 0 to 1 spans the map from its first to its last
// cell, so the rain changes smoothly as the body moves.
float WorldGeneration::SampleRainMap(eng::Vector2 uv) const {
  // A map that was not built or has another size counts as dry, which also keeps the lookups below
  // inside the vector.
  if (fungalRainMap.size() != static_cast<size_t>(kRainMapSize) * kRainMapSize) return 0;
  const float fx = std::clamp(uv.x, 0.0f, 1.0f) * (kRainMapSize - 1);
  const float fy = std::clamp(uv.y, 0.0f, 1.0f) * (kRainMapSize - 1);
  const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
  // At uv 1 the first cell is already the last one, so its neighbour is clamped to the same cell
  // and the read stays in bounds.
  const int x1 = std::min(x0 + 1, kRainMapSize - 1), y1 = std::min(y0 + 1, kRainMapSize - 1);
  const float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
  auto at = [&](int x, int y) { return fungalRainMap[static_cast<size_t>(y) * kRainMapSize + x]; };
  // Blend along x on both rows, then along y between them: cells of 0 and 0.4 with tx 0.25 give
  // 0.1.
  const float bottom = at(x0, y0) + (at(x1, y0) - at(x0, y0)) * tx;
  const float top = at(x0, y1) + (at(x1, y1) - at(x0, y1)) * tx;
  return bottom + (top - bottom) * ty;
}

// The intensity is cleared first and set again only when it rains on the body, so leaving the
// layer or losing the body silences the loop and clears rainAlpha in the same frame.
void WorldGeneration::TickRain(float dt) {
  fungusRainIntensity = 0;
  Body* b = body();
  if ((biomeDepth == kRainLayer || forceRain) && b && b->gameObject() && width > 0 && height > 0) {
    const eng::Vector3 p = b->transform().position();
    // Truncated to a whole cell, so the rain strength changes only when the body enters another
    // cell.
    const float cx = std::trunc(p.x + std::floor(static_cast<float>(width) / 2));
    const float cy = std::trunc(p.y + std::floor(static_cast<float>(height) / 2));
    const float r = SampleRainMap({cx / static_cast<float>(width), cy / static_cast<float>(height)});
    fungusRainIntensity = r;
    // Rain only raises wetness, by one point a second, up to a ceiling set by its strength: at r =
    // 0.6 it stops at 60, and a wetter body is left as it is.
    if (b->wetness < 100 * r) b->wetness = MoveTowards(b->wetness, 100 * r, dt);
    b->dirtyness = MoveTowards(b->dirtyness, 0, dt * r);
    // New droplets wait until the last ones have nearly faded; then the chance is about r per
    // second.
    if (PlayerCamera::main && PlayerCamera::main->dropletAmount <= 0.05f && eng::Random::value() < dt * r)
      PlayerCamera::main->SetDroplets(eng::Color::white());
  }
  rainAlpha = fungusRainIntensity;
  if (rainLoopSource) rainLoopSource->volume = fungusRainIntensity;
}

// The fast step needs both a time scale of at least 5 and a fully black death screen. It is
// decided anew each frame, so the normal step returns as soon as either condition ends.
void WorldGeneration::TickPhysicsStep() {
  const bool black = PlayerCamera::main && DeathScreen::main && DeathScreen::main->blackAmount >= 1;
  eng::Time::SetFixedDeltaTime(eng::Time::timeScale() >= 5 && black ? kFastPhysicsStep : kPhysicsStep);
}

// The timer grows before the early return because TickWrongWay depends on it, even when no
// temperature curve is selected. An index outside the curves leaves ambientTemperature at its last
// value.
void WorldGeneration::TickTemperature(float dt) {
  timeSinceFinishedGeneration += dt;
  if (currentTempCurve < 0 || currentTempCurve >= static_cast<int>(temperatureCurves.size())) return;
  // The curve runs on the scene's time, across layers; the offsets (modifiers,
  // the run setting) warm or cool the air itself.
  ambientTemperature = temperatureCurves[static_cast<size_t>(currentTempCurve)].Evaluate(eng::Time::timeSinceLevelLoad()) +
                       temperatureOffset + bonusTemperatureOffset;
}

// Animates the loading picture while the world is generated or instantiated. Once both flags are
// off it resets the picture's timer and stops the pod sound, then does nothing more.
void WorldGeneration::TickLoadingScreen() {
  if (!generatingWorld && !instantiatingWorld) {
    genTimePassed = 0;
    if (genPodSource && genPodSource->isPlaying()) genPodSource->Stop();
    return;
  }
  // The code below indexes the parts directly and the per-layer lists up to 11, so it waits until
  // these are all filled.
  if (genRects.size() < static_cast<size_t>(loading_picture::kParts) || podImages.empty() ||
      layerGenerationImages.size() < 12 || layerGenerationCharColors.size() < 12)
    return;
  for (eng::ui::RectTransform* r : genRects)
    if (!r) return;
  // The result is null for a part without an Image, so callers test it before use.
  auto image = [&](int i) { return genRects[static_cast<size_t>(i)]->GetComponent<eng::ui::Image>(); };
  // Parts 0 and 2 stay visible in both cases; the flag decides about the rest.
  auto show = [&](bool others) {
    for (size_t i = 0; i < genRects.size(); ++i)
      genRects[i]->gameObject()->SetActive(i == 0 || i == 2 || others);
  };
  const bool overrideLayer = biomeOverride != OverrideSceneType::None;
  // Clamped to the twelve entries checked above. Override scenes use entry 11 whatever their
  // depth.
  const size_t depth = static_cast<size_t>(std::clamp(biomeDepth, 0, 11));
  Body* b = body();
  // The first half of podImages serves the first layer and the second half the later ones, both
  // ordered by character type: with 6 pictures, type 1 uses picture 1 and then picture 4.
  const int half = static_cast<int>(podImages.size()) / 2;
  // The inner max keeps the upper bound from going below the lower one when there is a single
  // picture and `half` is 0.
  const int charType = std::clamp(b ? b->charType : 0, 0, std::max(half - 1, 0));
  eng::ui::Image* pod = image(2);
  if (biomeDepth != 0 || overrideLayer) {
    // A later layer: the character on its way down, in the layer's tint.
    genRects[2]->SetAnchoredPosition({0, 0});
    if (pod) {
      pod->sprite = podImages[static_cast<size_t>(std::min(charType + half, static_cast<int>(podImages.size()) - 1))];
      pod->color = layerGenerationCharColors[overrideLayer ? 11 : depth];
    }
    show(false);
  } else {
    // The first layer: the pod falls, shaking, the walls rushing past.
    genTimePassed += eng::Time::unscaledDeltaTime();
    // One draw moves parts 1 and 2 together, so they shake as a unit.
    const float x = loading_picture::Jitter(-9, 0);
    genRects[1]->SetAnchoredPosition({x, 0});
    genRects[2]->SetAnchoredPosition({x, 0});
    const float h = genRects[4]->rect().height;
    genRects[4]->SetAnchoredPosition({0, loading_picture::Jitter(-0.4f, 0.4f) * h});
    if (pod) {
      pod->sprite = podImages[static_cast<size_t>(charType)];
      pod->color = eng::Color::white();
    }
    // Started only when silent; calling Play each frame would keep restarting the sound.
    if (genPodSource && !genPodSource->isPlaying()) genPodSource->Play();
    show(true);
  }
  if (eng::ui::Image* back = image(0)) back->sprite = layerGenerationImages[overrideLayer ? 11 : depth];
}

// Snow covers a cold body completely in 80 seconds (1 / 0.0125) and goes again in 50 (1 / 0.02),
// whether the body warmed up or left the snow layer.
void WorldGeneration::TickSnow(float dt) {
  Body* b = body();
  if (!b) return;
  if (biomeDepth == kSnowLayer && b->temperature < kSnowTemperature)
    b->snowAmount = MoveTowards(b->snowAmount, 1, 0.0125f * dt);
  else
    b->snowAmount = MoveTowards(b->snowAmount, 0, 0.02f * dt);
}

// Places the ball once per spawnedMercBall flag, when the body has come down below a fifth of the
// half height above the middle: in a world 400 high, below y = 40.
void WorldGeneration::TickMercBall() {
  Body* b = body();
  if (!canStartMercRun || spawnedMercBall || generatingWorld || !b || !b->gameObject()) return;
  const eng::Vector3 p = b->transform().position();
  if (p.y >= 0.2f * std::floor(static_cast<float>(height) / 2)) return;
  spawnedMercBall = true;
  // The ball appears 25 units below the body, and the block circle is generated around that point
  // before the ball is created there.
  const eng::Vector2 at{p.x, p.y - 25};
  GenerateBlockCircle(at, 6, 0, 1, 1, true, false, false);
  Utils::Create("techball", at.x, at.y, eng::Random::Range(0.0f, 360.0f));
}

// Acts once, when the chip has been given a parent: the camera's chip height is reset and the
// pointer dropped, so later frames return at the first test.
void WorldGeneration::TickChip() {
  if (!chip || !chip->transform().parent()) return;
  if (PlayerCamera::main) PlayerCamera::main->chipHeight.reset();
  chip = nullptr;
}

// Ordinary layers end when the body falls below BottomExitY, while layer 10 is climbed and ends
// near its top. Layer 9 and the tutorial have no exit here.
void WorldGeneration::TickExits() {
  Body* b = body();
  if (savePanelShown || doingRegen || generatingWorld || !worldExists()) return;
  if (biomeOverride == OverrideSceneType::Tutorial || biomeDepth == 9 || !b || !b->alive() || !b->gameObject()) return;
  const float y = b->transform().position().y;
  bool reached = false;
  if (biomeDepth != 10) {
    if (y < BottomExitY()) {
      reached = true;
      ShowSavePanel(true);
      b->forceWalk = true;
    }
  } else if (y > std::floor(static_cast<float>(height) / 2) - 5) {
    reached = true;
    // The body can stay past the line for many frames; the stored coroutine keeps the cutscene
    // from starting again.
    if (!cutsceneCoroutine) {
      Item* scarf = nullptr;
      // Having the scarf selects the mercenary ending, otherwise the surface breach plays. The
      // reference avoids copying the provider.
      const auto& provider = b->FindByIdThorough("mercscarf", scarf) ? mercEndingProvider : surfaceBreachProvider;
      if (provider) cutsceneCoroutine = StartRoutine(provider(*this));
    }
  }
  // Awarded at either kind of exit, provided the body has not ragdolled.
  if (reached && !hasRagdolled) SteamManager::TryUnlockAchievement("LIGHTFOOTED", false);
}

// Detects a body leaving upward: within 4 units of the top and rising faster than a quarter of its
// jump speed, so above 3 for a jumpSpeed of 12. The five-second wait leaves out movement right
// after generation.
void WorldGeneration::TickWrongWay() {
  Body* b = body();
  if (!b || !b->gameObject() || !b->rb) return;
  if (b->transform().position().y > std::floor(static_cast<float>(height) / 2) - 4 && timeSinceFinishedGeneration > 5 &&
      biomeDepth <= 9 && b->rb->velocity().y > b->jumpSpeed / 4)
    SteamManager::TryUnlockAchievement("WRONGWAY", false);
}

// Settings 1 and 2 give a dim and a brighter ambient light, and any other value none. Full bright
// or the loss of both eyes replaces that value with 0.7.
void WorldGeneration::UpdateAmbientLight() {
  const int setting = RunSettingInt<"ambientlight">();  // every frame
  float intensity = setting == 1 ? 0.12f : setting == 2 ? 0.4f : 0.0f;
  Body* b = body();
  if ((ConsoleScript::instance && ConsoleScript::instance->fullBright) || (b && b->bothEyesGone)) intensity = 0.7f;
  // The other graphics mode has a minimum brightness, lower on weak devices. Taking the max means
  // it can lift a dark setting but never dims a brighter one.
  if (!ZQGraphicsModeConfig::UseNewGraphics()) intensity = std::max(intensity, ZQGraphicsQuality::LowSpec() ? 0.34f : 0.46f);
  ambientLightIntensity = intensity;
  // At zero intensity the light is switched off altogether, and it comes back on as soon as the
  // value rises.
  if (auto* light = GetComponent<eng::Light2D>()) {
    light->intensity = intensity;
    light->SetEnabled(intensity > 0);
  }
}
