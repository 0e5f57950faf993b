/*
 * Creates a green point light under the upper torso and copies the body's glow intensity into it
 * in each late update.
 */
#include "body/RadiationGlow.h"

#include "body/Body.h"
#include "body/Limb.h"
#include "engine/core/GameObject.h"
#include "engine/render/Light2D.h"

RadiationGlow* RadiationGlow::AddTo(Body* body, Limb* upTorso) {
  if (!body || !upTorso) return nullptr;
  auto* go = eng::GameObject::Create(kObjectName, upTorso->gameObject());
  auto* light = go->AddComponent<eng::Light2D>();
  light->lightType = eng::Light2DType::Point;
  light->color = {0.45f, 1, 0.3f, 1};
  light->intensity = 0;
  light->pointLightInnerRadius = 0.4f;
  light->pointLightOuterRadius = kOuterRadius;
  // Starts switched off to match the zero intensity; LateUpdate turns it on at the first positive
  // value.
  go->SetActive(false);
  auto* glow = upTorso->gameObject()->AddComponent<RadiationGlow>();
  glow->body = body;
  glow->light = light;
  body->radGlow = light;
  return glow;
}

// After the body's visual step of the frame, which sets the intensity.
void RadiationGlow::LateUpdate() {
  if (!body || !light) return;
  const float i = body->radGlowIntensity;
  light->intensity = i;
  eng::GameObject* go = light->gameObject();
  // Compares first, so SetActive runs only when the glow begins or ends.
  if (go->activeSelf() != (i > 0)) go->SetActive(i > 0);
}
