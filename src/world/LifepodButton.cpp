/*
 * Forwards the "OnUse" message to one controller call, chosen by `type`; a button without a
 * controller does nothing.
 */
#include "world/LifepodButton.h"

#include <any>

#include "world/LifepodController.h"

void LifepodButton::Awake() {
  HandleMessage("OnUse", [this](const std::any&) { OnUse(); });
}

void LifepodButton::OnUse() {
  if (!controller) return;
  if (type == 0) controller->ToggleHeatState();
  else controller->ActivateShower();
}
