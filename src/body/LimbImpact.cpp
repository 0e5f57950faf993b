// Injuries of a limb as a whole: the impact of a collision (falls and hard
// hits), the armour divisor, armour wear, dislocation and fracture.
#include <algorithm>
#include <cmath>

#include "body/Body.h"
#include "core/Sound.h"
#include "body/BodyMath.h"
#include "body/BodyServices.h"
#include "body/Limb.h"
#include "body/ZQDirectDeathCauseTracker.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/Texture.h"
#include "items/Item.h"
#include "multiplayer/sync/ZQInvulnerabilityController.h"
#include "items/ItemInfo.h"
#include "player/PlayerCamera.h"
#include "world/RunSettingSlots.h"
#include "world/WorldGeneration.h"


namespace {
// The player's camera shakes with its own body's injuries.
void ShakeCamera(const Body* body, float amount) {
  if (PlayerCamera::main && PlayerCamera::main->body == body) PlayerCamera::main->shaker.Shake(amount);
}

// Our own picture of a bone sticking out: a pale shaft with a splintered end.
eng::SpritePtr BrokenBoneSprite() {
  static eng::TexturePtr tex;
  static eng::SpritePtr sprite;
  // Drawn on first use, then shared by every broken limb.
  if (sprite && tex) return sprite;
  tex = eng::Texture::FromRows({".oo....", "owwoo..", ".owwwoo", "..ooww.", "....o.w"},
                               [](char c) {
                                 if (c == 'w') return eng::Color{0.93f, 0.9f, 0.82f, 1};
                                 if (c == 'o') return eng::Color{0.55f, 0.12f, 0.12f, 1};
                                 return eng::Color::clear();
                               },
                               "brokenBone");
  sprite = eng::Sprite::Create(tex, eng::Rect(0, 0, float(tex->width()), float(tex->height())), {0.5f, 0.5f}, 8);
  return sprite;
}

body_services::SoundRequest At(eng::Vector2 p) {
  body_services::SoundRequest r;
  r.pos = p;
  r.pitchShift = true;
  return r;
}
}  // namespace

std::vector<Item*> Limb::GetLimbWearables() const {
  std::vector<Item*> out;
  for (const auto& c : gameObject()->children())
    if (Item* it = c->GetComponent<Item>())
      if (const ItemInfo* info = Item::TryGetItem(it->id); info && info->wearable) out.push_back(it);
  return out;
}

float Limb::GetArmorReduction() const {
  // Damage is divided by this sum. With nothing else, armour of 0.5 makes it 1.5, and an impact of
  // 30 then costs 30 * 0.33 / 1.5 = 6.6 muscle.
  float r = 1 + RunSettingFloat<"bonuslimbarmor">() + (body ? body->bonusLimbProtection : 0.0f) + prostheticInfo.armorChange;
  for (Item* it : GetLimbWearables())
    if (const ItemInfo* info = Item::TryGetItem(it->id)) r += info->wearableArmor;
  // The floor keeps the divisor above zero when negative changes add up, so damage grows at most
  // tenfold.
  return std::max(r, 0.1f);
}

void Limb::DamageWearables(float conditionLoss) {
  for (Item* it : GetLimbWearables())
    if (const ItemInfo* info = Item::TryGetItem(it->id); info && info->wearableArmor > 0)
      it->condition -= info->wearableHitDurabilityLossMultiplier * conditionLoss;
}

void Limb::OnCollisionEnter2D(const eng::Collision2D& c) {
  if (!body || c.contacts.empty()) return;
  const eng::Vector2 rel = c.relativeVelocity;
  const float speed = rel.magnitude();
  // Also guards the division by speed below.
  if (speed <= 0) return;
  const eng::Vector2 n = c.contacts[0].normal;
  // Only the part of the speed along the normal hurts: 10 units at 60 degrees from it count as 5,
  // and a glancing slide as almost nothing. The absolute value makes the normal's sign irrelevant.
  const float force = speed * std::fabs(eng::Vector2::Dot(rel / speed, n));
  eng::Vector2 dir = body->lastTimeStepVelocity;
  // A body at rest gets a zero direction, and the block looked up later is then the one at the
  // limb itself.
  dir = dir.magnitude() > 0.00001f ? dir.normalized() : eng::Vector2{};
  ImpactDamage(force, dir);
}

