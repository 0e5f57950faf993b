/*
 * Builds one scene light, switches it to match the world's specialLightOn flag once generation is
 * over, and moves it with the camera while it shines. Create makes the object, Awake publishes it
 * through the static inst, and Update does the rest each frame.
 */
#include "world/WWMRLight.h"

#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/Transform.h"
#include "engine/render/Light2D.h"
#include "player/PlayerCamera.h"
#include "world/WorldGeneration.h"

WWMRLight* WWMRLight::inst = nullptr;

namespace {
const bool kReset = [] {
  eng::Statics::RegisterReset("WWMRLight.inst", [] { WWMRLight::inst = nullptr; });
  return true;
}();
}  // namespace

WWMRLight* WWMRLight::Create() {
  auto* go = eng::GameObject::Create("WWMRLight");
  auto* l = go->AddComponent<eng::Light2D>();
  l->color = eng::Color{0.75f, 0.85f, 1, 1};
  l->intensity = 0.9f;
  l->pointLightOuterRadius = 60;
  l->pointLightInnerRadius = 20;
  // Added last, so that the Light2D is already there when Awake looks for it.
  return go->AddComponent<WWMRLight>();
}

void WWMRLight::Awake() {
  inst = this;
  if (!light) light = GetComponent<eng::Light2D>();
}

void WWMRLight::Start() {
  if (light) light->SetEnabled(false);
}

void WWMRLight::Update() {
  // The layer's finish says whether it shines (layer 9 or the Shiny modifier).
  if (WorldGeneration* w = WorldGeneration::world; w && light && !w->generatingWorld)
    if (light->enabled() != w->specialLightOn) light->SetEnabled(w->specialLightOn);
  if (!light || !light->enabled() || !PlayerCamera::main) return;
  const eng::Vector3 c = PlayerCamera::main->transform().position();
  // With the camera at x = 100 the light stands at x = 74.
  transform().SetPosition({c.x * kParallax, c.y * kParallax, 0});
}

void WWMRLight::OnDestroy() {
  // A newer instance may have taken over inst, and its pointer must survive this one's end.
  if (inst == this) inst = nullptr;
}
