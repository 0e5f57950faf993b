#include "world/WorldHitEffects.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "items/HitFlash.h"
#include "world/DamageNumberScript.h"
#include "world/WorldGeneration.h"

namespace {
constexpr int kEffectsOrder = 600;  // over blocks, objects and bodies
}  // namespace

void DamageNumberScript::Update() {
  if (auto* t = GetComponent<eng::TextRenderer>())
    t->color.a = std::max(t->color.a - kFadePerSecond * eng::Time::deltaTime(), 0.0f);
}

std::vector<std::string> world_hit_effects::RegisterTemplates() {
  eng::Templates::Register("DamageText", [](const eng::TemplateContext&) {
    auto* go = eng::GameObject::Create("DamageText");
    auto* text = go->AddComponent<eng::TextRenderer>();
    text->size = 0.6f;
    text->richText = false;
    text->sortingOrder = kEffectsOrder + 1;
    go->AddComponent<DamageNumberScript>();
    return go;
  });
  eng::Templates::Register("Special/HitFlash", [](const eng::TemplateContext&) {
    auto* go = eng::GameObject::Create("HitFlash");
    go->AddComponent<eng::SpriteRenderer>()->sortingOrder = kEffectsOrder;
    go->AddComponent<HitFlash>();
    return go;
  });
  return {"DamageText", "Special/HitFlash"};
}

eng::Gradient WorldGeneration::DefaultStructureDamageGrad() {
  // Ours: light hits white, heavy ones through yellow to red.
  eng::Gradient g;
  g.SetKeys({{{1, 1, 1, 1}, 0}, {{1, 0.85f, 0.3f, 1}, 0.5f}, {{1, 0.25f, 0.2f, 1}, 1}}, {{1, 0}, {1, 1}});
  return g;
}

void WorldGeneration::CreateDamageNumber(eng::Vector2 pos, int num) {
  eng::GameObject* go = eng::Templates::Instantiate("DamageText", eng::Vector3{pos.x, pos.y, 0}, 0);
  if (!go) return;
  if (auto* t = go->GetComponent<eng::TextRenderer>()) {
    t->text = std::to_string(num);
    const eng::Gradient& g = world ? world->structureDamageGrad : DefaultStructureDamageGrad();
    t->color = g.Evaluate(static_cast<float>(num) * 0.01f);
  }
  eng::Engine::Destroy(go, 0.5f);
}

void WorldGeneration::CreateHitFlash(eng::SpritePtr sprite, eng::Vector2 pos, float rot, eng::Color clr,
                                     eng::Transform* follow) {
  eng::GameObject* go = eng::Templates::Instantiate("Special/HitFlash", eng::Vector3{pos.x, pos.y, 0}, rot);
  if (!go) return;
  if (follow) go->transform().SetParent(follow, true);
  go->transform().SetLocalScale(eng::Vector3{1, 1, 1});
  if (auto* sr = go->GetComponent<eng::SpriteRenderer>()) sr->sprite = std::move(sprite);
  if (auto* f = go->GetComponent<HitFlash>()) f->clr = clr;
}
