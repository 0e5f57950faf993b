#pragma once
// The four full-screen passes of the game scene (main, damage, bonus, blur).
// Their materials carry the shader floats the controller sets each frame; this
// renderer draws, over the world, the part of them our renderer can show:
// the arrival fade-in, brightness, pain, low oxygen, frost, overheating,
// blood loss, fainting and a blurred view (a milky veil), lost eyes (the
// view closing in from the edges), brain damage, a sickened focus, and the
// view turned upside down while the controls are reversed.
#include <memory>

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

class ScreenEffects : public eng::Renderer {
 public:
  static constexpr const char* kMainShader = "Vessrin/ScreenMain";
  static constexpr const char* kDamageShader = "Vessrin/ScreenDamage";
  static constexpr const char* kBonusShader = "Vessrin/ScreenBonus";
  static constexpr const char* kBlurShader = "Vessrin/ScreenBlur";

  std::shared_ptr<eng::Material> mainPass, damagePass, bonusPass, blurPass;

  ScreenEffects();
  // The overlay colours of the current floats, drawn in this order (alpha blended,
  // then the additive brightness lift).
  struct Overlay {
    eng::Color darken, pain, frost, heat, brighten;
    eng::Color veil;   // blur: a milky film over the view
    eng::Color brain;  // brain damage: a violet cast
    float blind = 0;   // lost eyes: how far the edges close in, 0..1
    bool flipped = false;
  };
  Overlay Compute() const;

  eng::Rect worldBounds() const override { return {-1e6f, -1e6f, 2e6f, 2e6f}; }
  void Draw(const eng::RenderView& view) override;
};
