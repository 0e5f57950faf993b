/*
 * Turns the loaded game scene into a flat plaza while the session state says plaza, and puts the
 * captured look back afterwards. Update drives it: once the session runs in the right scene, it
 * finds the local body, prepares the arena once, then repeats suppression and lighting on a timer
 * and keeps one music source playing. FixedUpdate catches a player who falls off, and LateUpdate
 * preserves the body. Other layers reach the live component through the static instance and the
 * hooks set in Awake. Camera, fluid and lit values are captured before their first change, because
 * RestorePresentation depends on them.
 */
#include "multiplayer/online/ZQPlazaController.h"

#include <algorithm>
#include <cctype>
#include <typeinfo>

#include "additions/ZQBuilderDummy.h"
#include "additions/ZQBuilderPlaced.h"
#include "additions/ZQTealmarkItem.h"
#include "body/Body.h"
#include "body/Limb.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/Statics.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Light2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/sprite/Texture.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tilemap/TilemapRenderer.h"
#include "items/Item.h"
#include "multiplayer/session/ZQMultiplayerRuntime.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "multiplayer/sync/ZQInvulnerabilityController.h"
#include "multiplayer/sync/ZQMultiplayerExtensions.h"
#include "run/MusicManager.h"
#include "run/ZQMusicVolumeController.h"
#include "world/BuildingEntity.h"
#include "world/FluidManager.h"
#include "world/WorldGeneration.h"

using S = ZQMultiplayerState;

// Set by the first Awake, and cleared by OnDestroy or the engine's statics reset. The static entry
// points test it, so they can be called when no plaza component exists.
ZQPlazaController* ZQPlazaController::instance = nullptr;

namespace {

// Unscaled, so the search and suppression intervals don't stretch or stall with the game's time
// scale.
float Now() { return eng::Time::unscaledTime(); }

bool InGameScene() {
  eng::Scene* s = eng::Engine::current().activeScene();
  return s && eng::EqualsIgnoreCase(s->name(), "SampleScene");
}

// An object counts as below itself. A null go or a null root gives false.
bool Below(const eng::GameObject* go, const eng::GameObject* root) {
  for (const eng::GameObject* g = go; g; g = g->parent())
    if (g == root) return true;
  return false;
}

bool InWorldGrid(const eng::GameObject* go) {
  WorldGeneration* w = WorldGeneration::world;
  return w && w->worldGrid && Below(go, w->worldGrid);
}

// Matches by prefix because EnsureMusic appends the credit to the object's name.
bool MusicObject(const eng::GameObject* go) { return eng::StartsWith(go->name(), ZQPlazaController::MusicPrefix); }

template <class T>
bool InSelfOrParent(const eng::GameObject* go) {
  return go->GetComponentInParent<T>() != nullptr;
}

}  // namespace

bool ZQPlazaController::OnRuntimeObject() const {
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  return rt && rt->gameObject() == gameObject();
}

// Looks the component up again on each call, so the result is null once the object or its Body is
// gone.
Body* ZQPlazaController::LocalBody() const {
  eng::GameObject* go = body.get();
  return go ? go->GetComponent<Body>() : nullptr;
}

// The first component wins. A second one disables and destroys itself before it can replace the
// hooks.
void ZQPlazaController::Awake() {
  if (instance && instance != this) {
    SetEnabled(false);
    eng::Engine::Destroy(this);
    return;
  }
  instance = this;
  // The flag outlives a statics reset, so the reset callback is registered once per process
  // however many times Awake runs.
  static bool resetRegistered = false;
  if (!resetRegistered) {
    resetRegistered = true;
    eng::Statics::RegisterReset("ZQPlazaController", [] { instance = nullptr; });
  }
  // The session state and the extension layer reach the plaza through these.
  ZQMultiplayerExtensions::services().stopPlazaMusic = [] { StopMusicImmediately(); };
  ZQMultiplayerExtensions::services().plazaRefresh = [] { RequestRefresh(); };
  S::SetSelectionHooks([] { StopMusicImmediately(); }, ZQMultiplayerExtensions::services().resetInvulnerability);
}

