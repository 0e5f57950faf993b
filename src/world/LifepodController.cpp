/*
 * Keeps the console's lights, heat description and devices in step with one state number. Start
 * only paints the lights and text for the hot state; the heater itself is first touched by a
 * press. Each linked object is optional and checked before use.
 */
#include "world/LifepodController.h"

#include "core/Locale.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "items/Heater.h"
#include "world/BuildingEntity.h"
#include "world/LifepodShower.h"

void LifepodController::Start() {
  if (heatSprite) heatSprite->color = hotColor;
  if (disinfectSprite) disinfectSprite->color = onColor;
  DescribeHeat("heaterhot");
}

void LifepodController::DescribeHeat(const char* stateKey) {
  if (!heatButton) return;
  std::string d = Locale::GetBuilding(heatButton->id + "dsc");
  const std::string state = Locale::GetOther(stateKey);
  // The search resumes behind the inserted text, so a state text that itself contained "<>" could
  // not make this loop endless.
  for (size_t at = d.find("<>"); at != std::string::npos; at = d.find("<>", at + state.size())) d.replace(at, 2, state);
  heatButton->description = d;
}

void LifepodController::ToggleHeatState() {
  // Cycles 0, 1, 2, 0. The step back to 0 comes from off, so that case must enable the heater
  // again.
  heatState = (heatState + 1) % 3;
  switch (heatState) {
    case 0:
      if (heater) {
        heater->desiredTemp = kHotTemp;
        heater->SetEnabled(true);
      }
      if (heatSprite) heatSprite->color = hotColor;
      DescribeHeat("heaterhot");
      break;
    case 1:
      if (heater) {
        heater->desiredTemp = kColdTemp;
        heater->SetEnabled(true);
      }
      if (heatSprite) heatSprite->color = coldColor;
      DescribeHeat("heatercold");
      break;
    default:
      if (heater) heater->SetEnabled(false);
      if (heatSprite) heatSprite->color = baseColor;
      DescribeHeat("heateroff");
      break;
  }
}

void LifepodController::ActivateShower() {
  if (shower) shower->Activate();
  if (disinfectSprite) disinfectSprite->color = offColor;  // every press, though it runs once
}
