/*
 * Builds one particle system per liquid kind and registers a template for each, so that the
 * systems can be created by path. The kind number ties everything together: it indexes the colour
 * and material tables and ends the template's path. Kind 0 is the empty cell and gets no template.
 */
#include "world/LiquidLook.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/sprite/Sprite.h"
#include "world/FluidManager.h"

namespace liquid_look {

eng::Color Colour(int kind) {
  // Indexed by kind, so the order of the entries matters.
  static const eng::Color colours[liquid::kKinds] = {
      eng::Color::clear(),         {0.25f, 0.5f, 0.95f, 0.8f}, {0.3f, 0.95f, 0.6f, 0.85f},
      {0.12f, 0.1f, 0.08f, 0.9f},  {0.8f, 0.55f, 0.2f, 0.85f}, {0.45f, 0.45f, 0.3f, 0.85f},
      {1.0f, 0.4f, 0.1f, 1},       {0.6f, 0.1f, 0.1f, 0.9f}};
  return kind >= 0 && kind < liquid::kKinds ? colours[kind] : eng::Color::clear();
}

eng::ParticleSystem* MakeSystem(eng::GameObject* parent, int kind) {
  auto* go = eng::GameObject::Create("LiquidParticles" + std::to_string(kind), parent);
  auto* ps = go->AddComponent<eng::ParticleSystem>();
  // Neither emission nor autoplay is on: the particles have to come from whoever uses the system.
  ps->emissionEnabled = false;
  ps->playOnAwake = false;
  // World space keeps particles where they were placed even if the parent object moves.
  ps->simulationSpace = eng::ParticleSimulationSpace::World;
  ps->maxParticles = 20000;
  ps->particleSprite = eng::Sprite::Solid(4, 4, Colour(kind), 4);
  ps->sortingOrder = 1001;
  // Each kind on the game's own liquid shader, named for the New mode's profiles (its own material: it dies
  // with the scene, so the New shaders' swaps and restores never outlive it).
  struct Named {
    const char* shader;
    const char* material;
  };
  // Same order as the colour table; entry 0 holds null names and must not reach the shader lookup.
  static const Named kMaterials[liquid::kKinds] = {
      {nullptr, nullptr},
      {"Shader Graphs/WaterShader", "WaterMaterial"},
      {"Shader Graphs/AlgaeShader", "AlgaeShader"},
      {"Shader Graphs/OilShader", "OilShader"},
      {"Shader Graphs/SapShader", "SapShader"},
      {"Shader Graphs/DirtWaterShader", "DirtWaterShader"},
      {"Shader Graphs/MagmaShader", "MagmaShader"},
      {"Hidden/LiquidOneEntity", "RedSludge"}};
  // The range test runs first and guards both the table access and the null names. If the shader
  // is not found, the system keeps its default material and the coloured sprite.
  if (kind > 0 && kind < liquid::kKinds && eng::Shader::Find(kMaterials[kind].shader)) {
    auto mat = eng::Material::Create(kMaterials[kind].shader);
    mat->name = kMaterials[kind].material;
    ps->SetSharedMaterial(mat);
  }
  return ps;
}

std::vector<std::string> RegisterTemplates() {
  std::vector<std::string> made;
  for (int k = 1; k < liquid::kKinds; ++k) {
    std::string path = FluidManager::kParticleTemplatePrefix + std::to_string(k);
    // Existing templates win, so a second call registers nothing and returns an empty list.
    if (eng::Templates::Exists(path)) continue;
    // The kind is captured by value because the builder can run after the loop has ended.
    eng::Templates::Register(path, [k](const eng::TemplateContext& ctx) {
      return MakeSystem(ctx.parent, k)->gameObject();
    });
    // The path is moved away only now, after its last use in Register.
    made.push_back(std::move(path));
  }
  return made;
}

}  // namespace liquid_look
