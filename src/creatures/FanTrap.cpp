/*
 * Turns two blades in depth and lets each one hit what lies beside the fan. Update advances the
 * shared phase, places both blades by it and calls Strike when a blade changes between front and
 * back. Strike deals with the nearest thing that can take the blow, scales harm and push by
 * spinSpeed and then cuts that speed, which Update wins back over time. A hard enough blow on a
 * body or a building ends in BreakBlade, which lowers speedMult, the factor that also scales
 * thrust and pitch.
 */
#include "creatures/FanTrap.h"

#include <algorithm>
#include <cmath>

#include "body/Body.h"
#include "body/Limb.h"
#include "core/Locale.h"
#include "core/Sound.h"
#include "core/Utils.h"
#include "creatures/HazardKit.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "items/Item.h"
#include "world/BuildingEntity.h"
#include "world/WorldGeneration.h"
#include "world/PopulationTable.h"

namespace {
constexpr float kTwoPi = 6.2831853f;
}

void FanTrap::Start() {
  spinSpeed = desiredSpinSpeed = eng::Random::Range(0.2f, 5.0f);
  front = {true, true};
  src = GetComponent<eng::AudioSource>();
  spr = GetComponent<eng::SpriteRenderer>();
  bld = GetComponent<BuildingEntity>();
  rb = GetComponent<eng::Rigidbody2D>();
}

void FanTrap::FixedUpdate() {
  if (dislodged && rb) rb->AddForce(transform().up() * (speedMult * spinSpeed * 750));
}

// Only a loose fan is thrown back; a mounted one has a static body. Callers use it before they cut
// spinSpeed, or the kick would match the slowed blade.
void FanTrap::Recoil(eng::Vector2 d, float r) {
  if (dislodged && rb) rb->SetVelocity(rb->velocity() - d * (spinSpeed * r));
}

void FanTrap::Update() {
  const float dt = eng::Time::deltaTime();
  fanProgress = std::fmod(fanProgress + spinSpeed * dt, 1.0f);
  // Moves toward the desired speed by 1 per second without passing it: a body hit at 4.5 leaves
  // 1.575, and regaining 4.5 takes about three seconds.
  spinSpeed = spinSpeed < desiredSpinSpeed ? std::min(desiredSpinSpeed, spinSpeed + dt)
                                           : std::max(desiredSpinSpeed, spinSpeed - dt);
  if (!hazard::InDrawnWindow(hazard::Pos2(transform()))) return;
  if (speedMult <= 0) {
    if (src && src->isPlaying()) src->Stop();
    return;
  }
  WorldGeneration* w = WorldGeneration::world;
  // A block value of 0 means the fan's support is gone. The flag makes the switch happen once and
  // turns on thrust and recoil.
  if (!dislodged && bld && w && w->GetBlock(bld->blockPlacedOn) == 0) {
    dislodged = true;
    if (rb) {
      rb->SetBodyType(eng::RigidbodyType2D::Dynamic);
      rb->SetMass(20);
    }
    bld->ignoreBodyOptimize = true;
  }
  eng::SpriteRenderer* blades[2] = {fan1, fan2};
  for (int i = 0; i < 2; ++i) {
    eng::SpriteRenderer* b = blades[i];
    if (!b || !b->enabled()) continue;
    // The sine is the sideways reach and the cosine the depth, with the blades half a turn apart.
    // At phase 0.25 the first blade has sine 1 and cosine 0: fully out to one side and just
    // crossing to the back.
    const float th = kTwoPi * (fanProgress + i * 0.5f), s = std::sin(th), c = std::cos(th);
    b->transform().SetLocalPosition({3.375f * s, 0, 0});
    // When the sine passes through 0 the blade would be flattened to nothing; the width keeps its
    // sign but at least 0.07, so -0.03 becomes -0.07.
    const float sx = std::abs(s) <= 0.07f ? (s < 0 ? -0.07f : 0.07f) : s;
    b->transform().SetLocalScale({sx, 1 + 0.25f * c, 1});
    const bool inFront = c > 0;
    b->sortingOrder = inFront ? 500 : -500;
    const float grey = Utils::Remap(c, -1, 1, 0.4f, 1);
    b->color = {grey, grey, grey, 1};
    b->flipY = s < 0;
    // The side flips where the cosine changes sign, which is when the blade is stretched out
    // sideways, so a blow comes about twice per blade and turn.
    if (inFront != front[size_t(i)]) {
      front[size_t(i)] = inFront;
      Strike(i, *b);
    }
  }
  if (src) {
    src->pitch = speedMult * spinSpeed * 0.62f;
    src->volume = std::clamp(spinSpeed * 0.25f, 0.0f, 1.0f) * 0.66f;
    if (!src->isPlaying() && src->clip) src->Play();
  }
}

