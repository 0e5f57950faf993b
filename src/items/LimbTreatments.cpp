/*
 * Applies treatment items to limbs. Each handler checks whether the treatment fits, changes the
 * limb's and body's values directly and charges the item's condition, or destroys the item when a
 * component on the limb takes its place. RegisterAll ties the handlers to item ids through
 * ItemActions. Bandages work differently: FindBandage gives a table row, and BandageStep applies
 * its effects in proportion to the amount spent.
 */
#include "items/LimbTreatments.h"

#include <array>

#include "body/Body.h"
#include "body/ChilledLimb.h"
#include "body/Limb.h"
#include "body/LimbDressingSprites.h"
#include "body/WoundView.h"
#include "core/CoUtils.h"
#include "core/Sound.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "items/BatteryItem.h"
#include "items/Container.h"
#include "items/Item.h"
#include "items/ItemActions.h"
#include "minigames/SplintLimb.h"
#include "minigames/TourniquetScript.h"
#include "player/PlayerCamera.h"
#include "substances/Painkillers.h"

namespace limb_treatments {
namespace {

constexpr eng::Color Rgb(float r, float g, float b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f}; }
constexpr eng::Color kWhite{1, 1, 1, 1};

// id, minigame colour, sprite first, s = a / divisor, then the per-call changes as multiples of s,
// then the wrap picture and its tint.
const std::array<BandageRow, 9> kBandages{{
    {"bandage", kWhite, true, 12, -60, 45, 30, -20, -20, 0, 0, 0, limb_sprites::kBandageWrap, kWhite},
    {"rippeddressing", {0.9f, 0.9f, 0.9f, 1}, false, 8, -40, 18, 8, -5, -5, 0, 0, 0, limb_sprites::kBandageWrap, kWhite},
    {"bruisekit", Rgb(0, 255, 0), false, 10, -80, 0, 100, -80, 0, 0, 140, 0, limb_sprites::kBandageWrap, Rgb(0, 255, 0)},
    {"analgesicgauze", Rgb(158, 167, 194), false, 15, -300, 50, 20, 0, 0, 0, 0, 28, limb_sprites::kAlginateWrap, Rgb(158, 167, 194)},
    {"alginate", kWhite, false, 15, -80, 72.5f, 125, 0, 0, 800, 0, 0, limb_sprites::kAlginateWrap, kWhite},
    {"rag", Rgb(143, 126, 139), false, 8, -25, 10, 8, -5, -5, 0, 0, 0, limb_sprites::kBandageWrap, Rgb(143, 126, 139)},
    {"sterilizedbandage", {0.5f, 0.5f, 0.5f, 1}, false, 12, -60, 45, 30, -20, -20, 900, 0, 0, limb_sprites::kBandageWrap, Rgb(128, 128, 128)},
    {"plasticbandage", Rgb(97, 150, 204), false, 12, -100, 72, 60, -30, -30, 0, 0, 0, limb_sprites::kBandageWrap, Rgb(97, 150, 204)},
    {"musharm", Rgb(226, 136, 151), false, 2.5f, 0, 10, 8, 0, 0, 0, 0, 0, limb_sprites::kMusharmWrap, kWhite},
}};

// A null component, or one without an object, gives the zero vector.
eng::Vector2 PosOf(const eng::Component* c) {
  return c && c->gameObject() ? eng::Vector2(c->gameObject()->transform().position()) : eng::Vector2{};
}
eng::Vector2 BodyPos(const Limb* l) { return PosOf(l->body ? static_cast<const eng::Component*>(l->body) : l); }
// Also forms part of the timed operations' names, so that limbs with different names get separate
// ones.
std::string LimbName(const Limb* l) { return l->gameObject() ? l->gameObject()->name() : l->fullName; }
bool Prosthetic(const Limb* l) { return l->prostheticInfo.hasProsthetic; }
void Play(const char* clip, eng::Vector2 at) { Sound::Play(clip, at); }

// Reaches the direct neighbours only. The muscle value is added, so a negative one does harm.
void DisinfectConnected(Limb* limb, float seconds, float muscle) {
  for (Limb* c : limb->connectedLimbs) {
    if (!c) continue;
    c->SetDisinfect(seconds);
    c->muscleHealth += muscle;
  }
}

void Suture(Limb* l, Item* item) {
  if (Prosthetic(l)) return;
  if (l->body) l->body->DoGoreSound();
  l->pain += 12.5f;
  l->skinHealAmount += 25;
  // The work runs later, when the limb may be gone, so it holds a handle and tests it instead of
  // keeping the raw pointer.
  CoUtils::DoTimedOp("suture" + LimbName(l), [h = eng::Handle<Limb>(l)] {
    if (h) h->bleedAmount -= 4.5f;
  }, 10);
  item->condition -= 0.51f;
}

void AdhesiveBandage(Limb* l, Item* item) {
  l->bandageSlowAmount += 6;
  l->skinHealAmount += 3;
  l->pain *= 0.9f;
  l->CreateTemporarySprite(limb_sprites::Load(limb_sprites::kAshSprite), 0, kWhite, false, kDressingSpriteSeconds);
  item->condition -= 0.16f;
}

// Cuts boneHealTimer to a quarter, 200 to 50 for instance, at the price of skin, muscle, pain and
// bleeding. A full tool goes from 1 to 0.5 to 0 and is then refused.
void BoneWelder(Limb* l, Item* item) {
  if (Prosthetic(l) || item->condition <= 0) return;
  Play("boneweld", BodyPos(l));
  l->bleedAmount += 5;
  l->skinHealth -= 25;
  l->muscleHealth -= 26;
  l->pain += 30;
  if (l->body) l->body->bloodViscosity += 2;
  l->boneHealTimer *= 0.25f;
  item->condition -= 0.5f;
}

// A full item serves three times: 1, 0.66, 0.32, then just below zero, after which the check
// refuses it. Three uses on one limb leave 0.6 cubed, about 22%, of the bleeding.
void ClottingMush(Limb* l, Item* item) {
  if (Prosthetic(l) || item->condition <= 0) return;
  item->condition -= 0.34f;
  if (l->body) l->body->bloodViscosity += 10;
  l->bleedAmount *= 0.6f;
  Play("goo", BodyPos(l));
}

void ChestDrain(Limb* l, Item* item) {
  // Requires a practically unused item and the limb at index 1 of the body; any other limb is
  // refused without spending it.
  if (item->condition <= 0.99f || !l->body || l->body->limb(1) != l) return;
  if (WoundView::view) WoundView::view->AddImageToLimb(l, limb_sprites::Load(limb_sprites::kInjectionWound), false, nullptr);
  l->bleedAmount += 2;
  l->body->hemothorax -= 35;
  item->condition = 0;
  Play("syringe", BodyPos(l));
}

// Each use takes half of a full pack, so a pack below 0.5 does nothing.
void IcePack(Limb* l, Item* item) {
  if (item->condition < 0.5f) return;
  item->condition -= 0.5f;
  if (l->body) l->body->temperature -= 1;
  // A limb that is already chilled keeps its component and has the 150 restarted, so packs do not
  // add up in time, though each one lowers the body temperature again.
  auto* c = l->GetComponent<ChilledLimb>();
  if (!c) c = l->gameObject()->AddComponent<ChilledLimb>();
  c->timeLeft = c->maxTime = 150;
}

// The use is charged to the battery component, not to the condition here. Bleeding falls to a
// fifth, 10 to 2, for 12 skin health and 45 pain.
void PlasmaCutter(Limb* l, Item* item) {
  if (item->condition <= 0) return;
  if (auto* b = item->GetComponent<BatteryItem>()) b->DrainCharge(0.001f);
  l->skinHealth -= 12;
  l->bleedAmount *= 0.2f;
  l->pain += 45;
  Play("laser", PosOf(l));
}

void SpiceVineLeaf(Limb* l, Item* item) {
  if (item->condition <= 0) return;
  item->condition = 0;
  l->skinHealAmount += 30;
  l->pain += 20;
  l->SetDisinfect(120);
  Play("splint", PosOf(l));
}

// Takes a whole 1 of condition, so any remainder is used up at once. Pain drops to a tenth, 60 to
// 6.
void BulbSkin(Limb* l, Item* item) {
  if (item->condition <= 0) return;
  item->condition -= 1;
  l->bandageSlowAmount += 8;
  l->pain *= 0.1f;
  if (l->body) l->body->adrenaline += 50;
  l->CreateTemporarySprite(limb_sprites::Load(limb_sprites::kMusharmWrap), 0, Rgb(255, 235, 4), true,
                           kDressingSpriteSeconds);
  Play("goo", PosOf(l));
}

void HeatFernSponge(Limb* l, Item* item) {
  if (item->condition <= 0) return;
  item->condition = 0;
  l->pain += 5;
  if (l->body) l->body->septicShock += 8;
  // The reduction grows with the limb's infection speed: a multiplier of 2 removes 10.
  l->infectionAmount -= 5 * l->infectionSpeedMult;
  l->SetDisinfect(280);
  Play("goo", PosOf(l));
}

void GlowPlantFruit(Limb* l, Item* item) {
  l->skinHealth -= 1;
  l->muscleHealth -= 4;
  l->pain += 10;
  l->SetDisinfect(220);
  // Connected limbs get a shorter disinfection than the treated one, 100 against 220, and lose 3
  // muscle health each.
  DisinfectConnected(l, 100, -3);
  item->condition -= 1;
  Play("goo", PosOf(l));
}

void AntisepticMush(Limb* l, Item* item) {
  l->pain += 10;
  l->SetDisinfect(600);
  DisinfectConnected(l, 500, 0);
  item->condition -= 1;
  Play("goo", PosOf(l));
}

void RoseLight(Limb* l, Item* item) {
  // Spent before the infection test, so using it on an uninfected limb still consumes it.
  item->condition = 0;
  if (!l->infected) return;
  if (PlayerCamera* pc = PlayerCamera::main; pc && l->body) {
    // showInfection runs parallel to the body's limbs, so the limb's index there is the one to
    // switch on.
    for (size_t i = 0; i < l->body->limbs.size(); ++i)
      if (l->body->limbs[i] == l) pc->showInfection[i] = true;
  }
  Play("goo", PosOf(l));
}

// Turns the item into a component on the limb. The head, vital limbs and limbs already splinted
// are refused, and the item is kept then.
void Splint(Limb* l, Item* item, float lossPerMinute, float angle) {
  if (l->isHead || l->isVital || l->GetComponent<SplintLimb>()) return;
  Play("splint", BodyPos(l));
  auto* s = l->gameObject()->AddComponent<SplintLimb>();
  // The splint keeps its own copy of the id and condition, because the item object is destroyed
  // below.
  s->conditionLossMinute = lossPerMinute;
  s->condition = item->condition;
  s->item = item->id;
  const eng::SpriteRenderer* own = item->sprite();
  // The callback is true once the limb no longer has a SplintLimb, which ties the sprite to the
  // splint.
  l->CreateTemporarySprite(own ? own->sprite : nullptr, angle, std::nullopt, false, kDressingSpriteSeconds,
                           [](Limb* limb) { return !limb->GetComponent<SplintLimb>(); });
  eng::Engine::Destroy(item->gameObject());
}

void Tourniquet(Limb* l, Item* item) {
  // Refuses the limb at index 2 of the body besides prosthetic and vital ones, and a second
  // tourniquet on the same limb.
  if (Prosthetic(l) || l->isVital || (l->body && l->body->limb(2) == l) || l->GetComponent<TourniquetScript>())
    return;
  // Charged before the copy, so a full tourniquet starts on the limb at 0.875. The component then
  // carries the condition on, as the item is destroyed.
  item->condition -= 0.125f;
  l->gameObject()->AddComponent<TourniquetScript>()->condition = item->condition;
  eng::Engine::Destroy(item->gameObject());
}

// Works on the head only and needs at least three items in the tool's container.
void FleshRebuilder(Limb* l, Item* item) {
  if (!l->isHead || !l->body) return;
  auto* c = item->GetComponent<Container>();
  if (!c || c->GetActualItemCount() < 3) return;
  eng::Transform& t = item->gameObject()->transform();
  // Every item lying directly inside is used up, even when there are more than three.
  for (int i = 0; i < t.childCount(); ++i)
    if (auto* inner = t.GetChild(i)->gameObject()->GetComponent<Item>()) inner->condition = 0;
  Body* b = l->body;
  b->DoGoreSound();
  // Repairs one thing per use in a fixed order: both eyes, disfigurement, then a single eye. Only
  // with none of these set are the head's skin and muscle restored to 100, and that leaves it
  // infected at 50.
  if (b->bothEyesGone) {
    b->bothEyesGone = false;
  } else if (b->disfigured) {
    b->disfigured = false;
  } else if (b->eyeGone) {
    b->eyeGone = false;
  } else {
    l->infected = true;
    l->skinHealth = l->muscleHealth = 100;
    l->infectionAmount = 50;
  }
}

// Used on the body, not on a limb. Wetness is halved, 80 to 40, for 0.05 of condition.
void Rag(Body* b, Item* item) {
  item->condition -= 0.05f;
  b->wetness *= 0.5f;
  Play("splint", PosOf(item));
}

}  // namespace

