#include "run/PreGenScene.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiCanvas.h"
#include "run/PreRunScript.h"
#include "run/PreRunTutorialWarning.h"

namespace pregen {

namespace {
void Build(eng::Scene&) {
  auto* camGo = eng::GameObject::Create("Main Camera");
  camGo->SetTag("MainCamera");
  auto* cam = camGo->AddComponent<eng::Camera>();
  cam->backgroundColor = eng::Color(0.02f, 0.015f, 0.04f, 1);

  auto* canvasGo = eng::GameObject::Create("Canvas");
  canvasGo->AddComponent<eng::ui::Canvas>();
  auto* warning = eng::GameObject::Create("ContentWarning", canvasGo);
  auto* tutorialWarning = eng::GameObject::Create("TutorialWarning");
  tutorialWarning->AddComponent<PreRunTutorialWarning>();
  tutorialWarning->SetActive(false);
  auto* menu = canvasGo->AddComponent<PreRunScript>();
  menu->contentWarning = warning;
  menu->tutorialWarning = tutorialWarning;
}
}  // namespace

void RegisterScene() { eng::Engine::RegisterScene(kSceneName, Build); }

}  // namespace pregen
