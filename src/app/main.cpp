// Entry point of Vessrin Drift: options, engine, first scene, main loop.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/GameSetup.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

// The options and the display are checked before the engine is built, so these early exits leave
// nothing to shut down: 2 for bad options, 0 for help, 1 for no display. Otherwise the status is
// RunGame's.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto opts = app::ParseOptions(args, &error);
  if (!opts) {
    std::fprintf(stderr, "vessrin: %s\n%s", error.c_str(), app::UsageText().c_str());
    return 2;
  }
  if (opts->help) {
    std::fputs(app::UsageText().c_str(), stdout);
    return 0;
  }
  if (!opts->headless && !app::DisplayAvailable()) {
    std::fprintf(stderr,
                 "vessrin: no display found (DISPLAY / WAYLAND_DISPLAY unset). "
                 "Run with --headless, or under a display server such as Xvfb.\n");
    return 1;
  }

  eng::EngineConfig cfg;
  cfg.headless = opts->headless;
  if (!opts->dataDir.empty()) cfg.dataDir = opts->dataDir;
  // Tests whether a seed was given, not its value, so a seed of 0 still sets seedSet.
  if (opts->seed) {
    cfg.seed = *opts->seed;
    cfg.seedSet = true;
  }
  eng::Engine engine(cfg);
  return app::RunGame(engine, *opts);
}
