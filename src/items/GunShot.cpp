#include "items/GunShot.h"

#include <algorithm>
#include <vector>

#include "body/Body.h"
#include "body/Limb.h"
#include "body/ZQDirectDeathCauseTracker.h"
#include "core/Locale.h"
#include "core/Sound.h"
#include "creatures/EndLabScript.h"
#include "creatures/GuardScript.h"
#include "creatures/Talker.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "player/PlayerCamera.h"
#include "world/BuildingEntity.h"
#include "world/WorldGeneration.h"

namespace {
constexpr int kGroundLayer = 6;

Body* PlayerBody() { return PlayerCamera::main ? PlayerCamera::main->body : nullptr; }

// Bodies on the ray: the limb's body, else the collider's own.
Body* BodyOf(eng::Collider2D* c) {
  if (!c || !c->gameObject()) return nullptr;
  if (auto* l = c->gameObject()->GetComponent<Limb>()) return l->body;
  return c->gameObject()->GetComponent<Body>();
}

void Tinnitus(Body& player, float m) {
  Sound::Play("tinnitus", {}, true, false, nullptr, 1, 1, true, true);
  player.hearingLoss += eng::Random::Range(10.0f, 15.0f) * m;
  player.eyePanicTime = 0.6f;
  player.eyeCloseTime = 4;
  player.eyeScareTime = 8;
  if (player.talker) player.talker->Talk(Locale::GetCharacter("loud"), nullptr, false, false);
  if (PlayerCamera::main) PlayerCamera::main->shaker.Shake(200);
}

void HurtBody(Body& b, const FireInfo& info, eng::Vector2 point) {
  const float m = info.playerDamageMultiplier;
  b.DoGoreSound();
  ZQDirectDeathCauseTracker::Record(&b, "Trap", "Automated turret", 120 * m, "turret gunshot");
  const eng::Vector2 push = info.dir * (15 * m);
  if (b.rb) b.rb->SetVelocity(b.rb->velocity() + push);
  b.lastTimeStepVelocity = b.lastTimeStepVelocity + push;
  if (m > 0.4f) b.Ragdoll();
  else b.shock -= 30;
  Limb* limb = info.forceHead ? b.limbs[0] : b.GetClosestLimb(point);
  if (!limb) return;
  const float a = std::max(0.1f, limb->GetArmorReduction());
  limb->pain += eng::Random::Range(80.0f, 100.0f) * m / a;
  b.adrenaline = 100;
  limb->skinHealth -= eng::Random::Range(70.0f, 100.0f) * m / a;
  limb->muscleHealth -= eng::Random::Range(70.0f, 100.0f) * m / a;
  limb->bleedAmount += eng::Random::Range(30.0f, 40.0f) * m / a;
  limb->shrapnel = std::clamp(static_cast<int>(eng::RoundHalfEvenF(5 * m)), 0, 5);
  limb->DamageWearables(m);
  if (limb->isVital || limb->isHead) b.internalBleeding += eng::Random::Range(18.0f, 22.0f) * m / a;
  if (eng::Random::value() < 0.3f * m * m) {
    if (m > 0.4f) limb->BreakBone();
    else limb->Dislocate();
  }
  if (limb->isHead && m > 0.4f) {
    b.consciousness = 0;
    b.brainHealth -= eng::Random::Range(10.0f, 85.0f) * m / a;
    if (eng::Random::value() < 0.5f * m) b.Disfigure();
    else b.RemoveEye();
    // Surviving it for ten minutes of game time earns the achievement.
    if (PlayerCamera::main && PlayerCamera::main->body == &b)
      PlayerCamera::main->DoAchievementDelayed(600, "AINTTHATAKICKTOTHEHEAD");
  }
}
}  // namespace

