/*
 * Turns a collision faster than kPopSpeed into a pop sound, spaced out by lastTime.
 */
#include "items/GeigeFruitScript.h"

#include "core/Sound.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"

void GeigeFruitScript::OnCollisionEnter2D(const eng::Collision2D& c) {
  if (c.relativeVelocity.magnitude() <= kPopSpeed) return;
  const float now = eng::Time::time();
  // lastTime starts at 0, so hits in the first second of game time are silent too.
  if (now - lastTime <= 1) return;
  lastTime = now;
  Sound::Play("fireworkpop", eng::Vector2(transform().position()), true, true);
}
