#pragma once
// What a limb shows of its state: a second picture over the limb's own, drawn
// anew whenever the limb's damage, blood, bruising, infection, dirt, snow,
// wetness, fracture, prosthesis or a lost limb below it changes, and the blood
// drops it sheds while bleeding.
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/Texture.h"

class Limb;
namespace eng {
class ParticleSystem;
class SpriteRenderer;
}

class LimbVisuals : public eng::Component {
 public:
  static constexpr const char* kDripTemplate = "Special/BloodDrip";

  Limb* limb = nullptr;
  int index = 0;  // the limb's place in the body, which seeds its pattern
  eng::SpriteRenderer* overlay = nullptr;
  eng::ParticleSystem* drip = nullptr;
  eng::TexturePtr tex;
  std::vector<bool> shape;  // the limb picture's opaque pixels, row 0 at the top

  // The quantized state the overlay was last drawn from.
  using Signature = std::array<int, 14>;
  Signature Current() const;
  // Redraws the overlay when the state changed; true when it did.
  bool Refresh();
  // Builds the overlay and the drip on a limb with a picture.
  static LimbVisuals* AddTo(Limb* limb, int index);

  // The overlay's material: the game's limb shader, named "Limb" so the New mode's tuning finds it.
  static constexpr const char* kShader = "Shader Graphs/Limb";
  static constexpr const char* kMaterial = "Limb";
  // The New mode's wound look, from the tuned material (all 0 untuned: the plain look). The limb
  // shader reads it only while the New look is in force (the global "_ZQ_535_EXTRACTED").
  struct WoundTuning {
    float master = 0, skinGain = 0, muscleGain = 0, bloodInWound = 0, wetDarken = 0, wetSheen = 0, noiseScale = 0;
    bool operator==(const WoundTuning&) const = default;
  };
  WoundTuning Tuning() const;

  void Update() override;
  int redraws = 0;

 private:
  void Draw(const Signature& s, const WoundTuning& t);
  Signature drawn_{};
  WoundTuning drawnTuning_{};
  bool everDrawn_ = false;
  // One of the limb's shader parameters (by our own parameter order).
  float MatValue(int param) const;
};
