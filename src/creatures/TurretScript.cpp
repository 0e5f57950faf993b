/*
 * Runs a watch, beep, fire and reload cycle from Update: while didBeep is false it calls Look, a
 * sighting sets didBeep and starts the beep clock, and the end of that delay calls Shoot once.
 * Both flags then stay set until the reload clears them, so the turret does not look for targets
 * in between. A separate countdown on the building's health runs beside this cycle and ends in an
 * explosion. RegisterTemplates builds the object and wires up the barrel, sprites and lamp used
 * here.
 */
#include "creatures/TurretScript.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "additions/SteamManager.h"
#include "body/Body.h"
#include "body/Limb.h"
#include "core/Locale.h"
#include "core/Sound.h"
#include "core/Utils.h"
#include "creatures/Talker.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "items/GunShot.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Light2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/Texture.h"
#include "player/PlayerCamera.h"
#include "world/BuildingEntity.h"
#include "world/ExplosionParams.h"
#include "world/GroundLayer.h"
#include "world/WorldGeneration.h"

namespace {
constexpr int kGroundLayer = 6;

Body* PlayerBody() { return PlayerCamera::main ? PlayerCamera::main->body : nullptr; }

eng::Vector2 Pos2(const eng::Transform& t) {
  const eng::Vector3 p = t.position();
  return {p.x, p.y};
}
}  // namespace

void TurretScript::Shoot(const FireInfo& info) { GunShot::Fire(info); }

// Mirroring has to be applied by hand: an unrotated turret with x scale -1 faces (-1, 0), the same
// side its mirrored Barrel child ends up on.
eng::Vector2 TurretScript::Facing() const {
  const float sx = transform().lossyScale().x;
  return transform().right() * (sx < 0 ? -1.0f : 1.0f);
}

void TurretScript::Awake() {
  // Lies well past the 2 s of the firing sprite, so a new turret does not look as if it had just
  // fired.
  timeSinceFired_ = 999;
  build = gameObject()->GetComponent<BuildingEntity>();
  spr = gameObject()->GetComponent<eng::SpriteRenderer>();
}

void TurretScript::Look() {
  Body* player = PlayerBody();
  if (!player || !barrel) return;
  // While the layer is built its walls have no colliders yet: a turret would
  // see (and shoot) straight through them.
  if (WorldGeneration::world && WorldGeneration::world->generatingWorld) return;
  const eng::Vector2 from = Pos2(*barrel);
  // Squared distance, so the ray cast is skipped once the player is 100 units or more away.
  if ((Pos2(player->transform()) - Pos2(transform())).sqrMagnitude() >= 10000) return;
  std::vector<eng::RaycastHit2D> hits =
      eng::Physics2D::RaycastAll(from, Facing(), kRange, eng::LayerMask::GetMask({"Ground", "Body", "Limb"}));
  // The loop relies on nearest-first order: the first ground hit ends the look, which hides bodies
  // behind a wall but not those in front of it.
  std::sort(hits.begin(), hits.end(), [](const auto& x, const auto& y) { return x.distance < y.distance; });
  for (const eng::RaycastHit2D& hit : hits) {
    if (!hit.collider || !hit.collider->gameObject()) continue;
    if (&hit.collider->transform() == &transform()) continue;
    if (hit.collider->gameObject()->layer() == kGroundLayer) return;
    Body* b = nullptr;
    if (!Utils::GetBody(hit.collider->gameObject(), b) || !b) continue;
    // A body at 32 or colder is passed over rather than ending the look, so a warmer one behind it
    // can still be seen.
    if (b->temperature <= 32) {
      SteamManager::TryUnlockAchievement("THERMALCAMOUFLAGE", false);
      continue;
    }
    Sound::Play("turretsee", Pos2(transform()), true);
    if (player->talker) player->talker->Talk("..!", nullptr, false, false);
    // Update fires when this reaches 0.5, so a visible turret gives half a second of warning and
    // one off screen a full second.
    beepTime = spr && spr->isVisible() ? 0.0f : -0.5f;
    didBeep = true;
    return;
  }
}

