/*
 * Lets guards out through a door at a limited rate and draws the door's swing from the same clock.
 * openProgress holds the seconds since the last release, advanced only while the end lab escape is
 * running; Update tests it before a release and CreateGuard resets it. LateUpdate then turns it
 * into the leaf's position, scale and drawing order, so the door shows the value of the current
 * frame.
 */
#include "creatures/GuardSpawner.h"

#include <algorithm>

#include "core/Sound.h"
#include "core/Utils.h"
#include "creatures/EndLabScript.h"
#include "creatures/GuardScript.h"
#include "creatures/HazardKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"

void GuardSpawner::Update() {
  if (EndLabScript::instance && EndLabScript::instance->doingEscape) openProgress += eng::Time::deltaTime();
  const float d = hazard::DistanceToPlayer(transform());
  // Both ends of the distance band count as inside. openProgress starts at 5, above the default
  // wait of 3, so a door with guards left can release its first one even before the escape begins;
  // the next has to wait for the clock.
  if (minDistanceToSpawn <= d && d <= maxDistanceToSpawn && guardsToSpawn > 0 && openProgress >= minTimeBetweenSpawn)
    CreateGuard();
}

void GuardSpawner::CreateGuard() {
  openProgress = 0;
  Sound::Play("endlabDoor", hazard::Pos2(transform()));
  const eng::Vector3 p = transform().position();
  eng::GameObject* go = eng::Templates::Instantiate(GuardScript::kTemplate, {p.x, p.y - kSpawnDrop, 0});
  if (auto* g = go ? go->GetComponent<GuardScript>() : nullptr) {
    if (additionalSpawnDelay > 0) {
      // Both fields go together: GuardScript::Start would replace shootTime with a random value if
      // the flag were not set. They have to be in place before Start runs.
      g->shootTime = additionalSpawnDelay;
      g->noShootRandomize = true;
    }
    g->noMelee = noMelee;
  }
  // Counts down even if no guard could be made, so a failed release uses up its turn.
  --guardsToSpawn;
}

void GuardSpawner::LateUpdate() {
  if (!door) return;
  const float p = openProgress;
  eng::Transform& t = door->transform();
  // The first second opens the leaf: halfway, k = 0.5 puts it at x = -1.75 with width 0, seen edge
  // on, and at k = 1 it lies mirrored at -3.5.
  if (p <= 1) {
    const float k = std::clamp(Utils::InOutCubic(p), 0.0f, 1.0f);
    t.SetLocalPosition({openPos.x * k, openPos.y * k, 0});
    t.SetLocalScale({1 - 2 * k, 1, 1});
  } else if (p < 5) {
    // The next four seconds map to 0..1 and run the same path backward: p = 3 gives 0.5 as input
    // to the bounce curve.
    const float k = std::clamp(Utils::OutBounce((p - 1) * 0.25f), 0.0f, 1.0f);
    t.SetLocalPosition({openPos.x * (1 - k), openPos.y * (1 - k), 0});
    t.SetLocalScale({-1 + 2 * k, 1, 1});
  } else {
    t.SetLocalPosition({0, 0, 0});
    t.SetLocalScale({1, 1, 1});
  }
  // Past half a second the leaf drops behind things drawn between -900 and -300, yet stays in
  // front of the frame at -950.
  door->sortingOrder = p > 0.5f ? -900 : -300;
}

namespace {
// The door's point is its hinge, kSpawnDrop above the sill, so a guard let out
// kSpawnDrop below it stands on the floor the door stands on.
constexpr float kDoorHeight = 20.0f / hazard::kPixelsPerUnit;
// A pivot is a fraction of the picture's height, so the drop is divided by the door's height. Both
// door pictures need to keep the 20 rows that kDoorHeight counts on.
constexpr float kSillPivot = GuardSpawner::kSpawnDrop / kDoorHeight;

eng::GameObject* BuildDoor(const eng::TemplateContext& ctx) {
  auto* go = eng::GameObject::Create("GuardDoor", ctx.parent);
  auto* frame = go->AddComponent<eng::SpriteRenderer>();
  frame->sprite = hazard::Picture({"kkkkkkkkkkkkkk", "k............k", "k............k", "k............k",
                                   "k............k", "k............k", "k............k", "k............k",
                                   "k............k", "k............k", "k............k", "k............k",
                                   "k............k", "k............k", "k............k", "k............k",
                                   "k............k", "k............k", "k............k", "k............k"},
                                  {0.5f, kSillPivot});
  frame->sortingOrder = -950;
  auto* leaf = eng::GameObject::Create("Door", go);
  auto* sr = leaf->AddComponent<eng::SpriteRenderer>();
  sr->sprite = hazard::Picture({"ssssssssssss", "sllllllllls.", "slgggggggls.", "slgrrrrrgls.", "slgggggggls.",
                                "slllllllll.s", "sggggggggg.s", "sggggggggg.s", "sggdgggdgg.s", "sggggggggg.s",
                                "sggggggggg.s", "sggdgggdgg.s", "sggggggggg.s", "sggggggggg.s", "sggggggggg.s",
                                "sggggggggg.s", "sggggggggg.s", "sggggggggg.s", "sggggggggg.s", "ssssssssssss"},
                               {0.5f, kSillPivot});
  sr->sortingOrder = -300;
  // guardsToSpawn stays at its default of 0 here, so a new door releases nobody until a count is
  // set on it.
  auto* spawner = go->AddComponent<GuardSpawner>();
  spawner->door = sr;
  return go;
}
}  // namespace

void GuardSpawner::RegisterTemplates() {
  if (!eng::Templates::Exists(kTemplate)) eng::Templates::Register(kTemplate, BuildDoor);
}
