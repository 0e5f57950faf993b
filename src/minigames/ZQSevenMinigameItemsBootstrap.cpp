/*
 * Supplies fallback catalogue rows for a fixed set of medical items, along with the effects of the
 * drugs among them. Install sets up one persistent object whose Update calls EnsureRegistered
 * every frame; Spawn calls it too, so the rows are there before an item is made. BaseInfo builds a
 * row and attaches either a drug function from this code or a device action from ItemActions. The
 * drug functions all finish in Consume, which destroys the item.
 */
#include "minigames/ZQSevenMinigameItemsBootstrap.h"

#include <algorithm>
#include <memory>

#include "body/Body.h"
#include "body/BodyServices.h"
#include "body/Limb.h"
#include "body/ZQSevenMedicalSystem.h"
#include "body/ZQSevenVenomSystem.h"
#include "core/Utils.h"
#include "core/ZQLanguageRuntime.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/TextUtil.h"
#include "items/Item.h"
#include "items/ItemActions.h"
#include "port/frontend/ZQPortLocaleV106.h"

ZQSevenMinigameItemsBootstrap* ZQSevenMinigameItemsBootstrap::instance = nullptr;

namespace {
// The constant exists for its initializer, which registers a reset that clears the instance
// pointer along with the engine's other statics.
const bool kRegistered = [] {
  eng::Statics::RegisterReset("ZQSevenMinigameItemsBootstrap", [] { ZQSevenMinigameItemsBootstrap::instance = nullptr; });
  return true;
}();

struct Names {
  const char* id;
  const char* en;
  const char* ko;
};
constexpr Names kNames[] = {
    {"aed", "Automated external defibrillator", "자동 심장충격기"},
    {"manualdefibrillator", "Manual defibrillator", "수동 제세동기"},
    {"handcrank", "Hand crank charger", "수동 크랭크 충전기"},
    {"antivenom", "Antivenom", "해독제"},
    {"vasopressin", "Vasopressin", "바소프레신"},
    {"amiodarone", "Amiodarone", "아미오다론"},
    {"epinephrine", "Epinephrine", "에피네프린"},
};

Body* BodyOf(Limb* l) { return l ? l->body : nullptr; }

// Like the other drugs, it is used up even when there is no limb or body to act on.
void Antivenom(Limb* l, Item* it) {
  if (Body* b = BodyOf(l)) ZQSevenVenomSystem::ApplyAntivenom(b, 60);
  ZQSevenMinigameItemsBootstrap::Consume(it);
}

void Vasopressin(Limb* l, Item* it) {
  Body* b = BodyOf(l);
  if (auto* m = ZQSevenMedicalSystem::For(b)) {
    // Adds to the current pressure with no upper limit here: 90 over 60 becomes 118 over 78, and a
    // second dose adds the same again.
    m->systolicPressure(m->systolicPressure() + 28);
    m->diastolicPressure(m->diastolicPressure() + 18);
  }
  // A floor, not a dose: 10 rises to 30, while 50 stays.
  if (b) b->adrenaline = std::max(b->adrenaline, 30.0f);
  ZQSevenMinigameItemsBootstrap::Consume(it);
}

void Amiodarone(Limb* l, Item* it) {
  // Takes off 48 and stops at zero: 70 falls to 22, 30 falls to 0.
  if (auto* m = ZQSevenMedicalSystem::For(BodyOf(l))) m->fibrillationProgress(std::max(0.0f, m->fibrillationProgress() - 48));
  ZQSevenMinigameItemsBootstrap::Consume(it);
}

// Ends a cardiac arrest and then sets limits rather than adding: fibrillation is capped at 45 and
// heart rate raised to at least 72, so better values are left as they are. Without a medical
// system the body still gets its adrenaline and consciousness.
void Epinephrine(Limb* l, Item* it) {
  Body* b = BodyOf(l);
  if (auto* m = ZQSevenMedicalSystem::For(b)) {
    m->cardiacArrest(false);
    m->fibrillationProgress(std::min(m->fibrillationProgress(), 45.0f));
    m->heartRate(std::max(m->heartRate(), 72.0f));
  }
  if (b) {
    b->adrenaline = std::max(b->adrenaline, 95.0f);
    b->consciousness = std::max(b->consciousness, 30.0f);
  }
  ZQSevenMinigameItemsBootstrap::Consume(it);
}

// The empty result for other ids is what sends BaseInfo to the device actions.
ItemInfo::UseLimb DrugAction(const std::string& id) {
  if (id == "antivenom") return Antivenom;
  if (id == "vasopressin") return Vasopressin;
  if (id == "amiodarone") return Amiodarone;
  if (id == "epinephrine") return Epinephrine;
  return {};
}

std::unique_ptr<ItemInfo> BaseInfo(const Names& n, bool korean) {
  auto info = std::make_unique<ItemInfo>();
  // The name is fixed when the row is built; a later language change does not alter a row that is
  // already there.
  info->fullName = korean ? n.ko : n.en;
  info->description = ZQPortLocaleV106::L4("New 호환 아이템", "New compatibility item", "New 兼容物品", "New互換アイテム");
  info->category = "medical";
  info->tags = "tool,medical";
  info->value = 55;
  info->weight = 1.2f;
  info->rec = Recognition(7);
  info->slotRotation = 0;
  info->destroyAtZeroCondition = false;
  info->onlyHoldInHands = true;
  info->usableWithLMB = false;
  const std::string id = n.id;
  // The hand crank is used on its own, the other six on a limb, so exactly one of the two use
  // flags is set for each row.
  if (id == "handcrank") {
    info->usable = true;
    info->useAction = ItemActions::For(id).use;
  } else {
    info->usable = false;
    info->usableOnLimb = true;
    ItemInfo::UseLimb action = DrugAction(id);
    info->useLimbAction = action ? action : ItemActions::For(id).useLimb;  // the devices start their minigames
  }
  info->SetTags();
  return info;
}
}  // namespace

