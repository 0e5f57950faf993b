/*
 * Carries a placed object from damage to its break. SetHealth and the loss of the block underneath
 * both lead to CheckDamage, which plays the effects, rolls the drops and destroys the object once
 * health is below 0.5. The ground is checked when the object becomes visible and, after
 * ListenToGround, when its chunk reports a change. Separately, Update switches the physics body
 * between static and dynamic.
 */
#include "world/BuildingEntity.h"

#include <exception>

#include "body/Body.h"
#include "core/Locale.h"
#include "core/Sound.h"
#include "engine/physics/Collider2D.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/physics/Physics2D.h"
#include "engine/core/Random.h"
#include "engine/render/Renderer.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/core/Templates.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Time.h"
#include "items/FreshItemDrop.h"
#include "items/Item.h"
#include "items/ItemLootPool.h"
#include "player/PlayerCamera.h"
#include "world/BlockInfo.h"
#include "world/LandingSound.h"
#include "world/WorldGeneration.h"

void BuildingEntity::SetHealth(float v) {
  _health = v;
  CheckDamage();
}

std::string BuildingEntity::fullNameDisplay() const {
  return fullName + " (" + std::to_string(static_cast<long long>(eng::RoundHalfEven(_health))) + ")";
}

void BuildingEntity::Start() {
  rb = GetComponent<eng::Rigidbody2D>();
  // Bodies start out static; Update makes them dynamic once their chunk is shown.
  if (rb && !ignoreBodyOptimize) rb->SetBodyType(eng::RigidbodyType2D::Static);
  fullName = Locale::GetBuilding(id);
  if (!skipDescriptionSet) description = Locale::GetBuilding(id + "dsc");
}

void BuildingEntity::Update() {
  if (!rb || ignoreBodyOptimize) return;
  WorldGeneration* w = WorldGeneration::world;
  bool dynamic = false;
  // Above five times normal speed bodies are held static, as they are while no world exists.
  if (w && w->worldExists() && eng::Time::timeScale() <= 5) {
    eng::Renderer* r = w->GetClosestChunkRenderer(w->WorldToBlockPos(transform().position()));
    dynamic = r && r->enabled();
  }
  auto want = dynamic ? eng::RigidbodyType2D::Dynamic : eng::RigidbodyType2D::Static;
  // Sets the type just when it changes, not every frame.
  if (rb->bodyType() != want) rb->SetBodyType(want);
}

void BuildingEntity::OnCollisionEnter2D(const eng::Collision2D& c) {
  // Impacts at a relative speed of 3 or less stay silent.
  if (!rb || !(c.relativeVelocity.magnitude() > 3)) return;
  PlayLandingSound(c, transform().position());
}

void BuildingEntity::CheckSeating() {
  if (!requireGround || !WorldGeneration::world) return;
  if (WorldGeneration::world->GetBlock(blockPlacedOn) == 0) {
    // Writes the field and then checks, so losing the ground breaks the object along the same path
    // as damage.
    _health = 0;
    CheckDamage();
  }
}

void BuildingEntity::ListenToGround() {
  WorldGeneration* w = WorldGeneration::world;
  if (!w || w->ChunkUpdated.empty()) return;
  // Integer division turns a block position into its chunk index; the clamp maps positions outside
  // the world to the nearest edge chunk.
  int cx = std::clamp(blockPlacedOn.x / WorldGeneration::CHUNKSIZE, 0, static_cast<int>(w->chunkWidth) - 1);
  int cy = std::clamp(blockPlacedOn.y / WorldGeneration::CHUNKSIZE, 0, static_cast<int>(w->chunkHeight) - 1);
  // The listener isn't removed here and may be called after this object is gone, so it holds a
  // handle and tests it instead of capturing this.
  eng::Handle<BuildingEntity> self(this);
  w->ChunkUpdatedAt(cx, cy).AddListener([self] {
    if (self) self->CheckSeating();
  });
}

