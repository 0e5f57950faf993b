/*
 * Gives a lamp's sprite and light one colour, and on destruction tells a trader below that the
 * lamp was broken. OnDestroy takes health under 1 as broken and stops at the first trader it
 * finds, so one lamp gives one notice.
 */
#include "world/LampScript.h"

#include "creatures/HazardKit.h"
#include "creatures/TraderScript.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Light2D.h"
#include "engine/render/SpriteRenderer.h"
#include "world/BuildingEntity.h"

void LampScript::SetColor(eng::Color c) {
  if (auto* sr = GetComponent<eng::SpriteRenderer>()) sr->color = c;
  if (auto* l = GetComponent<eng::Light2D>()) l->color = c;
}

void LampScript::OnDestroy() {
  // Only a broken lamp counts, not one unloaded with its layer.
  auto* be = GetComponent<BuildingEntity>();
  if (!be || be->health() >= 1) return;
  // The centre lies 10 units down and the box is 20 high, so it reaches from the lamp itself to 20
  // units below.
  const eng::Vector2 below = hazard::Pos2(transform()) - eng::Vector2{0, kSearchDrop};
  for (eng::Collider2D* c : eng::Physics2D::OverlapBoxAll(below, {kSearchWidth, kSearchHeight}, 0,
                                                          eng::LayerMask::GetMask({"Descriptor"}))) {
    if (auto* trader = c->GetComponentInParent<TraderScript>()) {
      trader->LightBroken();
      return;
    }
  }
}
