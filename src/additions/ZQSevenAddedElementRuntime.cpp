/*
 * Adds missing elements to a freshly generated layer and, separately, lets bodies climb. Each
 * scene load raises a generation number, and a load of the game scene starts a coroutine that
 * waits for the world, then tries one element per table row. That coroutine compares its own
 * number with the current one after waiting, so a newer load ends it. The climbing component scans
 * for a nearby climbable at intervals and sets the body's velocity every frame while a key is
 * held.
 */
#include "additions/ZQSevenAddedElementRuntime.h"

#include <algorithm>
#include <cmath>

#include "additions/ZQBuilderMode.h"
#include "additions/ZQSevenAddedElements.h"
#include "body/Body.h"
#include "core/ZQInput.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Templates.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "multiplayer/sync/ZQMultiplayerExtensions.h"
#include "world/WorldGeneration.h"

ZQSevenAddedElementRuntime* ZQSevenAddedElementRuntime::instance = nullptr;

// The row's position is passed to FindSafeSurface, so reordering rows moves the elements. Within a
// row, earlier aliases are looked up first.
const std::vector<ZQSevenAddedElementRuntime::BackfillRow>& ZQSevenAddedElementRuntime::Backfill() {
  static const std::vector<BackfillRow> rows = {
      {{"grabberplant", "grabber plant"}},
      {{"gunmine", "gun mine"}},
      {{"bounceshroom", "bounce shroom"}},
      {{"bananaplant", "banana plant"}},
      {{"geotree", "geo tree"}},
      {{"thornbackelder", "elderthornback", "elder thornback"}},
      {{"scrapeater", "scrap eater"}},
      {{"xaloris"}}};
  return rows;
}

void ZQSevenAddedElementRuntime::Install() {
  if (instance) return;
  eng::GameObject* go = eng::GameObject::Create(ObjectName);
  eng::Engine::current().DontDestroyOnLoad(go);
  go->AddComponent<ZQSevenAddedElementRuntime>();
}

void ZQSevenAddedElementRuntime::Awake() {
  if (instance && instance != this) {
    eng::Engine::Destroy(gameObject());
    return;
  }
  instance = this;
  eng::Engine::current().DontDestroyOnLoad(gameObject());
  listener_ = eng::Engine::current().AddSceneLoadedListener([this](const std::string& name, eng::LoadSceneMode) {
    // Raised for every scene, not just the game scene, so leaving the layer also ends a backfill
    // still in progress.
    ++sceneGeneration;
    if (eng::EqualsIgnoreCase(name, "SampleScene")) StartRoutine(BackfillAfterGeneration(sceneGeneration));
  });
}

void ZQSevenAddedElementRuntime::OnDestroy() {
  if (listener_ >= 0)
    if (eng::Engine* e = eng::Engine::currentOrNull()) e->RemoveSceneLoadedListener(listener_);
  listener_ = -1;
  if (instance == this) instance = nullptr;
}

std::optional<eng::Vector2> ZQSevenAddedElementRuntime::FindSafeSurface(eng::Vector3 player, int i) {
  // Row 0 lands 38 units to the right, row 1 51 to the left, row 2 64 to the right, and row 7 129
  // to the left.
  const float h = 38.0f + 13.0f * static_cast<float>(i);
  const eng::Vector2 start{i % 2 == 0 ? player.x + h : player.x - h, player.y + 34};
  const int ground = eng::LayerMask::NameToLayer("Ground");
  const int ignore = eng::LayerMask::NameToLayer("Ignore Raycast");
  // Prefers the Ground layer alone. Without it, everything except Ignore Raycast is hit, and if
  // that layer is missing too, all layers count.
  uint32_t mask = ground >= 0 ? 1u << ground : (ignore >= 0 ? ~(1u << ignore) : eng::LayerMask::kAll);
  // The ray starts 34 units above the player and is 90 long, so it finds ground down to 56 below
  // the player. No hit means the element is skipped.
  eng::RaycastHit2D hit = eng::Physics2D::Raycast(start, {0, -1}, 90, mask);
  if (!hit) return std::nullopt;
  return eng::Vector2{hit.point.x, hit.point.y + 0.45f};
}

// Compares whole normalised names, not parts of them. The backfill tag is cut out first, because
// "gunmine (7.0 backfill)" would otherwise not equal "gunmine" and a placed copy would go
// unnoticed.
bool ZQSevenAddedElementRuntime::SceneAlreadyContains(const std::string& name) {
  const std::string want = ZQSevenAddedElements::Normalize(name);
  bool found = false;
  eng::Engine::current().ForEachObject([&](eng::GameObject* go) {
    // The walk over the objects is not broken off, so the remaining calls simply return once a
    // match is found.
    if (found) return;
    std::string n = go->name();
    const std::string tag = "(7.0 backfill)";
    for (size_t p = n.find(tag); p != std::string::npos; p = n.find(tag)) n.erase(p, tag.size());
    if (ZQSevenAddedElements::Normalize(n) == want) found = true;
  });
  return found;
}

namespace {
bool WorldIsGenerating() {
  WorldGeneration* w = WorldGeneration::world;
  // No world yet counts as generating, so the backfill keeps waiting for one to appear.
  return !w || w->generatingWorld;
}
}  // namespace

