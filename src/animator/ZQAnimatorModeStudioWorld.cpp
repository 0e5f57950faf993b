#include "animator/ZQAnimatorModeStudioWorld.h"

#include <algorithm>

#include "animator/ZQAnimatorMedia.h"
#include "animator/ZQAnimatorModeController.h"
#include "animator/ZQAnimatorModeState.h"
#include "body/Body.h"
#include "body/Limb.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Light2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/Texture.h"
#include "engine/tilemap/TilemapRenderer.h"
#include "player/PlayerCamera.h"
#include "port/runtime/ZQWorldVisualRecovery.h"
#include "world/WorldGeneration.h"

void ZQAnimatorModeStudioWorld::Install() {
  ZQAnimatorModeState::ResumePendingIfNeeded();
  if (!ZQAnimatorModeState::Active) return;
  auto* e = eng::Engine::currentOrNull();
  if (!e || !e->activeScene() || !eng::EqualsIgnoreCase(e->activeScene()->name(), "SampleScene")) return;
  if (eng::Engine::FindObjectOfType<ZQAnimatorModeStudioWorld>(true)) return;
  eng::GameObject::Create(kObjectName)->AddComponent<ZQAnimatorModeStudioWorld>();
}

void ZQAnimatorModeStudioWorld::Start() { StartRoutine(Setup()); }

void ZQAnimatorModeStudioWorld::LateUpdate() {
  if (!setupFinished || !ZQAnimatorModeState::Active) return;
  if (WorldGeneration::world) WorldGeneration::world->DisableAllChunks();
  HideWorldExceptBody();
  KeepViewLevel();
}

void ZQAnimatorModeStudioWorld::KeepViewLevel() {
  PlayerCamera* pc = PlayerCamera::main;
  if (!pc) return;
  // The layer's arrival shake rolls the view; the studio films it level.
  pc->shaker.pos = {0, 0};
  pc->shaker.velocity = {0, 0};
  if (body && !body->reversedControls) pc->transform().SetRotation(0);
  // The layer's title card and alerts belong to the run, not to the studio's picture.
  if (pc->alertCanvas && pc->alertCanvas->activeSelf()) pc->alertCanvas->SetActive(false);
}

eng::Routine ZQAnimatorModeStudioWorld::Setup() {
  const float deadline = eng::Time::unscaledTime() + kBodyWait;
  while (eng::Time::unscaledTime() < deadline) {
    body = PlayerCamera::main ? PlayerCamera::main->body : nullptr;
    if (body) break;
    co_await eng::NextFrame();
  }
  if (!body) co_return;
  // The body exists before the layer has placed it: a studio set up earlier
  // would be undone by the generation's later stages (they move the player
  // and build the rest of the layer), so the layer is let finish first.
  const float layerDeadline = eng::Time::unscaledTime() + kLayerWait;
  while (eng::Time::unscaledTime() < layerDeadline && WorldGeneration::world &&
         (WorldGeneration::world->generatingWorld || WorldGeneration::world->doingRegen))
    co_await eng::NextFrame();
  body = PlayerCamera::main ? PlayerCamera::main->body : nullptr;
  if (!body) co_return;
  for (framesWaited = 0; framesWaited < 2; ++framesWaited) co_await eng::NextFrame();
  if (WorldGeneration* w = WorldGeneration::world) {
    w->generatingWorld = false;
    if (w->loadingObject) w->loadingObject->SetActive(false);
  }
  MoveBodyTo(kBodyX, kBodyY);
  HideWorldExceptBody();
  BuildStage();
  eng::Camera* cam = PlayerCamera::main ? PlayerCamera::main->GetComponent<eng::Camera>() : nullptr;
  if (!cam) cam = eng::Camera::main();
  if (cam) {
    eng::Vector3 p = cam->transform().position();
    cam->transform().SetPosition({0, 0, p.z});
    cam->orthographicSize = std::max(cam->orthographicSize, kMinCameraSize);
  }
  ZQAnimatorModeState::StudioReady = true;
  ZQAnimatorModeSession::MarkStudioReady();
  setupFinished = true;
  ZQAnimatorModeController::OpenOrCreate();
}

void ZQAnimatorModeStudioWorld::AddLimbs(const Limb* const* limbs, size_t count,
                                         std::unordered_set<eng::Rigidbody2D*>& set) {
  if (!limbs) return;
  for (size_t i = 0; i < count; ++i)
    if (limbs[i] && limbs[i]->rb) set.insert(limbs[i]->rb);
}

namespace {
int Depth(const eng::Transform* t) {
  int d = 0;
  for (const eng::Transform* p = t ? t->parent() : nullptr; p; p = p->parent()) ++d;
  return d;
}
}  // namespace

void ZQAnimatorModeStudioWorld::MoveBodyTo(float x, float y) {
  if (!body) return;
  const eng::Vector3 ref = body->transform().position();
  const eng::Vector2 offset{x - ref.x, y - ref.y};
  std::unordered_set<eng::Rigidbody2D*> set;
  for (eng::Rigidbody2D* rb : body->gameObject()->GetComponentsInChildren<eng::Rigidbody2D>(true)) set.insert(rb);
  AddLimbs(body->limbs.data(), body->limbs.size(), set);
  AddLimbs(body->legLimbs.data(), body->legLimbs.size(), set);
  if (body->baseLimb && body->baseLimb->rb) set.insert(body->baseLimb->rb);
  if (body->rb) set.insert(body->rb);
  // Each body lands at its own position plus the offset; parents are placed
  // first so that placing a child afterwards does not move it twice.
  struct Move {
    eng::Rigidbody2D* rb;
    eng::Vector2 target;
    int depth;
  };
  std::vector<Move> moves;
  for (eng::Rigidbody2D* rb : set) moves.push_back({rb, rb->position() + offset, Depth(&rb->transform())});
  std::stable_sort(moves.begin(), moves.end(), [](const Move& a, const Move& b) { return a.depth < b.depth; });
  for (const Move& m : moves) {
    const float z = m.rb->transform().position().z;
    m.rb->transform().SetPosition({m.target.x, m.target.y, z});
    m.rb->SetVelocity({0, 0});
    m.rb->SetAngularVelocity(0);
  }
  eng::Physics2D::SyncTransforms();
}

