#include "items/LightItem.h"

#include "engine/core/GameObject.h"
#include "engine/render/Light2D.h"

namespace {
eng::Light2D* FindLight(const LightItem& l) {
  if (auto* own = l.GetComponent<eng::Light2D>()) return own;
  return l.GetComponentInChildren<eng::Light2D>(true);
}
}  // namespace

void LightItem::Start() {
  if (!light) light = FindLight(*this);
  shouldEnable = true;
}

void LightItem::Update() {
  // A light made after the item (or replaced) is looked for again.
  if (!light) light = FindLight(*this);
  if (light) light->SetEnabled(shouldEnable && !inContainer);
}
