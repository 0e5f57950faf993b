/*
 * Turns table rows into actions on a limb, keyed by item id. RegisterAll hands ItemActions a
 * callback for each row and blade, and using such an item on a limb then runs Fit,
 * Item::TryProsthesisRepair, Item::DoAmputate or Defibrillator. Fit changes the limb at once,
 * while repair and the defibrillators start a minigame through a hook in TreatmentMinigames and do
 * nothing when that hook is empty. Amputation takes either path, depending on whether the limb is
 * already fitted.
 */
#include "items/ProsthesisActions.h"

#include <array>
#include <cmath>

#include "body/Body.h"
#include "body/BodyServices.h"
#include "body/Limb.h"
#include "core/Locale.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "items/BatteryItem.h"
#include "items/Item.h"
#include "items/ItemActions.h"
#include "minigames/TreatmentMinigames.h"

namespace prosthesis_actions {
namespace {

struct ProsthesisRow {
  const char* id;
  float forceChange, armorChange;
  const char* destroyItem;
  const char* appearancePath;
  int maxHoles;
  float r, g, b;
  int requiredInt;
};

// The order matters in one place: Item::PegLimbInfo takes row 0, so the peglimb must stay first.
const std::array<ProsthesisRow, 3> kProstheses{{
    {"peglimb", -0.55f, -0.1f, "woodscraps", "Sprites/peglimboverlay", 10, 0.412f, 0.231f, 0.174f, 7},
    {"steelprosthesis", 0, 0.2f, "scrapmetal", "Sprites/steelprosthesisoverlay", 15, 0.5f, 0.5f, 0.5f, 10},
    {"peo", 0.25f, 0.6f, "titaniumsheet", "Sprites/peooverlay", 20, 0.361f, 0.729f, 0.729f, 14},
}};

struct RepairRow {
  const char* id;
  int patches;
  const char* prosthesis;
};

// The patches value goes to the repair minigame as its hole count. The prosthesis value is
// compared with the itemId stored on the limb, so it has to equal an id in kProstheses.
const std::array<RepairRow, 11> kRepairs{{
    {"scrapmetal", 16, "steelprosthesis"},
    {"scrapcube", 16, "steelprosthesis"},
    {"scrappanel", 2, "steelprosthesis"},
    {"scraptube", 6, "steelprosthesis"},
    {"woodscraps", 10, "peglimb"},
    {"woodcube", 10, "peglimb"},
    {"woodpanel", 1, "peglimb"},
    {"stick", 4, "peglimb"},
    {"titaniumslab", 50, "peo"},
    {"titaniumsheet", 10, "peo"},
    {"titaniumrod", 25, "peo"},
}};

constexpr std::array<const char*, 7> kBlades{"machete",   "titaniummachete",    "crudecleaver", "sickle",
                                             "claws",     "titaniummultitool", "flimsyknife"};

// Copies what the limb keeps once fitted; requiredInt stays behind because it only concerns the
// attempt itself.
Limb::ProstheticInfo InfoOf(const ProsthesisRow& r) {
  Limb::ProstheticInfo p;
  p.hasProsthetic = true;
  p.itemId = r.id;
  p.forceChange = r.forceChange;
  p.armorChange = r.armorChange;
  p.destroyItem = r.destroyItem;
  p.appearancePath = r.appearancePath;
  p.maxHoles = r.maxHoles;
  p.r = r.r, p.g = r.g, p.b = r.b;
  return p;
}

void Alert(const std::string& text) { body_services::Alert(text, false); }

// The prosthesis goes on a torso limb: the upper torso for an arm, the lower
// for a leg, and is fitted to the first lost limb joined to it.
void Fit(const ProsthesisRow& row, Limb* chosen, Item* item) {
  if (!chosen || !item) return;
  if (!chosen->isAbdomen && !chosen->isVital) return Alert(Locale::GetOther("alertprosthesisbody"));
  Limb* lost = nullptr;
  for (Limb* c : chosen->connectedLimbs)
    if (c && c->dismembered) {
      lost = c;
      break;
    }
  if (!lost) return Alert(Locale::GetOther(chosen->isVital ? "alertprosthesisarm" : "alertprosthesisleg"));
  Body* body = chosen->body;
  const int intelligence = body ? body->skills.INT : 0;
  const float r = static_cast<float>(row.requiredInt);
  // At or above the required intelligence the fitting cannot fail. Below it, success has a chance
  // of intelligence / required * 0.4: for the peglimb (7), an intelligence of 5 gives 5 / 7 * 0.4,
  // about 0.29, so roughly 71 of 100 tries fail. A limb without a body counts as intelligence 0.
  if (intelligence <= row.requiredInt - 1 && eng::Random::value() > intelligence / r * 0.4f) {
    if (body) body->DoGoreSound();
    // A failed try hurts the torso limb that was chosen, not the lost one, and returns before the
    // item is destroyed, so it can be tried again.
    chosen->pain += 10;
    chosen->skinHealth -= 8;
    chosen->muscleHealth -= 5;
    chosen->bleedAmount += 2;
    std::string text = Locale::GetOther("alertprosthesisfail");
    if (size_t at = text.find("<>"); at != std::string::npos) text.replace(at, 2, std::to_string(row.requiredInt));
    return Alert(text);
  }
  lost->AttachProsthetic(InfoOf(row), false);
  eng::Engine::Destroy(item->gameObject());
}

void Defibrillator(Limb* limb, Item* item, bool automatic) {
  if (!limb || !item) return;
  auto* battery = item->GetComponent<BatteryItem>();
  if (!battery) return;
  // The automatic kind needs at least kAedMinCharge, with exactly 0.05 being enough; the manual
  // kind starts on whatever hasCharge accepts.
  if (automatic ? battery->GetCharge() < kAedMinCharge : !battery->hasCharge()) return;
  auto& make = automatic ? TreatmentMinigames::aed : TreatmentMinigames::manualDefib;
  if (make) TreatmentMinigames::Start(make(limb), item);
}

}  // namespace

int RequiredIntelligence(const std::string& prosthesisId) {
  for (const ProsthesisRow& r : kProstheses)
    if (prosthesisId == r.id) return r.requiredInt;
  return 0;
}

void RegisterAll() {
  // The callbacks keep references to the rows. That holds because the tables have static storage
  // and outlive any call; a local table here would leave them dangling.
  for (const ProsthesisRow& row : kProstheses)
    ItemActions::RegisterUseLimb(row.id, [&row](Limb* l, Item* it) { Fit(row, l, it); });
  for (const RepairRow& row : kRepairs)
    ItemActions::RegisterUseLimb(row.id, [&row](Limb* l, Item* it) {
      Item::TryProsthesisRepair(it, l, row.patches, row.prosthesis);
    });
  for (const char* id : kBlades) ItemActions::RegisterUseLimb(id, [](Limb* l, Item* it) { Item::DoAmputate(it, l); });
  ItemActions::RegisterUseLimb("manualdefibrillator", [](Limb* l, Item* it) { Defibrillator(l, it, false); });
  ItemActions::RegisterUseLimb("aed", [](Limb* l, Item* it) { Defibrillator(l, it, true); });
}

}  // namespace prosthesis_actions