void ZQPlazaController::OnDestroy() {
  // A rejected duplicate also ends up here; without this test it would tear down the live
  // component's music and clear the pointer.
  if (instance != this) return;
  if (eng::GameObject* m = music.get()) eng::Engine::Destroy(m);
  RestorePresentation();
  instance = nullptr;
  whiteSprite_.reset();
}

// Does no work itself: the next Updates find the body again and rerun PrepareArena. Zeroing
// nextWorldSuppress makes the timed pass due at once, while the body search still honours its own
// 0.15 s wait.
void ZQPlazaController::RequestRefresh() {
  if (!instance) return;
  instance->arenaPrepared = false;
  instance->body.reset();
  instance->nextWorldSuppress = 0;
}

// Drops the tracked object first, then sweeps the scene for strays, inactive ones included. The
// sweep also works without an instance.
void ZQPlazaController::StopMusicImmediately() {
  if (instance) {
    if (eng::GameObject* m = instance->music.get()) {
      if (auto* src = m->GetComponent<eng::AudioSource>()) src->Stop();
      eng::Engine::Destroy(m);
    }
    instance->music.reset();
  }
  std::shared_ptr<eng::AudioClip> clip = eng::AudioClip::Load(MusicClip);
  for (eng::AudioSource* src : eng::Engine::FindObjectsOfType<eng::AudioSource>(true)) {
    // The test for a loaded clip matters: if loading failed, comparing null with null would match
    // each source that has no clip and destroy its object.
    if (!MusicObject(src->gameObject()) && !(clip && src->clip == clip)) continue;
    src->Stop();
    src->clip.reset();
    eng::Engine::Destroy(src->gameObject());
  }
  // Undoes the SetEnabled(false) from SuppressGeneratedWorld, so the normal music manager can run
  // again.
  if (MusicManager::main) MusicManager::main->SetEnabled(true);
}

// Decides what the sweeps leave switched on. A match on any ancestor is enough, so a sprite deep
// under "ZQRemotePlayer_2" stays visible.
bool ZQPlazaController::IsKept(eng::GameObject* go) const {
  if (!go) return false;
  if (eng::GameObject* b = body.get(); b && Below(go, b)) return true;
  for (eng::GameObject* g = go; g; g = g->parent()) {
    if (g->GetComponent<Item>()) return true;
    const std::string& n = g->name();
    // The arena floor goes through the same sweeps, so it keeps its renderer and collider only
    // while its own name or its root's starts with one of these prefixes. Keep ArenaName and
    // FloorName in step with them.
    if (eng::StartsWith(n, "ZQRemotePlayer_") || eng::StartsWith(n, "ZQBuilder_") || eng::StartsWith(n, "ZQ Plaza") ||
        eng::StartsWith(n, "ZQ Multiplayer"))
      return true;
  }
  return false;
}

// ---------------------------------------------------------------------------
// Frames

void ZQPlazaController::LateUpdate() {
  if (!S::IsPlaza()) return;
  if (eng::GameObject* go = body.get())
    if (Body* b = go->GetComponent<Body>()) ZQInvulnerabilityController::Preserve(b);
}

void ZQPlazaController::Update() {
  if (!OnRuntimeObject()) {
    if (eng::GameObject* m = music.get()) eng::Engine::Destroy(m);
    SetEnabled(false);
    return;
  }
  if (!S::IsPlaza()) {
    // Runs on each frame outside the plaza; RestorePresentation returns at once when nothing was
    // captured.
    if (eng::GameObject* m = music.get()) eng::Engine::Destroy(m);
    RestorePresentation();
    return;
  }
  // Cannot be null here, since OnRuntimeObject has just tested it.
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  // The session has ended: music and presentation are put back before the state switches to single
  // player.
  if (!rt->IsRunning() || S::Role == ZQMultiplayerRole::None) {
    StopMusicImmediately();
    RestorePresentation();
    S::SelectSingleplayer();
    return;
  }
  if (!InGameScene()) {
    StopMusicImmediately();
    RestorePresentation();
    return;
  }
  const float now = Now();
  if (!body.get()) {
    // Limits the lookup while no body exists: a failed search at 10.00 s is next tried at 10.15 s.
    if (now < nextBodySearch) return;
    nextBodySearch = now + 0.15f;
    Body* b = ZQMultiplayerExtensions::GetLocalBody();
    if (!b) return;
    body = b->gameObject();
  }
  WorldGeneration* world = WorldGeneration::world;
  if (!arenaPrepared) {
    // Waits for generation and instantiation to finish, since a sweep over a half-built world
    // would miss whatever is created after it.
    if (!world || world->generatingWorld || world->instantiatingWorld) return;
    PrepareArena();
  }
  // A direct plaza world only has its presentation refreshed, once a second. Any other world is
  // also suppressed again, four times a second, to catch objects that appear later.
  if (now >= nextWorldSuppress) {
    if (world && world->plazaDirectWorld) {
      nextWorldSuppress = now + 1;
    } else {
      nextWorldSuppress = now + 0.25f;
      SuppressGeneratedWorld();
    }
    ApplyBrightPresentation();
  }
  EnsureMusic();
}