bool ZQAnimatorModeStudioWorld::IsLimbPart(const eng::Transform* t, const Limb* const* limbs, size_t count) {
  if (!t || !limbs) return false;
  auto related = [t](const eng::Transform* l) { return l && (t == l || t->IsChildOf(l) || l->IsChildOf(t)); };
  for (size_t i = 0; i < count; ++i) {
    const Limb* limb = limbs[i];
    if (!limb) continue;
    if (related(&limb->transform())) return true;
    if (limb->animLimb && related(&limb->animLimb->transform())) return true;
  }
  return false;
}

bool ZQAnimatorModeStudioWorld::IsBodyPart(const eng::Transform* t) const {
  if (!t || !body) return false;
  if (t == &body->transform() || t->IsChildOf(&body->transform())) return true;
  if (IsLimbPart(t, body->limbs.data(), body->limbs.size())) return true;
  if (IsLimbPart(t, body->legLimbs.data(), body->legLimbs.size())) return true;
  if (body->baseLimb) {
    const Limb* one[] = {body->baseLimb};
    return IsLimbPart(t, one, 1);
  }
  return false;
}

bool ZQAnimatorModeStudioWorld::IsStudioPart(const eng::Transform* t) const {
  if (!t) return false;
  if (t->IsChildOf(&transform())) return true;
  if (ZQAnimatorMedia* m = ZQAnimatorMedia::Instance) {
    if (m->imageObject && t->IsChildOf(&m->imageObject->transform())) return true;
    if (m->background && t->IsChildOf(&m->background->transform())) return true;
  }
  return false;
}

bool ZQAnimatorModeStudioWorld::IsStudioEffect(const eng::Transform* t) {
  for (; t; t = t->parent())
    if (t->gameObject()->name().rfind(kEffectPrefix, 0) == 0) return true;
  return false;
}

void ZQAnimatorModeStudioWorld::HideWorldExceptBody() {
  // Every kind of picture of the run goes: sprites and tiles, and the layer's own renderers too (glass and
  // other block overlays, the rain and fog overlay, particles, lines, the screen passes and the sight mask).
  // The effects the studio fires itself stay. A lamp's halo is switched on again by its glow every frame:
  // the glow goes first.
  for (ZQEmissiveLightGlow* g : eng::Engine::FindObjectsOfType<ZQEmissiveLightGlow>())
    if (g && g->enabled() && !IsBodyPart(&g->transform()) && !IsStudioPart(&g->transform()) &&
        g->gameObject()->scene() == eng::Engine::current().activeScene())
      g->SetEnabled(false);
  for (eng::Renderer* r : eng::Engine::FindObjectsOfType<eng::Renderer>()) {
    if (!r || !r->enabled() || IsBodyPart(&r->transform()) || IsStudioPart(&r->transform())) continue;
    if (IsStudioEffect(&r->transform())) continue;
    // What outlives the run scene (the post look, the port's overlays) is not the run's to hide: nothing
    // would switch it back on after the studio.
    if (r->gameObject()->scene() != eng::Engine::current().activeScene()) continue;
    r->SetEnabled(false);
  }
  for (eng::Collider2D* c : eng::Engine::FindObjectsOfType<eng::Collider2D>()) {
    if (!c || !c->enabled() || IsBodyPart(&c->transform()) || IsStudioPart(&c->transform()) || c->isTrigger()) continue;
    c->SetEnabled(false);
  }
}

eng::GameObject* ZQAnimatorModeStudioWorld::BuildStage() {
  if (!body) return nullptr;
  float feet = kBodyY;
  bool any = false;
  for (eng::Collider2D* c : body->gameObject()->GetComponentsInChildren<eng::Collider2D>()) {
    if (!c || !c->enabled() || c->isTrigger()) continue;
    const eng::Rect b = c->bounds();
    if (b.width <= 0 && b.height <= 0) continue;
    feet = any ? std::min(feet, b.y) : b.y;
    any = true;
  }
  // A child of the studio object: it goes with the run scene.
  auto* go = eng::GameObject::Create("Animator Studio Floor", gameObject());
  go->transform().SetPosition({kBodyX, feet - kStageHeight / 2, 0});
  auto* box = go->AddComponent<eng::BoxCollider2D>();
  box->SetSize({kStageWidth, kStageHeight});
  // Not drawn: the studio's picture holds only the actor and the background.
  // The studio is lit evenly, whatever the layer's darkness.
  auto* lightGo = eng::GameObject::Create("Animator Studio Light", gameObject());
  auto* light = lightGo->AddComponent<eng::Light2D>();
  light->lightType = eng::Light2DType::Global;
  light->intensity = 1;
  eng::Physics2D::SyncTransforms();
  return go;
}
