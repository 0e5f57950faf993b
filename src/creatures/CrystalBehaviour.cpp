/*
 * Decides what a placed crystal becomes and then drives its effects. Awake caches the sibling
 * components and subscribes to messages; GenerationFinished checks the ground, places and colours
 * the crystal, and lets SetUpEffects roll the list. From then on Update, touches and hits walk
 * that list in order, as long as the crystal is in the drawn window. The destroyed_ flag ties
 * these paths together: once set, it stops every relay, even halfway through a walk.
 */
#include "creatures/CrystalBehaviour.h"

#include <any>
#include <cmath>
#include <stdexcept>

#include "core/Locale.h"
#include "core/Utils.h"
#include "creatures/CreatureKit.h"
#include "creatures/CrystalEffects.h"
#include "creatures/HazardKit.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Light2D.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "items/AttackInfo.h"
#include "items/UsableObject.h"
#include "world/BuildingEntity.h"
#include "world/ChunkScript.h"
#include "world/WorldGeneration.h"

namespace {
// Yields a recipe, not an effect: each call makes a fresh object, since an effect stores a pointer
// to its own crystal and cannot be shared.
template <class T>
CrystalBehaviour::EffectFactory Make() {
  return [] { return std::make_unique<T>(); };
}

void CollidersOff(eng::GameObject* go) {
  for (eng::Collider2D* c : go->GetComponents<eng::Collider2D>()) c->SetEnabled(false);
}
}  // namespace

// Built on the first call and kept, so the returned reference stays valid. The weights add up to
// 150, which makes a fragile crystal 20 in 150, about 13 percent of picks. The sum is taken anew
// for each pick, so rows can be changed freely.
const std::vector<std::pair<CrystalBehaviour::EffectFactory, int>>& CrystalBehaviour::possibleEffects() {
  static const std::vector<std::pair<EffectFactory, int>> table{
      {Make<CrystalIrradiated>(), 4},  {Make<CrystalFragile>(), 20},  {Make<CrystalGravity>(), 10},
      {Make<CrystalElectric>(), 4},    {Make<CrystalBurning>(), 8},   {Make<CrystalTemperature>(), 8},
      {Make<CrystalSeptic>(), 6},      {Make<CrystalUnstable>(), 10}, {Make<CrystalMimic>(), 8},
      {Make<CrystalTeleport>(), 10},   {Make<CrystalDripping>(), 8},  {Make<CrystalKinetic>(), 10},
      {Make<CrystalEMP>(), 5},         {Make<CrystalBlinding>(), 3},  {Make<CrystalMetamorphic>(), 16},
      {Make<CrystalHealing>(), 12},    {Make<CrystalShy>(), 8},
  };
  return table;
}

std::unique_ptr<CrystalEffect> CrystalBehaviour::GetRandomEffect() {
  const auto& table = possibleEffects();
  int sum = 0;
  for (const auto& row : table) sum += row.second;
  const int r = eng::Random::Range(0, sum);
  int running = 0;
  // The first row whose running total exceeds r wins, so each row owns as many values of r as its
  // weight: 0 to 3 pick the first row, 4 to 23 the second. The throw below is reached only if r is
  // not less than the sum.
  for (const auto& row : table) {
    running += row.second;
    if (running > r) return row.first();
  }
  throw std::logic_error("Invalid weighted selection");
}

void CrystalBehaviour::Awake() {
  sprite = GetComponent<eng::SpriteRenderer>();
  build = GetComponent<BuildingEntity>();
  light = GetComponent<eng::Light2D>();
  HandleMessage("GenerationFinished", [this](const std::any&) { GenerationFinished(); });
  HandleMessage("OnUse", [this](const std::any&) { Examine(); });
  HandleMessage("BuildingHit", [this](const std::any& v) {
    // The pointer form of any_cast gives null for another payload type, so such a message is
    // ignored instead of throwing.
    if (const auto* atk = std::any_cast<AttackInfo>(&v)) HitBy(*atk);
  });
}

