/*
 * Draws a small tail sprite in code, hangs it on the lower torso and swings it by changing its
 * local rotation. Start finds the body among the ancestors and records the first position; each
 * Update compares the current position with the last one, turns the tail toward the direction of
 * motion or back to its rest angle, and stores the position for the next frame.
 */
#include "body/TailScript.h"

#include <algorithm>
#include <cmath>

#include "body/Body.h"
#include "body/BodyMath.h"
#include "body/BodyTemplate.h"
#include "body/Limb.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"

namespace {

constexpr float kLength = 0.45f, kThickness = 0.16f;
constexpr float kRestAngle = 24;
constexpr int kSortingOrder = 1100;  // behind the trunk and the back limbs

float SignedAngleDeg(eng::Vector2 from, eng::Vector2 to) {
  return std::atan2(from.x * to.y - from.y * to.x, from.x * to.x + from.y * to.y) * 57.29578f;
}

// A tail from its root (the right end, at the pivot) tapering to a tuft on the left.
eng::SpritePtr Picture(const CharacterTraits& c, float ppu) {
  // At 32 pixels per unit this gives 14 by 5 pixels, and the first 4 columns lose a row on both
  // sides. The minimums keep at least one row between the outlines.
  const int w = std::max(4, static_cast<int>(std::lround(kLength * ppu)));
  const int h = std::max(3, static_cast<int>(std::lround(kThickness * ppu)));
  eng::TexturePtr tex = eng::Texture::Create(w, h, eng::Color::clear());
  tex->filterMode = eng::FilterMode::Point;
  for (int x = 0; x < w; ++x) {
    // Thinner toward the tip: the outer rows fall away over the tip's third.
    const int inset = x < w / 3 && h > 2 ? 1 : 0;
    for (int y = inset; y < h - inset; ++y) {
      const bool edge = y == inset || y == h - 1 - inset || x == 0;
      tex->SetPixel(x, y, edge ? c.outline : (y == h - 2 - inset ? c.shade : c.body));
    }
  }
  tex->name = "tail";
  // The pivot is the middle of the right edge, so rotation swings the tip around the root.
  return eng::Sprite::Create(tex, eng::Rect(0, 0, static_cast<float>(w), static_cast<float>(h)), {1, 0.5f}, ppu);
}

}  // namespace

TailScript* TailScript::AddTo(Limb* lowTorso, const CharacterTraits& traits, float pixelsPerUnit) {
  if (!lowTorso) return nullptr;
  eng::GameObject* go = eng::GameObject::Create("Tail", lowTorso->gameObject());
  go->transform().SetLocalPosition({-0.2f, -0.12f, 0});
  go->transform().SetLocalRotation(kRestAngle);
  auto* sr = go->AddComponent<eng::SpriteRenderer>();
  sr->sprite = Picture(traits, pixelsPerUnit);
  sr->sortingOrder = kSortingOrder;
  return go->AddComponent<TailScript>();
}

void TailScript::Start() {
  for (eng::Transform* t = transform().parent(); t && !body; t = t->parent()) body = t->gameObject()->GetComponent<Body>();
  lastPos = eng::Vector2(transform().position());
}

void TailScript::Update() {
  const float dt = eng::Time::deltaTime();
  const eng::Vector2 pos(transform().position());
  const eng::Vector2 d = pos - lastPos;
  // Without a body or rigidbody the speed is 0, which cancels the trailing step and leaves only
  // the droop.
  const float speed = body && body->rb ? body->rb->velocity().magnitude() : 0.0f;
  float angle = transform().localRotation();
  // Moving faster than a unit a second, the tail trails along the motion.
  if (d.magnitude() > dt && d.magnitude() > 1e-6f) {
    // The picture extends left from its root, so aligning its right end with the motion makes the
    // tip trail. Moving straight right gives about -5.7 degrees because of the small downward
    // pull.
    eng::Vector2 v = (d.normalized() + eng::Vector2{0, -0.1f}).normalized();
    if (body && !body->isRight) v.x = -v.x;
    const float target = SignedAngleDeg({1, 0}, v);
    angle += eng::mathf::DeltaAngle(angle, target) * body_math::Clamp01(0.14f * dt * speed);
    // The angle is folded into -180..180 before clamping; otherwise 350 would become 80 instead of
    // -10.
    angle = std::clamp(eng::mathf::DeltaAngle(0, angle), -80.0f, 80.0f);
  }
  // Nearly still, it droops back to rest.
  if (speed < 1.4f) angle += eng::mathf::DeltaAngle(angle, kRestAngle) * body_math::Clamp01(0.78f * dt);
  transform().SetLocalRotation(angle);
  const eng::Transform* parent = transform().parent();
  const float px = parent ? parent->localScale().x : 1.0f;
  // Cancels a widened torso: a parent scale of 1.25 gives 0.8. The cap at 1 keeps a narrow torso
  // from stretching the tail.
  transform().SetLocalScale({px != 0 ? std::min(1 / px, 1.0f) : 1.0f, 1, 1});
  lastPos = pos;
}
