/*
 * Flips a piston between out and in on a timer, then drives its kinematic head toward the chosen
 * end every frame. The timer part changes only the direction, sound and collision mode and deals
 * with a player in the crush zone; the lower part of Update does the moving, from the head's
 * measured height. Build assembles all four variants from the same parts, and Start turns them
 * into place and finds those parts again by child index.
 */
#include "creatures/PistonScript.h"

#include <algorithm>

#include "body/Body.h"
#include "body/Limb.h"
#include "body/ZQDirectDeathCauseTracker.h"
#include "core/Sound.h"
#include "creatures/HazardKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "world/BuildingEntity.h"
#include "world/PopulationTable.h"

void PistonScript::Start() {
  // Added to the rotation the object was placed with, so a wall or ceiling variant keeps its spawn
  // tilt.
  if (mountAngle != 0) transform().SetRotation(transform().rotation() + mountAngle);
  // Build creates Head before CrushZone, and these indices depend on that order.
  if (transform().childCount() > 0) piston = transform().GetChild(0)->gameObject()->GetComponent<eng::Rigidbody2D>();
  if (transform().childCount() > 1) overlap = transform().GetChild(1)->gameObject()->GetComponent<eng::Collider2D>();
  rend = GetComponent<eng::SpriteRenderer>();
  // Drawn once per piston: each keeps its own steady rhythm, and neighbours drift out of step.
  desiredDelay = eng::Random::Range(1.0f, 2.5f);
}

// Signed travel of the head along the piston's own axis, by dot product, so it works for every
// mounting. With up at (-1, 0) and the head 3 units left of the base, it is (-3)(-1) = 3.
float PistonScript::HeadHeight() const {
  if (!piston) return 0;
  const eng::Vector2 d = piston->position() - hazard::Pos2(transform());
  const eng::Vector2 u = transform().up();
  return d.x * u.x + d.y * u.y;
}

void PistonScript::Update() {
  const float dt = eng::Time::deltaTime();
  Body* body = hazard::PlayerBody();
  delay -= dt;
  // The delay keeps running down while the player is out, so the piston moves at once when they
  // come to.
  if (delay <= 0 && body && body->conscious()) {
    delay = desiredDelay;
    up = !up;
    if (piston)
      piston->SetCollisionDetectionMode(up && eng::Time::timeScale() <= 5 ? eng::CollisionDetectionMode2D::Continuous
                                                                     : eng::CollisionDetectionMode2D::Discrete);
    if (rend && rend->isVisible()) Sound::Play(up ? "piston" : "unpiston", hazard::Pos2(transform()), false, false);
    // A floor piston has an up.y of 1 and skips this, as does one tilted by less than about 26
    // degrees; wall pistons have 0 and the ceiling one -1.
    if (up && transform().up().y < 0.9f && overlap) {
      for (eng::Collider2D* c : eng::Physics2D::OverlapCollider(overlap, eng::LayerMask::GetMask({"Body"}))) {
        Body* b = c && c->gameObject() ? c->gameObject()->GetComponent<Body>() : nullptr;
        if (b && b == body) {
          if (crushesHead) CrushHead(*b);
          b->Ragdoll();
          b->Scream();
        }
        break;
      }
    }
  }
  if (!piston) return;
  const eng::Vector2 u = transform().up();
  const eng::Vector2 base = hazard::Pos2(transform());
  const float h = HeadHeight();
  // At 60 units a second a frame over 0.2 s would carry the head more than 12 units, three times
  // its travel, so it is placed at its end instead.
  if (dt > 0.2f) {
    piston->SetVelocity({});
    piston->MovePosition(base + u * (up ? maxUp : 0.0f));
  } else if (up && h < maxUp) {
    piston->SetVelocity(u * velocity);
  } else if (!up && h > 0) {
    // The return runs at 18 units a second, so 4 units take about 0.22 s against 0.07 s going out.
    piston->SetVelocity(u * (-velocity * 0.3f));
  } else {
    // At or past the end: stop and pin the head there, which removes any overshoot from the last
    // step.
    piston->SetVelocity({});
    piston->MovePosition(base + u * (up ? maxUp : 0.0f));
  }
}