void FanTrap::Strike(int, eng::SpriteRenderer& blade) {
  const eng::Vector2 right = blade.transform().right();
  eng::Vector2 d = right.magnitude() > 0.0001f ? right.normalized() * blade.transform().localScale().x : eng::Vector2{};
  if (d.magnitude() < 0.0001f) d = {1, 0};
  const eng::Vector2 here = hazard::Pos2(transform());
  const uint32_t mask = eng::LayerMask::GetMask({"Ground", "Item", "Body", "Limb"});
  std::vector<eng::RaycastHit2D> hits = eng::Physics2D::RaycastAll(here, d.normalized(), kReach, mask);
  // Nearest first, because the loop returns after the first thing that takes the blow; hits that
  // match no case are passed over.
  std::sort(hits.begin(), hits.end(), [](const auto& x, const auto& y) { return x.distance < y.distance; });
  WorldGeneration* w = WorldGeneration::world;
  for (const eng::RaycastHit2D& hit : hits) {
    eng::GameObject* go = hit.collider ? hit.collider->gameObject() : nullptr;
    if (!go || go == gameObject()) continue;
    // The speed before the blow decides whether the blade breaks, as spinSpeed is cut first.
    // Against a building at speed 4, 320 health goes, the speed drops to 0.6 and the blade still
    // snaps because 4 is above 3.
    const float was = spinSpeed;
    if (auto* be = go->GetComponent<BuildingEntity>(); be && be != bld) {
      be->SetHealth(be->health() - 80 * spinSpeed);
      if (eng::Rigidbody2D* orb = hit.collider->attachedRigidbody())
        orb->AddForceAtPosition(d * (80 * spinSpeed), hit.point, eng::ForceMode2D::Impulse);
      if (!be->hitSound.empty()) Sound::Play(be->hitSound, hit.point);
      Recoil(d, 2);
      spinSpeed *= 0.15f;
      if (was > 3) BreakBlade(blade);
      return;
    }
    if (auto* item = go->GetComponent<Item>()) {
      item->SetCondition(item->condition * 0.75f - 0.25f * spinSpeed);
      if (eng::Rigidbody2D* irb = hit.collider->attachedRigidbody()) irb->SetVelocity(d * (spinSpeed * 10));
      Recoil(d, 0.5f);
      Sound::Play("drop", hit.point);
      spinSpeed *= 0.88f;
      return;
    }
    if (w) {
      // The hit point lies on the block's face, so half a unit against the normal reaches into the
      // cell that was struck.
      const eng::Vector2Int cell = w->WorldToBlockPos(hit.point - hit.normal * 0.5f);
      if (go->layer() == hazard::kGroundLayer && w->GetBlock(cell) != 0) {
        w->DamageBlock(cell, spinSpeed * 10, true, false, false);
        Recoil(d, 5);
        spinSpeed *= 0.8f;
        return;
      }
    }
    Body* b = nullptr;
    if (!Utils::GetBody(go, b) || !b) continue;
    Limb* limb = b->GetClosestLimb(hit.point);
    if (!limb) continue;
    b->DoGoreSound();
    if (spinSpeed >= 2) {
      b->Ragdoll();
    } else {
      b->crouchAmount += 0.3f;
      b->SetVelocity(d * (spinSpeed * 7.5f));
      b->liquidSlipTime += 0.35f;
    }
    if (limb->rb) limb->rb->SetVelocity(d * (spinSpeed * 5));
    for (Limb* c : limb->connectedLimbs)
      if (c && c->rb) c->rb->SetVelocity(d * (spinSpeed * 5));
    // This shove is added after the assignments above, which would otherwise overwrite it on the
    // struck limb and its neighbours.
    for (Limb* l : b->limbs)
      if (l && l->rb) l->rb->SetVelocity(l->rb->velocity() + d * (spinSpeed * 2.5f));
    limb->skinHealth -= 9 * spinSpeed;
    limb->muscleHealth -= 7.5f * spinSpeed;
    limb->bleedAmount += 4 * spinSpeed;
    limb->pain += 7 * spinSpeed;
    b->adrenaline += 10 * spinSpeed;
    b->eyeScareTime = 1;
    // Hits only lower the speed, so a fan whose desiredSpinSpeed is 4.15 or less does not get
    // here. A limb already broken is torn off instead.
    if (spinSpeed > 4.15f) {
      if (limb->broken) limb->Dismember();
      else limb->BreakBone();
    }
    if (spinSpeed > 2.25f) Sound::Play("loudstab", hit.point);
    Recoil(d, 2);
    spinSpeed *= 0.35f;
    if (was >= 2) BreakBlade(blade);
    return;
  }
}