eng::Routine ZQSevenAddedElementRuntime::BackfillAfterGeneration(int generation) {
  auto& services = ZQMultiplayerExtensions::services();
  // explorationActive may be an empty function, so it is tested before it is called.
  if (ZQMultiplayerState::Enabled || (services.explorationActive && services.explorationActive())) co_return;
  const float deadline = eng::Time::realtimeSinceStartup() + Deadline;
  // The wait ends when generation finishes, another scene loads or 45 s of real time pass.
  while (generation == sceneGeneration && eng::Time::realtimeSinceStartup() < deadline && WorldIsGenerating())
    co_await eng::WaitRealSeconds(0.25f);
  WorldGeneration* w = WorldGeneration::world;
  if (generation != sceneGeneration || !w || w->biomeOverride == WorldGeneration::OverrideSceneType::Tutorial)
    co_return;
  Body* body = eng::Engine::FindObjectOfType<Body>();
  if (!body) co_return;
  const auto& rows = Backfill();
  for (size_t i = 0; i < rows.size(); ++i) {
    // Runs after each NextFrame and before body is read again, since body was found in the scene
    // of this generation.
    if (generation != sceneGeneration) co_return;
    const std::string path = ZQSevenAddedElements::FindPrefab(rows[i].aliases);
    if (path.empty()) continue;
    const std::string name = ZQSevenAddedElements::TemplateName(path);
    // A skipped row still uses up its index, so the other elements keep their sides and distances.
    if (SceneAlreadyContains(name)) continue;
    const auto p = FindSafeSurface(body->transform().position(), static_cast<int>(i));
    if (!p) continue;
    const eng::Vector2 at = ZQBuilderMode::ResolveAuthoritativeSpawnPosition(name, *p);
    if (eng::GameObject* go = eng::Templates::Instantiate(path, {at.x, at.y, 0}, 0))
      go->SetName(name + " (7.0 backfill)");
    // At most one element is placed per frame, which spreads the cost of instantiating them.
    co_await eng::NextFrame();
  }
}

// ---------------------------------------------------------------------------
// Climbing

void ZQSevenClimbableCompat::Install() {
  // Bodies that already have the component are passed over, so repeated calls add nothing twice. A
  // body created later needs another call.
  for (Body* b : eng::Engine::FindObjectsOfType<Body>())
    if (!b->GetComponent<ZQSevenClimbableCompat>()) b->gameObject()->AddComponent<ZQSevenClimbableCompat>();
}

void ZQSevenClimbableCompat::Awake() { body = GetComponent<Body>(); }

// Matches by parts of the lower-cased name, so "Rope(Clone)" counts. Among several matches the
// nearest wins, measured to the object's own position and not to the collider's edge.
eng::GameObject* ZQSevenClimbableCompat::FindClimbable() const {
  const eng::Vector3 p = body->transform().position();
  eng::GameObject* best = nullptr;
  float bestDistance = 0;
  for (eng::Collider2D* c : eng::Physics2D::OverlapCircleAll({p.x, p.y}, Radius)) {
    eng::GameObject* go = c->gameObject();
    if (go == gameObject()) continue;
    const std::string n = eng::ToLower(go->name());
    if (n.find("rope") == std::string::npos && n.find("vine") == std::string::npos &&
        n.find("ladder") == std::string::npos && n.find("hydreed") == std::string::npos &&
        n.find("mushroom") == std::string::npos)
      continue;
    const float d = eng::Vector3::Distance(go->transform().position(), p);
    if (!best || d < bestDistance) {
      best = go;
      bestDistance = d;
    }
  }
  return best;
}

void ZQSevenClimbableCompat::Update() {
  if (!body || !body->rb || !body->alive()) return;
  const float now = eng::Time::time();
  // The overlap query runs about every 0.12 s instead of each frame. In between, the result is
  // read back through the handle and checked for null before use.
  if (now >= scanAt) {
    scanAt = now + ScanInterval;
    nearby = FindClimbable();
  }
  eng::GameObject* climbable = nearby.get();
  if (!climbable) return;
  using K = eng::KeyCode;
  const bool up = ZQInput::GetKey(K::W) || ZQInput::GetKey(K::UpArrow);
  const bool down = ZQInput::GetKey(K::S) || ZQInput::GetKey(K::DownArrow);
  if ((!up && !down) || body->stamina <= 0.5f) return;
  // Pulls the body sideways towards the climbable: 0.3 units off gives a speed of 1.2, and from
  // 0.6 units on it stays at 2.4.
  const float x = std::clamp(4 * (climbable->transform().position().x - body->transform().position().x), -2.4f, 2.4f);
  // Replaces the whole velocity each frame, so falling speed does not build up while a key is
  // held. With both keys down, up wins.
  body->rb->SetVelocity({x, up ? 4.2f : -3.0f});
  // Costs 4.2 stamina per second in either direction. Climbing needs more than 0.5 to go on, and
  // the value never drops below zero.
  body->stamina = std::max(0.0f, body->stamina - 4.2f * eng::Time::deltaTime());
  body->grounded = false;
}