void ZQPlazaController::FixedUpdate() {
  if (!S::IsPlaza() || !OnRuntimeObject()) return;
  if (eng::GameObject* go = body.get()) {
    Body* b = go->GetComponent<Body>();
    // The base limb is the preferred height reference; the root object stands in when there is
    // none.
    eng::GameObject* probe = b && b->baseLimb ? b->baseLimb->gameObject() : go;
    // With the floor at y 10 the limit is -8: a probe at -8.5 is sent back to spawn, one at
    // exactly -8 is not.
    if (probe->transform().position().y < plazaFloorY - 18) ResetPlayerToSpawn();
  }
  for (Item* item : eng::Engine::FindObjectsOfType<Item>()) {
    eng::GameObject* go = item->gameObject();
    // Items with a parent are skipped, so whatever holds one keeps control of its physics.
    if (go->parent()) continue;
    if (auto* rb = go->GetComponent<eng::Rigidbody2D>(); rb && !rb->simulated()) rb->SetSimulated(true);
  }
}

// ---------------------------------------------------------------------------
// The arena

void ZQPlazaController::PrepareArena() {
  arenaPrepared = true;
  WorldGeneration* world = WorldGeneration::world;
  // A direct world keeps its blocks and fluid grid and only has the fluid manager stopped; any
  // other world is emptied first.
  if (world && world->plazaDirectWorld) SwitchFluidOff(false);
  else ClearGeneratedWorld();
  SuppressGeneratedWorld();
  Body* local = LocalBody();
  for (Body* b : eng::Engine::FindObjectsOfType<Body>(true))
    if (b != local && !InSelfOrParent<ZQBuilderPlaced>(b->gameObject())) eng::Engine::Destroy(b->gameObject());
  for (BuildingEntity* e : eng::Engine::FindObjectsOfType<BuildingEntity>(true)) {
    eng::GameObject* go = e->gameObject();
    if (!InSelfOrParent<ZQBuilderPlaced>(go) && !InSelfOrParent<ZQBuilderDummy>(go)) eng::Engine::Destroy(go);
  }
  // Loose items are removed only here, not in the timed pass, so items dropped after preparation
  // survive until the next refresh.
  for (Item* item : eng::Engine::FindObjectsOfType<Item>(true)) {
    eng::GameObject* go = item->gameObject();
    if ((local && Below(go, local->gameObject())) || InSelfOrParent<ZQBuilderPlaced>(go) || item->id == "metalpipe" ||
        go->GetComponent<ZQTealmarkItem>())
      continue;
    eng::Engine::Destroy(go);
  }
  for (eng::SpriteRenderer* sr : eng::Engine::FindObjectsOfType<eng::SpriteRenderer>(true))
    if (!IsKept(sr->gameObject())) sr->SetEnabled(false);
  for (eng::Collider2D* c : eng::Engine::FindObjectsOfType<eng::Collider2D>(true)) {
    if (InWorldGrid(c->gameObject())) c->SetEnabled(true);
    else if (!IsKept(c->gameObject())) c->SetEnabled(false);
  }
  // Collected first because destroying a root would change the list being walked. Immediate
  // destruction makes sure the old floor is gone before the new one is built.
  std::vector<eng::GameObject*> old;
  for (const auto& root : eng::Engine::current().activeScene()->roots())
    if (root->name() == ArenaName) old.push_back(root.get());
  for (eng::GameObject* go : old) eng::Engine::DestroyImmediate(go);
  BuildArena();
  ResetPlayerToSpawn();
  ApplyBrightPresentation();
  // Comes last, so readiness is reported only after the floor exists and the player has been
  // moved.
  if (ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance) rt->MarkPlazaReady();
}

