/*
 * Moves the arrow on a sine around the position captured in Start and adapts its sprite to the
 * current layer.
 */
#include "world/ArrowGuide.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "world/WorldGeneration.h"

void ArrowGuide::Start() {
  origPos = transform().position();
  spriteRenderer = GetComponent<eng::SpriteRenderer>();
}

void ArrowGuide::Update() {
  const WorldGeneration* w = WorldGeneration::world;
  const int layer = w ? w->biomeDepth : 0;
  const float y0 = layer == 10 ? -origPos.y : origPos.y;
  // Computed from origPos rather than the current position, so offsets don't add up; on layer 10 a
  // placed y of 5 swings between -6 and -4.
  transform().SetPosition({origPos.x, y0 + std::sin(eng::Time::time()), origPos.z});
  if (!spriteRenderer) return;
  spriteRenderer->flipY = layer == 10;
  spriteRenderer->SetEnabled(layer != 9);
}