// The ground test comes before the move by spawnHeightOffset, which would otherwise shift the
// point being tested.
void CrystalBehaviour::GenerationFinished() {
  WorldGeneration* w = WorldGeneration::world;
  if (!w) return;
  eng::Transform& t = transform();
  const eng::Vector2 up = t.up();
  // Looks two units behind the crystal along its own up direction, so it works on any surface:
  // standing at y 10 it tests y 8, hanging upside down it tests y 12.
  if (w->GetBlock(hazard::Pos2(t) - up * 2) == 0) {
    MarkDestroyed();
    return;
  }
  t.SetLocalScale({eng::Random::value() > 0.5f ? 1.0f : -1.0f, 1, 1});
  t.SetPosition(t.position() + eng::Vector3{up.x, up.y, 0} * spawnHeightOffset);
  SetColor(eng::Random::value() < 0.5f ? eng::Color{1, 0, 1, 1} : eng::Color{0, 1, 1, 1});
  SetUpEffects();
}

void CrystalBehaviour::SetUpEffects() {
  effects.clear();
  WorldGeneration* w = WorldGeneration::world;
  const eng::Vector2 p = hazard::Pos2(transform());
  const float hw = w ? static_cast<float>(w->halfWidth()) : 0, hh = w ? static_cast<float>(w->halfHeight()) : 0;
  // Coordinates are centred on zero. With half sizes of 400 by 300, this covers y above 240 and x
  // between -100 and 100.
  const bool topCentre = w && p.y > 0.8f * hh && std::fabs(p.x) < 0.25f * hw;
  // A roll below 0.7 alone leaves seven crystals in ten plain; small size and the top centre add
  // to that.
  if (eng::Random::value() < kInertChance || crystalSize < kMinEffectSize || topCentre) {
    if (auto* use = GetComponent<UsableObject>()) eng::Engine::Destroy(use);
    destroyed_ = true;  // no effect will ever run
    // Removes this component only; the object stays with its picture and light.
    eng::Engine::Destroy(this);
    return;
  }
  // The list was cleared, so the first roll is never a duplicate and at least one effect is added.
  // A repeated key ends the loop instead of rolling again, so it cannot run on once every effect
  // is present.
  for (;;) {
    std::unique_ptr<CrystalEffect> e = GetRandomEffect();
    if (HasEffect(e->Key())) break;
    // The effect gets its crystal and its place in the list before Start runs, so Start can
    // already use both. The raw pointer stays good after the move, because only ownership changes
    // hands.
    e->crystal = this;
    CrystalEffect* started = e.get();
    effects.push_back(std::move(e));
    started->Start();
    if (eng::Random::value() < kAnotherEffectChance) break;
  }
  if (build) {
    // The text is ours from here on: the record's own start must not reset it.
    if (build->description.empty()) build->description = Locale::GetBuilding(build->id + "dsc");
    build->skipDescriptionSet = true;
    const size_t n = effects.size();
    const std::string key = n >= 5 ? "crystaleffectmany" : "crystaleffect" + std::to_string(n);
    build->description += " " + Locale::GetOther(key);
  }
  if (effects.size() >= 2) {
    if (eng::GameObject* d = Utils::Create(kDistortTemplate, &transform())) {
      d->transform().SetLocalPosition({0, 0, 0});
      d->transform().SetLocalScale({1, 1, 1});
      d->transform().SetRotation(0);
      if (auto* sr = d->GetComponent<eng::SpriteRenderer>()) {
        // Two effects give 0.03 and an opacity of 0.24; from nine on, the opacity is capped at 1.
        const float strength = static_cast<float>(effects.size()) * 0.015f;
        sr->material()->SetFloat("_DistortStrength", strength);
        // The renderer has no refraction: the haze shows the strength as its opacity.
        sr->color.a = std::min(1.0f, strength * 8);
      }
    }
  }
  // Uses the position read at the start of the set-up.
  if (w) CheckCurrentChunk(w->GetClosestChunkScript(p));
}