// Created on first use and shared until OnDestroy; the renderer's size, not the texture, sets how
// large it appears.
eng::SpritePtr ZQPlazaController::WhiteSprite() {
  if (!whiteSprite_) {
    auto tex = eng::Texture::Create(2, 2, eng::Color::white());
    tex->name = "ZQ Plaza Runtime White";
    whiteSprite_ = eng::Sprite::Create(tex, eng::Rect{0, 0, 2, 2}, {0.5f, 0.5f}, 1);
    whiteSprite_->name = "ZQ Plaza White";
  }
  return whiteSprite_;
}

void ZQPlazaController::BuildArena() {
  eng::GameObject* root = eng::GameObject::Create(ArenaName);
  // World width comes first, then chunks: width 0 with chunkWidth 3 gives 192, raised to
  // MinFloorWidth if that is larger. With neither set, the previous plazaFloorWidth stays.
  if (WorldGeneration* w = WorldGeneration::world) {
    if (w->width > 0) plazaFloorWidth = std::max(MinFloorWidth, static_cast<float>(w->width));
    else if (w->chunkWidth > 0) plazaFloorWidth = std::max(MinFloorWidth, static_cast<float>(w->chunkWidth * 64));
  }
  eng::GameObject* floor = eng::GameObject::Create(FloorName, root);
  // This is the centre of a slab 1.8 high, so the walking surface lies at plazaFloorY + 0.9.
  floor->transform().SetPosition(eng::Vector3(0, plazaFloorY, 0));
  auto* sr = floor->AddComponent<eng::SpriteRenderer>();
  sr->sprite = WhiteSprite();
  sr->drawMode = eng::SpriteDrawMode::Sliced;
  sr->size = {plazaFloorWidth, 1.8f};
  sr->color = {0.48f, 0.52f, 0.62f, 1};
  sr->sortingOrder = -5;
  // A negative index means the layer doesn't exist, and the floor then keeps its default layer.
  if (int ground = eng::LayerMask::NameToLayer("Ground"); ground >= 0) floor->SetLayer(ground);
  floor->AddComponent<eng::BoxCollider2D>()->SetSize({plazaFloorWidth, 1.8f});
}

void ZQPlazaController::ResetPlayerToSpawn() {
  eng::GameObject* go = body.get();
  if (!go) return;
  const eng::Vector3 pos = go->transform().position();
  // One offset for all parts keeps the pose. With the root at (40, -30) and spawn at (0, 3) it is
  // (-40, 33), so a limb at (41, -29) lands at (1, 4). Depth is unchanged.
  const eng::Vector3 offset(plazaSpawn.x - pos.x, plazaSpawn.y - pos.y, 0);
  auto bodies = go->GetComponentsInChildren<eng::Rigidbody2D>(true);
  if (bodies.empty()) {
    go->transform().SetPosition(eng::Vector3(plazaSpawn.x, plazaSpawn.y, pos.z));
    return;
  }
  // Targets first: moving a parent carries its children along.
  std::vector<eng::Vector3> targets;
  for (eng::Rigidbody2D* rb : bodies) targets.push_back(rb->gameObject()->transform().position() + offset);
  for (size_t i = 0; i < bodies.size(); ++i) {
    bodies[i]->gameObject()->transform().SetPosition(targets[i]);
    // Clears the motion gathered in a fall, which would otherwise carry on from the spawn point.
    bodies[i]->SetVelocity({0, 0});
    bodies[i]->SetAngularVelocity(0);
  }
}

// ---------------------------------------------------------------------------
// The generated world

