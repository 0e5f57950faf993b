#include "substances/LiquidAffect.h"

#include "engine/core/GameObject.h"
#include "world/FluidManager.h"
#include "world/WorldGeneration.h"

void LiquidAffect::Update() {
  WorldGeneration* w = WorldGeneration::world;
  if (!w || !FluidManager::main || !w->worldExists()) {
    currentLiquid = 0;
    wasWater = false;
    return;
  }
  currentLiquid = FluidManager::main->GetLiquid(eng::Vector2(transform().position()));
  wasWater = FluidManager::main->HasWetLiquid(w->WorldToBlockPos(transform().position()));
}
