/*
 * Hangs extra sprites of a worn item on further limbs and takes them away again. Entry i of
 * secondaryLimbs, secondaryLimbSprites and secondaryObjects belongs to the same piece. The pieces
 * are children of the limbs, not of the item, so they must be cleared explicitly, which OnDestroy
 * does.
 */
#include "items/Wearable.h"

#include "body/Body.h"
#include "body/Limb.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "items/Item.h"

void Wearable::Awake() { secondaryObjects.assign(secondaryLimbs.size(), nullptr); }

void Wearable::ClearSprites() {
  for (auto*& o : secondaryObjects) {
    // Skips pieces already on their way out, so none is destroyed twice.
    if (o && !o->pendingDestroy()) eng::Engine::Destroy(o);
    o = nullptr;
  }
}

void Wearable::CreateSprites(Body* body, WearableSpriteSwap* swap) {
  // Clearing first lets this be called again for a new body without stacking pieces.
  ClearSprites();
  if (!body) return;
  float scale = 1;
  // A list too short for the character type, or an entry of 0, leaves the scale at 1.
  if (swap && body->charType >= 0 && static_cast<size_t>(body->charType) < swap->customScale.size() &&
      swap->customScale[body->charType] != 0)
    scale = swap->customScale[body->charType];
  Item* item = GetComponent<Item>();
  secondaryObjects.assign(secondaryLimbs.size(), nullptr);
  for (size_t i = 0; i < secondaryLimbs.size(); ++i) {
    Limb* limb = body->LimbByName(secondaryLimbs[i]);
    if (!limb) {
      eng::Log::Error("Wearable piece names no limb of the body: " + secondaryLimbs[i]);
      // The slot stays null, so later pieces keep their index.
      continue;
    }
    // A missing sprite still yields a piece, named after its limb and showing nothing.
    eng::SpritePtr sprite = i < secondaryLimbSprites.size() ? secondaryLimbSprites[i] : nullptr;
    auto* piece = eng::GameObject::Create(sprite ? sprite->name : secondaryLimbs[i], limb->gameObject());
    piece->transform().SetLocalPosition({0, 0, 0});
    piece->transform().SetLocalRotation(0);
    piece->transform().SetLocalScale({scale, scale, scale});
    auto* sr = piece->AddComponent<eng::SpriteRenderer>();
    piece->AddComponent<WearableExtension>()->reference = item;
    sr->sprite = sprite;
    if (auto* limbSr = limb->GetComponent<eng::SpriteRenderer>()) {
      // Sorting relative to the limb's own sprite keeps the piece layered with it; 5 is used when
      // there is no Item.
      sr->sortingOrder = limbSr->sortingOrder + (item ? item->Stats().wearableVisualOffset : 5);
      sr->sortingLayerID = limbSr->sortingLayerID;
      sr->color = limbSr->color;
    }
    sr->SetSharedMaterial(eng::Material::DefaultSprite());
    secondaryObjects[i] = piece;
  }
}