void Limb::ImpactDamage(float force, eng::Vector2 dir) {
  if (!body || ZQInvulnerabilityController::IsProtected(body)) return;
  const float js = body->jumpSpeed;
  // An impact no harder than the body's own jump speed does nothing. The thresholds below are
  // multiples of it, so a body that jumps higher also withstands harder landings.
  if (!(force > js)) return;
  ZQDirectDeathCauseTracker::Record(body, "Fall / impact", "Fall or high-speed impact", force,
                                    "impact force " + eng::FormatNumber(force, "0.0"));
  const float r = GetArmorReduction();
  DamageWearables(force * 0.0015f);
  // The cooldown belongs to the body, so several limbs landing together shake the camera once.
  if (body->fallShakeCooldown < 0) {
    body->fallShakeCooldown = 0.2f;
    ShakeCamera(body, force);
  }
  if (force > js * 1.66f) body->DoFurTuft();
  body->dirtyness += 1.35f;
  muscleHealth = std::max(muscleHealth - force * 0.33f / r, 0.0f);
  // Uses the muscle left after this hit. With jump speed 10 the skin gives way somewhere between
  // 15.5 and 44, or between about 9.8 and 27.8 once muscle is below 50.
  float t = eng::Random::Range(js * 1.55f, js * 4.4f) * (muscleHealth < 50 ? 0.632f : 1.0f);
  if (force > t) {
    skinHealth -= force * 0.33f / r;
    if (force > js * 2.6f) {
      // The roll ends at 40% of the missing skin, 16 for skin at 60. The outer max keeps a wound
      // that already bleeds harder from being eased by a new hit.
      bleedAmount = std::max(bleedAmount, eng::Random::Range(bleedAmount, (100 - skinHealth) * 0.4f));
      body->DoGoreSound();
    }
  }
  // Muscle of 50 or more gives 1 and none gives 0.5, so a wasted limb is dislocated or broken at
  // half the force. At full strength and jump speed 10, joints fail between 35 and 50 and bones
  // between 40 and 70.
  float m = std::clamp(muscleHealth * 0.01f + 0.5f, 0.0f, 1.0f);
  if (force > eng::Random::Range(js * 3.5f, js * 5) * m) Dislocate();
  m = std::clamp(muscleHealth * 0.01f + 0.5f, 0.0f, 1.0f);
  if (force > eng::Random::Range(js * 4, js * 7) * m) BreakBone();
  if ((isVital || isHead) && force > 2 * js && eng::Random::value() < 0.66f) body->internalBleeding += force * 0.22f / r;
  if (isHead) {
    body->consciousness -= force * 1.6f / r;
    // The brain losses add up. Force 40 at jump speed 10 without armour takes 1.6 here and 4.8
    // below, and in a quarter of cases 1 more.
    if (force > js * 1.8f) {
      body->brainHealth -= force * 0.04f / r;
      body_services::PlaySound("headhit", body_services::SoundFlat());
    }
    if (force > js * 3.2f) body->brainHealth -= force * 0.12f / r;
    if (force > js * 0.5f && eng::Random::value() < 0.25f) body->brainHealth -= force * 0.025f / r;
  }
  pain += force * 0.4f / r;
  body->adrenaline += force * 0.075f / r;
  body->shock += force * 0.05f / r;
  // One unit ahead of the limb along the travel direction, to find the block that was struck.
  const eng::Vector2 at = eng::Vector2(transform().position()) + dir;
  if (WorldGeneration* w = WorldGeneration::world; w && !w->worldBlocks.empty()) {
    // Read before the damage, so the step sound fits the block as it was when hit.
    uint16_t id = w->GetBlock(at);
    w->DamageBlock(at, force, force > 7 && body->soundCooldown <= 0, false);
    if (id != 0)
      if (auto info = WorldGeneration::GetBlockInfo(id)) {
        try {
          body_services::PlaySound(w->RandomStepSound(info->stepsound), At(at));
        } catch (const std::exception&) {
          // No clips for this material on the layer.
        }
      }
  }
  if (force > 3 && body->soundCooldown <= 0) {
    // Set only now because DamageBlock above is given a flag based on the same cooldown.
    body->soundCooldown = 0.25f;
    body_services::PlaySound("bodyFall" + std::to_string(Sound::Picks().Range(1, 6)),
                             At(eng::Vector2(transform().position())));
  }
}

void Limb::Dislocate() {
  if (ZQInvulnerabilityController::IsProtected(body)) return;
  // A second dislocation only winds the timer back to full, with no new pain or sound.
  if (dislocated) {
    dislocationTimer = 100;
    return;
  }
  dislocated = true;
  // At 0.07 per second and healing rate 1 this takes roughly 1143 to 1429 s to run out.
  dislocationTimer = eng::Random::Range(80.0f, 100.0f);
  pain += eng::Random::Range(40.0f, 80.0f);
  if (body) {
    body->adrenaline += 75;
    body_services::PlaySound("dislocation", At(eng::Vector2(transform().position())));
    body->PromptTalk();
    body->DoGoreSound();
    ShakeCamera(body, 50);
  }
}

void Limb::BreakBone() {
  if (ZQInvulnerabilityController::IsProtected(body)) return;
  if (broken) {
    boneHealTimer = 100;
    return;
  }
  broken = true;
  // A prosthesis has no skin to tear and shows no bone, but it still counts as broken.
  if (!fitted()) skinHealth -= 33;
  bleedAmount += eng::Random::Range(0.0f, 20.0f);
  pain += eng::Random::Range(60.0f, 100.0f);
  if (body) body->adrenaline += 80;
  if (!fitted()) MakeBoneSprite();
  body_services::PlaySound("BoneBreak" + std::to_string(Sound::Picks().Range(1, 4)),
                           At(eng::Vector2(transform().position())));
  boneHealTimer = 100;
  if (!body) return;
  body->PromptTalk();
  body->DoGoreSound();
  // A fracture of the head or a vital part bleeds inward more than three times as much as one
  // elsewhere.
  body->internalBleeding += (isVital || isHead) ? 34.0f : 10.0f;
  ShakeCamera(body, 80);
  if (isHead && eng::Random::value() < 0.2f) body->Disfigure();
}

void Limb::MakeBoneSprite() {
  // Keeps one picture per limb; MendBone destroys only the one stored here.
  if (brokenBoneObj) eng::Engine::Destroy(brokenBoneObj);
  brokenBoneObj = eng::GameObject::Create("BrokenBone", gameObject());
  brokenBoneObj->transform().SetLocalPosition(eng::Vector3{0, 0, 0});
  brokenBoneObj->transform().SetRotation(eng::Random::Range(0.0f, 360.0f));
  auto* sr = brokenBoneObj->AddComponent<eng::SpriteRenderer>();
  sr->sprite = BrokenBoneSprite();
  // One step above the limb, so a dressing, two steps above, covers the bone.
  if (auto* own = GetComponent<eng::SpriteRenderer>()) sr->sortingOrder = own->sortingOrder + 1;
}
