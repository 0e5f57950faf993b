/*
 * Sets the object's scale from the clock on each draw, with height a quarter cycle ahead of width.
 */
#include "world/LeadbushScript.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine//core/Time.h"
#include "engine/core/Transform.h"

void LeadbushScript::OnWillRenderObject() {
  const float t = eng::Time::time();
  transform().SetLocalScale({1 + 0.1f * std::sin(t), 1 + 0.1f * std::sin(t + 1.5707964f), 0});
}
