/*
 * Turns sight of the player into suspicion, and suspicion into a shot. Each on-screen frame Act
 * checks sight, drives the lamps and hum, swings the gun toward the last seen direction, and calls
 * Fire once timeSawMovement passes the limit. Fire resets both that value and timeSinceShot, which
 * restarts the recoil curve. BuildTurret wires the parts that Act moves; Act skips any visual or
 * sound part that is null.
 */
#include "creatures/CeilingTurret.h"

#include <algorithm>
#include <cmath>

#include "body/Body.h"
#include "core/Sound.h"
#include "creatures/HazardKit.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Light2D.h"
#include "engine/render/SpriteRenderer.h"
#include "items/GunShot.h"
#include "player/PlayerCamera.h"
#include "world/BuildingEntity.h"
#include "world/WorldGeneration.h"
#include "world/PopulationTable.h"

namespace {
constexpr int kEndLabLayer = 11;

// Turns a vector counterclockwise by an angle in degrees; {0, 1} turned by 90 becomes {-1, 0}.
eng::Vector2 Rotate(eng::Vector2 v, float deg) {
  const float r = deg * 0.017453293f, c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

void CeilingTurret::Awake() { source = GetComponent<eng::AudioSource>(); }

void CeilingTurret::Start() { build = GetComponent<BuildingEntity>(); }

void CeilingTurret::OnBecameInvisible() { StopHum(); }

void CeilingTurret::StopHum() {
  if (source && source->isPlaying()) source->Stop();
}

void CeilingTurret::Update() {
  const float dt = eng::Time::deltaTime();
  // Runs ahead of the on-screen test, so the light keeps pulsing off screen. The triangle wave
  // peaks five times a second, and its height grows with suspicion: at 0.7 it reaches 3.5.
  if (alwaysSee && openLight) {
    const float x = std::fmod(10 * eng::Time::time(), 2.0f);
    openLight->intensity = (1 - std::abs(x - 1)) * timeSawMovement * 5;
  }
  // Off screen the turret is frozen, not reset: suspicion, gun angle and time since the shot carry
  // on from the same values when it is seen again.
  if (!hazard::OnScreen(*gameObject())) {
    StopHum();
    return;
  }
  Act(dt);
}

void CeilingTurret::Act(float dt) {
  timeSinceShot += dt;
  // timeSinceShot starts at 10, past the last curve key at 0.35 s, so a new turret does not open
  // with a recoil.
  if (lowerGun) lowerGun->SetLocalPosition({0, barrelAnimCurve.Evaluate(timeSinceShot), 0});

  Body* body = hazard::PlayerBody();
  const eng::Vector2 here = hazard::Pos2(transform());
  bool sees = false;
  if (body) {
    const eng::Vector2 at = hazard::Pos2(body->transform());
    const float speed = body->rb ? body->rb->velocity().magnitude() : 0.0f;
    // A player level with or above the turret is not seen, however fast or exposed.
    sees = hazard::LineClear(here, at, &transform()) && (speed > kSeeSpeed || alwaysSee) && at.y < here.y;
    if (sees) {
      // Angle 0 is straight down. The value is kept when sight is lost, so the gun goes on
      // settling toward the last seen spot.
      desiredAngle = hazard::SignedAngle({0, -1}, at - here);
      // Suspicion does not drain out of sight, so short glimpses add up until Fire clears it. The
      // watchful turret builds it at 0.3 of the rate, taking about 2.3 s to reach 0.7 instead of
      // 0.7 s.
      timeSawMovement += dt * (alwaysSee ? 0.3f : 1.0f);
      if (WorldGeneration::world && WorldGeneration::world->biomeDepth == kEndLabLayer && PlayerCamera::main)
        PlayerCamera::main->threatMusicTime = 2;
    }
  }
  if (lights) {
    const float t = std::fmod(eng::Time::time(), 0.4f);
    // Steady while the player is seen. Otherwise it blinks: the lamps are lit for t between 0.1
    // and 0.3 of each 0.4 s cycle.
    lights->SetEnabled(sees || 0.2f - std::abs(t - 0.2f) > 0.1f);
  }

  if (source) {
    // Fades the hum over a third of a second each way; the source is stopped only once it is
    // silent, which avoids an abrupt cut.
    source->volume = sees ? std::min(1.0f, source->volume + 3 * dt) : std::max(0.0f, source->volume - 3 * dt);
    if (source->volume > 0 && !source->isPlaying()) source->Play();
    else if (source->volume <= 0) StopHum();
    source->pitch = 0.5f + 1.5f * timeSawMovement;
  }

  // A spring pulls the gun toward its target. Clamping the error to 30 degrees caps the pull at
  // 450 degrees per second squared, however far it has to turn.
  gunVelocity += dt * 15 * std::clamp(desiredAngle - gunAngle, -30.0f, 30.0f);
  // Dividing by 1 + dt damps the swing and, unlike subtracting a share, cannot reverse the
  // velocity on a long frame.
  gunVelocity /= 1 + dt;
  gunAngle = std::clamp(gunAngle + dt * gunVelocity, -80.0f, 80.0f);
  if (upperGun) {
    upperGun->SetLocalRotation(gunAngle);
    // Keeps the housing 0.75 from the mount as it swings: at 0 degrees it sits at {0, -0.75}, at
    // 30 about {0.375, -0.65}.
    upperGun->SetLocalPosition(Rotate({0, 1}, gunAngle) * -0.75f);
  }

  // Sight is not needed in this frame. Against an unconscious player the suspicion is held, so the
  // shot comes as soon as they wake.
  if (timeSawMovement > kFireSuspicion && body && body->conscious()) Fire();
}

void CeilingTurret::Fire() {
  timeSawMovement = 0;
  timeSinceShot = 0;
  eng::Transform& barrel = lowerGun ? *lowerGun : transform();
  const eng::Vector2 muzzle = hazard::Pos2(barrel);
  Sound::Play("rifleshot", muzzle, true);
  FireInfo f;
  f.pos = muzzle;
  // The barrel hangs down from its pivot, so the muzzle direction is opposite to its up axis. The
  // shot follows the gun's present angle, not the player, and can miss while the gun is still
  // swinging.
  f.dir = barrel.up() * -1.0f;
  f.ignoreTrans = &transform();
  GunShot::Fire(f);
}

namespace {
eng::SpritePtr Mount() {
  return hazard::Picture({
      "kkkkkkkkkkkkkkkk",
      "dggggggggggggggd",
      ".dllglllllllgld.",
      "...dddddddddd...",
  }, {0.5f, 1});
}
eng::SpritePtr Housing() {
  return hazard::Picture({
      ".dddddd.",
      "dgglllgd",
      "dgllwlgd",
      "dgglllgd",
      "dggggggd",
      ".dgggd..",
      "..dddd..",
  });
}
eng::SpritePtr Barrel() {
  return hazard::Picture({"kdk", "kdk", "kdk", "kdk", "kgk", "kkk"}, {0.5f, 0.9f});
}

eng::GameObject* BuildTurret(const eng::TemplateContext& ctx, bool watchful) {
  hazard::Shell s = hazard::MakeShell(ctx, watchful ? "CeilingTurretWatchful" : "CeilingTurret", "ceilingturret", 400,
                                      Mount());
  s.build->metallic = true;
  s.build->hitSound = "steel";
  // Added before the CeilingTurret, whose Awake looks the source up on the same object.
  auto* src = s.go->AddComponent<eng::AudioSource>();
  src->clip = eng::AudioClip::Load("Sounds/turrethum");
  src->loop = true;
  src->playOnAwake = false;
  src->volume = 0;
  src->spatialBlend = 1;
  src->maxDistance = 40;
  auto* t = s.go->AddComponent<CeilingTurret>();
  t->alwaysSee = watchful;
  // Recoil: the barrel jumps into the housing and slides back out.
  t->barrelAnimCurve = eng::AnimationCurve({{0, 0.1f, 0, 0}, {0.06f, 0.45f, 0, 0}, {0.35f, -0.25f, 0, 0}});
  auto* upper = eng::GameObject::Create("UpperGun", s.go);
  upper->transform().SetLocalPosition({0, -0.75f, 0});
  auto* usr = upper->AddComponent<eng::SpriteRenderer>();
  usr->sprite = Housing();
  usr->sortingOrder = 4;
  // A child of the housing, so it turns with it and the recoil slides along the gun's own axis.
  auto* lower = eng::GameObject::Create("LowerGun", upper);
  auto* lsr = lower->AddComponent<eng::SpriteRenderer>();
  lsr->sprite = Barrel();
  lsr->sortingOrder = 3;
  auto* lamp = eng::GameObject::Create("Lights", s.go);
  lamp->transform().SetLocalPosition({0, -0.2f, -0.01f});
  auto* lampSr = lamp->AddComponent<eng::SpriteRenderer>();
  lampSr->sprite = hazard::Picture(watchful ? std::vector<std::string>{"c..c"} : std::vector<std::string>{"r..r"});
  lampSr->sortingOrder = 5;
  t->upperGun = &upper->transform();
  t->lowerGun = &lower->transform();
  t->lights = lampSr;
  // Only the watchful variant gets a light; on the plain one openLight stays null.
  if (watchful) {
    auto* light = lamp->AddComponent<eng::Light2D>();
    light->color = {0.4f, 0.85f, 1, 1};
    light->intensity = 0;
    light->pointLightOuterRadius = 3;
    t->openLight = light;
  }
  return s.go;
}
}  // namespace

void CeilingTurret::RegisterTemplates() {
  PopulationTable::RegisterTemplate(kTemplate, [](const eng::TemplateContext& ctx) { return BuildTurret(ctx, false); });
  eng::Templates::Register(kWatchfulTemplate, [](const eng::TemplateContext& ctx) { return BuildTurret(ctx, true); });
}
