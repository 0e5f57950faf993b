/*
 * Plays the wipe as a coroutine and afterwards applies a lasting drain on each frame. Start
 * chooses the path: if active is already set, only the vignette is put back, otherwise WipeRoutine
 * begins. The routine sets active as one of its last steps, and Update does nothing before that,
 * so seizure and drain do not overlap.
 */
#include "body/MindwipeScript.h"

#include "body/Body.h"
#include "body/BodyMath.h"
#include "body/BodyServices.h"
#include "body/Limb.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include <algorithm>
#include <cmath>

#include "engine/physics/Rigidbody2D.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/Texture.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRectTransform.h"
#include "player/PlayerCamera.h"

using namespace body_math;

void MindwipeScript::Awake() { body = GetComponent<Body>(); }

void MindwipeScript::Start() {
  if (!body) body = GetComponent<Body>();
  if (active) {
    ShowVignette();
    return;
  }
  StartRoutine(WipeRoutine());
  body_services::PlaySound("mindwipe", body_services::SoundFlat());
}

void MindwipeScript::Update() {
  if (!active || !body) return;
  const float dt = eng::Time::deltaTime();
  body->traumaAmount = Toward(body->traumaAmount, 0, 5 * dt);
  body->happiness = Toward(body->happiness, 0, 5 * dt);
  // The guard makes this a ceiling: brain health above 96 is drawn down, and lower values are left
  // alone rather than raised.
  if (body->brainHealth > 96) body->brainHealth = Toward(body->brainHealth, 96, 0.1f * dt);
}

namespace {
// A full-screen image, clear in the middle and darkening to a deep violet at
// the edges, that takes no clicks.
eng::GameObject* MakeVignette(const eng::TemplateContext& ctx) {
  constexpr int kSize = 64;
  auto tex = eng::Texture::Create(kSize, kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const float dx = (x + 0.5f) / kSize * 2 - 1, dy = (y + 0.5f) / kSize * 2 - 1;
      // Dividing by the root of 2 puts the corners near 1 and the middle of each side near 0.71.
      // There a is about 0.55 and the alpha about 0.26, against about 0.85 in the corners; within
      // 0.35 of the centre the image is clear.
      const float r = std::sqrt(dx * dx + dy * dy) / std::sqrt(2.0f);
      const float a = std::clamp((r - 0.35f) / 0.65f, 0.0f, 1.0f);
      tex->SetPixel(x, y, eng::Color{0.08f, 0.02f, 0.1f, a * a * 0.85f});
    }
  auto* go = eng::GameObject::Create("MindwipeVignette", ctx.parent);
  go->AddComponent<eng::ui::RectTransform>()->Stretch();
  auto* img = go->AddComponent<eng::ui::Image>();
  img->sprite = eng::Sprite::FromTexture(tex);
  img->raycastTarget = false;
  return go;
}
}  // namespace

void MindwipeScript::ShowVignette() {
  PlayerCamera* pc = PlayerCamera::main;
  if (!pc || !pc->mainCanvas) return;
  // The template is registered on first use only; later calls find it and go straight to
  // instantiating.
  if (!eng::Templates::Exists(kVignetteTemplate)) eng::Templates::Register(kVignetteTemplate, MakeVignette);
  if (eng::GameObject* v = eng::Templates::Instantiate(kVignetteTemplate, {}, 0, pc->mainCanvas))
    v->transform().SetSiblingIndex(0);  // behind the other interface elements
}

eng::Routine MindwipeScript::WipeRoutine() {
  co_await eng::WaitSeconds(2);
  for (float timer = 0; timer < 3;) {
    if (!body) co_return;
    const float dt = eng::Time::deltaTime();
    body->Ragdoll();
    body->shock = 20;
    body->hearingLoss += 50 * dt;
    if (PlayerCamera::main) PlayerCamera::main->bonusAbber += 8 * dt;
    for (Limb* l : body->limbs) {
      if (!l) continue;
      if (l->rb) {
        l->rb->SetAngularVelocity(l->rb->angularVelocity() + eng::Random::Range(-400.0f, 400.0f));
        l->rb->SetVelocity(l->rb->velocity() + eng::Random::insideUnitCircle() * 2);
      }
      // Scaled by the frame time, so the three seconds add about 300 pain at any frame rate. The
      // loop after the seizure sets it back to 0.
      l->pain += 100 * dt;
    }
    timer += dt;
    co_await eng::NextFrame();
  }
  if (!body) co_return;
  for (Limb* l : body->limbs)
    if (l) l->pain = 0;
  body->consciousness = 0;
  body->energy = 0;
  body->sleeping = true;
  body->hearingLoss = 80;
  // The gain is limited to a living body, so the wipe does not restore brain health to a dead one.
  if (body->alive()) body->brainHealth += 50;
  body->strokeAmount = 0;
  body_services::ForgetRecipes();
  body->skills.INT = 0;
  body->skills.expINT = 0;
  body->skills.UpdateExpBoundaries();
  body_services::StopMusic();
  ShowVignette();
  // Set only after the effects are in place. If the routine leaves early for want of a body,
  // active stays false and Update remains idle.
  active = true;
  body_services::Achievement("MINDWIPE");
}
