#include "items/LightItem.h"

#include "engine/core/GameObject.h"
#include "engine/render/Light2D.h"
#include "port/runtime/ZQWorldVisualRecovery.h"

namespace {
eng::Light2D* FindLight(const LightItem& l) {
  eng::Light2D* found = l.GetComponent<eng::Light2D>();
  if (!found) found = l.GetComponentInChildren<eng::Light2D>(true);
  ZQWorldVisualRecovery::EnsureLightLayers(found);  // a light found lights every sorting layer
  return found;
}
}  // namespace

void LightItem::Start() {
  if (!light) light = FindLight(*this);
  else ZQWorldVisualRecovery::EnsureLightLayers(light);
  shouldEnable = true;
}

void LightItem::Update() {
  // A light made after the item (or replaced) is looked for again.
  if (!light) light = FindLight(*this);
  if (light) light->SetEnabled(shouldEnable && !inContainer);
}