void GunShot::Fire(const FireInfo& info) {
  const eng::Vector2 dirN = info.dir.magnitude() > 0 ? info.dir.normalized() : eng::Vector2{1, 0};
  const uint32_t mask = eng::LayerMask::GetMask({"Ground", "Body", "Limb", "Descriptor"});
  std::vector<eng::RaycastHit2D> hits = eng::Physics2D::RaycastAll(info.pos, dirN, kRange, mask);
  std::sort(hits.begin(), hits.end(), [](const auto& x, const auto& y) { return x.distance < y.distance; });
  eng::Vector2 end = info.pos + info.dir * kRange;

  Body* player = PlayerBody();
  if (info.doTinnitus && player) {
    const eng::Vector3 p = player->transform().position();
    if (eng::Vector2::Distance({p.x, p.y}, info.pos) < kTinnitusRange && !player->HasHearingProtection())
      Tinnitus(*player, info.playerDamageMultiplier);
  }

  const float r = eng::Random::Range(0.85f, 1.15f);
  std::vector<Body*> hurt;
  for (const eng::RaycastHit2D& hit : hits) {
    eng::Collider2D* col = hit.collider;
    if (!col || !col->gameObject()) continue;
    if (info.ignoreTrans && &col->transform() == info.ignoreTrans) continue;
    eng::GameObject* go = col->gameObject();
    if (eng::Rigidbody2D* rb = col->attachedRigidbody())
      rb->AddForceAtPosition(info.dir * info.structureDamage, hit.point, eng::ForceMode2D::Impulse);
    if (player) player->CreateCloudSmall(hit.point, eng::Vector2{});
    auto* be = go->GetComponent<BuildingEntity>();
    if (be && !be->cantHit) {
      const bool animal = be->animal;
      const float dmg = r * (animal ? info.animalDamage : info.structureDamage);
      be->SetHealth(be->health() - dmg);
      if (animal) {
        go->SendMessage("AnimalHit", dmg);
        Sound::Play("gore" + std::to_string(Sound::Picks().Range(1, 6)), hit.point);
        if (info.ignoreBody)
          if (auto* guard = go->GetComponent<GuardScript>()) guard->hurtByPlayer = true;
      }
      WorldGeneration::CreateDamageNumber(hit.point, static_cast<int>(dmg));
      if (go && go->layer() == kGroundLayer) {
        end = hit.point;
        break;
      }
    } else if (go->layer() == kGroundLayer) {
      if (WorldGeneration::world)
        WorldGeneration::world->DamageBlock(hit.point + info.dir * 0.5f, r * info.structureDamage, true, false);
      WorldGeneration::CreateDamageNumber(hit.point, static_cast<int>(r * info.structureDamage));
      end = hit.point;
      break;
    }
    if (go->CompareTag(EndLabScript::kScientistTag) && EndLabScript::instance) EndLabScript::instance->BeginEscapeSequence();
    if (info.ignoreBody) continue;
    Body* b = BodyOf(col);
    if (!b || std::find(hurt.begin(), hurt.end(), b) != hurt.end()) continue;
    hurt.push_back(b);
    HurtBody(*b, info, hit.point);
  }

  if (eng::GameObject* line = eng::Templates::Instantiate(kTracerTemplate)) {
    if (auto* lr = line->GetComponent<eng::LineRenderer>()) {
      lr->SetPositionCount(2);
      lr->SetPosition(0, {info.pos.x, info.pos.y, 0});
      lr->SetPosition(1, {end.x, end.y, 0});
    }
    eng::Engine::Destroy(line, 0.05f);
  }
}

void GunShot::RegisterTemplates() {
  if (eng::Templates::Exists(kTracerTemplate)) return;
  eng::Templates::Register(kTracerTemplate, [](const eng::TemplateContext& ctx) {
    auto* go = eng::GameObject::Create("TurretLine", ctx.parent);
    auto* lr = go->AddComponent<eng::LineRenderer>();
    lr->startWidth = lr->endWidth = 0.06f;
    lr->startColor = {1, 0.95f, 0.6f, 0.9f};
    lr->endColor = {1, 0.95f, 0.6f, 0.2f};
    lr->SetPositionCount(2);
    return go;
  });
}