void BuildingEntity::CreateBreakParticle(eng::SpriteRenderer* sr) {
  if (!sr) return;
  eng::GameObject* p = eng::Templates::Instantiate("BuildingBreakParticle", sr->transform().position(),
                                                   sr->transform().rotation());
  if (!p) return;
  if (auto* ps = p->GetComponent<eng::ParticleSystem>()) {
    // The emission shape is the object's own sprite and is set before Play, so the first debris
    // already follows its outline.
    ps->shapeType = eng::ParticleShapeType::Sprite;
    ps->shapeSprite = sr->sprite;
    ps->Play();
  }
}

void BuildingEntity::Backgroundify() {
  if (auto* sr = GetComponent<eng::SpriteRenderer>()) {
    sr->color = eng::Color{0.5f, 0.5f, 0.5f, 1};
    sr->sortingOrder = -999;
  }
  // With its colliders off the object is scenery: dimmed, drawn far back and no longer solid.
  for (auto* col : gameObject()->GetComponents<eng::Collider2D>()) col->SetEnabled(false);
}

void BuildingEntity::Drop(const ItemDrop& row, float condition, float distanceToPlayer) {
  eng::GameObject* go = eng::Templates::Instantiate(row.id, transform().position(), eng::Random::Range(0.0f, 360.0f));
  if (!go) return;
  if (auto* drb = go->GetComponent<eng::Rigidbody2D>()) {
    float vx = eng::Random::Range(-7.0f, 7.0f);
    float vy = eng::Random::Range(-7.0f, 7.0f);
    drb->SetVelocity({vx, vy});
  }
  if (auto* it = go->GetComponent<Item>()) it->SetCondition(condition);
  if (distanceToPlayer < kFreshDropDistance) go->AddComponent<FreshItemDrop>();
}

void BuildingEntity::CheckDamage() {
  if (!(_health < kBreakBelow) || didDestroyRoutine) return;
  // Set before any effect or message, so a handler that changes health during the break can't
  // start a second one and double the drops.
  didDestroyRoutine = true;
  // Such an object stays in the world at health 0, without effects or drops; the flag remains set,
  // so later damage ends at the first test.
  if (indestructible) {
    _health = 0;
    return;
  }
  eng::Vector3 pos = transform().position();
  CreateBreakParticle(GetComponent<eng::SpriteRenderer>());
  eng::Templates::Instantiate("DustBig", pos, 0);
  if (animal) gameObject()->SendMessage("AnimalDeath");
  Sound::Play("footstep/Rock/11", pos);
  // Without a player body the distance stays huge, so no drop is marked as fresh.
  float d = 1e9f;
  if (PlayerCamera::main && PlayerCamera::main->body)
    d = eng::Vector2::Distance(pos, PlayerCamera::main->body->transform().position());
  // Each row rolls on its own: chance 0.2 with multiplier 1.5 drops when the roll is below 0.3.
  for (const ItemDrop& row : itemsDropOnDestroy)
    if (eng::Random::value() < row.chance * dropChanceMultiplier)
      Drop(row, eng::Random::Range(row.conditionMin, row.conditionMax), d);
  // A category without a pool still uses up its turn, so fewer items than guaranteedDropAmount can
  // appear.
  for (int i = 0; i < guaranteedDropAmount && !itemCategoriesToAdd.empty(); ++i) {
    const std::string& cat = itemCategoriesToAdd[eng::Random::Range(0, static_cast<int>(itemCategoriesToAdd.size()))];
    const auto* pool = ItemLootPool::Ids(cat);
    if (!pool) continue;
    ItemDrop row{(*pool)[eng::Random::Range(0, static_cast<int>(pool->size()))], 1, 1, 1};
    Drop(row, 1, d);
  }
  for (const ItemDrop& row : alwaysDrop) Drop(row, eng::Random::Range(row.conditionMin, row.conditionMax), d);
  // Comes last because the drops above are placed at this object's position.
  eng::Engine::Destroy(gameObject());
}
