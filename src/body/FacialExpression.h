#pragma once
// The face of a body: each frame picks the eye and head sprites from the
// body's pain, panic, tears, tiredness, fear, focus and mood, blinks, and shows
// lost eyes, a torn face, an open mouth while eating and a nosebleed.
#include <vector>

#include "engine/core/Component.h"
#include "engine/sprite/Sprite.h"

class Body;
namespace eng {
class Light2D;
class SpriteRenderer;
}

class FacialExpression : public eng::Component {
 public:
  enum Expression { Neutral = 0, HalfClosed = 1, Closed = 2, Scared = 3, Panic = 4, Crying = 5, Happy = 6, Focused = 7 };
  struct Eye {
    eng::SpritePtr front, back;
    float lightMult = 1;
  };

  static constexpr const char* kEyeLightName = "EyeLight";
  static constexpr float kEyeLightRadius = 7;

  Body* body = nullptr;
  eng::Light2D* eyeLight = nullptr;
  eng::SpriteRenderer* eyes = nullptr;
  eng::SpriteRenderer* head = nullptr;
  std::vector<Eye> eyeList;
  eng::SpritePtr defaultHead, defaultHeadMouth, defaultHeadMouthHalf;
  std::vector<eng::SpritePtr> disfiguredHead, disfiguredHeadHeal;
  eng::SpritePtr eyesGone, eyesGoneHealed;
  int disfiguredIndex = 0;
  float disfiguredTimeFullSkin = 0;
  float eyeTimeHealed = 0;
  eng::SpriteRenderer* nosebleedSprite = nullptr;
  float blinkTime = 0;

  // The expression of rule 2 (before blinking and closing), from the body and
  // its vertical velocity.
  static Expression Choose(const Body& b, float verticalVelocity);
  // Blinking and the closing conditions applied to a chosen expression.
  static Expression Final(const Body& b, Expression e, float blinkTime);
  // Builds the face on a head limb's object: eyes and nosebleed renderers and
  // our pictures for the body's character.
  static FacialExpression* AddTo(Body* body, eng::GameObject* headLimb, int charType);

  void Awake() override;
  void Update() override;

  Expression current = Neutral;  // last frame's final expression
  float eyeLightLevel = 1;       // last frame's eye light level
};
