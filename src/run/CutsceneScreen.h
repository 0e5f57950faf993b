#pragma once
// The two full-screen pictures of the story's cutscenes: the picture
// ("under") and an overlay of the player's character ("over"), drawn in the
// GUI pass above the game and below the screen fade. The end screen after an
// ending shows the picture left in `under`.
#include "engine/core/Component.h"
#include "engine/sprite/Texture.h"

class CutsceneScreen : public eng::Component {
 public:
  static constexpr int kGuiDepth = -21000;  // above the end screen, below the story panel's fade
  static CutsceneScreen* main;

  eng::TexturePtr underPicture, overPicture;
  bool underShown = false, overShown = false;

  // The scene's screen, made when missing.
  static CutsceneScreen* Get();
  // Shows a picture by its cutscene index (StoryPictures).
  void ShowUnder(int index);
  void ShowOver(int index);
  void PutUnder(int index);  // into `under` without showing it
  void HideBoth() { underShown = overShown = false; }

  void Awake() override;
  void OnDestroy() override;
  void OnGUI() override;
};
