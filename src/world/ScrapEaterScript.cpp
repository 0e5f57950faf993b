/*
 * Takes scrap from the player on each use message, adds its condition to a running total, and
 * turns nearby doors and itself into background once the total reaches the target. Update rewrites
 * the entity's description from the same total each frame.
 */
#include "world/ScrapEaterScript.h"

#include <any>
#include <string>

#include "body/Body.h"
#include "core/Locale.h"
#include "core/Sound.h"
#include "creatures/HazardKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "items/Item.h"
#include "world/BuildingEntity.h"

void ScrapEaterScript::Awake() {
  HandleMessage("OnUse", [this](const std::any&) { OnUse(); });
}

void ScrapEaterScript::Start() {
  if (!build) build = GetComponent<BuildingEntity>();
}

// With a target of 1.5, a total of 0.5 gives 33.3 and shows 33. Every "<>" is replaced, each
// search resuming behind the number just inserted.
std::string ScrapEaterScript::Description(const std::string& pattern, float scrap) {
  const std::string pct = eng::FormatNumber(eng::RoundHalfEven(scrap / target * 100), "0");
  std::string out = pattern;
  for (size_t at = out.find("<>"); at != std::string::npos; at = out.find("<>", at + pct.size()))
    out.replace(at, 2, pct);
  return out;
}

void ScrapEaterScript::Update() {
  if (build) build->description = Description(Locale::GetBuilding(build->id + "dsc"), scrapAmount);
}

void ScrapEaterScript::OnUse() {
  Body* b = hazard::PlayerBody();
  Item* scrap = nullptr;
  if (!b || !b->FindByIdThorough("scrapmetal", scrap) || !scrap) return;
  // The condition must be read before it is zeroed. Pieces at 1.0 and 0.5 reach exactly 1.5, which
  // is enough.
  scrapAmount += scrap->condition;
  scrap->SetCondition(0);
  if (scrapAmount < target) return;
  if (build) build->Backgroundify();
  const eng::Vector2 at = hazard::Pos2(transform());
  for (eng::Collider2D* c : eng::Physics2D::OverlapCircleAll(at, kDoorReach))
    if (auto* door = c->GetComponent<BuildingEntity>(); door && door->id == kDoorId) door->Backgroundify();
  Sound::Play("beep", at);
}
