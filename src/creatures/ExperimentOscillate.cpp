/*
 * Steps a sprite renderer through a list of pictures in a loop, carrying the time left over into
 * the next step.
 */
#include "creatures/ExperimentOscillate.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"

void ExperimentOscillate::Update() {
  tm += eng::Time::deltaTime();
  if (!(tm > timePerFrame)) return;
  tm -= timePerFrame;
  if (sprites.empty()) return;
  index = (index + 1) % static_cast<int>(sprites.size());
  if (auto* sr = GetComponent<eng::SpriteRenderer>()) sr->sprite = sprites[static_cast<size_t>(index)];
}
