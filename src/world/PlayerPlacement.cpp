// The place-player stage: the body at the spawn point, the crash site of the
// first layer with its supplies and seasonal gifts, and no liquid around the spawn.
#include "body/Body.h"
#include "core/Utils.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "items/Item.h"
#include "player/PlayerCamera.h"
#include "run/SeasonalManager.h"
#include "world/FluidManager.h"
#include "world/WorldGeneration.h"

namespace {
// The item is created at the body's position and then handed to PickUpItem for the given slot. If
// creation fails nothing happens; if the object has no Item component it stays in the world where
// it was made.
void GiveInto(Body* body, const std::string& id, int slot) {
  eng::Vector2 p = body->transform().position();
  eng::GameObject* go = Utils::Create(id, p.x, p.y, 0);
  if (!go) return;
  if (auto* it = go->GetComponent<Item>()) body->PickUpItem(it, slot, true);
}
}  // namespace

eng::Routine WorldGeneration::WorldPlacePlayer() {
  SetLoadingText(kStagePlacingPlayer);
  co_await GenerationFrame();
  Body* b = PlayerCamera::main ? PlayerCamera::main->body : nullptr;
  // Without a camera or body the stage ends here, so the liquid around the spawn isn't cleared
  // either.
  if (!b) co_return;
  b->PlaceBody();
  // Read after PlaceBody, because the crash site, the gifts and the cleared area below are centred
  // on the final position.
  eng::Vector2 bp = b->transform().position();
  if (biomeOverride == OverrideSceneType::None && biomeDepth == 0) {
    // The circles come before the start template at nearly the same centre, so the template has
    // the last word on cells that both write.
    GenerateBlockCircle(bp, 30, 3, 0.8f, 0, true, false, false);
    GenerateBlockCircle(bp, 36, 4, 0.3f, 0, true, false, false);
    GenerateBlockCircle(bp, 30, 0, 0.15f, 0, true, false, false);
    eng::Vector2Int c = WorldToBlockPos(bp);
    c.y += 4;
    if (const StructureTemplate* start = StructureTemplates::Get("LifepodStart")) {
      GenerateObjectAtPos(c, *start, 0.97f, false);
      // The blocks come from LifepodStart but the entities from Lifepod, both anchored at the same
      // cell, four above the body.
      if (const StructureTemplate* pod = StructureTemplates::Get("Lifepod")) GenerateEntityAtPos(BlockToWorldPos(c), *pod);
      if (start->innerObject) eng::Templates::Instantiate(start->innerObject->path, bp + eng::Vector2{0, 4}, 0);
    }
    switch (GetRunSettingInt("startingsupplies")) {
      case 2:
        GiveInto(b, "lantern", 3);
        GiveInto(b, "dogfood", 4);
        GiveInto(b, "waterbottle", 5);
        GiveInto(b, "trashbag", 1);
        break;
      case 1:
        GiveInto(b, "emergencylight", 3);
        break;
      default:
        break;
    }
    switch (SeasonalManager::GetSeasonalEvent()) {
      case SeasonalManager::Holidays:
        Utils::Create("present", bp.x + eng::Random::Range(-2.0f, 2.0f), bp.y, 0);
        Utils::Create("Special/holidaytree", bp.x, bp.y, 0);
        break;
      case SeasonalManager::Halloween:
        Utils::Create("candybar", bp.x + eng::Random::Range(-2.0f, 2.0f), bp.y, 0);
        Utils::Create("hardcandy", bp.x + eng::Random::Range(-2.0f, 2.0f), bp.y, 0);
        Utils::Create("Special/jackolantern", bp.x, bp.y - 1.5f, 0);
        break;
      default:
        break;
    }
  }
  // Clearing runs last and on every layer, not just the first. It covers 33 columns and up to 33
  // rows: a body at row 100 clears 84 to 116. The bottom row and the top row are left as they are,
  // so with a height of 200 the rows stay within 1 to 198.
  if (FluidManager::main) {
    eng::Vector2Int cc = WorldToBlockPos(bp);
    for (int x = cc.x - 16; x <= cc.x + 16; ++x)
      for (int y = cc.y - 16; y <= cc.y + 16; ++y)
        if (y > 0 && y < static_cast<int>(height) - 1) FluidManager::main->SetLiquid(x, y, 0);
  }
}
