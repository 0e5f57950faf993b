/*
 * Runs the life of one item object: wetness, decay, the shown name and removal at zero condition,
 * along with lookups in the shared catalogue. Awake caches the sibling components, then Start
 * reads the catalogue row and enters the item in allItems, which OnDestroy undoes. Each Update
 * first finds out whether the item's chunk is shown and stops there if it is not, so it decays
 * shown items only. Being rendered in wet liquid stamps wetTime, and while that stamp is recent
 * the item decays faster and its name is marked.
 */
#include "items/Item.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "body/Body.h"
#include "core/Locale.h"
#include "core/Sound.h"
#include "engine/physics/Collider2D.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Gradient.h"
#include "engine/render/ParticleSystem.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Renderer.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/core/Statics.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "items/BatteryItem.h"
#include "items/Container.h"
#include "multiplayer/sync/ZQMultiplayerItemActionSync.h"
#include "player/PlayerCamera.h"
#include "substances/LiquidAffect.h"
#include "substances/WaterContainerItem.h"
#include "world/BlockInfo.h"
#include "world/FluidManager.h"
#include "world/LandingSound.h"
#include "world/WorldGeneration.h"

ItemCatalogue Item::GlobalItems;
const std::array<eng::Color, 8> Item::ColorSwatches = {{
    {1, 1, 1, 1}, {0.5f, 0.5f, 0.5f, 1}, {0.28f, 1, 0.28f, 1}, {0.96f, 0.67f, 0.17f, 1},
    {0.9f, 0.333f, 1, 1}, {0.4f, 0.333f, 1, 1}, {0.2f, 1, 1, 1}, {1, 0.988f, 0.4f, 1},
}};
bool Item::itemFloating = false;
std::vector<Item*> Item::allItems;

namespace {
const bool kRegistered = [] {
  eng::Statics::RegisterReset("Item", [] {
    // This frees the rows, so no ItemInfo pointer or reference may be kept across a reset.
    // allItems holds plain pointers and clearing it destroys no item.
    Item::GlobalItems.clear();
    Item::allItems.clear();
    Item::itemFloating = false;
  });
  return true;
}();
}  // namespace

ItemInfo& Item::GetItem(const std::string& id) {
  auto it = GlobalItems.find(id);
  // An id whose slot holds no row counts as unknown too, because the catalogue's index operator
  // can leave an empty slot behind.
  if (it == GlobalItems.end() || !it->second) throw std::out_of_range("The given key '" + id + "' was not present in the item catalogue.");
  return *it->second;
}

const ItemInfo* Item::TryGetItem(const std::string& id) {
  auto it = GlobalItems.find(id);
  return it == GlobalItems.end() ? nullptr : it->second.get();
}

std::string Item::GetRandomItem() {
  std::vector<const std::string*> ids;
  for (const auto& [id, info] : GlobalItems)
    if (info && !info->secret && !info->untradeable) ids.push_back(&id);
  return ids.empty() ? std::string() : *ids[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(ids.size())))];
}

ItemInfo& Item::AddRow(const std::string& id, std::unique_ptr<ItemInfo> info) {
  info->SetTags();
  // An id already present keeps its place in the order, but its old row is freed, so references to
  // that row end here.
  auto& slot = GlobalItems[id];
  slot = std::move(info);
  return *slot;
}

float Item::totalWeight() const {
  const ItemInfo& s = Stats();
  // The last 0.1 of the weight does not depend on condition: a row weight of 1.1 gives 0.6 at half
  // condition and 0.1 at zero.
  if (s.scaleWeightWithCondition) return (s.weight - 0.1f) * eng::mathf::Clamp01(condition) + 0.1f;
  return s.weight;
}

bool Item::isWet() const { return eng::Time::time() - wetTime < kWetSeconds; }

std::string Item::fullName() const {
  std::string out;
  if (favourited) out += "<sprite index=22>";
  if (isWet()) out += "<color=#7d9ed1>" + Locale::GetOther("wet") + " ";
  out += label.empty() ? Stats().fullName : label;
  if (isWet()) out += "</color>";
  out += " (";
  out += PlayerCamera::ConditionToColorCode(condition);
  // A remainder such as 0.004 would floor to 0, so it is shown as less than one percent instead.
  // Other values round down, 0.999 to 99.
  if (condition > 0 && condition < 0.01f) out += "<1";
  else out += std::to_string(static_cast<int>(std::floor(condition * 100.0f)));
  out += "%";
  out += PlayerCamera::EndColor();
  out += ")";
  return out;
}

