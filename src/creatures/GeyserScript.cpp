/*
 * Turns a disturbance into a short warning and then a burst of liquid. A trigger entry or a change
 * in the building's health reaches TryRumble, which sets rumbleTime if the geyser is rested;
 * Update runs that time down, shakes the parent object and calls Erupt. Erupt stamps activateTime,
 * and while that stamp is recent, Update fills cells with liquidType. Start has to take origPos
 * first, since Update writes the parent's position from it every time.
 */
#include "creatures/GeyserScript.h"

#include "core/Sound.h"
#include "creatures/HazardKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "world/BuildingEntity.h"
#include "world/FluidManager.h"
#include "world/WorldGeneration.h"
#include "world/PopulationTable.h"
#include "port/touch/ZQHaptics.h"

namespace {
constexpr int kGroundwater = 1, kLumalgae = 2, kLava = 6;

eng::Transform* Parent(eng::Transform& t) { return t.parent() ? t.parent() : &t; }
}  // namespace

void GeyserScript::Start() {
  // A stamp of 0 would make the first seconds of game time count as a running eruption; -100
  // leaves the geyser quiet and rested.
  rumbleTime = activateTime = -100;
  liquidType = isLava ? kLava : (eng::Random::value() > 0.75f ? kLumalgae : kGroundwater);
  eng::Transform* p = Parent(transform());
  bld = p->gameObject()->GetComponent<BuildingEntity>();
  lastHp = bld ? bld->health() : 0;
  origPos = hazard::Pos2(*p);
}

void GeyserScript::OnTriggerEnter2D(eng::Collider2D* other) {
  eng::Rigidbody2D* rb = other ? other->attachedRigidbody() : nullptr;
  if (!rb || rb->bodyType() != eng::RigidbodyType2D::Dynamic) return;
  if (hazard::DistanceToPlayer(transform()) < 64) TryRumble();
}

void GeyserScript::TryRumble() {
  // The rest counts from the start of the eruption, so after 4.5 s of flow about 5.5 s of quiet
  // remain. A rumble under way is not restarted.
  if (eng::Time::time() - activateTime < kRest || rumbleTime > 0) return;
  Sound::Play("geyserrumble", hazard::Pos2(transform()), false, false);
  ZQHaptics::GeyserWarning(hazard::DistanceToPlayer(transform()));
  rumbleTime = kRumble;
}

void GeyserScript::Erupt() {
  activateTime = eng::Time::time();
  Sound::Play("geyseractivate", hazard::Pos2(transform()), false, false);
  ZQHaptics::GeyserBurst(hazard::DistanceToPlayer(transform()));
}

void GeyserScript::Update() {
  eng::Transform* p = Parent(transform());
  if (rumbleTime > 0) {
    rumbleTime -= eng::Time::deltaTime();
    if (rumbleTime <= 0) Erupt();
    p->SetPosition({origPos.x + eng::Random::Range(-0.125f, 0.125f), origPos.y, p->position().z});
  } else {
    p->SetPosition({origPos.x, origPos.y, p->position().z});
  }
  if (bld && bld->health() != lastHp) {
    // Noted even when TryRumble refuses, so a hit during the rest is dropped and does not set off
    // a rumble later.
    lastHp = bld->health();
    TryRumble();
  }
  WorldGeneration* w = WorldGeneration::world;
  FluidManager* f = FluidManager::main;
  if (eng::Time::time() - activateTime < kFlow && w && f) {
    const eng::Vector2Int c = w->WorldToBlockPos(hazard::Pos2(transform()));
    // One random cell of the column per frame: at 60 frames a second, 4.5 s makes about 270 fills,
    // many on the same cells.
    const int y = c.y + eng::Random::Range(0, 10);
    if (c.x >= 0 && y >= 0 && c.x < int(w->width) && y < int(w->height)) f->SetLiquid(c.x, y, uint8_t(liquidType));
    ZQHaptics::GeyserFlow(hazard::DistanceToPlayer(transform()));
  }
}

namespace {
eng::GameObject* Build(const eng::TemplateContext& ctx, bool lava) {
  const char rim = lava ? 'o' : 'n';
  std::vector<std::string> rows{"...kkkk...", "..dkkkkd..", ".ddgkkgdd.", "dggggggggd", "gggggggggg"};
  for (auto& r : rows)
    for (char& ch : r)
      if (ch == 'd') ch = rim;
  hazard::Shell s = hazard::MakeShell(ctx, lava ? "LavaGeyser" : "Geyser", lava ? "lavageyser" : "geyser", 400,
                                      hazard::Picture(rows, {0.5f, 0}));
  auto* vent = eng::GameObject::Create("Vent", s.go);
  vent->transform().SetLocalPosition({0, 0.7f, 0});
  auto* trig = vent->AddComponent<eng::BoxCollider2D>();
  trig->SetSize({1.2f, 1.2f});
  trig->SetTrigger(true);
  // isLava has to be set before Start, which picks the liquid by it.
  vent->AddComponent<GeyserScript>()->isLava = lava;
  return s.go;
}
}  // namespace

void GeyserScript::RegisterTemplates() {
  PopulationTable::RegisterTemplate(kTemplate, [](const eng::TemplateContext& ctx) { return Build(ctx, false); });
  PopulationTable::RegisterTemplate(kLavaTemplate, [](const eng::TemplateContext& ctx) { return Build(ctx, true); });
}
