/*
 * Runs the drone's cycle of lying closed, opening, hovering, firing and closing, and builds its
 * objects. Update owns the timers, heat and aim and decides when to open, close or fire;
 * FixedUpdate flies the open drone; Pose turns the state into part positions and effects. The open
 * flag ties them together, while hidden holds the cycle back until the player comes near. FireShot
 * traces a beam, deals its damage and spawns a line that the small beam component shrinks and
 * destroys. BuildDrone wires up the parts Pose moves, so their order must agree in both.
 */
#include "creatures/LaserDroneScript.h"

#include <algorithm>
#include <cmath>

#include "body/Body.h"
#include "body/Limb.h"
#include "core/Locale.h"
#include "core/Sound.h"
#include "creatures/HazardKit.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "player/PlayerCamera.h"
#include "world/BuildingEntity.h"
#include "world/WorldGeneration.h"
#include "world/PopulationTable.h"

namespace {
constexpr int kThreatTheme = 19, kTutorialThreatTheme = 17;

// Lands exactly on the target once within a step. The heat test in Update relies on this: 0.3 with
// a step of 0.5 becomes 0, not -0.2.
float MoveTowards(float v, float target, float step) {
  if (std::abs(target - v) <= step) return target;
  return v + (target > v ? step : -step);
}

// Hits may land on a limb or on the body object itself; both lead to the same owner, and anything
// else gives null.
Body* BodyOf(eng::Collider2D* c) {
  if (!c || !c->gameObject()) return nullptr;
  if (auto* l = c->gameObject()->GetComponent<Limb>()) return l->body;
  return c->gameObject()->GetComponent<Body>();
}
}  // namespace

float LaserDroneScript::buildHealthNormalized() const { return bld ? bld->health() / kFullHealth : 0.0f; }

void LaserDroneScript::Awake() {
  // The melee swing's message, after the health change.
  HandleMessage("BuildingHit", [this](const std::any&) { BuildingHit(); });
}

void LaserDroneScript::Start() {
  rb = GetComponent<eng::Rigidbody2D>();
  bld = GetComponent<BuildingEntity>();
  transform().SetRotation(eng::Random::Range(-45.0f, 45.0f));
  if (rb) rb->SetGravityScale(0.5f);
  transformTime = eng::Random::Range(4.0f, 10.0f);
  // The look-target component waits for the world's look targets.
}

void LaserDroneScript::Update() {
  const float dt = eng::Time::deltaTime();
  // A hidden drone's timer stands still, so after its reveal it has the full 4 to 10 s drawn in
  // Start. Overheating makes the timer run three times as fast, which sends an open drone back
  // into its shell sooner.
  if (!hidden) transformTime -= dt * (overheat ? 3.0f : 1.0f);
  openAmount = MoveTowards(openAmount, open ? 1.0f : 0.0f, 2 * dt);
  // Cooling is twice as fast while closed: from 100, about 3.3 s closed against 6.7 s open.
  heat = MoveTowards(heat, 0, (open ? 15.0f : 30.0f) * dt);
  // The overheat flag clears only at zero heat, not as soon as heat drops below 100, so one
  // overheat silences the drone for the whole cooling time.
  if (heat <= 0 && overheat) {
    overheat = false;
    if (smoke) smoke->SetEnabled(false);
  }
  Body* body = hazard::PlayerBody();
  if (open && body) {
    if (PlayerCamera::main) {
      const bool tutorial = WorldGeneration::world &&
                            WorldGeneration::world->biomeOverride == WorldGeneration::OverrideSceneType::Tutorial;
      PlayerCamera::main->currentThreatTheme = tutorial ? kTutorialThreatTheme : kThreatTheme;
      PlayerCamera::main->threatMusicTime = 5;
    }
    shootTarget = hazard::Pos2(body->transform());
    if (laser) {
      // Measured from straight up because the laser fires along its own up axis.
      const float target = hazard::SignedAngle({0, 1}, shootTarget - hazard::Pos2(*laser));
      const float d = hazard::DeltaAngle(laserAngle, target);
      // Turns the short way round at no more than 75 degrees a second, so a fast player can outrun
      // the aim.
      laserAngle += std::clamp(d, -75 * dt, 75 * dt);
      laser->SetRotation(laserAngle);
    }
    if (transformTime <= 0) {
      // This draw is the time spent closed; the longer one below is the time spent open.
      transformTime = eng::Random::Range(1.0f, 2.5f);
      Close();
    }
    fireTime -= dt;
    if (fireTime < 0) {
      FireShot();
      fireTime = eng::Random::Range(0.01f, 2.3f);
    }
  } else if (!open && !hidden && transformTime <= 0 && hazard::DistanceToPlayer(transform()) < 64 && !overheat) {
    transformTime = eng::Random::Range(4.0f, 10.0f);
    Open();
  }
  // Timers, heat and firing go on outside the drawn chunks; only the posing is skipped there. The
  // reveal of a hidden drone sits in Pose, so that waits for a drawn chunk as well.
  if (hazard::InDrawnWindow(hazard::Pos2(transform()))) Pose();
}

