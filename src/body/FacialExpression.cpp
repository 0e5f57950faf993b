/*
 * Picks the face a body shows each frame. Update asks Choose for an expression from the body's
 * condition, lets Final lay blinking and shut eyes over it, and then sets the head, eye and
 * nosebleed pictures and the eye light. A lost eye or torn face replaces the usual pictures, and
 * the skin adapters run last so that theirs stay. AddTo builds the child objects and fills in the
 * pictures; until body is set, Update does nothing.
 */
#include "body/FacialExpression.h"

#include <algorithm>

#include "body/Body.h"
#include "body/BodyTemplate.h"
#include "body/FacePictures.h"
#include "body/Limb.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Light2D.h"
#include "engine/render/SpriteRenderer.h"
#include "mods/ZQ701OptionalModCompatibility.h"
#include "mods/ZQChangeSkinAdapter.h"

FacialExpression::Expression FacialExpression::Choose(const Body& b, float vy) {
  const float happy = b.totalHappiness();
  if (b.averagePain > 95 || b.eyePanicTime > 0 || vy < -2.25f * b.jumpSpeed) return Panic;
  if (b.averagePain >= 70 || happy < -75 || b.specialCrying) return Crying;
  if (b.energy < 10 || b.eyeCloseTime > 0 || b.idleTime > 160 || b.radiationSickness > 80) return Closed;
  if (b.focusedLevel > 0) return Focused;
  const bool scared = b.shock > 21 || b.adrenaline > 20 || b.averagePain > 50 || !b.breathing || b.eyeScareTime > 0 ||
                      b.totalBleedSpeed > 0.1f || (!b.standing && !b.grounded) || vy < -1.5f * b.jumpSpeed ||
                      b.radiationSickness > 60;
  // With mindWipe set, fear is passed over and the next test yields HalfClosed.
  if (scared && !b.mindWipe) return Scared;
  if (b.consciousness < 70 || b.energy < 20 || b.averagePain > 35 || b.sicknessAmount > 40 || b.temperature < 32 ||
      b.temperature > 40 || b.mindWipe)
    return HalfClosed;
  if (happy > 50) return Happy;
  return Neutral;
}

FacialExpression::Expression FacialExpression::Final(const Body& b, Expression e, float blink) {
  // blink counts down, so a blink is its last 0.12 seconds: half shut at 0.1, shut at 0.06, half
  // shut again at 0.02. Other expressions do not blink.
  if (e == Scared || e == HalfClosed || e == Neutral) {
    if (blink < 0.04f) e = HalfClosed;
    else if (blink < 0.08f) e = Closed;
    else if (blink < 0.12f) e = HalfClosed;
  }
  // Comes after the blink so that it overrides every expression, Panic included.
  if (!b.conscious() || b.inWater || b.dogShakeIntensity > 0.1f) e = Closed;
  return e;
}

void FacialExpression::Awake() {
  if (!head) head = GetComponent<eng::SpriteRenderer>();
  blinkTime = eng::Random::Range(2.0f, 4.2f);
}

void FacialExpression::Update() {
  if (!body) return;
  const float dt = eng::Time::deltaTime();
  blinkTime -= dt;
  if (blinkTime <= 0) blinkTime = eng::Random::Range(2.0f, 4.2f);
  const float vy = body->rb ? body->rb->velocity().y : 0.0f;
  current = Final(*body, Choose(*body, vy), blinkTime);

  const size_t idx = static_cast<size_t>(current);
  const bool back = (body->moveDir.x < 0 && body->isRight) || (body->moveDir.x > 0 && !body->isRight) ||
                    body->peekingBehind();
  eng::SpritePtr eye = idx < eyeList.size() ? (back ? eyeList[idx].back : eyeList[idx].front) : nullptr;
  eyeLightLevel = 1;
  if (body->eyeGone) {
    eyeTimeHealed += dt;
    // With one eye lost the wound shows only when facing right; facing left keeps the ordinary
    // picture until both are gone. The healed picture follows after 350 seconds with the eye lost.
    if (body->isRight || body->bothEyesGone) eye = eyeTimeHealed > 350 ? eyesGoneHealed : eyesGone;
    eyeLightLevel = body->bothEyesGone ? 0.0f : 0.5f;
  }
  Limb* headLimb = body->limbs[0];
  eng::SpritePtr headSprite = defaultHead;
  if (body->disfigured) {
    // Only time with nearly full skin counts, and it adds up across breaks, so the scar appears
    // after 300 such seconds in total.
    if (headLimb && headLimb->skinHealth >= 99) disfiguredTimeFullSkin += dt;
    const auto& set = disfiguredTimeFullSkin > 300 ? disfiguredHeadHeal : disfiguredHead;
    // An empty set leaves the plain head, and an index outside the set is pulled to its nearest
    // end.
    if (!set.empty()) headSprite = set[size_t(std::clamp(disfiguredIndex, 0, int(set.size()) - 1))];
    if (nosebleedSprite) nosebleedSprite->color = {0, 0, 0, 0};
  } else {
    if (body->eatTime > 0.15f || body->HoldingItem(2) || (headLimb && headLimb->dislocated)) headSprite = defaultHeadMouth;
    else if (body->eatTime > 0) headSprite = defaultHeadMouthHalf;
    if (nosebleedSprite) {
      const float target = body->internalBleeding > 5 || body->bloodPressure > 155 ? 1.0f : 0.0f;
      float a = nosebleedSprite->color.a;
      // Covers about a tenth of the remaining gap per second, so a nosebleed is at roughly 63 %
      // after 10 seconds and fades just as slowly.
      a += (target - a) * std::clamp(0.1f * dt, 0.0f, 1.0f);
      nosebleedSprite->color = {1, 1, 1, a};
    }
  }
  if (head && headSprite) head->sprite = headSprite;
  if (eyes) eyes->sprite = eye;
  // A skin pack shows its own pictures over the ones just chosen.
  ZQChangeSkinAdapter::ApplyAnimatedSprites(body, head, eyes);
  ZQ701OptionalModCompatibility::ApplyAnimatedSprites(body, head, eyes);
  if (eyeLight) eyeLight->intensity = eyeLightLevel;
}

