#pragma once
// The player's small layer with the game's item and world-object templates and
// the renderer installed: traders and creatures live while they are drawn.
#include "engine/render/RenderSystem.h"
#include "items/ItemTemplates.h"
#include "player/PlayerFixture.h"
#include "world/WorldObjectTemplates.h"

namespace playertest {

class DrawnPopulationTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    // The game's renderer, skipping the pixels.
    eng::RenderSettings rs;
    rs.drawOnlyCapturedFrames = true;
    eng::RenderSystem::Install(engine(), rs);
    ItemTemplates::RegisterAll();
    WorldObjectTemplates::RegisterAll();
    for (auto* r : world->renderChunks)
      if (r) r->SetEnabled(true);
    step(30);
  }
  void TearDown() override {
    WorldObjectTemplates::UnregisterAll();
    PlayerTest::TearDown();
  }
};

}  // namespace playertest
