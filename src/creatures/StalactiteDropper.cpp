/*
 * Keeps a hazard hanging as a static body until one of its triggers calls Drop, which hands it to
 * physics a single time. Start remembers the ceiling block above and listens for changes in that
 * block's chunk, Update looks downward and runs a countdown, and collisions can shatter it or
 * knock it loose. The build pointer is filled in by Start, so a seating check that arrives earlier
 * does nothing. RegisterTemplates offers a plain and an icy version, both assembled by Build.
 */
#include "creatures/StalactiteDropper.h"

#include "core/Locale.h"
#include "core/Sound.h"
#include "creatures/DamagingCrate.h"
#include "creatures/HazardKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "items/Item.h"
#include "world/BuildingEntity.h"
#include "world/WorldGeneration.h"
#include "world/PopulationTable.h"
#include "port/touch/ZQHaptics.h"

void StalactiteDropper::Awake() {
  // The layer population sends it when the chunk of the ceiling block changes.
  HandleMessage("CheckSeating", [this](const std::any&) { CheckSeating(); });
}

void StalactiteDropper::Start() {
  build = GetComponent<BuildingEntity>();
  if (build) build->ignoreBodyOptimize = true;
  // About half get a countdown of zero and fall on the very frame a body is seen; the rest wait up
  // to 3 seconds, which behaviour 2 cuts to at most 0.6.
  countTime = eng::Random::value() < 0.5f ? eng::Random::Range(0.0f, 3.0f) : 0.0f;
  if (behaviour == 2) countTime *= 0.2f;
  // The ceiling block it hangs from; its chunk's changes are watched.
  WorldGeneration* w = WorldGeneration::world;
  if (!w || !build) return;
  eng::RaycastHit2D up =
      eng::Physics2D::Raycast(hazard::Pos2(transform()), {0, 1}, 4, eng::LayerMask::GetMask({"Ground"}));
  if (!up) return;
  // The ray stops on the block's lower face, so the point is moved half a unit up to fall inside
  // the block and not on its edge.
  build->blockPlacedOn = w->WorldToBlockPos(up.point + eng::Vector2{0, 0.5f});
  const int cx = build->blockPlacedOn.x / WorldGeneration::CHUNKSIZE, cy = build->blockPlacedOn.y / WorldGeneration::CHUNKSIZE;
  if (cx < 0 || cy < 0 || cx >= int(w->chunkWidth) || cy >= int(w->chunkHeight) || w->ChunkUpdated.empty()) return;
  // The chunk's event can fire after this object is destroyed, so the listener keeps a handle it
  // can test instead of the bare pointer.
  eng::Handle<StalactiteDropper> self(this);
  w->ChunkUpdatedAt(cx, cy).AddListener([self] {
    if (self) self->CheckSeating();
  });
}

void StalactiteDropper::Update() {
  if (dropped || !hazard::InDrawnWindow(hazard::Pos2(transform()))) return;
  eng::RaycastHit2D hit = eng::Physics2D::Raycast(hazard::Pos2(transform()), {0, -1}, kWatchReach,
                                                  eng::LayerMask::GetMask({"Body", "Limb"}));
  if (hit) {
    // Counting is not cleared again: one sighting is enough, and the fall comes even if the body
    // has left the ray by then.
    counting = true;
    if (eng::Rigidbody2D* rb = hit.rigidbody()) lastVel = rb->velocity().x;
  }
  if (!counting) return;
  countTime -= eng::Time::deltaTime();
  if (countTime <= 0) Drop();
}

void StalactiteDropper::CheckSeating() {
  // Builder-placed objects (ZQBuilderPlaced) are spared once builder mode exists.
  if (dropped || !build || !WorldGeneration::world) return;
  if (WorldGeneration::world->GetBlock(build->blockPlacedOn) == 0) Drop();
}

void StalactiteDropper::OnCollisionEnter2D(const eng::Collision2D& c) {
  // This does not depend on dropped, so an impact faster than 1 also breaks one that is still
  // hanging.
  if ((behaviour == 1 || behaviour == 2) && c.relativeVelocity.magnitude() > 1 && build) {
    Sound::Play("glass", hazard::Pos2(transform()));
    build->SetHealth(0);
  }
  if (dropped || !c.collider || !c.collider->gameObject()) return;
  eng::Rigidbody2D* rb = c.collider->attachedRigidbody();
  if (c.collider->gameObject()->GetComponent<Item>() && rb && rb->velocity().magnitude() > 6) {
    if (build && !build->hitSound.empty()) Sound::Play(build->hitSound, hazard::Pos2(transform()));
    if (eng::Random::value() < 0.5f) Drop();
  }
}

void StalactiteDropper::Drop() {
  if (dropped) return;
  // Several triggers can ask for the fall; the flag lets the first one through and the rest return
  // early.
  dropped = true;
  ZQHaptics::FallingHazardStart(hazard::Pos2(transform()), dropMass);
  if (auto* rb = GetComponent<eng::Rigidbody2D>()) {
    rb->SetBodyType(eng::RigidbodyType2D::Dynamic);
    rb->SetMass(dropMass);
    rb->SetGravityScale(1);
    // A target last seen moving at 10 sends it sideways at 3, the way the target was heading.
    if (behaviour == 2) rb->SetVelocity({lastVel * 0.3f, -5});
  }
  if (build) {
    build->ignoreBodyOptimize = false;
    build->description = Locale::GetBuilding("stalactitedscdropped");
  }
  Sound::Play("stalactitefall", hazard::Pos2(transform()));
}

namespace {
eng::GameObject* Build(const eng::TemplateContext& ctx, bool ice) {
  const char c = ice ? 'c' : 'g', d = ice ? 'l' : 'd';
  std::vector<std::string> rows{"dggggggd", "dgggggdd", ".gggggg.", ".dggggd.", ".dgggg..", "..gggd..",
                                "..dggd..", "...ggd..", "...gg...", "...gd...", "...g....", "...g...."};
  // The drawing uses only g, d and dots; ice maps the letters to c and l, while the plain kind
  // maps each to itself.
  for (auto& r : rows)
    for (char& ch : r) ch = ch == 'g' ? c : ch == 'd' ? d : ch;
  hazard::Shell s = hazard::MakeShell(ctx, ice ? "IceStalactite" : "Stalactite", ice ? "icestalactite" : "stalactite",
                                      ice ? 15 : 40, hazard::Picture(rows, {0.5f, 0}));
  s.build->hitSound = ice ? "glass" : "";
  auto* rb = s.go->AddComponent<eng::Rigidbody2D>();
  rb->SetBodyType(eng::RigidbodyType2D::Static);
  auto* st = s.go->AddComponent<StalactiteDropper>();
  st->behaviour = ice ? 2 : 0;
  auto* dc = s.go->AddComponent<DamagingCrate>();
  dc->type = 2;
  return s.go;
}
}  // namespace

void StalactiteDropper::RegisterTemplates() {
  PopulationTable::RegisterTemplate(kTemplate, [](const eng::TemplateContext& ctx) { return Build(ctx, false); });
  PopulationTable::RegisterTemplate(kIceTemplate, [](const eng::TemplateContext& ctx) { return Build(ctx, true); });
}
