#pragma once
// Wiring of the game into the engine: platform systems, installers, scenes, loop.
#include "app/AppOptions.h"
#include "engine/core/Engine.h"

namespace eng {
class RenderSystem;
}

namespace app {

bool DisplayAvailable();
// Installs the platform systems and the game's installers and boots the first
// scene; nullptr with *status (the exit code) when that fails.
eng::RenderSystem* InstallGame(eng::Engine& engine, const AppOptions& opts, int* status);
// A headless run with a fresh data folder and a fixed seed (benchmarks, tools).
eng::EngineConfig HeadlessConfig(const std::string& dataFolderName, uint32_t seed);
// Boots `scene` headless with every frame drawn (no frame is skipped for want
// of a capture); nullptr when it does not boot.
eng::RenderSystem* BootDrawnHeadless(eng::Engine& engine, const std::string& scene);
// Installs the platform systems and the game's installers, boots the first
// scene and runs the loop. Returns the process exit code.
int RunGame(eng::Engine& engine, const AppOptions& opts);

}  // namespace app