void LaserDroneScript::Pose() {
  if (hidden && hazard::DistanceToPlayer(transform()) < 10) Open();
  // The same order as posClosed and posOpen: head, right arm, left arm, laser.
  eng::Transform* parts[4] = {head, armR, armL, laser};
  for (int i = 0; i < 4; ++i) {
    if (!parts[i]) continue;
    const eng::Vector2 p = posClosed[size_t(i)] + (posOpen[size_t(i)] - posClosed[size_t(i)]) * openAmount;
    // Keeps each part's own depth, which AddPart set slightly off the shell's.
    parts[i]->SetLocalPosition({p.x, p.y, parts[i]->localPosition().z});
  }
  for (eng::SpriteRenderer* j : jetpacks) {
    if (!j) continue;
    j->SetEnabled(open);
    if (open) j->color.a = eng::Random::Range(0.3f, 1.0f);
  }
  // Open, the arms are held upright in the world while the body tilts; closed, the arms and laser
  // turn with the shell.
  if (open) {
    if (armR) armR->SetRotation(0);
    if (armL) armL->SetRotation(0);
  } else {
    if (armR) armR->SetLocalRotation(0);
    if (armL) armL->SetLocalRotation(0);
    if (laser) laser->SetLocalRotation(0);
  }
  // The glow starts at heat 40 and is full at 100; at 70 it is half visible.
  if (overheatSprite) overheatSprite->color.a = std::clamp((heat - 40) / 60, 0.0f, 1.0f);
}

// Steers the open drone by adding to its velocity, so it drifts past its goal and swings back.
void LaserDroneScript::FixedUpdate() {
  if (!open || !rb) return;
  Body* body = hazard::PlayerBody();
  if (!body) return;
  const float dt = eng::Time::fixedDeltaTime();
  const float t = eng::Time::time();
  const eng::Vector2 p = hazard::Pos2(body->transform());
  // The hover point rises as health falls: at 500 of 1000 it is 11 + 2.5 = 13.5 above the player,
  // at zero 16. The sines add a sway of 8 units to either side and a slower bob of 3.
  const eng::Vector2 hover = p + eng::Vector2{0, 11 + 5 * (1 - buildHealthNormalized())} +
                             eng::Vector2{8 * std::sin(1.6f * t), 0} + eng::Vector2{0, 3 * std::sin(1.2f * t)};
  eng::Vector2 pull = hover - rb->position();
  // The pull has the same strength at any distance; the length check avoids normalizing a zero
  // vector.
  if (pull.magnitude() > 0) pull = pull.normalized() * (75 * dt);
  pull.x *= 0.5f;
  // The 0.98 damping limits the speed that a steady pull could otherwise build up without end.
  rb->SetVelocity((rb->velocity() + pull) * 0.98f);
  // Folding the rotation into -180..180 rights the drone the short way. Tilted 30 degrees with a
  // 0.02 s step, it gains 7.2 degrees a second toward upright.
  rb->SetAngularVelocity((rb->angularVelocity() - hazard::DeltaAngle(0, rb->rotation()) * dt * 12) * 0.98f);
}

// Only a closed drone above the player that strikes faster than 8 units a second knocks them down.
void LaserDroneScript::OnCollisionEnter2D(const eng::Collision2D& c) {
  if (open) return;
  Body* player = hazard::PlayerBody();
  if (!player || BodyOf(c.collider) != player) return;
  if (c.relativeVelocity.magnitude() <= 8) return;
  if (transform().position().y <= player->transform().position().y) return;
  player->Ragdoll();
  Sound::Play("bodyFall4", hazard::Pos2(transform()));
}

