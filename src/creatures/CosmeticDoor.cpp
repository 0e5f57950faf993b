#include "creatures/CosmeticDoor.h"

#include <algorithm>

#include "body/Body.h"
#include "core/Sound.h"
#include "core/Utils.h"
#include "creatures/HazardKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"

void CosmeticDoor::Start() {
  if (!inner && transform().childCount() > 0) inner = transform().GetChild(0);
}

void CosmeticDoor::OnCollisionEnter2D(const eng::Collision2D& c) {
  eng::Collider2D* mine = GetComponent<eng::Collider2D>();
  Touch(c.collider && c.collider != mine ? c.collider : c.otherCollider);
}

void CosmeticDoor::OnCollisionStay2D(const eng::Collision2D& c) {
  if (forceDisable || open) return;
  OnCollisionEnter2D(c);
}

namespace {
// How close a body pressing a loose thing on the door must be to it.
constexpr float kPressReach = 0.4f;

// A body's collider within reach of the door's sides, or none.
eng::Collider2D* BodyAtDoor(const eng::Collider2D& door) {
  const eng::Rect r = door.bounds();
  for (eng::Collider2D* c : eng::Physics2D::OverlapBoxAll(r.center(), {r.width + 2 * kPressReach, r.height}, 0)) {
    Body* body = nullptr;
    if (c != &door && Utils::GetBody(c->gameObject(), body) && body) return c;
  }
  return nullptr;
}
}  // namespace

void CosmeticDoor::Touch(eng::Collider2D* other) {
  if (forceDisable || open || !other) return;
  Body* body = nullptr;
  if (!Utils::GetBody(other->gameObject(), body) || !body) {
    // A loose thing between a body and the door (a spent casing caught on its shoulder) would
    // keep the body from ever touching it: the body that presses it on the door opens it.
    const eng::Collider2D* mine = GetComponent<eng::Collider2D>();
    other = mine ? BodyAtDoor(*mine) : nullptr;
    if (!other) return;
  }
  open = true;
  if (auto* c = GetComponent<eng::Collider2D>()) c->SetEnabled(false);
  side = hazard::Pos2(other->transform()).x < hazard::Pos2(transform()).x ? 1.0f : -1.0f;
  Sound::Play("endlabDoor", hazard::Pos2(transform()));
}

void CosmeticDoor::LateUpdate() {
  if (!open || !inner) return;
  progress += (side - progress) * std::clamp(eng::Time::deltaTime() * 4, 0.0f, 1.0f);
  inner->SetLocalPosition({progress * 1.75f, -0.25f, 0});
  inner->SetLocalScale({progress, 1, 1});
}

namespace {
eng::GameObject* BuildDoor(const eng::TemplateContext& ctx) {
  auto* go = eng::GameObject::Create("CosmeticDoor", ctx.parent);
  go->SetLayer(hazard::kGroundLayer);
  auto* col = go->AddComponent<eng::BoxCollider2D>();
  col->SetSize({1, 4});
  col->SetOffset({0, 0});
  auto* leaf = eng::GameObject::Create("Leaf", go);
  auto* sr = leaf->AddComponent<eng::SpriteRenderer>();
  // A white lab door with a narrow window and a red stripe.
  sr->sprite = hazard::Picture({"ssssssss", "swwwwwws", "swccccws", "swccccws", "swwwwwws", "swwwwwws", "srrrrrrs",
                                "swwwwwws", "swwwwwws", "swwwwwws", "swwwgwws", "swwwwwws", "swwwwwws", "swwwwwws",
                                "swwwwwws", "swwwwwws", "swwwwwws", "swwwwwws", "swwwwwws", "swwwwwws", "swwwwwws",
                                "swwwwwws", "swwwwwws", "swwwwwws", "swwwwwws", "swwwwwws", "swwwwwws", "swwwwwws",
                                "swwwwwws", "swwwwwws", "swwwwwws", "ssssssss"});
  sr->sortingOrder = 2;
  auto* door = go->AddComponent<CosmeticDoor>();
  door->inner = &leaf->transform();
  return go;
}
}  // namespace

void CosmeticDoor::RegisterTemplates() {
  if (!eng::Templates::Exists(kTemplate)) eng::Templates::Register(kTemplate, BuildDoor);
}
