// The explosion and its damage model, the fog and the per-layer post look.
#include <algorithm>
#include <cmath>

#include "body/Body.h"
#include "body/ZQDirectDeathCauseTracker.h"
#include "body/Limb.h"
#include "core/Locale.h"
#include "core/Settings.h"
#include "core/Sound.h"
#include "creatures/Talker.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/core/TextUtil.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Light2D.h"
#include "items/Item.h"
#include "multiplayer/sync/ZQMultiplayerActionSync.h"
#include "player/PlayerCamera.h"
#include "port/touch/ZQHaptics.h"
#include "world/BuildingEntity.h"
#include "world/ChunkScript.h"
#include "world/ExplosionParams.h"
#include "world/WorldGeneration.h"

namespace {
// With value() in 0 to 1, a chance of 0 or less fails and one above 1 succeeds, so quotients such
// as boneBreakChance / r need no clamping.
bool Roll(float chance) { return eng::Random::value() < chance; }

// The unit vector from the blast to `at` times `speed` (none when they coincide).
eng::Vector2 Away(eng::Vector2 from, eng::Vector2 at, float speed) {
  const eng::Vector2 d = at - from;
  const float len = std::sqrt(d.x * d.x + d.y * d.y);
  // The length test keeps the division from blowing up at zero distance. From (0, 0) to (3, 4) at
  // speed 10 the length is 5, the factor 2 and the result (6, 8).
  return len < 0.00001f ? eng::Vector2{0, 0} : d * (speed / len);
}

eng::Vector2 Pos2(eng::Transform& t) { return {t.position().x, t.position().y}; }

void Deafen(Body& b, const ExplosionParams& p) {
  Sound::Play("tinnitus", {0, 0}, true, true, nullptr, 1, 1, true, true);
  b.eyePanicTime = 1;
  b.eyeCloseTime = 5;
  b.eyeScareTime = 12;
  // Assigned like the eye timers, so a second blast sets it afresh, while hearingLoss adds up over
  // blasts.
  b.consciousness = 31;
  b.hearingLoss += eng::Random::Range(27.0f, 36.6f);
  if (b.talker) b.talker->Talk(Locale::GetCharacter("loud"), nullptr, false, false);
  if (PlayerCamera::main) PlayerCamera::main->shaker.Shake(p.range * 20);
}

// Armour enters as the divisor r, so r must not be 0: a muscle draw of 30 with r 2 costs 15. Every
// RandomFromRange call draws anew, so bleeding and brain damage do not follow the muscle loss. The
// skin and bleed chances ignore armour; their amounts do not.
void HurtLimb(Limb& l, const ExplosionParams& p) {
  Body* b = l.body;
  const float r = l.GetArmorReduction();
  if (Roll(p.skinDamageChance)) l.skinHealth -= p.skinDamage.RandomFromRange() / r;
  l.muscleHealth -= p.muscleDamage.RandomFromRange() / r;
  if (b) {
    b->shock = 100;
    if (b->gameObject()) b->lastTimeStepVelocity = Away(p.position, Pos2(b->transform()), p.velocity);
    b->Ragdoll();
  }
  if (!l.hasShrapnel()) l.shrapnel = Roll(p.shrapnelChance) ? 5 : 0;
  l.DamageWearables(p.shrapnelChance);
  if (l.isVital && b && Roll(0.5f)) b->internalBleeding += p.muscleDamage.RandomFromRange() * 0.4f / r;
  if (Roll(p.bleedChance)) l.bleedAmount += p.bleedAmount.RandomFromRange() / r;
  if (Roll(p.boneBreakChance / r)) l.BreakBone();
  if (Roll(p.dislocationChance / r)) l.Dislocate();
  if (l.isHead && b) {
    // Not softened by armour, and it overrides the 31 from Deafen, which runs before the limbs are
    // hurt.
    b->consciousness = 0;
    if (Roll(0.7f / r)) b->brainHealth -= p.muscleDamage.RandomFromRange() / r * 0.5f;
    if (Roll(p.disfigureChance / r)) b->Disfigure();
    if (Roll(p.disfigureChance / r)) b->RemoveEye();
  }
}
}  // namespace