void LaserDroneScript::Open() {
  if (open) return;
  // The disguise comes off once: picture, texts and physics change together, and the body turns
  // dynamic before the upward kick below so that the kick has something to move.
  if (hidden) {
    hidden = false;
    if (render && openSprite) render->sprite = openSprite;
    if (bld) {
      bld->fullName = Locale::GetBuilding("laserdrone2");
      bld->description = Locale::GetBuilding("laserdronedsc2");
      bld->ignoreBodyOptimize = true;
    }
    if (rb) rb->SetBodyType(eng::RigidbodyType2D::Dynamic);
  }
  // Damage taken while open counts double after closing: 1000 becomes 500, a hit of 100 leaves
  // 400, and Close turns that into 800. Both methods return early when already in the wanted
  // state, which keeps the halving and doubling paired.
  if (bld) bld->SetHealth(bld->health() * 0.5f);
  if (rb) rb->SetVelocity(rb->velocity() + eng::Vector2{0, 6});
  open = true;
  Sound::Play("droneOpen", hazard::Pos2(transform()), false, true, gameObject());
}

void LaserDroneScript::Close() {
  if (!open) return;
  if (bld) bld->SetHealth(bld->health() * 2);
  open = false;
  Sound::Play("droneClose", hazard::Pos2(transform()), false, true, gameObject());
}

void LaserDroneScript::AddHeat(float amount) {
  heat += amount;
  // Exactly 100 does not overheat. Four quick shots of 30 pass the limit, and heat is then held at
  // 100 so the cooling time stays bounded.
  if (heat > 100) {
    heat = 100;
    overheat = true;
    Sound::Play("droneOverheat", hazard::Pos2(transform()), false, true, gameObject());
    if (smoke) smoke->SetEnabled(true);
  }
}

void LaserDroneScript::BuildingHit() {
  if (bld && bld->health() <= 0) Sound::Play("droneBreak", hazard::Pos2(transform()));
}

// Fires where the barrel points, not at shootTarget, so a beam can miss while the laser is still
// turning.
void LaserDroneScript::FireShot() {
  if (overheat) return;
  // Heat is added after the overheat check, so the shot that tips the drone over the limit still
  // goes out.
  AddHeat(kBeamHeat);
  eng::Transform& from = barrel ? *barrel : transform();
  const eng::Vector2 origin = hazard::Pos2(from);
  const eng::Vector2 up = from.up();
  std::vector<eng::RaycastHit2D> hits =
      eng::Physics2D::RaycastAll(origin, up, kBeamRange, eng::LayerMask::GetMask({"Ground", "Body", "Limb"}));
  // The loop below stops at the first ground or body it meets, so the hits must run from near to
  // far.
  std::sort(hits.begin(), hits.end(), [](const auto& x, const auto& y) { return x.distance < y.distance; });
  const float r = eng::Random::Range(0.85f, 1.15f);
  const float d = 50 * r;
  eng::Vector2 end = origin + up * kBeamRange;
  for (const eng::RaycastHit2D& hit : hits) {
    eng::Collider2D* col = hit.collider;
    if (!col || !col->gameObject() || col->gameObject() == gameObject()) continue;
    eng::GameObject* go = col->gameObject();
    auto* be = go->GetComponent<BuildingEntity>();
    // Breakable objects are damaged but do not stop the beam, even when they are on the ground
    // layer; one marked cantHit is handled by the tests below instead.
    if (be && !be->cantHit) {
      be->SetHealth(be->health() - d);
      if (be->animal) {
        go->SendMessage("AnimalHit", d);
        Sound::Play("gore" + std::to_string(Sound::Picks().Range(1, 6)), hit.point);
      }
      WorldGeneration::CreateDamageNumber(hit.point, static_cast<int>(d));
      continue;
    }
    if (go->layer() == hazard::kGroundLayer) {
      // The hit point lies on the block's surface; half a unit further along the beam falls inside
      // the block.
      if (WorldGeneration::world) WorldGeneration::world->DamageBlock(hit.point + up * 0.5f, d, true, false);
      WorldGeneration::CreateDamageNumber(hit.point, static_cast<int>(d));
      end = hit.point;
      break;
    }
    if (eng::Rigidbody2D* hrb = col->attachedRigidbody())
      hrb->AddForceAtPosition(up * d, hit.point, eng::ForceMode2D::Impulse);
    if (Body* p = hazard::PlayerBody()) p->CreateCloudSmall(hit.point, eng::Vector2{});
    Body* b = BodyOf(col);
    // Loose objects are pushed by the impulse above, but only a body ends the beam.
    if (!b) continue;
    b->DoGoreSound();
    if (Limb* limb = b->GetClosestLimb(hit.point)) {
      // Armor divides the damage, and the floor of 0.1 caps it at ten times the base. With r = 1
      // and a reduction of 2, the limb takes 7.5 pain and skin damage and 1.875 muscle damage.
      const float a = std::max(0.1f, limb->GetArmorReduction());
      const float s = r * 15 / a;
      limb->pain += s;
      limb->skinHealth -= s;
      limb->muscleHealth -= 0.25f * s;
      limb->DamageWearables(0.015f);
    }
    b->adrenaline += 25;
    b->stamina += 35;
    b->temperature -= 0.5f;
    end = hit.point;
    break;
  }
  if (eng::GameObject* beam = eng::Templates::Instantiate(kBeamTemplate)) {
    if (auto* lr = beam->GetComponent<eng::LineRenderer>()) {
      lr->SetPositionCount(2);
      lr->SetPosition(0, {origin.x, origin.y, 0});
      lr->SetPosition(1, {end.x, end.y, 0});
    }
    Sound::Play("droneFire1", end);
    // Added last because its Awake reads the line's two points as the start and end of the shrink.
    beam->AddComponent<LaserDroneCryoLine>();
  }
}