Limb::ProstheticInfo Item::PegLimbInfo() { return prosthesis_actions::InfoOf(prosthesis_actions::kProstheses[0]); }

void Item::TryProsthesisRepair(Item* item, Limb* limb, int holeCount, const std::string& prosthesisType) {
  // Repair needs a fitted limb that is not dislocated and has muscleHealth below 99, so a nearly
  // whole prosthesis does not start the minigame.
  if (!item || !limb || !limb->fitted() || limb->dislocated || limb->muscleHealth >= 99) return;
  if (limb->prostheticInfo.itemId != prosthesisType) return;
  if (TreatmentMinigames::prosthesisRepair)
    TreatmentMinigames::Start(TreatmentMinigames::prosthesisRepair(limb, holeCount), item);
}

void Item::DoAmputate(Item* item, Limb* limb) {
  if (!limb || !limb->body) return;
  const Body& b = *limb->body;
  int index = -1;
  for (size_t i = 0; i < b.limbs.size(); ++i)
    if (b.limbs[i] == limb) index = static_cast<int>(i);
  // Refuses the first three limbs of the body, and also a limb missing from its body's list, for
  // which index is still -1.
  if (index < 3) return;
  if (!limb->fitted()) {
    if (TreatmentMinigames::amputation) TreatmentMinigames::Start(TreatmentMinigames::amputation(limb), item);
    return;
  }
  // A fitted limb comes off at once without the minigame, and the bleedAmount of each limb joined
  // to it is then lowered by 10.
  limb->Dismember();
  for (Limb* c : limb->connectedLimbs)
    if (c) c->bleedAmount -= 10;
}
