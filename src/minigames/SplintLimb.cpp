/*
 * Ties the limb's splinted flag to the life of this component and runs its healing bonus. Awake
 * sets the flag, Update wears the splint down while lowering the limb's two healing timers, and
 * TakeOff returns the item and destroys the component. OnDestroy clears the flag again for
 * removals that do not pass through TakeOff.
 */
#include "minigames/SplintLimb.h"

#include <algorithm>

#include "body/Body.h"
#include "body/Limb.h"
#include "body/WoundView.h"
#include "body/WoundViewPictures.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "items/Item.h"
#include "world/WorldServices.h"

void SplintLimb::Awake() {
  limb = GetComponent<Limb>();
  if (limb) limb->splinted = true;
  HandleMessage("OnDismember", [this](const std::any&) { TakeOff(); });
}

void SplintLimb::Start() {
  // The predicate turns true once the limb no longer carries a splint component.
  if (limb && WoundView::view)
    WoundView::view->AddImageToLimb(limb, wound_pictures::SplintIcon(), false,
                                    [](Limb* l) { return !l || !l->GetComponent<SplintLimb>(); });
}

void SplintLimb::Update() {
  if (!limb || off_) return;
  const float dt = eng::Time::deltaTime();
  // Wear is given per minute: a loss of 0.1 uses up a full condition of 1 in ten minutes.
  condition -= conditionLossMinute * dt / 60.0f;
  if (condition <= 0) TakeOff();  // the rest of this frame still heals
  limb->boneHealTimer -= 1.5f * Limb::boneHealSpeed * dt;
  limb->dislocationTimer -= Limb::dislocationHealSpeed * dt;
}

void SplintLimb::TakeOff() {
  // A second call before the component is gone must not create a second item.
  if (off_) return;
  off_ = true;
  // A worn-out splint comes back at condition 0; its row decides whether it stays.
  const eng::Vector2 at(transform().position());
  if (!item.empty())
    if (eng::GameObject* go = world_services::CreateItem(item, at, std::max(condition, 0.0f)))
      if (Item* it = go->GetComponent<Item>(); it && limb && limb->body) limb->body->AutoPickUpItem(it);
  if (limb) limb->splinted = false;
  eng::Engine::Destroy(this);
}

void SplintLimb::OnDestroy() {
  if (limb) limb->splinted = false;
}
