#include "items/GunScript.h"

#include "body/Body.h"
#include "body/BodyServices.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "engine/render/Light2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "items/AmmoScript.h"
#include "items/FireInfo.h"
#include "items/GunShot.h"
#include "items/Item.h"
#include "player/PlayerCamera.h"

namespace {
constexpr const char* kGunshotCues[] = {"GunshotPistol", "GunshotRifle", "GunshotShotgun"};

// Through the body's sound doorway, so that what a gun plays can be read back.
void PlayAt(const char* clip, eng::Vector2 at) {
  body_services::PlaySound(clip, {.clip = {}, .pos = at, .twoDimensional = false, .pitchShift = true});
}
void PlayFlat(const std::string& clip, eng::Vector2 at, bool pitch = true) {
  body_services::PlaySound(clip, {.clip = {}, .pos = at, .twoDimensional = true, .pitchShift = pitch});
}
void Jammed(eng::Vector2 at) {
  PlayFlat("gunjam", at);
  body_services::Haptic("GunJam");
}
}  // namespace

Body* GunScript::body() { return PlayerCamera::main ? PlayerCamera::main->body : nullptr; }

eng::Vector2 GunScript::Pos() const {
  const eng::Vector3 p = transform().position();
  return {p.x, p.y};
}

void GunScript::Start() {
  render = GetComponent<eng::SpriteRenderer>();
  it = GetComponent<Item>();
}

float GunScript::JamChance() const {
  const float c = it ? it->condition : 1;
  float chance = c <= 0.5f ? 0.0025f + c / 0.5f * 0.0975f : (c - 0.5f) / 0.5f * 0.0025f;
  if (it && it->isWet()) chance += 0.045f;
  return chance;
}

bool GunScript::JamTest() const { return eng::Random::value() > JamChance(); }

void GunScript::ToggleSafety() {
  safe = !safe;
  PlayAt("gunsafety", Pos());
  body_services::Haptic("GunSafety");
}

void GunScript::Update() {
  // 1. Trigger, 2. release.
  if (triggerPressed && !firingPinStruck) {
    firingPinStruck = true;
    PlayAt("guntrigger", Pos());
    const bool live = roundInChamber == Round && !racked && !safe;
    body_services::Haptic(live ? "GunTrigger" : "GunTriggerDry");
    if (live) Fire(false);
  }
  if (firingPinStruck && !triggerPressed) firingPinStruck = false;

  // 3. Gas: the slide of a self-loading gun runs forward once the gas is spent,
  // unless the magazine is empty.
  gasTime -= eng::Time::deltaTime();
  if (gasTime < 0 && gasTime > kIdleGas) {
    if (roundsInMag > 0) {
      racked = false;
      if (firingMode == Auto) firingPinStruck = false;
    }
    gasTime = kIdleGas;
  }

  // 4. Slide movement.
  if (lastRacked && !racked) SlideForward();
  else if (!lastRacked && racked) SlideBack();

  // 5. End of the step.
  triggerPressed = false;
  lastRacked = racked;
  ShowSprite();

  if (flashLeft_ > 0) {
    flashLeft_ -= eng::Time::deltaTime();
    if (flashLeft_ <= 0 && muzzleLight) muzzleLight->SetEnabled(false);
  }
}

void GunScript::SlideForward() {
  body_services::Haptic("GunRackForward");
  PlayFlat(customUnrack.empty() ? "gununrack" : customUnrack, Pos());
  if (roundsInMag > 0 && roundInChamber == None) {
    if (JamTest()) {
      roundInChamber = Round;
      --roundsInMag;
    } else {
      Jammed(Pos());
    }
  }
}

void GunScript::SlideBack() {
  body_services::Haptic("GunRackBack");
  PlayFlat(customRack.empty() ? "gunrack" : customRack, Pos());
  if (roundInChamber == None) return;
  if (JamTest()) Eject();
  else Jammed(Pos());
}

void GunScript::Eject() {
  const char* id = roundInChamber == Casing ? "casing" : AmmoScript::AmmoTypeToItem(ammoType);
  const eng::Vector3 at = transform().position();
  if (eng::GameObject* go = eng::Templates::Instantiate(id, at, transform().rotation()))
    if (auto* rb = go->GetComponent<eng::Rigidbody2D>()) rb->SetVelocity(transform().up() * kEjectSpeed);
  roundInChamber = None;
}

