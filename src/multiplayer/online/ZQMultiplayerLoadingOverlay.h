#pragma once
// Covers the screen while a multiplayer session connects and loads its scene
// and world: a veil, the multiplayer picture, a title, the runtime's loading
// stage, a bar that never runs backwards while shown and a percentage. It
// fades in and out, holds a finished bar for a moment and vanishes at once
// when the game becomes playable. It only reads the runtime's progress.
#include <optional>

#include "engine/core/Component.h"
#include "engine/gui/GuiStyle.h"
#include "engine/sprite/Texture.h"

class ZQMultiplayerLoadingOverlay : public eng::Component {
 public:
  static constexpr int GuiDepth = -1000;
  static constexpr float HoldSeconds = 0.65f;
  static constexpr float FadeInRate = 10, FadeOutRate = 8, BarRate = 7.5f;

  eng::TexturePtr background;
  std::optional<eng::GUIStyle> title, status, percent;
  float overlayAmount = 0;
  float displayedProgress = 0;
  float monotonicTarget = 0;
  bool wasVisible = false;
  bool completionLatched = false;
  float completionHoldUntil = 0;

  void Start() override;
  void Update() override;
  void OnGUI() override;

  static float TargetProgress();
  static bool IsPlayable();
  // The multiplayer picture: our own pixel art, made once.
  static eng::TexturePtr Artwork();
  static int Percent(float bar);

 private:
  bool OnRuntimeObject() const;
  void EnsureStyles();
};