void ZQPlazaController::SwitchFluidOff(bool clearGrid) {
  FluidManager* fm = FluidManager::main;
  if (!fm) return;
  // Captured only once: a later call would find the manager already disabled and save false as its
  // original state.
  if (!capturedFluidManager.get()) {
    capturedFluidManager = fm->gameObject();
    fluidWasEnabled = fm->enabled();
  }
  fm->StopAllRoutines();
  if (clearGrid) std::fill(fm->fluid.begin(), fm->fluid.end(), 0);
  for (eng::ParticleSystem* ps : fm->gameObject()->GetComponentsInChildren<eng::ParticleSystem>(true)) {
    ps->Stop(true);
    ps->Clear(true);
  }
  fm->SetEnabled(false);
}

void ZQPlazaController::ClearGeneratedWorld() {
  WorldGeneration* w = WorldGeneration::world;
  if (w && w->width > 0 && w->height > 0) {
    // Blocks and damage are cleared before UpdateWorld so that it works from the emptied grid.
    std::fill(w->worldBlocks.begin(), w->worldBlocks.end(), 0);
    w->blockDamages.clear();
    w->UpdateWorld();
    if (w->worldGrid)
      for (eng::TilemapRenderer* r : w->worldGrid->GetComponentsInChildren<eng::TilemapRenderer>(true)) r->SetEnabled(true);
  }
  SwitchFluidOff(true);
}

// Safe to repeat: each step sets a fixed state or removes what doesn't belong, so objects that
// turn up between passes are caught by the next one.
void ZQPlazaController::SuppressGeneratedWorld() {
  if (MusicManager* mm = MusicManager::main) {
    mm->StopSong();
    for (eng::AudioSource* src : mm->gameObject()->GetComponents<eng::AudioSource>()) src->Stop();
    mm->SetEnabled(false);
  }
  if (WorldGeneration* w = WorldGeneration::world) {
    // Raises the timer without ever lowering it: 3 becomes 10, while 42 stays 42.
    w->timeSinceFinishedGeneration = std::max(w->timeSinceFinishedGeneration, 10.0f);
    w->StopAllRoutines();
    w->SetEnabled(false);
    if (w->loadingObject) w->loadingObject->SetActive(false);
    if (w->worldGrid)
      for (eng::TilemapRenderer* r : w->worldGrid->GetComponentsInChildren<eng::TilemapRenderer>(true)) r->SetEnabled(true);
  }
  for (eng::Renderer* r : eng::Engine::FindObjectsOfType<eng::Renderer>(true)) {
    if (InWorldGrid(r->gameObject())) {
      // Under the world grid only tilemap renderers are forced on; other renderers there are left
      // as they are.
      if (dynamic_cast<eng::TilemapRenderer*>(r)) r->SetEnabled(true);
    } else if (!IsKept(r->gameObject())) {
      r->SetEnabled(false);
    }
  }
  for (eng::Collider2D* c : eng::Engine::FindObjectsOfType<eng::Collider2D>(true)) {
    if (InWorldGrid(c->gameObject())) c->SetEnabled(true);
    else if (!IsKept(c->gameObject())) c->SetEnabled(false);
  }
  // Needs the body to be found first, as Update does. With a null local, the player's own Body
  // would be destroyed too. Names don't help here: IsKept isn't consulted.
  Body* local = LocalBody();
  for (Body* b : eng::Engine::FindObjectsOfType<Body>(true))
    if (b != local && !InSelfOrParent<ZQBuilderPlaced>(b->gameObject())) eng::Engine::Destroy(b->gameObject());
  for (BuildingEntity* e : eng::Engine::FindObjectsOfType<BuildingEntity>(true)) {
    eng::GameObject* go = e->gameObject();
    if (!InSelfOrParent<ZQBuilderPlaced>(go) && !InSelfOrParent<ZQBuilderDummy>(go)) eng::Engine::Destroy(go);
  }
}

// ---------------------------------------------------------------------------
// Presentation and music

void ZQPlazaController::MakeUnlit(eng::Renderer* r) {
  bool known = false;
  // Saves the lit value on the first visit only, since later passes would record the false set
  // below.
  for (const auto& [h, lit] : previousLit) known = known || h.get() == r;
  if (!known) previousLit.emplace_back(eng::Handle<eng::Renderer>(r), r->lit);
  r->lit = false;
  r->SetEnabled(true);
}