// The pointer leads into the static table and so stays valid; null means the id is not a bandage.
const BandageRow* FindBandage(const std::string& id) {
  for (const BandageRow& r : kBandages)
    if (id == r.id) return &r;
  return nullptr;
}

// Applies one portion of a bandage. With a divisor of 12, an `a` of 0.6 gives s = 0.05: the item
// loses 0.05 and a pain entry of -60 takes off 3. Portions adding up to the divisor use up a full
// item and deliver the row's full values. The item may be null, the limb may not.
void BandageStep(const BandageRow& row, Limb* limb, Item* item, float a) {
  const float s = a / row.divisor;
  if (item) item->condition -= s;
  limb->pain += row.pain * s;
  limb->bandageSlowAmount += row.bandageSlow * s;
  limb->skinHealAmount += row.skinHeal * s;
  limb->dislocationTimer += row.dislocation * s;
  limb->boneHealTimer += row.boneHeal * s;
  if (row.disinfectionAdd > 0) limb->disinfectionTime += row.disinfectionAdd * s;
  // The duration scales with the portion: 140 with s = 0.1 runs for 14. The handle covers a limb
  // that is destroyed meanwhile.
  if (row.muscleOpSeconds > 0)
    CoUtils::DoTimedOp("bruisekit" + LimbName(limb), [h = eng::Handle<Limb>(limb)] {
      if (h) h->muscleHealth += 1;
    }, row.muscleOpSeconds * s);
  if (row.opiate > 0 && limb->body) {
    // One Painkillers component serves the whole body; it is added at the first need and later
    // portions add to its amount.
    auto* p = limb->body->GetComponent<Painkillers>();
    if (!p) p = limb->body->gameObject()->AddComponent<Painkillers>();
    p->opiateAmount += row.opiate * s;
  }
}