void CrystalBehaviour::SetColor(eng::Color clr) {
  creaturekit::Tint(sprite, light, clr, 0.25f);
}

void CrystalBehaviour::AddEffectAudio(const std::string& clip, float distance) {
  auto* src = gameObject()->AddComponent<eng::AudioSource>();
  // Starting is left to the Play call below, once clip, range and rolloff are set. Each call adds
  // its own source, so several effects can sound at once.
  src->playOnAwake = false;
  src->clip = eng::AudioClip::Load("Sounds/" + clip);
  src->loop = true;
  src->maxDistance = distance;
  src->dopplerLevel = 0;
  src->spatialBlend = 1;
  src->rolloffMode = eng::AudioRolloffMode::Linear;
  src->Play();
}

void CrystalBehaviour::CheckCurrentChunk(ChunkScript* chunk) {
  if (chunk) chunk->AddEntity(this);
}

void CrystalBehaviour::ChunkUpdate() {
  WorldGeneration* w = WorldGeneration::world;
  if ((w && w->generatingWorld) || destroyed_ || !gameObject() || gameObject()->pendingDestroy()) return;
  // An effect may destroy the crystal; the list itself stays until then.
  for (size_t i = 0; i < effects.size() && !destroyed_; ++i) effects[i]->Update();
}

bool CrystalBehaviour::InDrawnWindow() const { return hazard::InDrawnWindow(hazard::Pos2(transform())); }

void CrystalBehaviour::Update() {
  // Who drives the effects is ours to choose: the crystal itself, while its chunk is drawn.
  if (!effects.empty() && InDrawnWindow()) ChunkUpdate();
}

bool CrystalBehaviour::HasEffect(const std::string& key) const {
  for (const auto& e : effects)
    if (key == e->Key()) return true;
  return false;
}

void CrystalBehaviour::Examine() {
  // A crystal that was never set up (placed outside a layer's build) has nothing to list.
  if (hasBeenExamined || !build || effects.empty()) return;
  // The list is appended to the description, so without this flag a second look would repeat it.
  hasBeenExamined = true;
  if (auto* use = GetComponent<UsableObject>()) eng::Engine::Destroy(use);
  std::string list;
  for (const auto& e : effects) {
    if (!list.empty()) list += ", ";
    list += Locale::GetBuilding(e->Key());
  }
  build->description += "\n\n" + Locale::GetBuilding(effects.size() == 1 ? "crystalproperty" : "crystalproperties") + list;
}

// Solid collisions and triggers both end up here. Nothing is passed on while the world is
// generating or the crystal's chunk is not drawn.
void CrystalBehaviour::Touch(eng::GameObject* other) {
  WorldGeneration* w = WorldGeneration::world;
  if (!other || destroyed_ || (w && w->generatingWorld) || !InDrawnWindow()) return;
  for (size_t i = 0; i < effects.size() && !destroyed_; ++i) effects[i]->Touched(other);
}

void CrystalBehaviour::HitBy(const AttackInfo& atk) {
  WorldGeneration* w = WorldGeneration::world;
  if (destroyed_ || (w && w->generatingWorld) || !InDrawnWindow()) return;
  for (size_t i = 0; i < effects.size() && !destroyed_; ++i) effects[i]->Hit(atk);
}

void CrystalBehaviour::OnCollisionEnter2D(const eng::Collision2D& c) { Touch(c.gameObject()); }

void CrystalBehaviour::OnTriggerEnter2D(eng::Collider2D* other) {
  if (other) Touch(other->gameObject());
}

// The flag goes up first, so a relay in progress stops at its next check. Destruction waits for
// the frame's end, which is why the object can still be used to switch its colliders off.
void CrystalBehaviour::MarkDestroyed() {
  destroyed_ = true;
  eng::Engine::Destroy(gameObject());
  CollidersOff(gameObject());
}
