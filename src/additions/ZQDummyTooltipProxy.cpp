/*
 * Shows a tooltip for the object whose colliders lie under the pointer. Start finds the
 * BuildingEntity and fills the collider list; LateUpdate refills the list about once a second and
 * tests it against the pointer's world position. The first hit sends the text to GlobalDark and
 * ends the search.
 */
#include "additions/ZQDummyTooltipProxy.h"

#include <algorithm>
#include <cmath>
#include <cctype>
#include <string>

#include "additions/ZQBuilderDummy.h"
#include "body/Body.h"
#include "core/ZQInput.h"
#include "engine/core/GameObject.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "player/GlobalDark.h"
#include "player/PlayerCamera.h"
#include "world/BuildingEntity.h"

std::string ZQDummyTooltipProxy::TooltipName(const BuildingEntity& be, const eng::GameObject& root) {
  std::string name = be.fullName;
  if (eng::Trim(name).empty()) {
    // AiName needs both "ai" somewhere in the object's name, in any letter case, and a
    // ZQBuilderDummy on it; otherwise a blank fullName becomes StaticName.
    const bool ai = eng::ToLower(root.name()).find("ai") != std::string::npos && root.GetComponent<ZQBuilderDummy>();
    name = ai ? ZQBuilderDummy::AiName : ZQBuilderDummy::StaticName;
  }
  return name + " (" + std::to_string(static_cast<long long>(eng::RoundHalfEven(be.health()))) + ")";
}

void ZQDummyTooltipProxy::Start() {
  building = GetComponent<BuildingEntity>();
  Refresh();
}

void ZQDummyTooltipProxy::Refresh() {
  colliders = gameObject()->GetComponentsInChildren<eng::Collider2D>(true);
  // Unscaled time keeps the refresh running while the game's time is stopped.
  nextRefresh = static_cast<float>(eng::Time::unscaledTime()) + RefreshInterval;
}

void ZQDummyTooltipProxy::LateUpdate() {
  if (static_cast<float>(eng::Time::unscaledTime()) >= nextRefresh) Refresh();
  eng::Camera* camera = eng::Camera::main();
  PlayerCamera* pc = PlayerCamera::main;
  if (!building || !GlobalDark::main || !camera || !pc || !pc->body || !pc->body->conscious()) return;
  const eng::Vector3 mouse = ZQInput::mousePosition();
  const eng::Vector3 world = camera->ScreenToWorldPoint({mouse.x, mouse.y, std::fabs(camera->transform().position().z)});
  for (eng::Collider2D* c : colliders) {
    // The list can be up to a second old, so a collider's enabled state is read at the time of the
    // test.
    if (!c || !c->enabled()) continue;
    try {
      if (!c->OverlapPoint({world.x, world.y})) continue;
    } catch (...) {
      continue;
    }
    GlobalDark::main->SetTooltip(TooltipName(*building, *gameObject()), ZQBuilderDummy::DescriptionForCurrentLanguage());
    return;
  }
}