FacialExpression* FacialExpression::AddTo(Body* body, eng::GameObject* headLimb, int charType) {
  if (!headLimb) return nullptr;
  const BodyTemplate& t = BodyTemplate::Get();
  const CharacterTraits& c = t.characters[size_t(std::clamp(charType, 0, 2))];
  // 12 pixels over 0.5 units gives 24 pixels per unit.
  const float ppu = float(face_pictures::kSize) / 0.5f;  // the head limb is half a unit across
  const face_pictures::Set pics = face_pictures::Make(c.body, c.shade, c.outline, ppu, BodyTemplate::SpriteNamePrefix(charType));
  auto* headRenderer = headLimb->GetComponent<eng::SpriteRenderer>();
  const int order = headRenderer ? headRenderer->sortingOrder : 1105;
  auto* eyeObj = eng::GameObject::Create("Eyes", headLimb);
  auto* eyes = eyeObj->AddComponent<eng::SpriteRenderer>();
  eyes->sortingOrder = order + 2;  // over the limb's state picture
  auto* bleedObj = eng::GameObject::Create("Nosebleed", headLimb);
  auto* bleed = bleedObj->AddComponent<eng::SpriteRenderer>();
  bleed->sprite = pics.nosebleed;
  // Starts transparent; Update raises the alpha when the body's state calls for it.
  bleed->color = {1, 1, 1, 0};
  bleed->sortingOrder = order + 3;
  // What the eyes light in the dark: the face of the walls around, not what lies behind them.
  auto* lightObj = eng::GameObject::Create(kEyeLightName, eyeObj);
  auto* eyeLight = lightObj->AddComponent<eng::Light2D>();
  eyeLight->lightType = eng::Light2DType::Point;
  eyeLight->color = {0.72f, 0.7f, 0.66f, 1};  // dimmer than a lamp: the eyes only make out the nearby walls
  eyeLight->pointLightInnerRadius = 0.5f;
  eyeLight->pointLightOuterRadius = kEyeLightRadius;
  eyeLight->shadowsEnabled = true;
  eyeLight->shadowIntensity = 1;
  auto* f = headLimb->AddComponent<FacialExpression>();
  f->body = body;
  f->eyes = eyes;
  f->eyeLight = eyeLight;
  f->nosebleedSprite = bleed;
  f->defaultHead = pics.defaultHead;
  f->defaultHeadMouth = pics.defaultHeadMouth;
  f->defaultHeadMouthHalf = pics.defaultHeadMouthHalf;
  f->disfiguredHead = pics.disfiguredHead;
  f->disfiguredHeadHeal = pics.disfiguredHeadHeal;
  f->eyesGone = pics.eyesGone;
  f->eyesGoneHealed = pics.eyesGoneHealed;
  // Update indexes this list by the expression's value, so the order has to match the eye patches
  // in FacePictures.
  for (size_t i = 0; i < 8; ++i) f->eyeList.push_back({pics.eyesFront[i], pics.eyesBack[i], 1});
  if (headRenderer) {
    f->head = headRenderer;
    headRenderer->sprite = pics.defaultHead;
  }
  return f;
}
