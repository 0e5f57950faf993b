// Layer 11, the end lab: an authored tile-map template rather than noise.
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "world/WorldGeneration.h"

bool WorldGeneration::GenerateEndLabTerrain(bool withObjects) {
  // The player's spawn point in the lab, which the body looks up by name.
  if (!eng::Templates::Exists(kEndLabSpawnTemplate))
    eng::Templates::Register(kEndLabSpawnTemplate,
                             [](const eng::TemplateContext&) { return eng::GameObject::Create(kEndLabSpawnName); });
  const StructureTemplate* lab = StructureTemplates::Get(kEndLabTemplate);
  if (!lab) return false;
  GenerateObjectAtPosFast(eng::Vector2Int{static_cast<int>(halfWidth()), static_cast<int>(halfHeight())}, *lab);
  UpdateWorld();
  if (withObjects) GenerateEntityAtPos(eng::Vector2{0.5f, 0.5f}, *lab);
  return true;
}
