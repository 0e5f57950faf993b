/*
 * Runs on a single timer, suckTime: a trigger entry sets it to the latch time, and it then falls
 * through zero into the rest period. The trigger picks and wounds a limb; DrawnStep, called before
 * rendering, drains the body, moves the line and lets go. As only DrawnStep lowers the timer,
 * resting also stands still while the sucker is not drawn.
 */
#include "creatures/BloodSuckerScript.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "body/Body.h"
#include "body/Limb.h"
#include "core/Utils.h"
#include "creatures/HazardKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/LineRenderer.h"

void BloodSuckerScript::Start() {
  if (transform().childCount() > 0) line = transform().GetChild(0)->gameObject()->GetComponent<eng::LineRenderer>();
  if (line) line->SetPositionCount(segments);
}

void BloodSuckerScript::OnTriggerEnter2D(eng::Collider2D* other) {
  Body* b = nullptr;
  // The timer starts at 0, so even the first latch needs more than ten seconds of drawn time.
  if (!other || !Utils::GetBody(other->gameObject(), b) || !b || !(suckTime < -kRestSeconds)) return;
  std::vector<Limb*> whole;
  for (Limb* l : b->limbs)
    if (l && !l->dismembered) whole.push_back(l);
  if (whole.empty()) return;
  limb = Utils::PickRandom(whole);
  limb->skinHealth -= 15;
  b->eyeScareTime = 2.5f;
  b->Scream();
  b->DoGoreSound();
  suckTime = kLatchSeconds;
}

void BloodSuckerScript::OnWillRenderObject() { DrawnStep(eng::Time::deltaTime()); }

void BloodSuckerScript::DrawnStep(float dt) {
  suckTime -= dt;
  eng::Vector2 want{};
  if (limb) {
    // The line is drawn in local space, so the limb's world position has to be converted.
    const eng::Vector3 p = transform().InverseTransformPoint(limb->transform().position());
    want = {p.x, p.y};
  }
  // Moves part of the way each step: at a dt of 0.02 it covers 35% towards a held limb, or 10%
  // back to the root without one. The clamp stops a long frame from overshooting.
  linePos = linePos + (want - linePos) * std::clamp(dt * 5 * (limb ? 3.5f : 1.0f), 0.0f, 1.0f);
  if (line) {
    line->useWorldSpace = false;
    if (line->positionCount() != segments) line->SetPositionCount(segments);
    for (int i = 0; i < segments; ++i) {
      const float k = std::clamp(static_cast<float>(i) / static_cast<float>(std::max(1, segments - 1)), 0.0f, 1.0f);
      line->SetPosition(i, {linePos.x * k, linePos.y * k, 0});
    }
  }
  if (!limb) {
    if (line) {
      line->widthCurve.clear();
      line->startWidth = line->endWidth = 0.6f;
    }
    return;
  }
  Body* b = limb->body;
  if (b) {
    // A full latch of 1.25 seconds takes about 10 blood and adds about 22 pain.
    b->bloodVolume -= dt * 8;
    limb->pain += dt * 18;
  }
  if (line) {
    // A pulse runs along the tendril: each point gets the wave's width.
    const float t = eng::Time::time();
    const int n = std::max(2, segments);
    line->widthCurve.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      const float p = static_cast<float>(i) / static_cast<float>(n - 1);
      // With the default strength the width swings between 0.75 and 1.17. Because the time term is
      // added, the pulse travels from the limb towards the sucker.
      line->widthCurve[static_cast<size_t>(i)] =
          0.6f * (1.6f + pulseStrength * std::sin(6.2831853f * waveFrequency * p + waveSpeed * t));
    }
  }
  const bool far = !b || eng::Vector2::Distance(hazard::Pos2(b->transform()), hazard::Pos2(transform())) > kLetGoDistance;
  if (suckTime < 0 || far) limb = nullptr;
}
