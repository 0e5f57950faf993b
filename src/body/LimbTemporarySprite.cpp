// Pictures put on a limb for a while: the dressings' wraps and the splint.
#include "body/Limb.h"
#include "body/WoundView.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "world/WorldGeneration.h"

// Builds the picture as a child object and returns it. With a removeCondition, an OnLimbWound
// component receives the predicate and this limb, and time plays no part; without one, the object
// is passed to Destroy with time as its delay. The sorting order is two above the limb's own,
// which also puts it above the state overlay that LimbVisuals places at plus one. scaleLimb
// changes only the width.
eng::GameObject* Limb::CreateTemporarySprite(const eng::SpritePtr& spr, float angle, std::optional<eng::Color> clr,
                                             bool scaleLimb, float time, std::function<bool(Limb*)> removeCondition) {
  auto* go = eng::GameObject::Create("TempSprite", gameObject());
  go->transform().SetLocalPosition({0, 0, 0});
  go->transform().SetLocalRotation(angle);
  go->transform().SetLocalScale(scaleLimb ? eng::Vector3{horizontalTemporaryScale, 1, 1} : eng::Vector3{1, 1, 1});
  auto* sr = go->AddComponent<eng::SpriteRenderer>();
  sr->sprite = spr;
  if (auto* own = GetComponent<eng::SpriteRenderer>()) {
    sr->sortingLayerID = own->sortingLayerID;
    sr->sortingOrder = own->sortingOrder + 2;
  }
  if (WorldGeneration::world && WorldGeneration::world->defaultMat) sr->SetMaterial(WorldGeneration::world->defaultMat);
  sr->color = clr.value_or(eng::Color::white());
  if (removeCondition) {
    auto* w = go->AddComponent<OnLimbWound>();
    w->condition = std::move(removeCondition);
    w->limb = this;
  } else {
    eng::Engine::Destroy(go, time);
  }
  return go;
}
