/*
 * Throws up bodies and loose rigidbodies that enter the cap's trigger, then wobbles the cap.
 * OnTriggerEnter2D stamps bounceTime, which serves both as the lockout before the next bounce and
 * as the clock from which Update works out the wobble. Nothing else is kept between frames.
 */
#include "creatures/BounceShroom.h"

#include <algorithm>
#include <cmath>

#include "body/Body.h"
#include "body/Limb.h"
#include "core/Sound.h"
#include "creatures/HazardKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "world/PopulationTable.h"

void BounceShroom::OnTriggerEnter2D(eng::Collider2D* other) {
  const float now = eng::Time::time();
  // The lockout belongs to the mushroom, not to the visitor: other limbs of the same body, or a
  // second object, entering within 0.25 s are ignored.
  if (now - bounceTime < kRebounce || !other || !other->gameObject()) return;
  const eng::Vector2 here = hazard::Pos2(transform());
  if (Limb* l = Body::LimbFromObject(other->gameObject(), here); l && l->body) {
    Body& b = *l->body;
    float vy = eng::Random::Range(50.0f, 70.0f);
    // A body that is not standing gets 12.5 to 17.5 instead of 50 to 70.
    if (!b.standing) vy *= 0.25f;
    b.SetVelocity({b.lastTimeStepVelocity.x, vy});
    Sound::Play("mushroombounce", here, true);
  } else if (eng::Rigidbody2D* rb = other->attachedRigidbody()) {
    rb->SetVelocity({rb->velocity().x, 67});
    Sound::Play("mushroombounce", here);
  } else {
    // Leaving before the stamp keeps a collider with no rigidbody from starting the lockout or the
    // wobble.
    return;
  }
  bounceTime = now;
}

void BounceShroom::Update() {
  if (!hazard::InDrawnWindow(hazard::Pos2(transform()))) return;
  const float t = eng::Time::time();
  // Strength falls from 1 to 0 over 2 s; 1 s after a bounce it is 0.5, a swing of 0.125 in scale.
  // The starting bounceTime of -100 clamps to 0, so a new mushroom is still.
  const float k = std::clamp(1 - 0.5f * (t - bounceTime), 0.0f, 1.0f);
  transform().SetLocalScale({1 + 0.25f * k * std::sin(25 * t), 1 + 0.25f * k * std::sin(25 * t + 1.5707964f), 1});
}

void BounceShroom::RegisterTemplates() {
  PopulationTable::RegisterTemplate(kTemplate, [](const eng::TemplateContext& ctx) {
    hazard::Shell s = hazard::MakeShell(ctx, "BounceCap", "bouncecap", 30,
                                        hazard::Picture({
                                            "....uuuuuuuu....",
                                            "..uuwuuuuuwuuu..",
                                            ".uuuuuuwuuuuuuu.",
                                            "uuwuuuuuuuuwuuuu",
                                            "kkkkkkkkkkkkkkkk",
                                            "......pwwp......",
                                            "......pwwp......",
                                            ".....ppwwpp.....",
                                        }, {0.5f, 0}), true);
    s.go->AddComponent<BounceShroom>();
    return s.go;
  });
}
