/*
 * Blocks bleeding on a set of limbs and charges for it over time. Start gathers the limbs once and
 * Update adds pain, tints the picture and, past the time limit, wastes muscle. TakeOff works on
 * the same stored list, so the limbs blocked at the start are the ones released.
 */
#include "minigames/TourniquetScript.h"

#include <algorithm>

#include "body/Body.h"
#include "body/Limb.h"
#include "body/WoundView.h"
#include "body/WoundViewPictures.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/UiImage.h"
#include "items/Item.h"
#include "world/WorldServices.h"

void TourniquetScript::Awake() {
  HandleMessage("OnDismember", [this](const std::any&) { TakeOff(); });
}

void TourniquetScript::Start() {
  limb = GetComponent<Limb>();
  if (!limb) return;
  affectedLimbs = limb->GetLowerLimbs();
  for (Limb* l : affectedLimbs) l->blockedBleeding = true;
  if (WoundView::view)
    img = WoundView::view->AddImageToLimb(limb, wound_pictures::TourniquetIcon(), false,
                                          [](Limb* l) { return !l || !l->GetComponent<TourniquetScript>(); });
}

void TourniquetScript::Update() {
  if (!limb || off_) return;
  const float dt = eng::Time::deltaTime();
  timeApplied += dt;
  if (img) {
    // Fades the picture from white to red: after 270 s c is 0.5, after 540 s it is 0.
    const float c = 1 - timeApplied / kSafeSeconds;
    img->color = {1, c, c, 1};
  }
  // Pushes pain up only to about 40 and leaves stronger pain from other causes alone.
  if (limb->pain < 40) limb->pain += 2 * dt;
  // Renewed every frame, so around the neck it keeps breathing stopped for as long as it stays on.
  if (limb->isHead && limb->body) limb->body->noBreathTime = 2;
  if (timeApplied > kSafeSeconds)
    for (Limb* l : affectedLimbs) {
      // At 2 per second a muscle at 55 reaches 5 after 25 s; below that the limb is infected, with
      // an amount of at least 10.
      l->muscleHealth -= 2 * dt;
      if (l->muscleHealth < 5) {
        l->infected = true;
        l->infectionAmount = std::max(l->infectionAmount, 10.0f);
      }
    }
}

void TourniquetScript::TakeOff() {
  if (off_) return;  // a dismembering and a button press in one frame give one item back
  off_ = true;
  const eng::Vector2 at(transform().position());
  if (eng::GameObject* go = world_services::CreateItem("tourniquet", at, std::max(condition, 0.0f)))
    if (Item* it = go->GetComponent<Item>(); it && limb && limb->body) limb->body->AutoPickUpItem(it);
  for (Limb* l : affectedLimbs) l->blockedBleeding = false;
  eng::Engine::Destroy(this);
}
