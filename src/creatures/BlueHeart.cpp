/*
 * Drives the heart from Update, which measures the distance to the player each frame and derives
 * the camera pull, music volume, beat, glow and shaking from it. Once canStartCutscene holds,
 * Update locks the player's movement and starts Cutscene, which runs alongside it. The two share
 * origPos and pulseSpeedAdd: the routine raises them and Update turns them into position and
 * tempo. The routine ends by destroying the heart, then restarts the world or embeds the cargo,
 * and unlocks movement.
 */
#include "creatures/BlueHeart.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "additions/SteamManager.h"
#include "body/Body.h"
#include "body/BodyServices.h"
#include "core/Locale.h"
#include "core/Sound.h"
#include "core/Utils.h"
#include "creatures/HazardKit.h"
#include "creatures/Observer.h"
#include "creatures/Talker.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Light2D.h"
#include "engine/render/SpriteRenderer.h"
#include "player/PlayerCamera.h"
#include "run/MusicManager.h"
#include "world/BuildingEntity.h"
#include "world/WorldGeneration.h"
#include "port/touch/ZQHaptics.h"

BlueHeart* BlueHeart::main = nullptr;

namespace {

// Thresholds on b convert to units through this: 0.06 is 30, 0.075 is 37.5 and 0.5 is 250.
constexpr float kDistanceScale = 500;  // b: the distance to the player over this
constexpr float kWaveSpeed = 50;       // glow wave radius per second since the beat
constexpr int kWaveDiameter = 33;      // pixels of the wave's ring picture

void SayKey(Body* body, const std::string& key, bool resetTalkTimer) {
  if (auto* t = body ? body->GetComponent<Talker>() : nullptr)
    t->Talk(Locale::GetCharacter(key), nullptr, false, resetTalkTimer);
}

void Flat(const char* clip, float volume = 1) { Sound::Play(clip, {}, true, false, nullptr, volume, 1, true, true); }

eng::SpritePtr HeartPicture() {
  return hazard::Picture({"..bbb...bbb..", ".bcccb.bcccb.", "bccwccbcccccb", "bcwwccccccccb", "bcccccccccccb",
                          ".bcccccccccb.", "..bcccccccb..", "...bcccccb...", "....bcccb....", ".....bcb.....",
                          "......b......"});
}

// A thin cyan ring: the wave the heart sends out with each beat.
eng::SpritePtr WavePicture() {
  std::vector<std::string> rows(kWaveDiameter, std::string(kWaveDiameter, '.'));
  const float c = (kWaveDiameter - 1) * 0.5f;
  for (int y = 0; y < kWaveDiameter; ++y)
    for (int x = 0; x < kWaveDiameter; ++x) {
      const float r = std::hypot(x - c, y - c);
      // The centre is at 16, so pixels more than 14.5 and at most 16 away are kept. In the middle
      // row, x = 0 and x = 1 are drawn and x = 2 is not.
      if (r <= c && r > c - 1.5f) rows[size_t(y)][size_t(x)] = 'c';
    }
  return hazard::Picture(rows);
}

eng::GameObject* Build(const eng::TemplateContext& ctx) {
  auto* go = eng::GameObject::Create("BlueHeart", ctx.parent);
  // Stays inactive while it is put together and is switched on once mat and wave are set.
  go->SetActive(false);
  auto* sr = go->AddComponent<eng::SpriteRenderer>();
  sr->sprite = HeartPicture();
  sr->sortingOrder = 5;
  auto* light = go->AddComponent<eng::Light2D>();
  light->color = {0.3f, 0.85f, 1, 1};
  light->intensity = 3;
  light->pointLightOuterRadius = 14;
  auto* heart = go->AddComponent<BlueHeart>();
  heart->mat = eng::Material::Create("Special/BlueHeartGlow");
  auto* waveGo = eng::GameObject::Create("Wave", go);
  heart->wave = waveGo->AddComponent<eng::SpriteRenderer>();
  heart->wave->sprite = WavePicture();
  heart->wave->sortingOrder = 4;
  // Alpha 0 hides the ring until Glow gives it a colour.
  heart->wave->color = {0, 1, 1, 0};
  go->SetActive(true);
  return go;
}

}  // namespace

void BlueHeart::RegisterTemplate() {
  // The check makes repeated calls harmless.
  if (!eng::Templates::Exists(kTemplate)) eng::Templates::Register(kTemplate, Build);
}

void BlueHeart::Awake() { main = this; }

void BlueHeart::OnDestroy() {
  // Clears the pointer only if it is still this heart, so destroying an older one does not wipe
  // out a newer one.
  if (main == this) main = nullptr;
}

void BlueHeart::Start() {
  // The resting position. Update rebuilds the transform from it every frame, so to move the heart,
  // change origPos and not the transform.
  origPos = hazard::Pos2(transform());
  if (!light) light = GetComponent<eng::Light2D>();
}