void Item::SetCondition(float newCond) {
  if (condition > 0) {
    if (auto* wat = GetComponent<WaterContainerItem>()) {
      // Drain what the fall in condition stands for: capacity x (old - new).
      // (A drain of capacity x (1 - new/old) would empty a half-full container
      // set to a quarter.)
      float drain = wat->Capacity() * (condition - newCond);
      // A capacity of 1000 falling from 0.5 to 0.25 asks for 250. A rise in condition gives a
      // negative figure and leaves the liquid alone.
      if (drain > 0) wat->Drain(wat->CalculateDrain(drain));
    }
  }
  condition = newCond;
}

// Looks at the direct parent only, so an item held by a parent without a Container yields null.
Container* Item::ParentContainer() const {
  eng::GameObject* p = gameObject()->parent();
  return p ? p->GetComponent<Container>() : nullptr;
}

bool Item::TryGetParentContainer(Container*& out) const {
  out = ParentContainer();
  return out != nullptr;
}

eng::SpriteRenderer* Item::sprite() const { return GetComponent<eng::SpriteRenderer>(); }

// Returns the first entry that is good enough, not the best one. The pointer leads into the
// caller's list and lasts only as long as that list is unchanged.
const CraftingQuality* Item::GetQualityThatMeetsCriteria(const CraftingQuality& target,
                                                         const std::vector<CraftingQuality>* list) {
  if (!list) return nullptr;
  for (auto& q : *list)
    if (q.id == target.id && q.amount >= target.amount) return &q;
  return nullptr;
}

const CraftingQuality* Item::HasCommonQuality(const CraftingQuality& target, const std::vector<CraftingQuality>* list) {
  if (!list) return nullptr;
  for (auto& q : *list)
    if (q.id == target.id) return &q;
  return nullptr;
}

void Item::Awake() {
  rb = GetComponent<eng::Rigidbody2D>();
  cont = GetComponent<Container>();
  battery = GetComponent<BatteryItem>();
  decayMultiplier = 1;
  ZQMultiplayerItemActionSync::OnItemMade(this);
}

void Item::Start() {
  const ItemInfo* s = TryGetItem(id);
  if (!s) {
    eng::Log::Error("Item \"" + id + "\" has no catalogue row");
  } else {
    // The floor keeps the mass positive for a row whose weight is 0.
    if (rb) rb->SetMass(std::max(0.0001f, s->weight));
    // tagsSplit has to be tested first, since HasTag throws on a row whose tags were never split.
    canGetWet = s->tagsSplit && s->HasTag("cangetwet");
  }
  // Lies far more than kWetSeconds before time zero, so an item started at time 0 is dry.
  wetTime = -1000;
  affect = gameObject()->AddComponent<LiquidAffect>();
  allItems.push_back(this);
}

float Item::DecayRate() const {
  float wet = isWet() ? kWetDecayFactor : 1.0f;
  return decayMultiplier * wet * WorldGeneration::globalDecayRate;
}

void Item::HandleDecay(float dt) {
  const ItemInfo* s = TryGetItem(id);
  if (!s) return;
  float rate = DecayRate();
  eng::GameObject* parent = gameObject()->parent();
  // Each of these rules can only stop the decay, so with several flags set one that applies is
  // enough. Not worn means having no parent or lying directly in a container; any other parent
  // counts as worn.
  if (s->HasDecayFlag(ItemInfo::NoDecayWithoutContainerItem) && (!cont || cont->itemCount() == 0)) rate = 0;
  else if (s->HasDecayFlag(ItemInfo::NoDecayWhenNotWorn) && (!parent || parent->GetComponent<Container>()))
    rate = 0;
  else if (s->HasDecayFlag(ItemInfo::NoDecayWhenStill)) {
    Body* body = PlayerCamera::main ? PlayerCamera::main->body : nullptr;
    // The speed is that of the player's body, not of the item. Without a body it is 0, which stops
    // the decay.
    float speed = body && body->rb ? body->rb->velocity().magnitude() : 0.0f;
    if (!parent || speed < 0.5f) rate = 0;
  }
  if (s->HasDecayFlag(ItemInfo::BatteryDecay)) {
    // A row with BatteryDecay wears down its battery and not the condition, so without a
    // BatteryItem nothing is lost here.
    if (battery) {
      float preset = battery->preset == 2 ? 3.0f : (battery->preset == 1 ? 1.0f : 0.5f);
      battery->DrainCharge(dt * rate * preset * s->rotSpeed * 0.01f);
    }
  } else {
    // rotSpeed is in percent, hence the 0.01: a rotSpeed of 0.5 at rate 1 takes 0.005 per second,
    // emptying a full item in 200 seconds, or about 33 when wet.
    condition -= rate * s->rotSpeed * dt * 0.01f;
  }
  condition = eng::mathf::Clamp01(condition);
}