// A blunt blow from above: the head takes it unless a helmet spreads it.
void PistonScript::CrushHead(Body& b) {
  Limb* head = nullptr;
  for (Limb* l : b.limbs)
    if (l && l->isHead && !l->dismembered) head = l;
  if (!head) return;
  ZQDirectDeathCauseTracker::Record(&b, "Trap", "Skull crusher", 100, "skull-crusher blow");
  // The divisor's floor of 0.1 limits the increase to tenfold. With a reduction of 2, muscle loses
  // 10 to 20 and the bone breaks with a chance of 12.5%.
  const float a = std::max(0.1f, head->GetArmorReduction());
  head->muscleHealth -= eng::Random::Range(20.0f, 40.0f) / a;
  head->skinHealth -= eng::Random::Range(10.0f, 25.0f) / a;
  head->pain += eng::Random::Range(60.0f, 90.0f) / a;
  head->DamageWearables(1);
  if (eng::Random::value() < 0.25f / a) head->BreakBone();
  // A floor for shock and a ceiling for consciousness: a player already worse off than this is not
  // improved by the blow.
  b.shock = std::max(b.shock, 50.0f);
  b.consciousness = std::min(b.consciousness, 20.0f);
}

namespace {
eng::GameObject* Build(const eng::TemplateContext& ctx, float angle, bool crushesHead = false) {
  using PS = PistonScript;
  hazard::Shell s = hazard::MakeShell(ctx, "Piston", crushesHead ? PS::kCeilingTemplate : PS::kTemplate, 300,
                                      hazard::Picture({
                                          "dgggggggggggggggd",
                                          "dgkkkkkkkkkkkkkgd",
                                          "dgkkkkkkkkkkkkkgd",
                                          "ddddddddddddddddd",
                                      }, {0.5f, 1}));
  s.build->metallic = true;
  auto* ps = s.go->AddComponent<PistonScript>();
  ps->mountAngle = angle;
  ps->crushesHead = crushesHead;
  auto* head = eng::GameObject::Create("Head", s.go);
  head->SetLayer(eng::LayerMask::NameToLayer("Ground"));
  auto* hsr = head->AddComponent<eng::SpriteRenderer>();
  hsr->sprite = hazard::Picture({"lllllllllllllll", "sssssssssssssss", "sgggggggggggggs", ".....dgggd.....", ".....dgggd.....",
                                 ".....dgggd.....", ".....dgggd.....", ".....dgggd.....", ".....dgggd....."},
                                {0.5f, 0.9f});
  hsr->sortingOrder = 2;
  auto* hc = head->AddComponent<eng::BoxCollider2D>();
  hc->SetSize({1.9f, 0.35f});
  hc->SetOffset({0, -0.1f});
  auto* hrb = head->AddComponent<eng::Rigidbody2D>();
  // Kinematic, so pushes do not move the head, and MineScript does not count it as something that
  // presses a mine.
  hrb->SetBodyType(eng::RigidbodyType2D::Kinematic);
  auto* crush = eng::GameObject::Create("CrushZone", s.go);
  // Centred at 2.2 with a height of 4, the zone spans 0.2 to 4.2 along the axis, about the head's
  // whole path.
  crush->transform().SetLocalPosition({0, 2.2f, 0});
  auto* cc = crush->AddComponent<eng::BoxCollider2D>();
  cc->SetSize({1.8f, 4});
  cc->SetTrigger(true);
  return s.go;
}
}  // namespace

void PistonScript::RegisterTemplates() {
  PopulationTable::RegisterTemplate(kTemplate, [](const eng::TemplateContext& ctx) { return Build(ctx, 0); });
  PopulationTable::RegisterTemplate(kLeftTemplate, [](const eng::TemplateContext& ctx) { return Build(ctx, 90); });
  PopulationTable::RegisterTemplate(kRightTemplate, [](const eng::TemplateContext& ctx) { return Build(ctx, -90); });
  PopulationTable::RegisterTemplate(kCeilingTemplate,
                                    [](const eng::TemplateContext& ctx) { return Build(ctx, 180, true); });
}