void ZQSevenMinigameItemsBootstrap::Install() {
  if (instance) return;
  // An existing object is adopted instead of creating a second one.
  if (auto* existing = eng::Engine::FindObjectOfType<ZQSevenMinigameItemsBootstrap>(true)) {
    instance = existing;
    return;
  }
  eng::GameObject::Create(kObjectName)->AddComponent<ZQSevenMinigameItemsBootstrap>();
}

void ZQSevenMinigameItemsBootstrap::Awake() {
  // A duplicate removes its whole object and leaves the first instance in charge.
  if (instance && instance != this) {
    eng::Engine::Destroy(gameObject());
    return;
  }
  instance = this;
  if (eng::Engine* e = eng::Engine::currentOrNull()) e->DontDestroyOnLoad(gameObject());
}

void ZQSevenMinigameItemsBootstrap::Update() { EnsureRegistered(); }

void ZQSevenMinigameItemsBootstrap::OnDestroy() {
  // The check keeps a dying duplicate from clearing the pointer to the surviving instance.
  if (instance == this) instance = nullptr;
}

void ZQSevenMinigameItemsBootstrap::EnsureRegistered() {
  // An empty catalogue is left empty, so these rows are never its first entries.
  if (Item::GlobalItems.empty()) return;
  const bool korean = ZQLanguageRuntime::IsKorean();
  for (const Names& n : kNames)
    if (!Item::GlobalItems.contains(n.id)) Item::GlobalItems.Add(n.id, BaseInfo(n, korean));
}

bool ZQSevenMinigameItemsBootstrap::IsKnown(const std::string& id) {
  for (const char* known : ItemIds)
    if (eng::EqualsIgnoreCase(id, known)) return true;
  return false;
}

Item* ZQSevenMinigameItemsBootstrap::Spawn(const std::string& id, eng::Vector2 position) {
  EnsureRegistered();
  if (!IsKnown(id)) return nullptr;
  // The item templates carry the pictures, bodies and parts of all seven ids.
  std::string templateId = id;
  // Templates are looked up by the listed spelling: "AED" creates from "aed", while the item keeps
  // "AED" as its id.
  for (const char* known : ItemIds)
    if (eng::EqualsIgnoreCase(id, known)) templateId = known;
  eng::GameObject* go = Utils::Create(templateId, position.x, position.y);
  Item* item = go ? go->GetComponent<Item>() : nullptr;
  if (!item) return nullptr;
  item->id = id;
  item->condition = 1;
  return item;
}

// A null item still gives the cue.
void ZQSevenMinigameItemsBootstrap::Consume(Item* item) {
  body_services::Haptic("Confirm");
  if (item) eng::Engine::Destroy(item->gameObject());
}