double Item::TimeUntilDecayed() const {
  const ItemInfo* s = TryGetItem(id);
  if (!s) return 0;
  double rate = static_cast<double>(decayMultiplier) * s->rotSpeed * (isWet() ? kWetDecayFactor : 1.0f) *
                WorldGeneration::globalDecayRate;
  if (s->HasDecayFlag(ItemInfo::BatteryDecay)) {
    if (battery && battery->hasCharge() && battery->maxCharge > 0) {
      float preset = battery->preset == 2 ? 3.0f : (battery->preset == 1 ? 1.0f : 0.5f);
      rate *= preset / (battery->maxCharge * 0.01);
    } else {
      rate = 0;
    }
  }
  if (rate <= 0) return 0;
  // Condition is a fraction and the rate a percentage per second, so 0.5 at a rate of 0.25 gives
  // 50 / 0.25 = 200 seconds.
  return condition * 100.0 / rate;
}

void Item::Update() {
  WorldGeneration* w = WorldGeneration::world;
  bool exists = w && w->worldExists();
  shown_ = false;
  if (exists) {
    eng::Renderer* r = w->GetClosestChunkRenderer(w->WorldToBlockPos(transform().position()));
    shown_ = r && r->enabled();
  }
  if (!gameObject()->parent()) {
    // Only items without a parent are switched here. They leave the simulation when their chunk is
    // hidden or time runs at more than five times normal speed.
    if (rb) rb->SetSimulated(shown_ && exists && eng::Time::timeScale() <= 5);
    if (affect) affect->SetEnabled(shown_ && exists);
  }
  if (!shown_) return;
  const ItemInfo* s = TryGetItem(id);
  // The container branch destroys with a delay, so further frames can arrive before the object is
  // gone. The pendingDestroy test keeps an item already marked from breaking twice.
  if (s && condition <= 0 && s->destroyAtZeroCondition && !pendingDestroy()) {
    if (cont) {
      cont->ContainerBroke();
      eng::Engine::Destroy(gameObject(), 0.05f);
    } else {
      eng::Vector3 pos = transform().position();
      if (eng::GameObject* p = eng::Templates::Instantiate("ItemBreakParticle", pos, transform().rotation())) {
        if (auto* ps = p->GetComponent<eng::ParticleSystem>()) {
          if (auto* sr = sprite()) {
            // The burst takes the outline of the item's own sprite, which must be set before Play
            // starts it.
            ps->shapeType = eng::ParticleShapeType::Sprite;
            ps->shapeSprite = sr->sprite;
          }
          ps->Play();
        }
      }
      eng::Templates::Instantiate("DustMini", pos, 0);
      eng::Engine::Destroy(gameObject());
    }
  }
  // Decay follows the zero test, so an item that reaches 0 here is removed by the next Update that
  // finds it shown.
  HandleDecay(eng::Time::deltaTime());
}

void Item::OnWillRenderObject() {
  if (!canGetWet) return;
  WorldGeneration* w = WorldGeneration::world;
  if (!w || !FluidManager::main) return;
  eng::Vector3 p = transform().position();
  // The bounds come first so that the fluid lookup is asked only about positions inside the world.
  // Each rendered frame in liquid restarts the full wet period.
  if (std::fabs(p.x) < static_cast<float>(w->halfWidth()) && std::fabs(p.y) < static_cast<float>(w->halfHeight()) &&
      FluidManager::main->HasWetLiquid(w->WorldToBlockPos(p)))
    wetTime = eng::Time::time();
}

void Item::OnCollisionEnter2D(const eng::Collision2D& c) {
  if (c.relativeVelocity.magnitude() <= 3) return;
  eng::Vector2 pos = transform().position();
  Sound::Play("drop", pos);
  PlayLandingSound(c, pos);
  eng::Templates::Instantiate("DustMini", transform().position(), 0);
}

// Without this allItems would keep a dangling pointer. For an item destroyed before its Start, the
// erase finds nothing.
void Item::OnDestroy() { std::erase(allItems, this); }
