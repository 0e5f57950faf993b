/*
 * Registers a build function under the scene's name, and that function creates the camera with its
 * listener, the canvas and the two warnings, then the menu controller. The controller is given
 * pointers to the warnings and the version label, and the game menu is added to the same canvas in
 * between.
 */
#include "run/PreGenScene.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/audio/AudioListener.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiText.h"
#include "core/UIUtil.h"
#include "run/PreGenMenuContent.h"
#include "run/PreRunScript.h"
#include "run/PreRunTutorialWarning.h"

namespace pregen {

namespace {
void Build(eng::Scene&) {
  auto* camGo = eng::GameObject::Create("Main Camera");
  camGo->SetTag("MainCamera");
  auto* cam = camGo->AddComponent<eng::Camera>();
  cam->backgroundColor = eng::Color(0.02f, 0.015f, 0.04f, 1);
  camGo->AddComponent<eng::AudioListener>();

  auto* canvasGo = eng::GameObject::Create("Canvas");
  canvasGo->AddComponent<eng::ui::Canvas>();
  auto* warning = eng::GameObject::Create("ContentWarning", canvasGo);
  auto* tutorialWarning = eng::GameObject::Create("TutorialWarning");
  tutorialWarning->AddComponent<PreRunTutorialWarning>();
  // Starts hidden; the controller keeps the pointer, so it can still reach the inactive object.
  tutorialWarning->SetActive(false);
  auto* menu = canvasGo->AddComponent<PreRunScript>();
  menu->contentWarning = warning;
  menu->tutorialWarning = tutorialWarning;
  BuildGameMenu(canvasGo, menu);
  // The version in the bottom-left corner; the port's front-end hides this
  // canvas and draws its own.
  auto* version = eng::GameObject::Create("Version", canvasGo);
  // Anchors and pivot are all the lower-left corner, so the label starts 12 right of it and 8
  // above.
  UIUtil::PlaceRect(version, {0, 0}, {0, 0}, {0, 0}, {12, 8}, {420, 28});
  auto* vt = version->AddComponent<eng::ui::Text>();
  vt->fontSize = 18;
  vt->alignment = eng::TextAnchor::LowerLeft;
  vt->raycastTarget = false;
  menu->versionText = vt;
}
}  // namespace

void RegisterScene() { eng::Engine::RegisterScene(kSceneName, Build); }

}  // namespace pregen