void TurretScript::Update() {
  const float dt = eng::Time::deltaTime();
  if (spr) spr->sprite = timeSinceFired_ < 2 || !normSprite ? (fireSprite ? fireSprite : spr->sprite) : normSprite;
  timeSinceFired_ += dt;
  // The flash fades within about 0.27 s: at 0.1 s the intensity is 50. The shot resets the clock
  // further down, so sprite and light react on the next frame.
  if (fireLight) fireLight->intensity = std::max(0.0f, 80 - 300 * timeSinceFired_);
  if (lightSprite) lightSprite->SetEnabled(!didShoot || std::sin(10 * eng::Time::time()) > 0);

  if (timeSinceFired_ > 15 && didShoot) {
    didBeep = didShoot = false;
    beepTime = 0;
    Sound::Play("reload", Pos2(transform()));
  }
  if (didBeep) {
    beepTime += dt;
    // didShoot limits this to one shot per cycle. The target is not checked again; the shot
    // follows the facing at this moment.
    if (beepTime >= 0.5f && !didShoot) {
      timeSinceFired_ = 0;
      didShoot = true;
      const eng::Vector2 muzzle = barrel ? Pos2(*barrel) : Pos2(transform());
      Sound::Play("rifleshot", muzzle, true);
      FireInfo f;
      f.pos = muzzle;
      f.dir = Facing();
      f.ignoreTrans = &transform();
      f.playerDamageMultiplier = shotPowerMultiplier;
      Shoot(f);
    }
  } else {
    Look();
  }

  if (build && build->health() < kExplodeBelow) {
    if (!didcountsound) {
      didcountsound = true;
      Sound::Play("turretcount", Pos2(transform()));
    }
    // Time adds up only while health is below the limit; a repair above it pauses the count
    // without resetting it.
    explodeCount += dt;
    if (explodeCount > 2) {
      explodeCount = 0;
      if (auto* c = gameObject()->GetComponent<eng::Collider2D>()) c->SetEnabled(false);
      build->SetHealth(0);
      ExplosionParams p;
      p.position = Pos2(transform());
      p.range = 9;
      p.velocity = 15;
      p.structuralDamage = 200;
      p.muscleDamage = {0, 35};
      p.boneBreakChance = 0;
      p.dislocationChance = 0.05f;
      p.disfigureChance = 0.2f;
      WorldGeneration::CreateExplosion(p);
    }
  }
}

namespace {
// Our pixel turret: a grey housing with a dark barrel, 16 × 10 pixels.
std::shared_ptr<eng::Sprite> TurretSprite(bool firing) {
  auto tex = eng::Texture::Create(16, 10);
  tex->filterMode = eng::FilterMode::Point;
  const eng::Color body{0.42f, 0.45f, 0.48f, 1}, dark{0.2f, 0.22f, 0.24f, 1}, flash{1, 0.85f, 0.4f, 1};
  // The housing fills 10 by 10 pixels, one unit at 10 pixels per unit, matching the box collider;
  // firing recolours only the last two barrel columns.
  for (int x = 0; x < 10; ++x)
    for (int y = 0; y < 10; ++y) tex->SetPixel(x, y, (x == 0 || y == 0 || x == 9 || y == 9) ? dark : body);
  for (int x = 10; x < 16; ++x)
    for (int y = 4; y < 6; ++y) tex->SetPixel(x, y, firing && x >= 14 ? flash : dark);
  return eng::Sprite::FromTexture(tex, 10);
}
}  // namespace

void TurretScript::RegisterTemplates() {
  GunShot::RegisterTemplates();
  eng::Templates::Register(kTemplate, [](const eng::TemplateContext& ctx) {
    auto* go = eng::GameObject::Create("WallTurret", ctx.parent);
    go->SetLayer(eng::LayerMask::NameToLayer("Descriptor"));
    auto* sr = go->AddComponent<eng::SpriteRenderer>();
    sr->sortingOrder = 5;
    auto* col = go->AddComponent<eng::BoxCollider2D>();
    col->SetSize({1.0f, 1.0f});
    col->SetOffset({0, 0});
    auto* be = go->AddComponent<BuildingEntity>(500.0f);
    be->id = "turret";
    be->metallic = true;
    auto* barrel = eng::GameObject::Create("Barrel", go);
    // Half a unit beyond the collider's edge, so sight rays and shots start outside the turret's
    // own box.
    barrel->transform().SetLocalPosition({1.0f, 0, 0});
    auto* lamp = eng::GameObject::Create("Lamp", go);
    lamp->transform().SetLocalPosition({-0.2f, 0.3f, -0.01f});
    auto* lampSr = lamp->AddComponent<eng::SpriteRenderer>();
    lampSr->sprite = eng::Sprite::Solid(2, 2, {1, 0.2f, 0.15f, 1}, 10);
    lampSr->sortingOrder = 6;
    auto* t = go->AddComponent<TurretScript>();
    t->normSprite = TurretSprite(false);
    t->fireSprite = TurretSprite(true);
    sr->sprite = t->normSprite;
    t->barrel = &barrel->transform();
    t->lightSprite = lampSr;
    return go;
  });
}
