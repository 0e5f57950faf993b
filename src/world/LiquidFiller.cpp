#include "world/LiquidFiller.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "world/FluidManager.h"
#include "world/WorldGeneration.h"

void LiquidFiller::Start() {
  Fill();
  eng::Engine::Destroy(gameObject());
}

void LiquidFiller::Fill() {
  FluidManager* fm = FluidManager::main;
  WorldGeneration* w = WorldGeneration::world;
  if (!fm || !w || !fm->gridExists()) return;
  const eng::Vector3 p = transform().position();
  const eng::Vector3 s = transform().localScale();
  // The half-cell insets keep the edges inside the rectangle.
  const eng::Vector2Int first = w->WorldToBlockPos(eng::Vector2{p.x - s.x * 0.5f + 0.5f, p.y - s.y * 0.5f + 0.5f});
  eng::Vector2Int last = w->WorldToBlockPos(eng::Vector2{p.x + s.x * 0.5f - 0.5f, p.y + s.y * 0.5f - 0.5f});
  // A rectangle of a cell or less still fills the cell it stands in.
  last = {std::max(last.x, first.x), std::max(last.y, first.y)};
  const int w1 = fm->width() - 1, h1 = fm->height() - 1;
  for (int x = std::clamp(first.x, 0, w1); x <= std::clamp(last.x, 0, w1); ++x)
    for (int y = std::clamp(first.y, 0, h1); y <= std::clamp(last.y, 0, h1); ++y) fm->SetLiquid(x, y, liquidId);
}
