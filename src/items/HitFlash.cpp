#include "items/HitFlash.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"

void HitFlash::Update() {
  time += eng::Time::deltaTime();
  if (auto* sr = GetComponentInChildren<eng::SpriteRenderer>(true))
    sr->color = eng::Color{clr.r, clr.g, clr.b, 0.6f - 4.0f * time};
  if (time > kLifetime) eng::Engine::Destroy(gameObject());
}
