#pragma once
// The four full-screen passes of the game scene (main, damage, bonus, blur).
// Their materials carry the shader floats the controller sets each frame (and
// the look values the graphics tuning writes); this renderer turns them into
// one pass over the frame's pixels (ScreenPass), drawn over the lit world
// (and, on the New screen shader, the film look of ScreenFilm):
// the arrival fade-in, brightness, pain, low oxygen, frost, overheating,
// blood loss, fainting and a blurred view, brain damage, a sickened focus and
// the view turned upside down while the controls are reversed; lost eyes
// close the view in from the edges.
#include <memory>

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "player/ScreenFilm.h"
#include "player/ScreenPass.h"

class ScreenEffects : public eng::Renderer {
 public:
  static constexpr const char* kMainShader = "Vessrin/ScreenMain";
  static constexpr const char* kDamageShader = "Vessrin/ScreenDamage";
  // The bonus pass is the view's chromatic aberration (its "_Intensity" carries the controller's
  // `bonusAbber`): drawn on the game's aberration shader, which the New mode swaps for its copy.
  static constexpr const char* kBonusShader = "Shader Graphs/AberrationShader";
  static constexpr const char* kNewBonusShader = "ZQ535/Shader Graphs/AberrationShader";
  // The New copy splits the colours of the aberration further.
  static constexpr float kNewAberrationSpread = 1.6f;
  static constexpr const char* kBlurShader = "Vessrin/ScreenBlur";
  // The New mode's screen shader (the material profile puts the main pass on it): it adds the film look.
  static constexpr const char* kNewMainShader = "ZQ535/Shader Graphs/ScreenPass";
  // Material names, which the graphics tuning looks for.
  static constexpr const char* kMainMaterial = "MainPassScreen";
  static constexpr const char* kDamageMaterial = "DmgMat";
  static constexpr const char* kBonusMaterial = "AberMat";
  // The blur pass carries the blur, droplet and sickness values the tuning writes to "BonusPassMat".
  static constexpr const char* kBlurMaterial = "BonusPassMat";

  std::shared_ptr<eng::Material> mainPass, damagePass, bonusPass, blurPass;

  ScreenEffects();
  // The pass of the current floats, for a frame `height` pixels tall.
  ScreenPassParams Compute(int height) const;
  // The film look of the current look values (inactive unless the main pass is on the New shader).
  ScreenFilmParams Film() const;
  // How far lost eyes close the view in from the edges, 0..1.
  float Blindness() const;
  // The brightness preference's lift of the finished picture, 0..1.
  float Gamma() const;

  eng::Rect worldBounds() const override { return {-1e6f, -1e6f, 2e6f, 2e6f}; }
  void Draw(const eng::RenderView& view) override;
};