void GunScript::ShowSprite() {
  if (!render) return;
  const eng::SpritePtr& s = racked ? (hasMag ? rackedSprite : rackedSpriteNoMag) : (hasMag ? normalSprite : normalSpriteNoMag);
  if (s) render->sprite = s;
}

void GunScript::Fire(bool suicide) {
  Body* b = body();
  body_services::Haptic(kGunshotCues[ammoType >= 0 && ammoType <= 2 ? ammoType : 0],
                        {knockBack, static_cast<float>(shotsPerFire)});
  const float s = b && !b->isRight ? -1.0f : 1.0f;
  const eng::Vector2 right = transform().right();
  const eng::Vector2 up = transform().up();
  if (b) {
    if (b->rb) b->rb->SetVelocity(b->rb->velocity() - right * (knockBack * s));
    b->eyeScareTime = 1;
    if (!b->HasHearingProtection()) b->hearingLoss += loudness * (b->hearingLoss > 20 ? 0.2f : 1.0f);
  }
  if (muzzleParticle) muzzleParticle->Play();
  if (muzzleLight) {
    muzzleLight->SetEnabled(true);
    flashLeft_ = kMuzzleFlashSeconds;
  }
  roundInChamber = Casing;
  if (it) it->condition -= conditionLossPerShot * 0.01f;
  if (firingMode != Pump) {
    if (JamTest()) {
      racked = true;
      gasTime = desiredGasTime;
    } else {
      racked = eng::Random::value() > 0.5f;
      Jammed(Pos());
    }
  }
  PlayFlat(fireSound, Pos(), false);

  const eng::Vector2 from = barrel ? eng::Vector2{barrel->position().x, barrel->position().y} : Pos();
  for (int i = 0; i < shotsPerFire; ++i) {
    FireInfo info;
    if (suicide && b) info.pos = {b->transform().position().x, b->transform().position().y};
    else info.pos = from;
    const float r = eng::Random::Range(-1.0f, 1.0f);
    info.dir = (right + up * (r * verticalSpread)) * s;
    info.doTinnitus = false;  // the hearing was charged above
    info.ignoreBody = !suicide;
    info.forceHead = suicide;
    info.structureDamage = structureDamage;
    info.animalDamage = animalDamage;
    GunShot::Fire(info);
  }
  body_services::Achievement("PLAYINGWITHFIRE");
  if (b && b->armsAnimator) b->armsAnimator->SetFloat("gunangle", b->armsAnimator->GetFloat("gunangle") + knockBack * 8);
}

void GunScript::LoadMag(AmmoScript* ammo) {
  if (!ammo || ammo->ammoType != ammoType || ammo->pendingDestroy()) return;
  const char* clip = nullptr;
  if (racked && roundInChamber == None && ammo->itemType == AmmoScript::Round) {
    roundInChamber = Round;
    clip = "gunloadshell";
    body_services::Haptic("GunLoadRound");
  } else if (feedType == Mag && !hasMag) {
    if (ammo->itemType != AmmoScript::Magazine) return;
    hasMag = true;
    roundsInMag = ammo->rounds;
    clip = "gunloadmag";
    body_services::Haptic("GunLoadMag");
  } else if (feedType == Direct && ammo->itemType == AmmoScript::Round && roundsInMag < magCapacity) {
    ++roundsInMag;
    clip = "gunloadshell";
    body_services::Haptic("GunLoadRound");
  } else {
    return;
  }
  PlayAt(clip, Pos());
  eng::Engine::Destroy(ammo->gameObject());
}

void GunScript::UnloadMag() {
  if (!hasMag || feedType == Direct) return;
  PlayAt("gununloadmag", Pos());
  body_services::Haptic("GunUnload");
  hasMag = false;
  if (eng::GameObject* go = eng::Templates::Instantiate(AmmoScript::AmmoTypeToMagazine(ammoType), transform().position(), 0)) {
    if (auto* ammo = go->GetComponent<AmmoScript>()) ammo->rounds = roundsInMag;
    if (auto* mag = go->GetComponent<Item>(); mag && body()) body()->AutoPickUpItem(mag);
  }
  roundsInMag = 0;
}
