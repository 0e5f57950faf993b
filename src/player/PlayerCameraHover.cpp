// Naming what the pointer rests on in the world: the player's own body, an
// item (with its outline), or a world object that can be used.
#include "body/Body.h"
#include "body/Limb.h"
#include "core/Locale.h"
#include "core/UIUtil.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "items/Item.h"
#include "items/UsableObject.h"
#include "player/GlobalDark.h"
#include "player/PlayerCamera.h"

void PlayerCamera::MarkPlayerBody() {
  // The hover and the press on one's own body find it by this tag; the world
  // tests reach it through the "Body" and "Limb" layers.
  if (!body) return;
  eng::GameObject* root = body->gameObject();
  root->SetTag("Player");
  if (root->layer() == 0) root->SetLayer(eng::LayerMask::NameToLayer("Body"));
  for (Limb* l : body->limbs) {
    if (!l) continue;
    l->gameObject()->SetTag("Player");
    if (l->gameObject()->layer() == 0) l->gameObject()->SetLayer(eng::LayerMask::NameToLayer("Limb"));
  }
}

void PlayerCamera::HandleMouseOver(const UiHits& hits, UsableObject*& usable) {
  if (hoverSquare) {
    hoverSquare->SetEnabled(false);
    hoverSquare->transform().SetLocalScale({1, 1, 1});
  }
  if (!UIUtil::IsPointerOverUIElement(hits) || radialOpen) HandleWorldHover(usable);
}

void PlayerCamera::HandleWorldHover(UsableObject*& usable) {
  const eng::Vector2 w = PointerWorld();
  eng::Collider2D* c = eng::Physics2D::OverlapPoint(w, eng::LayerMask::GetMask({"Item", "Ground", "Descriptor", "Limb"}));
  if (!c) c = eng::Physics2D::OverlapPoint(w, eng::LayerMask::GetMask({"Body"}));
  if (!body || !body->conscious() || !c) return;
  GlobalDark* dark = GlobalDark::main;
  if (c->gameObject()->CompareTag("Player")) {
    if (dark) dark->SetTooltip(Locale::GetOther("you"), Locale::GetOther("youdescription"));
    cursor = 4;
    return;
  }
  if (Item* item = c->GetComponentInParent<Item>()) {
    HandleItemHover(item);
    return;
  }
  if (auto* u = c->GetComponentInParent<UsableObject>()) usable = u;
  cursor = 2;
}

void PlayerCamera::HandleItemHover(Item* item) {
  cursor = 1;
  if (GlobalDark* dark = GlobalDark::main) {
    auto [name, desc] = ItemHoverDescription(item);
    dark->SetTooltip(name, desc);
  }
  if (!hoverSquare) return;
  const eng::SpriteRenderer* sr = item->sprite();
  hoverSquare->sprite = sr ? sr->sprite : nullptr;
  hoverSquare->flipX = false;
  hoverSquare->transform().SetPosition(item->transform().position());
  hoverSquare->transform().SetRotation(item->transform().rotation());
  hoverSquare->transform().SetLocalScale(item->transform().localScale());
  hoverSquare->SetEnabled(true);
}
