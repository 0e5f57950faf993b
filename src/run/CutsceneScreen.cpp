/*
 * Draws up to two full-screen cutscene pictures, one over the other, through a single component
 * created on first use. Callers choose pictures by index, which sets the textures and shown flags
 * that OnGUI reads on each call. A picture that cannot be found leaves its layer hidden.
 */
#include "run/CutsceneScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiSystem.h"
#include "run/StoryPictures.h"

CutsceneScreen* CutsceneScreen::main = nullptr;

CutsceneScreen* CutsceneScreen::Get() {
  // AddComponent runs Awake, which sets `main` for the return below.
  if (!main) eng::GameObject::Create("CutsceneScreen")->AddComponent<CutsceneScreen>();
  return main;
}

void CutsceneScreen::Awake() {
  // The static initialiser registers the reset once, however many instances awake.
  static const bool reset = [] {
    eng::Statics::RegisterReset("CutsceneScreen.main", [] { main = nullptr; });
    return true;
  }();
  (void)reset;
  main = this;
}

void CutsceneScreen::OnDestroy() {
  // A newer instance may already have replaced this one.
  if (main == this) main = nullptr;
}

// Leaves `underShown` alone, so a hidden layer stays hidden.
void CutsceneScreen::PutUnder(int index) { underPicture = story_pictures::CutsceneTexture(index); }

void CutsceneScreen::ShowUnder(int index) {
  PutUnder(index);
  underShown = underPicture != nullptr;
}

void CutsceneScreen::ShowOver(int index) {
  overPicture = story_pictures::CutsceneTexture(index);
  overShown = overPicture != nullptr;
}

void CutsceneScreen::OnGUI() {
  if (!underShown && !overShown) return;
  eng::GUI::SetDepth(kGuiDepth);
  auto* gui = eng::GuiSystem::active();
  const eng::Vector2 size = gui ? gui->screenSize() : eng::Vector2{1920, 1080};
  const eng::Rect full{0, 0, size.x, size.y};
  // Drawn first so that the over picture covers it.
  if (underShown && underPicture)
    eng::GUI::DrawTexture(full, underPicture, eng::ScaleMode::ScaleAndCrop, true, 0, eng::Color::white());
  if (overShown && overPicture)
    eng::GUI::DrawTexture(full, overPicture, eng::ScaleMode::ScaleAndCrop, true, 0, eng::Color::white());
}
