#include "items/HitFlash.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/core/Time.h"

void HitFlash::Update() {
  time += eng::Time::deltaTime();
  if (auto* sr = GetComponentInChildren<eng::SpriteRenderer>(true))
    sr->color = eng::Color{clr.r, clr.g, clr.b, 0.6f - 4.0f * time};
  if (time > kLifetime) eng::Engine::Destroy(gameObject());
}
