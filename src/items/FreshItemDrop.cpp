#include "items/FreshItemDrop.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "items/Item.h"

void FreshItemDrop::Awake() {
  if (!Item::itemFloating) {
    eng::Engine::Destroy(this);
    return;
  }
  active_ = true;
  timeLeft = 10;
  rb = GetComponent<eng::Rigidbody2D>();
  if (rb) rb->SetGravityScale(0);
}

void FreshItemDrop::Start() {
  if (!active_) return;
  auto* itemSr = GetComponent<eng::SpriteRenderer>();
  auto* o = eng::GameObject::Create("Outline", gameObject());
  o->transform().SetLocalScale({1.125f, 1.125f, 1});
  outline = o->AddComponent<eng::SpriteRenderer>();
  if (itemSr) {
    outline->sprite = itemSr->sprite;
    outline->sortingOrder = itemSr->sortingOrder - 1;
    outline->sortingLayerID = itemSr->sortingLayerID;
  }
  if (eng::GameObject* p = eng::Templates::Instantiate("Special/ItemOutlineParticle", transform().position(), 0,
                                                       gameObject()))
    part = p->GetComponent<eng::ParticleSystem>();
}

void FreshItemDrop::Update() {
  if (!active_) return;
  timeLeft -= eng::Time::deltaTime();
  if (outline) outline->color = eng::Color{1, 1, 1, 0.4f * eng::mathf::Clamp01(timeLeft)};
  if (timeLeft < 1 && part) part->Stop();
  if (timeLeft < 0 || (gameObject()->parent() && !forceOn)) eng::Engine::Destroy(this);
}

void FreshItemDrop::FixedUpdate() {
  if (!active_ || !rb) return;
  rb->SetGravityScale(1 - 0.5f * eng::mathf::Clamp01(timeLeft));
  rb->SetVelocity(rb->velocity() * 0.96f);
  rb->SetAngularVelocity(rb->angularVelocity() * 0.97f);
}

void FreshItemDrop::OnDestroy() {
  if (!active_) return;
  if (rb) rb->SetGravityScale(1);
  if (part) eng::Engine::Destroy(part->gameObject());
  if (outline) eng::Engine::Destroy(outline->gameObject());
}
