/*
 * Closes part of the remaining gap to full scale each frame, capped so a long frame cannot
 * overshoot.
 */
#include "player/RecipeBoxScript.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

void RecipeBoxScript::Update() {
  if (eng::Time::time() < timeOffset) return;
  const float k = std::min(1.0f, 6 * eng::Time::deltaTime());
  const eng::Vector3 s = transform().localScale();
  transform().SetLocalScale(s + (eng::Vector3{1, 1, 1} - s) * k);
}
