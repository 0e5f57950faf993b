// Naming what the pointer rests on in the world: the player's own body, an
// item (with its outline), a world object (and whether it can be used), a
// block with its remaining health, or the fluid of the cell.
#include <algorithm>

#include "body/Body.h"
#include "body/Limb.h"
#include "core/Locale.h"
#include "core/UIUtil.h"
#include "core/ZQInput.h"
#include "engine/gui/Stacking.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/core/TextUtil.h"
#include "engine/render/Light2D.h"
#include "engine/render/SpriteRenderer.h"
#include "items/Item.h"
#include "items/UsableObject.h"
#include "player/GlobalDark.h"
#include "player/PauseHandler.h"
#include "player/PlayerCamera.h"
#include "world/BlockInfo.h"
#include "world/BuildingEntity.h"
#include "world/FluidManager.h"
#include "world/WorldGeneration.h"

namespace {
void SetTooltip(const std::string& name, const std::string& desc) {
  if (GlobalDark* dark = GlobalDark::main) dark->SetTooltip(name, desc);
}
eng::Vector2 Flat(eng::Vector3 v) { return {v.x, v.y}; }

// Below this much light (its brightest channel, exposure included) a block or fluid is not named.
constexpr float kHoverDarkness = 0.02f;

// Where the scene is lit and no light reaches the point, the frame draws it black: nothing there is named.
bool InTotalDarkness(eng::Vector2 w) {
  bool lit = false;
  eng::Light2D::ForEachActive([&](eng::Light2D*) { lit = true; });
  if (!lit) return false;  // without lights the frame is drawn flat-lit
  const eng::Color c = eng::Light2D::LightAt(w);
  const float exposure = std::max(0.0f, eng::Light2D::sceneExposure);
  return std::max({c.r, c.g, c.b}) * exposure < kHoverDarkness;
}
}  // namespace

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

bool PlayerCamera::WorldPointerTaken() {
  const eng::Vector3 p = ZQInput::mousePosition();
  return eng::Stacking::PointerTaken({p.x, p.y});
}

void PlayerCamera::HandleMouseOver(const UiHits& hits, UsableObject*& usable) {
  if (hoverSquare) {
    hoverSquare->SetEnabled(false);
    hoverSquare->drawMode = eng::SpriteDrawMode::Simple;
    hoverSquare->size = {1, 1};
  }
  // The pause screen is drawn by the immediate-mode GUI over the whole screen,
  // out of reach of the interface raycast: under it nothing is hovered.
  if (PauseHandler::paused()) return;
  // Nor under a panel, a modal or a control drawn over the world.
  if (WorldPointerTaken()) return;
  if (!UIUtil::IsPointerOverUIElement(hits) || radialOpen) HandleWorldHover(usable);
}

void PlayerCamera::HandleWorldHover(UsableObject*& usable) {
  const eng::Vector2 w = PointerWorld();
  eng::Collider2D* c = eng::Physics2D::OverlapPoint(w, eng::LayerMask::GetMask({"Item", "Ground", "Descriptor", "Limb"}));
  if (!c) c = eng::Physics2D::OverlapPoint(w, eng::LayerMask::GetMask({"Body"}));
  if (!body || !body->conscious()) return;
  if (!c) {
    HandleFluidHover();
    return;
  }
  if (c->gameObject()->CompareTag("Player")) {
    HandlePlayerHover();
    return;
  }
  if (Item* item = c->GetComponentInParent<Item>()) {
    HandleItemHover(item);
    return;
  }
  if (auto* building = c->GetComponentInParent<BuildingEntity>()) {
    HandleBuildingHover(building, usable);
    return;
  }
  HandleBlockHover(c);
}

void PlayerCamera::HandlePlayerHover() {
  cursor = 4;
  // With the inventory ring open the body is its centre, already labelled by
  // the ring: the tooltip would only cover that label.
  if (radialOpen) return;
  SetTooltip(Locale::GetOther("you"), Locale::GetOther("youdescription"));
}

void PlayerCamera::HandleBuildingHover(BuildingEntity* building, UsableObject*& usable) {
  cursor = 2;
  std::string desc = building->description;
  if (auto* u = building->GetComponent<UsableObject>()) {
    usable = u;
    if (eng::Vector2::Distance(Flat(building->transform().position()), Flat(body->transform().position())) <
        u->rangeMultiplier * 10) {
      desc += "\n\n<color=#FFFFFF><sprite index=20>" + u->toggleString;
      cursor = 4;
    }
  }
  SetTooltip(building->fullNameDisplay(), desc);
  if (!hoverSquare) return;
  const eng::Transform& t = building->transform();
  hoverSquare->transform().SetPosition(t.position());
  hoverSquare->transform().SetRotation(t.rotation());
  hoverSquare->transform().SetLocalScale(t.localScale());
  if (auto* sr = building->GetComponent<eng::SpriteRenderer>()) {
    hoverSquare->sprite = sr->sprite;
    hoverSquare->drawMode = sr->drawMode;
    hoverSquare->size = sr->size;
    hoverSquare->flipX = sr->flipX;
  } else {
    hoverSquare->sprite = nullptr;
    hoverSquare->drawMode = eng::SpriteDrawMode::Simple;
    hoverSquare->size = {1, 1};
    hoverSquare->flipX = false;
  }
  hoverSquare->SetEnabled(true);
}

void PlayerCamera::HandleBlockHover(eng::Collider2D*) {
  cursor = 2;
  WorldGeneration* W = WorldGeneration::world;
  if (!W) return;
  const eng::Vector2 w = PointerWorld();
  if (InTotalDarkness(w)) return;
  const eng::Vector2Int cell = W->WorldToBlockPos(w);
  const std::optional<BlockInfo> info = WorldGeneration::GetBlockInfo(W->GetBlock(cell));
  std::string desc;
  if (const BlockDamage* dmg = W->GetBlockDamage(cell); dmg && info && info->health > 0)
    desc = eng::FormatNumber(eng::RoundHalfEven((info->health - dmg->damage) / info->health * 100.0), "0") + "%";
  SetTooltip(info ? info->name : std::string(), desc);
  if (!hoverSquare) return;
  const eng::Vector2 at = W->BlockToWorldPos(cell);
  hoverSquare->sprite = defaultHoverSquareSprite;
  hoverSquare->flipX = false;
  hoverSquare->transform().SetPosition({at.x, at.y, 0});
  hoverSquare->transform().SetRotation(0);
  hoverSquare->transform().SetLocalScale({1, 1, 1});
  hoverSquare->SetEnabled(true);
}

void PlayerCamera::HandleFluidHover() {
  FluidManager* F = FluidManager::main;
  WorldGeneration* W = WorldGeneration::world;
  if (!F || !W || !F->gridExists()) return;
  if (InTotalDarkness(PointerWorld())) return;
  const eng::Vector2Int cell = W->WorldToBlockPos(PointerWorld());
  const int kind = F->WaterInfo(cell).kind;
  if (kind == liquid::kNone) return;
  auto named = F->LiquidName(cell);
  if (!named) return;
  std::string desc = named->second;
  if (kind != liquid::kMagma) desc += "\n\n<i>" + Locale::GetOther("liquiddescription");
  SetTooltip(named->first, desc);
}

void PlayerCamera::HandleItemHover(Item* item) {
  cursor = 1;
  if (GlobalDark::main) {
    auto [name, desc] = ItemHoverDescription(item);
    SetTooltip(name, desc);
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