// The cheap checks run before the line cast. Triggers, disabled colliders and the heart's own
// collider do not block the line.
bool BlueHeart::canStartCutscene() const {
  Body* body = hazard::PlayerBody();
  if (!body || !body->standing) return false;
  const eng::Vector2 here = hazard::Pos2(transform()), at = hazard::Pos2(body->transform());
  if (eng::Vector2::Distance(here, at) >= kStartDistance) return false;
  // Beside it means in its chamber: a wall or the shut reinforced door between them keeps it waiting.
  for (const eng::RaycastHit2D& h : eng::Physics2D::LinecastAll(here, at, eng::LayerMask::GetMask({"Ground", "Descriptor"})))
    if (h.collider && !h.collider->isTrigger() && h.collider->enabled() && &h.collider->transform() != &transform())
      return false;
  return true;
}

void BlueHeart::Pulse() {
  pulseTime = kPulseInterval;
  timeSincePulsed = 0;
}

void BlueHeart::RemoveTraps() {
  didTrapRemoval = true;
  const eng::Vector2 p = hazard::Pos2(transform());
  // The area from (x - 64, y - 64) to (x + 32, y + 32).
  for (eng::Collider2D* c : eng::Physics2D::OverlapBoxAll(p + eng::Vector2{-16, -16}, {96, 96}, 0,
                                                          eng::LayerMask::GetMask({"Ground"}))) {
    // The collider may sit on a child, hence the search through the parents. A building with
    // several colliders can turn up more than once, so those already awaiting destruction are
    // skipped.
    auto* be = c ? c->GetComponentInParent<BuildingEntity>() : nullptr;
    if (!be || be->pendingDestroy() || be->id == kSparedId) continue;
    eng::Engine::Destroy(be->gameObject());
  }
}

void BlueHeart::Update() {
  WorldGeneration* w = WorldGeneration::world;
  // Waiting for generation to end keeps RemoveTraps, which runs once, from clearing the area
  // before the world is finished.
  if (w && w->generatingWorld) return;
  if (!didTrapRemoval) RemoveTraps();
  PlayerCamera* pc = PlayerCamera::main;
  Body* body = pc ? pc->body : nullptr;
  if (!body) return;
  const bool endless = WorldGeneration::GetRunSettingBool("endless");
  // The flag is set at once so the routine starts a single time. The movement lock taken here is
  // undone at the very end of Cutscene, so an early exit added there must undo it too.
  if (!cutsceneStarted && canStartCutscene()) {
    cutsceneStarted = true;
    body->forceNoMovement = true;
    pc->SetTimeScale(PlayerCamera::SpeedType::Normal, false, true);
    StartRoutine(Cutscene());
    if (!endless) SayKey(body, "cargo2", false);
    Flat("blueHeartObtain");
  }
  const eng::Vector2 me = hazard::Pos2(transform()), bp = hazard::Pos2(body->transform());
  const float b = eng::Vector2::Distance(me, bp) / kDistanceScale;
  if (b < 0.075f) {
    // At 37.5 units the look point is the player, and it slides to 3 units above the heart as the
    // distance reaches 0, so the camera does not jump at the threshold.
    const eng::Vector2 above = me + eng::Vector2{0, 3};
    pc->customLookPos = above + (bp - above) * (b / 0.075f);
  }
  if (b < 0.06f && !wasClose) {
    wasClose = true;
    body->happiness += 5;
    if (!endless) SayKey(body, "cargo1", false);
  }
  // The music falls silent as the player closes in on the heart.
  if (MusicManager::main) MusicManager::main->cutsceneVolMult = std::clamp((b - 0.1f) * 30, 0.0f, 1.0f);
  const float dt = eng::Time::deltaTime();
  // Tempo is 1 from 250 units outwards and rises to 4 at the heart, plus whatever the cutscene has
  // added.
  float s = pulseSpeedAdd + 1;
  if (b < 0.5f) s += (0.5f - b) * 6;
  timeSincePulsed += dt * s;
  // The countdown uses the square of the tempo: at 1 a beat comes about every 10 seconds, at 4
  // about every 0.6. The wave's clock above runs at the plain tempo.
  pulseTime -= s * s * dt;
  if (pulseTime < 0) {
    Pulse();
    Flat("blueheartbeat", std::max(1 - b, 0.0f));
    ZQHaptics::BlueHeartBeat(1 - 2 * b);
  }
  Glow(b);
  const eng::Vector2 shake = eng::Random::insideUnitCircle() * 0.1f;
  // The offset is added to origPos and not to the current position, so the shaking cannot build up
  // into drift.
  transform().SetPosition({origPos.x + shake.x, origPos.y + shake.y, transform().position().z});
  const float t = eng::Time::time();
  transform().SetLocalScale({1 + 0.25f * std::sin(3 * t) + eng::Random::value() * pulseSpeedAdd, 1, 1});
  // Warns once, when a player standing on the ground is more than 40 units lower than the heart.
  if (!didDepthWarn && me.y - bp.y > 40 && body->conscious() && body->standing && body->grounded) {
    didDepthWarn = true;
    SayKey(body, "wwmrwrongway", true);
  }
}

