/*
 * Counts the mark down by frame time and then removes just this component, so the item itself
 * stays.
 */
#include "creatures/BoughtItem.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

void BoughtItem::Update() {
  time -= eng::Time::deltaTime();
  if (time < 0) eng::Engine::Destroy(this);
}
