#include "app/TestScene.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace app {

void RegisterTestScene() {
  eng::Engine::RegisterScene(kTestSceneName, [](eng::Scene&) {
    eng::GameObject::Create("Test Pattern");
  });
}

}  // namespace app
