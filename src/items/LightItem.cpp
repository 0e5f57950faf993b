#include "items/LightItem.h"

#include "engine/core/GameObject.h"
#include "engine/render/Light2D.h"

void LightItem::Start() {
  if (!light) light = GetComponentInChildren<eng::Light2D>(true);
  shouldEnable = true;
}

void LightItem::Update() {
  if (light) light->SetEnabled(shouldEnable && !inContainer);
}
