#include "app/GameSetup.h"

#include <cstdlib>

#include "app/TestScene.h"
#include "engine/Log.h"

namespace app {

bool DisplayAvailable() {
  const char* d = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (d && *d) || (w && *w);
}

int RunGame(eng::Engine& engine, const AppOptions& opts) {
  RegisterTestScene();
  std::string first = opts.scene.empty() ? std::string(kTestSceneName) : opts.scene;
  if (!eng::Engine::HasScene(first)) {
    eng::Log::Error("Unknown scene: " + first);
    return 2;
  }
  engine.Boot(first);
  int frames = opts.frames;
  for (int i = 0; frames < 0 || i < frames; ++i) {
    if (opts.headless) engine.Step(1.0f / 60.0f);
    else engine.RunFrame();
  }
  return 0;
}

}  // namespace app