void ZQPlazaController::ApplyBrightPresentation() {
  eng::Camera* cam = eng::Camera::main();
  // Later passes skip this, or they would save the plaza's own colours as the originals.
  if (!presentationCaptured) {
    presentationCaptured = true;
    if (cam) {
      capturedCamera = cam->gameObject();
      previousCameraClearFlags = cam->clearFlags;
      previousCameraBackground = cam->backgroundColor;
    }
  }
  if (cam) {
    cam->clearFlags = eng::CameraClearFlags::SolidColor;
    cam->backgroundColor = {0.36f, 0.4f, 0.5f, 1};
  }
  if (WorldGeneration* w = WorldGeneration::world)
    w->timeSinceFinishedGeneration = std::max(w->timeSinceFinishedGeneration, 10.0f);
  // Recreated if the light has disappeared, so the dereference below has an object to work on.
  if (!plazaGlobalLight.get()) {
    eng::GameObject* go = eng::GameObject::Create(LightName, gameObject());
    auto* light = go->AddComponent<eng::Light2D>();
    light->lightType = eng::Light2DType::Global;
    light->color = eng::Color::white();
    plazaGlobalLight = go;
  }
  if (auto* light = plazaGlobalLight->GetComponent<eng::Light2D>()) light->intensity = 2.35f;
  if (WorldGeneration* w = WorldGeneration::world; w && w->worldGrid)
    for (eng::TilemapRenderer* r : w->worldGrid->GetComponentsInChildren<eng::TilemapRenderer>(true)) MakeUnlit(r);
  // Repeated on each pass, so pieces placed after preparation also turn unlit.
  for (eng::SpriteRenderer* sr : eng::Engine::FindObjectsOfType<eng::SpriteRenderer>(true)) {
    eng::GameObject* go = sr->gameObject();
    if (InSelfOrParent<ZQBuilderPlaced>(go) || InSelfOrParent<ZQBuilderDummy>(go) || eng::StartsWith(go->name(), FloorName))
      MakeUnlit(sr);
  }
}

void ZQPlazaController::RestorePresentation() {
  if (!presentationCaptured && previousLit.empty()) return;
  presentationCaptured = false;
  // Uses the camera that was captured, which need not be the main one by now.
  if (eng::GameObject* camGo = capturedCamera.get())
    if (auto* cam = camGo->GetComponent<eng::Camera>()) {
      cam->clearFlags = previousCameraClearFlags;
      cam->backgroundColor = previousCameraBackground;
    }
  for (const auto& [h, lit] : previousLit)
    if (eng::Renderer* r = h.get()) r->lit = lit;
  previousLit.clear();
  if (eng::GameObject* l = plazaGlobalLight.get()) eng::Engine::Destroy(l);
  plazaGlobalLight.reset();
  if (eng::GameObject* fmGo = capturedFluidManager.get())
    if (auto* fm = fmGo->GetComponent<FluidManager>()) fm->SetEnabled(fluidWasEnabled);
  // Emptied so that the next plaza session captures fresh values.
  capturedCamera.reset();
  capturedFluidManager.reset();
}

void ZQPlazaController::EnsureMusic() {
  // Leaves a single music object. With three matches and none tracked, the first is adopted and
  // the other two are destroyed.
  for (eng::AudioSource* src : eng::Engine::FindObjectsOfType<eng::AudioSource>(true)) {
    eng::GameObject* go = src->gameObject();
    if (!MusicObject(go) || go == music.get()) continue;
    if (!music.get()) {
      go->SetParent(gameObject(), false);
      music = go;
    } else {
      src->Stop();
      eng::Engine::Destroy(go);
    }
  }
  if (!music.get()) {
    eng::GameObject* go = eng::GameObject::Create(std::string(MusicPrefix) + " · " + MusicCredit, gameObject());
    auto* src = go->AddComponent<eng::AudioSource>();
    src->playOnAwake = false;
    src->loop = true;
    src->spatialBlend = 0;
    src->clip = eng::AudioClip::Load(MusicClip);
    music = go;
  }
  auto* src = music->GetComponent<eng::AudioSource>();
  if (!src) return;
  // Set on each call, so a change to the music volume is heard while the track plays.
  src->volume = ZQMusicVolumeController::Volume01() * MusicShare;
  if (src->clip && !src->isPlaying()) src->Play();
}