// Has to run before Item::SetupItems, since the catalogue records take their actions from
// ItemActions as they are built.
void RegisterAll() {
  RegisterDressings();
  RegisterLimbMinigameTools();
  ItemActions::RegisterUseLimb("medicalsuture", Suture);
  ItemActions::RegisterUseLimb("adhesivebandage", AdhesiveBandage);
  ItemActions::RegisterUseLimb("boneweldingtool", BoneWelder);
  ItemActions::RegisterUseLimb("clottingmush", ClottingMush);
  ItemActions::RegisterUseLimb("chestdrain", ChestDrain);
  ItemActions::RegisterUseLimb("icepack", IcePack);
  ItemActions::RegisterUseLimb("plasmacutter", PlasmaCutter);
  ItemActions::RegisterUseLimb("spicevineleaf", SpiceVineLeaf);
  ItemActions::RegisterUseLimb("bulbskin", BulbSkin);
  ItemActions::RegisterUseLimb("heatfernsponge", HeatFernSponge);
  ItemActions::RegisterUseLimb("glowplantfruit", GlowPlantFruit);
  ItemActions::RegisterUseLimb("antisepticmush", AntisepticMush);
  ItemActions::RegisterUseLimb("roselight", RoseLight);
  // Both splints share one handler and differ in wear and picture angle: the carcass splint gets
  // 0.036 per minute against 0.015, 2.4 times as much.
  ItemActions::RegisterUseLimb("splint", [](Limb* l, Item* it) { Splint(l, it, 0.015f, -90); });
  ItemActions::RegisterUseLimb("carcasssplint", [](Limb* l, Item* it) { Splint(l, it, 0.036f, 0); });
  ItemActions::RegisterUseLimb("tourniquet", Tourniquet);
  ItemActions::RegisterUseLimb("minifleshrebuilder", FleshRebuilder);
  // Registered as a body use, unlike the handlers above, so it receives the Body in place of a
  // limb.
  ItemActions::RegisterUse("rag", Rag);
}

}  // namespace limb_treatments
