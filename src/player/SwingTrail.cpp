/*
 * Registers the streak effects by name and fades them. Each template is a parent object with one
 * child that carries both the sprite and the SwingTrail, so Update finds its renderer on its own
 * object.
 */
#include "player/SwingTrail.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"

namespace {
eng::GameObject* Build(const char* name, eng::Color tint, int length, float fade = SwingTrail::kFadePerSecond) {
  auto* go = eng::GameObject::Create(name);
  // The streak starts a little ahead of the torso, along the object's right.
  auto* band = eng::GameObject::Create("Trail", go);
  // At 8 pixels per unit, length / 16 is half the band's width. A 24 pixel band is 3 units long,
  // so its centre goes to 1.5 + 0.5 = 2.
  band->transform().SetLocalPosition(eng::Vector3{length / 16.0f + 0.5f, 0, 0});
  auto* sr = band->AddComponent<eng::SpriteRenderer>();
  sr->sprite = eng::Sprite::Solid(length, 2, tint, 8);
  band->AddComponent<SwingTrail>()->fadePerSecond = fade;
  return go;
}
}  // namespace

void SwingTrail::RegisterTemplates() {
  eng::Templates::Register("SwingAnim", [](const eng::TemplateContext&) {
    return Build("SwingAnim", eng::Color{1, 1, 1, 0.55f}, 24);
  });
  eng::Templates::Register("ClawAnim", [](const eng::TemplateContext&) {
    return Build("ClawAnim", eng::Color{1, 0.92f, 0.85f, 0.5f}, 16);
  });
  eng::Templates::Register("ClawAnimSlow", [](const eng::TemplateContext&) {
    return Build("ClawAnimSlow", eng::Color{0.75f, 0.1f, 0.1f, 0.8f}, 16, 0.3f);
  });
  // The powered cutters' beam: long, thin and hot.
  eng::Templates::Register("LaserAnim", [](const eng::TemplateContext&) {
    return Build("LaserAnim", eng::Color{1, 0.35f, 0.2f, 0.85f}, 40);
  });
}

// Fades the renderer's colour, not the tint drawn into the sprite. A full unit of alpha lasts 1 /
// 5 = 0.2 s at the default rate and about 3.3 s at 0.3.
void SwingTrail::Update() {
  if (auto* sr = GetComponent<eng::SpriteRenderer>())
    sr->color.a = std::max(sr->color.a - fadePerSecond * eng::Time::deltaTime(), 0.0f);
}