void BlueHeart::Glow(float b) {
  Body* body = hazard::PlayerBody();
  // How far the heart lies below the player; 0 when the player is level with it or lower.
  const float below = body ? std::max(hazard::Pos2(body->transform()).y - origPos.y, 0.0f) : 0;
  // Height and age both fade the glow. At 250 units above and 5 on the wave's clock, a is 0.5 *
  // 0.5 = 0.25, and cubing it leaves an alpha of about 0.016.
  const float a = (1 - below / kDistanceScale) * std::clamp((10 - timeSincePulsed) * 0.1f, 0.0f, 1.0f);
  const eng::Color color{0, 1, 1, a * a * a};
  const float distance = timeSincePulsed * kWaveSpeed;
  if (mat) {
    mat->SetFloat("_DesiredDistance", distance);
    mat->SetFloat("_EdgeSize", b * 8 + 0.5f);
    mat->SetColor("_Color", color);
  }
  if (wave && wave->sprite) {
    // The ring's picture is kWaveDiameter pixels across; its radius follows the wave.
    const float across = wave->sprite->localBounds().width;
    // The scale that makes the picture 2 * distance wide, so the ring's radius equals the wave's.
    const float k = across > 0 ? 2 * distance / across : 0;
    const eng::Vector3 parent = transform().localScale();
    // The ring is a child of the heart, so dividing by the heart's x scale offsets the stretch it
    // inherits. A zero scale is left out of the division.
    wave->transform().SetLocalScale({parent.x != 0 ? k / parent.x : k, k, 1});
    wave->color = color;
  }
}

eng::Routine BlueHeart::Cutscene() {
  Flat("blueheartsfx");
  // Both ends are fixed before the loop, because the loop itself overwrites origPos.
  const eng::Vector2 start = origPos, end = origPos + eng::Vector2{0, 7};
  float timer = 0;
  while (timer < kCutsceneSeconds) {
    const float dt = eng::Time::deltaTime();
    timer += dt;
    // Adds up to about 7.5 over the five seconds, so the beats come faster and the heart throbs
    // more wildly.
    pulseSpeedAdd += dt * 1.5f;
    origPos = start + (end - start) * std::clamp(Utils::InQuad(timer * 0.2f), 0.0f, 1.0f);
    if (light) light->intensity = timer * 30 * Utils::InQuint(timer * 0.2f) + 3;
    // Closes in from 50 to about 5 by the end.
    if (Observer::main) Observer::main->distance = 50 - 9 * timer;
    // Gives up the frame; without it the whole scene would run through in a single one.
    co_await eng::NextFrame();
  }
  // Looked up only now, since the camera or body may have changed during the wait.
  PlayerCamera* pc = PlayerCamera::main;
  Body* body = pc ? pc->body : nullptr;
  // Started on the camera because the heart is destroyed next. Nothing below awaits, so the rest
  // of this routine runs straight through.
  if (pc) pc->StartRoutine(pc->CommenceBlinding());
  eng::Engine::Destroy(gameObject());
  WorldGeneration* w = WorldGeneration::world;
  if (WorldGeneration::GetRunSettingBool("endless") && w) {
    Flat("observerlaugh");
    // Update holds this at 0 so close to the heart, so it has to be raised again for the new run.
    if (MusicManager::main) MusicManager::main->cutsceneVolMult = 1;
    body_services::StopMusic();
    // Set before regeneration starts, so the world is rebuilt from depth 0.
    w->biomeDepth = 0;
    w->StartRoutine(w->RegenerateWorld(false));
    if (body) {
      static const char* const kLoopLines[] = {"endlessloop0", "endlessloop1", "endlessloop2", "endlessloop3"};
      // Read before the increment below, so the first time round is loop 0. From 4 onwards the
      // default line is used and the body shows no special reaction.
      const int loop = w->endlessLoops;
      const std::string key = loop >= 0 && loop < 4 ? kLoopLines[loop] : "endlessloopdefault";
      if (auto* t = body->GetComponent<Talker>()) t->TalkDelayed(12, Locale::GetCharacter(key), nullptr, false, true, -1);
      if (loop == 0) {
        body->eyePanicTime = 11;
        body->eyeScareTime = 20;
      } else if (loop == 1) {
        body->eyeCloseTime = 15;
        body->eyeScareTime = 20;
        SteamManager::TryUnlockAchievement("ROUNDANDROUNDWEGO", false);
      } else if (loop == 2) {
        body->StartRoutine(body->Cry());
      } else if (loop == 3) {
        body->eyeScareTime = 12;
      }
    }
    w->endlessLoops += 1;
  } else if (body) {
    ZQHaptics::BlueHeartEmbed();
    body->EmbedCargo();
    SteamManager::TryUnlockAchievement("MILLIONSTOONE", false);
    // Keeps the music silent after the heart, which was setting this every frame, is gone.
    if (MusicManager::main) MusicManager::main->cutsceneVolMult = 0;
  }
  if (body) body->forceNoMovement = false;
}