// Plays the effects, collects what lies in range, digs the circle and then hurts the limbs that
// the remaining ground does not cover. A true from TryRequestExplosion ends the call before any of
// this.
void WorldGeneration::CreateExplosion(const ExplosionParams& p) {
  // In a session the authority decides every blast and replays it everywhere.
  if (ZQMultiplayerActionSync::TryRequestExplosion(p)) return;
  ZQHaptics::WorldExplosion(p.position, p.range, p.velocity);
  Sound::Play(p.sound, {0, 0}, true, true, nullptr, 1, 1);
  eng::Templates::Instantiate("Special/ExplosionParticle", {p.position.x, p.position.y, 0});
  if (ChunkScript* chunkScript = world ? world->GetClosestChunkScript(p.position) : nullptr) {
    eng::GameObject* chunk = chunkScript->gameObject();
    if (eng::GameObject* mark = eng::Templates::Instantiate("Special/blastmark", {p.position.x, p.position.y, 0},
                                                            eng::Random::Range(0.0f, 360.0f), chunk))
      mark->transform().SetPosition({p.position.x, p.position.y, 0});
  }
  PlayerCamera* cam = PlayerCamera::main;
  if (cam) cam->shaker.Shake(p.range * 20);
  Body* player = cam ? cam->body : nullptr;
  if (player && player->gameObject()) {
    const eng::Vector2 d = Pos2(player->transform()) - p.position;
    // Deafening reaches further than damage: a range of 10 deafens up to 25 units away, and walls
    // do not count.
    if (std::sqrt(d.x * d.x + d.y * d.y) < p.range * 2.5f && !player->HasHearingProtection()) Deafen(*player, p);
  }

  std::vector<Limb*> limbs;
  for (eng::Collider2D* c : eng::Physics2D::OverlapCircleAll(p.position, p.range)) {
    eng::GameObject* go = c->gameObject();
    if (!go || go->pendingDestroy()) continue;
    if (auto* e = go->GetComponent<BuildingEntity>()) {
      // The factor runs from 0 to 2, so structuralDamage is the average loss: 50 takes between 0
      // and 100.
      e->SetHealth(e->health() - p.structuralDamage * eng::Random::Range(0.0f, 2.0f));
      if (auto* rb = go->GetComponent<eng::Rigidbody2D>()) rb->SetVelocity(Away(p.position, Pos2(go->transform()), p.velocity));
    }
    if (auto* it = go->GetComponent<Item>()) {
      it->SetCondition(it->condition - 0.005f * p.structuralDamage * eng::Random::Range(0.0f, 1.3f));
      if (auto* rb = go->GetComponent<eng::Rigidbody2D>()) rb->SetVelocity(Away(p.position, Pos2(go->transform()), p.velocity));
    }
    if (auto* l = go->GetComponent<Limb>()) limbs.push_back(l);
    if (auto* b = go->GetComponent<Body>())
      for (Limb* l : b->limbs)
        if (l) limbs.push_back(l);
  }

  // Comes before the line tests, so ground opened by the blast no longer shields. The cast drops
  // the fraction: a range of 7.9 digs with 7.
  if (world) world->GenerateBlockCircle(p.position, static_cast<int>(p.range), 0, 1, 0.85f, true, false, true);

  const uint32_t ground = eng::LayerMask::GetMask({"Ground"});
  for (Limb* l : limbs) {
    if (!l->gameObject()) continue;
    if (eng::Physics2D::Linecast(p.position, Pos2(l->transform()), ground)) continue;
    // Recorded before the damage is applied. The strength is the larger of two values: velocity 30
    // and range 10 give 50.
    ZQDirectDeathCauseTracker::Record(l->body, "Explosion", "Explosion", std::max(p.velocity, p.range * 5),
                                      "blast at " + eng::FormatNumber(p.position.x, "0.0") + "," +
                                          eng::FormatNumber(p.position.y, "0.0"));
    HurtLimb(*l, p);
  }
  // Rolled once per blast, not per limb, on the body of the first limb listed, covered by ground
  // or not.
  if (!limbs.empty() && Roll(p.dismemberChance)) {
    Body* b = limbs.front()->body;
    if (b) {
      // Subtracting 0.001 keeps the cast below kLimbCount: a count of 14 would give picks from 3
      // to 13. Indexes 0 to 2 are left out, and a limb already gone is not replaced by another
      // pick.
      const int pick = static_cast<int>(eng::Random::Range(3.0f, static_cast<float>(Body::kLimbCount) - 0.001f));
      if (Limb* l = b->limb(pick); l && !l->dismembered) l->Dismember();
    }
  }
}

void WorldGeneration::SetFog(float fog) {
  fogAmount = fog;
  fogTint = {0.8f, 0.8f, 0.8f, fog};
}

void WorldGeneration::UpdateBiomePostProcess() {
  if (biomeOverride == OverrideSceneType::Debug) return;
  // Tutorial and depths outside the table take the first entry, so biomeProfileNoise must not be
  // empty.
  const float noise = biomeOverride == OverrideSceneType::Tutorial || biomeDepth < 0 ||
                              biomeDepth >= static_cast<int>(biomeProfileNoise.size())
                          ? biomeProfileNoise.front()
                          : biomeProfileNoise[static_cast<size_t>(biomeDepth)];
  auto* grain = Settings::Get<SettingFloat>("filmgrain");
  auto* bloom = Settings::Get<SettingBool>("bloom");
  postGrain = noise * (grain ? grain->value : 1.0f);
  postBloom = bloom ? bloom->value : true;
  const bool own = biomeOverride != OverrideSceneType::Tutorial && biomeDepth >= 0 &&
                   biomeDepth < static_cast<int>(biomeProfileExposure.size());
  postExposure = own ? biomeProfileExposure[static_cast<size_t>(biomeDepth)] : 0.0f;
  // Exposure counts in powers of two: 0 gives 1, 1 gives 2 and -1 gives 0.5. The value is static
  // and stays in force until the layer's destructor puts it back to 1.
  eng::Light2D::sceneExposure = std::exp2(postExposure);
}
