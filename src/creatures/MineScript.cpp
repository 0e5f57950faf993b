/*
 * Arms on a collision, counts down in Update and ends in a single blast, set off by Update when
 * the fuse runs out or by OnDestroy when the object dies with its health gone. Both routes check
 * the exploded flag and set it before calling Explode, so neither can repeat the other's blast.
 * Nothing here clears pressed, so an armed mine is committed.
 */
#include "creatures/MineScript.h"

#include "core/Sound.h"
#include "creatures/HazardKit.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "world/BuildingEntity.h"
#include "world/ExplosionParams.h"
#include "world/WorldGeneration.h"
#include "world/PopulationTable.h"
#include "port/touch/ZQHaptics.h"

void MineScript::Awake() { build = GetComponent<BuildingEntity>(); }

void MineScript::OnCollisionEnter2D(const eng::Collision2D& c) {
  if (pressed || !c.collider) return;
  eng::Rigidbody2D* rb = c.collider->attachedRigidbody();
  if (!rb || rb->isKinematic() || rb->bodyType() == eng::RigidbodyType2D::Static) return;
  // The negated less-than also turns away a NaN distance; at exactly 50 units the mine stays
  // unarmed.
  if (!(hazard::DistanceToPlayer(transform()) < kArmRange)) return;
  pressed = true;
  Sound::Play("mine", hazard::Pos2(transform()));
  ZQHaptics::MineArmed(hazard::DistanceToPlayer(transform()));
  if (auto* sr = GetComponent<eng::SpriteRenderer>(); sr && pressedSprite) sr->sprite = pressedSprite;
}

void MineScript::Update() {
  if (!pressed) return;
  timeSincePressed += eng::Time::deltaTime();
  if (timeSincePressed > kFuse && !exploded) {
    // Set before the health drops to 0, so a destruction that follows finds the blast already
    // claimed in OnDestroy.
    exploded = true;
    if (build) build->SetHealth(0);
    Explode();
  }
}

void MineScript::OnDestroy() {
  // A scene being unloaded is not a mine being blown up.
  if (eng::Engine::IsUnloadingScene()) return;
  // A mine removed with health of 0.5 or more goes without a blast.
  if (build && build->health() < 0.5f && !exploded) {
    exploded = true;
    Explode();
  }
}

void MineScript::Explode() {
  ExplosionParams p;
  p.dismemberChance = 0.15f;
  // The offset is in world axes, so the blast centre is above the origin whichever way the mine is
  // turned.
  p.position = hazard::Pos2(transform()) + eng::Vector2{0, 1};
  WorldGeneration::CreateExplosion(p);
}

void MineScript::RegisterTemplates() {
  PopulationTable::RegisterTemplate(kTemplate, [](const eng::TemplateContext& ctx) {
    hazard::Shell s = hazard::MakeShell(ctx, "LandMine", "landmine", 30,
                                        hazard::Picture({
                                            "...rr...",
                                            ".dggggd.",
                                            "dgllllgd",
                                            "kkkkkkkk",
                                        }, {0.5f, 0}));
    s.build->metallic = true;
    auto* m = s.go->AddComponent<MineScript>();
    m->pressedSprite = hazard::Picture({
        "........",
        ".dddddd.",
        "dggyyggd",
        "kkkkkkkk",
    }, {0.5f, 0});
    return s.go;
  });
}