void LaserDroneCryoLine::Awake() {
  line = GetComponent<eng::LineRenderer>();
  if (!line || line->positionCount() < 2) return;
  const eng::Vector3 a = line->GetPosition(0), b = line->GetPosition(1);
  start = {a.x, a.y};
  end = {b.x, b.y};
}

void LaserDroneCryoLine::Update() {
  lifetime += 8 * eng::Time::deltaTime();
  if (lifetime >= 1) {
    eng::Engine::Destroy(gameObject());
    return;
  }
  if (line) {
    const eng::Vector2 p = start + (end - start) * lifetime;
    // Only the first point moves, so the beam vanishes from the muzzle toward the impact; after
    // 1/16 s half of it is left.
    line->SetPosition(0, {p.x, p.y, 0});
  }
}

namespace {
// Returns the casing's picture and is not the hazard::Shell struct that BuildDrone receives from
// MakeShell.
eng::SpritePtr Shell() {
  return hazard::Picture({
      "....dddddddd....",
      "..ddggggggggdd..",
      ".dggllllllllggd.",
      "dgglwwllllllllgd",
      "dgllllllllllllgd",
      "dgggggggggggggd.",
      "kddddddddddddddk",
      ".kkkkkkkkkkkkkk.",
  });
}
eng::SpritePtr Rock() {
  return hazard::Picture({
      "....nnnnnn......",
      "..nnmnnnnnnn....",
      ".nnnnnnnmnnnnn..",
      "nnmnnnnnnnnnnnn.",
      "nnnnnnnnnnnmnnnn",
      "nnnnnmnnnnnnnnnn",
      "dnnnnnnnnnnnnnnd",
      ".dddddddddddddd.",
  });
}

struct Part {
  eng::Transform* t;
  eng::SpriteRenderer* sr;
};
Part AddPart(eng::GameObject* parent, const char* name, eng::SpritePtr pic, int order, eng::Vector2 at) {
  auto* go = eng::GameObject::Create(name, parent);
  go->transform().SetLocalPosition({at.x, at.y, -0.01f});
  auto* sr = go->AddComponent<eng::SpriteRenderer>();
  sr->sprite = std::move(pic);
  sr->sortingOrder = order;
  return {&go->transform(), sr};
}

// Builds both forms; the hidden one differs in its rock picture, id, metallic flag, static body
// and the drawing order of its parts.
eng::GameObject* BuildDrone(const eng::TemplateContext& ctx, bool hidden) {
  hazard::Shell s = hazard::MakeShell(ctx, "LaserDrone", hidden ? "laserdronehidden" : "laserdrone",
                                      LaserDroneScript::kFullHealth, hidden ? Rock() : Shell());
  s.build->metallic = !hidden;
  auto* rb = s.go->AddComponent<eng::Rigidbody2D>();
  rb->SetMass(40);
  if (hidden) {
    rb->SetBodyType(eng::RigidbodyType2D::Static);
    s.build->ignoreBodyOptimize = true;  // stays put until revealed
  }
  auto* d = s.go->AddComponent<LaserDroneScript>();
  d->hidden = hidden;
  d->render = s.go->GetComponent<eng::SpriteRenderer>();
  // Open swaps this in for the rock when a hidden drone is revealed.
  d->openSprite = Shell();
  d->posClosed = {{{0, 0.35f}, {0.55f, 0}, {-0.55f, 0}, {0, -0.2f}}};
  d->posOpen = {{{0, 0.95f}, {1.3f, -0.1f}, {-1.3f, -0.1f}, {0, -0.95f}}};
  const int base = hidden ? -10 : 2;  // a disguised drone keeps its parts behind the rock
  d->head = AddPart(s.go, "Head", hazard::Picture({"..kk..", ".dggd.", "dgccgd", "dggggd"}), base, d->posClosed[0]).t;
  d->armR = AddPart(s.go, "ArmR", hazard::Picture({"dg", "gl", "gl", "dg", "kk"}), base, d->posClosed[1]).t;
  d->armL = AddPart(s.go, "ArmL", hazard::Picture({"gd", "lg", "lg", "gd", "kk"}), base, d->posClosed[2]).t;
  // The low pivot makes the laser swing about its base instead of its middle.
  Part laser = AddPart(s.go, "Laser", hazard::Picture({".c.", "kck", "kgk", "kgk", "dgd", "ddd"}, {0.5f, 0.2f}), base,
                       d->posClosed[3]);
  d->laser = laser.t;
  // A child of the laser, so the muzzle turns with the aim and its up axis is the firing
  // direction.
  auto* barrel = eng::GameObject::Create("Barrel", laser.t->gameObject());
  barrel->transform().SetLocalPosition({0, 0.7f, 0});
  d->barrel = &barrel->transform();
  const eng::SpritePtr flame = hazard::Picture({"yoy", ".o.", ".o."}, {0.5f, 1});
  d->jetpacks = {AddPart(s.go, "JetR", flame, 1, {0.6f, -0.45f}).sr, AddPart(s.go, "JetL", flame, 1, {-0.6f, -0.45f}).sr};
  for (auto* j : d->jetpacks) j->SetEnabled(false);
  Part glow = AddPart(s.go, "Overheat", hazard::Picture({"..rrrrrrrrrrrr..", ".rrrrrrrrrrrrrr.", "rrrrrrrrrrrrrrrr",
                                                         ".rrrrrrrrrrrrrr."}), 4, {0, 0.1f});
  // Starts invisible; Pose sets the alpha from the heat.
  glow.sr->color.a = 0;
  d->overheatSprite = glow.sr;
  Part smoke = AddPart(s.go, "Smoke", hazard::Picture({".gg.", "glgg", ".gl.", "..g."}), 6, {0, 0.9f});
  // Switched on by AddHeat at overheat and off by Update once the heat is gone.
  smoke.sr->SetEnabled(false);
  d->smoke = smoke.sr;
  return s.go;
}
}  // namespace

void LaserDroneScript::RegisterTemplates() {
  PopulationTable::RegisterTemplate(kTemplate, [](const eng::TemplateContext& ctx) { return BuildDrone(ctx, false); });
  eng::Templates::Register(kHiddenTemplate, [](const eng::TemplateContext& ctx) { return BuildDrone(ctx, true); });
  eng::Templates::Register(kBeamTemplate, [](const eng::TemplateContext& ctx) {
    auto* go = eng::GameObject::Create("DroneCryoLine", ctx.parent);
    auto* lr = go->AddComponent<eng::LineRenderer>();
    lr->startWidth = 0.12f;
    lr->endWidth = 0.06f;
    lr->startColor = {0.55f, 0.95f, 1, 0.95f};
    lr->endColor = {0.85f, 1, 1, 0.8f};
    // The beam component ignores a line with fewer than two points, so the template provides both
    // and FireShot fills them in.
    lr->SetPositionCount(2);
    return go;
  });
}
