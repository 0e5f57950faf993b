// The entity placement stage's work: the layer's population program.
#include "core/Utils.h"
#include "body/Body.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "world/PopulationProcedures.h"
#include "world/PopulationPrograms.h"
#include "world/PopulationTable.h"
#include "world/WorldGeneration.h"

void WorldGeneration::PopulateLayer() {
  entityPlacements.clear();
  entitySites.clear();
  entitySiteList.clear();
  // Every object is made at the origin and placed afterwards, and the program's
  // queries build each one there: its contacts wait for the step that places them.
  eng::PhysicsWorld::Get().HoldContactsUntilStep();
  // Layers 0 and 1 are populated only outside the tutorial and debug scenes;
  // the end lab gets nothing.
  if (biomeDepth >= 0 && biomeDepth <= 10 && (biomeDepth > 1 || biomeOverride == OverrideSceneType::None))
    PopulationProcedures::RunProgram(*this, PopulationPrograms::Program(biomeDepth));
  if (biomeOverride == OverrideSceneType::Debug && PopulationTable::TemplateReady(PopulationProcedures::kDebugLight)) {
    if (Body* b = body()) {
      const eng::Vector2 p = b->transform().position();
      eng::GameObject* light = Utils::Create(PopulationProcedures::kDebugLight, p.x, p.y + 10, 180);
      RecordEntitySite(PopulationProcedures::kDebugLight, {p.x, p.y + 10}, light != nullptr);
    }
  }
}
