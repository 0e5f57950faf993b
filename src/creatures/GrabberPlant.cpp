/*
 * Waves a tentacle about by noise and lets it seize the player's body. Update moves tipPos, kept
 * in the plant's own space, hands it to the IK chain as target, lays the trigger circles along the
 * segments and decides on grabbing and letting go. While grabBody is set, FixedUpdate drags that
 * rigid body to the tip, and the chain aims at the body itself. Without an IKHandle or a world,
 * Update does nothing.
 */
#include "creatures/GrabberPlant.h"

#include <algorithm>
#include <cmath>

#include "body/Body.h"
#include "body/Limb.h"
#include "creatures/IKHandle.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"
#include "player/PlayerCamera.h"
#include "world/WorldGeneration.h"
#include "world/PopulationTable.h"

namespace {
Body* PlayerBody() { return PlayerCamera::main ? PlayerCamera::main->body : nullptr; }
}  // namespace

eng::Vector2 GrabberPlant::TipWorld() const {
  const eng::Vector3 p = transform().TransformPoint({tipPos.x, tipPos.y, 0});
  return {p.x, p.y};
}

void GrabberPlant::Start() {
  ik = gameObject()->GetComponent<IKHandle>();
  source = gameObject()->GetComponent<eng::AudioSource>();
  moveNoise.SetSeed(1337);
  grabbedTime = -100;
  randOffset = eng::Random::Range(-1000.0f, 1000.0f);
  if (ik) {
    // One factor for the whole chain, so plants differ in length. The total is worked out again
    // because Update limits the tip by maxLength().
    const float f = eng::Random::Range(0.6f, 1.4f);
    for (IKSegment& s : ik->segments) s.length *= f;
    ik->RecalculateLength();
    for (size_t j = 0; j < ik->segments.size() / 4; ++j) {
      auto* c = gameObject()->AddComponent<eng::CircleCollider2D>();
      c->SetRadius(1.5f);
      c->SetOffset({});
      // Hovered and struck like any world object, but no wall the body bumps into.
      c->SetTrigger(true);
      cols.push_back(c);
    }
  }
  tipPos = {0, 1};
}

void GrabberPlant::Update() {
  WorldGeneration* w = WorldGeneration::world;
  if (!w || !ik) return;
  const eng::Vector3 here = transform().position();
  eng::Renderer* chunk = w->GetClosestChunkRenderer(w->WorldToBlockPos(eng::Vector2{here.x, here.y}));
  if (!chunk || !chunk->enabled()) return;

  const float scale = eng::Time::timeScale();
  // Movement runs on unscaled time, and this factor brings the game speed back in a damped form:
  // 0.5 stays 0.5 and 0 stops the plant, but 10 gives only 2.
  const float k = scale < 1 ? scale : (scale > 1 ? 1 + 0.1f * scale : 1.0f);
  const float t = eng::Time::unscaledTime();
  const float dt = eng::Time::unscaledDeltaTime();
  eng::Vector2 step{moveNoise.GetNoise(60 * (k * t + randOffset), 0), moveNoise.GetNoise(60 * eng::Time::time(), 500)};
  step = step * (dt * k * 18 * std::sin(1.75f * (k * t + randOffset)));
  if (grabBody) step = step * 2;
  const float L = step.magnitude();
  const uint32_t ground = eng::LayerMask::GetMask({"Ground"});
  if (L > 0) {
    // Ground within 2 units ahead pushes the step back along its normal: (0.1, 0) against a wall
    // with normal (-1, 0) becomes zero.
    eng::RaycastHit2D hit = eng::Physics2D::Raycast(TipWorld(), step.normalized(), 2, ground);
    if (hit) step = step + hit.normal * L;
  }
  const eng::Vector2 before = TipWorld();
  tipPos = tipPos + step;
  if (tipPos.magnitude() > ik->maxLength() && tipPos.magnitude() > 0) tipPos = tipPos.normalized() * ik->maxLength();
  if (tipPos.y < 0) tipPos.y = 0;
  if (source) source->volume = 5 * eng::Vector2::Distance(before, TipWorld());

  if (grabBody) {
    // The held body may trail behind the tip, so the chain ends where the body really is,
    // converted to the plant's space.
    const eng::Vector2 held = grabBody->position();
    const eng::Vector3 local = transform().InverseTransformPoint({held.x, held.y, 0});
    ik->targetPos = {local.x, local.y};
  } else {
    ik->targetPos = tipPos;
  }
  if (eng::Physics2D::OverlapPoint(TipWorld(), ground)) {
    // Eases a buried tip toward (0, 2), 4% of the way in a 0.02 s frame; the clamp stops a long
    // frame from overshooting.
    const float f = std::clamp(2 * eng::Time::deltaTime(), 0.0f, 1.0f);
    tipPos = tipPos + (eng::Vector2{0, 2} - tipPos) * f;
  }
  for (size_t j = 0; j < cols.size() && 4 * j < ik->segments.size(); ++j) cols[j]->SetOffset(ik->segments[4 * j].pos);

  Body* body = PlayerBody();
  if (!body) return;
  const float now = eng::Time::time();
  const eng::Vector3 bp = body->transform().position();
  if (now - grabbedTime > kRestSeconds && eng::Vector2::Distance(TipWorld(), {bp.x, bp.y}) < kGrabDistance &&
      body->conscious()) {
    // The rest is counted from this moment, not from the release, and it starts even if the random
    // limb has no rigid body to hold.
    grabbedTime = now;
    Limb* limb = body->limbs[size_t(eng::Random::Range(0, int(body->limbs.size())))];
    grabBody = limb ? limb->rb : nullptr;
    body->Ragdoll();
    body->Scream();
  }
  if (grabBody) {
    if (eng::Time::timeScale() > 1 && PlayerCamera::main)
      PlayerCamera::main->SetTimeScale(PlayerCamera::SpeedType::Normal, false, false);
    body->shock = std::max(body->shock, 20.0f);
    body->eyePanicTime = 0.5f;
    if (now - grabbedTime > kHoldSeconds || !body->conscious()) grabBody = nullptr;
  }
}

void GrabberPlant::RegisterTemplates() {
  if (eng::Templates::Exists(kTemplate)) return;
  PopulationTable::RegisterTemplate(kTemplate, [](const eng::TemplateContext& ctx) {
    auto* go = eng::GameObject::Create(kTemplate, ctx.parent);
    go->SetLayer(eng::LayerMask::NameToLayer("Descriptor"));
    // A fleshy tentacle, thick at the root; the chain is drawn in the plant's own space.
    auto* line = go->AddComponent<eng::LineRenderer>();
    line->useWorldSpace = false;
    line->startWidth = 0.55f;
    line->endWidth = 0.15f;
    line->startColor = {0.3f, 0.2f, 0.24f, 1};
    line->endColor = {0.66f, 0.32f, 0.38f, 1};
    line->sortingOrder = 4;
    auto* ik = go->AddComponent<IKHandle>();
    // Start scales these segments and counts them for its circles, so they must exist by then.
    for (int i = 0; i < kSegments; ++i) ik->segments.push_back({{0, kSegmentLength * float(i + 1)}, kSegmentLength});
    auto* loop = go->AddComponent<eng::AudioSource>();
    loop->clip = eng::AudioClip::Load("Sounds/grabberloop");
    loop->loop = true;
    // The loop plays silently from the start; Update sets its volume by how far the tip moves.
    loop->volume = 0;
    loop->playOnAwake = true;
    go->AddComponent<GrabberPlant>();
    return go;
  });
}

void GrabberPlant::FixedUpdate() {
  if (grabBody) grabBody->MovePosition(TipWorld());
}