void FanTrap::BreakBlade(eng::SpriteRenderer& r) {
  BuildingEntity::CreateBreakParticle(&r);
  const eng::Vector2 at = hazard::Pos2(r.transform());
  if (eng::GameObject* scrap = Utils::Create("scrapmetal", at.x, at.y, eng::Random::Range(0.0f, 360.0f))) {
    if (auto* item = scrap->GetComponent<Item>()) item->SetCondition(eng::Random::Range(0.0f, 0.2f));
    if (auto* srb = scrap->GetComponent<eng::Rigidbody2D>())
      srb->SetVelocity({eng::Random::Range(-4.0f, 4.0f), eng::Random::Range(0.0f, 10.0f)});
  }
  // The disabled renderer is the record that this blade is gone: Update skips it, so it can
  // neither strike nor break twice.
  r.SetEnabled(false);
  Sound::Play("fansnap", at);
  speedMult -= 0.5f;
  if (speedMult <= 0 && bld) bld->description = Locale::GetBuilding("fandsc2");
}

void FanTrap::RegisterTemplates() {
  PopulationTable::RegisterTemplate(kTemplate, [](const eng::TemplateContext& ctx) {
    hazard::Shell s = hazard::MakeShell(ctx, "Fan", "fan", 200,
                                        hazard::Picture({
                                            "...dddd...",
                                            "..dgllgd..",
                                            ".dglkklgd.",
                                            ".dglkklgd.",
                                            "..dgllgd..",
                                            "...dddd...",
                                            "....dd....",
                                            "..kkkkkk..",
                                        }, {0.5f, 0.2f}));
    s.build->metallic = true;
    auto* rb = s.go->AddComponent<eng::Rigidbody2D>();
    rb->SetBodyType(eng::RigidbodyType2D::Static);
    auto* src = s.go->AddComponent<eng::AudioSource>();
    src->clip = eng::AudioClip::Load("Sounds/fanloop");
    src->loop = true;
    // Update starts the loop itself, once it has set pitch and volume.
    src->playOnAwake = false;
    src->spatialBlend = 1;
    src->maxDistance = 40;
    auto* fan = s.go->AddComponent<FanTrap>();
    const eng::SpritePtr blade = hazard::Picture({"ddllllllllllllllldd.", "dgggggggggggggggggggd", ".ddggggggggggggggdd.."},
                                                 {0, 0.5f});
    for (int i = 0; i < 2; ++i) {
      auto* b = eng::GameObject::Create(i ? "Blade2" : "Blade1", s.go);
      b->transform().SetLocalPosition({0, 0.25f, 0});
      auto* sr = b->AddComponent<eng::SpriteRenderer>();
      sr->sprite = blade;
      (i ? fan->fan2 : fan->fan1) = sr;
    }
    return s.go;
  });
}
