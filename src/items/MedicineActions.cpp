// Medicine carried by a liquid: the container only decides how much goes
// where (a syringe through its minigame, an injector at once, a cream onto the
// skin, a pill swallowed); the liquid's own effect does the rest.
#include <memory>

#include "body/Body.h"
#include "body/BodyServices.h"
#include "body/Limb.h"
#include "body/MindwipeScript.h"
#include "body/Vomiter.h"
#include "body/WoundView.h"
#include "body/WoundViewPictures.h"
#include "core/Sound.h"
#include "creatures/Talker.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "items/ConsumableActions.h"
#include "items/Item.h"
#include "items/ItemActions.h"
#include "minigames/MinigameBase.h"
#include "minigames/SyringeMinigame.h"
#include "substances/Painkillers.h"
#include "substances/WaterContainerItem.h"

namespace consumable_actions {
namespace {

// A null component, or one without an object, gives the origin.
eng::Vector2 PosOf(const eng::Component* c) {
  return c && c->gameObject() ? eng::Vector2(c->gameObject()->transform().position()) : eng::Vector2{};
}
// A limb without a body plays the sound at its own position instead.
void PlayAtBody(const char* clip, const Limb* l) { Sound::Play(clip, PosOf(l->body ? (const eng::Component*)l->body : l)); }
bool Prosthetic(const Limb* l) { return l->prostheticInfo.hasProsthetic; }
WaterContainerItem* Liquid(Item* it) { return it ? it->GetComponent<WaterContainerItem>() : nullptr; }

// Without a wound view the mark is simply left out; the callers carry on with the dose.
void InjectionMark(Limb* limb) {
  if (WoundView::view) WoundView::view->AddImageToLimb(limb, wound_pictures::InjectionWound(), false, nullptr);
}

// Syringes: the minigame calls back each frame with depth x frame time; k mL
// go in per second at full depth.
void StartSyringe(Limb* limb, Item* item, float k) {
  // No minigame starts when the item has no liquid container or there is no minigame host, so the
  // use then has no effect.
  WaterContainerItem* wat = Liquid(item);
  if (!MinigameBase::main || !wat) return;
  struct Capture {
    eng::Handle<Limb> limb;
    eng::Handle<WaterContainerItem> wat;
  };
  // The callback runs on later frames, when the limb or the container may be gone. It therefore
  // keeps handles instead of raw pointers and tests both before each dose.
  auto cap = std::make_shared<Capture>(Capture{limb, wat});
  auto onUse = [cap, k](float a) {
    if (cap->limb && cap->wat) cap->wat->Inject(cap->limb.get(), k * a);
  };
  MinigameBase::main->StartMinigame(std::make_unique<SyringeMinigame>(onUse, limb, wat->AverageColor()), item);
}

// One row for each injector that gives its whole dose in a single call, with no minigame.
struct Injector {
  const char* id;
  bool refusesProsthesis;
  bool mark;  // mark, injection, then sound; else sound, then injection
  float ml;
};
// Only the antiserum row accepts a prosthetic limb. The rows have static storage, which lets the
// registered actions keep references to them.
constexpr Injector kInjectors[] = {
    {"antiserum", false, false, 50},       {"bloodcoagulant", true, false, 33.334f},
    {"combatpen", true, false, 100},       {"streptokinase", true, false, 33.334f},
    {"bloodbag", true, true, 375},         {"bloodbaghuman", true, true, 375},
};

// A refused prosthesis returns before the mark, the sound and the dose, so nothing is used up.
void Inject(const Injector& r, Limb* limb, Item* item) {
  WaterContainerItem* wat = Liquid(item);
  if (!wat || (r.refusesProsthesis && Prosthetic(limb))) return;
  if (r.mark) {
    InjectionMark(limb);
    wat->Inject(limb, r.ml);
    PlayAtBody("syringe", limb);
  } else {
    PlayAtBody("syringe", limb);
    wat->Inject(limb, r.ml);
  }
}

// The serum injectors need 24 mL of their serum; otherwise only the mark and the sound.
void SerumInjector(Limb* limb, Item* item, bool full) {
  WaterContainerItem* wat = Liquid(item);
  if (!wat || Prosthetic(limb)) return;
  InjectionMark(limb);
  PlayAtBody("syringe", limb);
  // 24 is enough although 25 is asked for below, so a container holding 24.5 still gives the whole
  // effect. With less, the serum stays where it is.
  if (wat->AmountOf("lrdserum") < 24) return;
  // The serum is drained here and not handed to WaterContainerItem::Inject; what it does to the
  // body is written out in the lines that follow. The body is optional for them: a limb without
  // one still gets its own share.
  wat->Drain(wat->CalculateDrainSingleLiquid("lrdserum", 25));
  Body* b = limb->body;
  limb->muscleHealth += 50;
  if (b) b->caffeinated += 60;
  // The reduction scales with the limb's infection speed: a multiplier of 2 takes off 20 instead
  // of 10.
  limb->infectionAmount -= 10 * limb->infectionSpeedMult;
  limb->SetDisinfect(full ? 600 : 400);
  if (b) b->adrenaline += full ? 90 : 60;
  if (full) limb->bleedAmount *= 0.7f;
  if (full && b) {
    // An existing Painkillers component is reused, so repeated doses add up in one place.
    auto* p = b->GetComponent<Painkillers>();
    if (!p) p = b->gameObject()->AddComponent<Painkillers>();
    p->opiateAmount += 10;
  }
  if (b) {
    // Moves venomTotal 12 towards zero from either side without crossing it: 30 becomes 18, 8
    // becomes 0 and -5 becomes 0.
    const float v = b->venomTotal;
    b->venomTotal = v > 0 ? std::max(0.0f, v - 12) : std::min(0.0f, v + 12);
  }
  // Directly connected limbs get a weaker version of the treatment. Prosthetic ones are skipped,
  // and only the full serum slows their bleeding.
  for (Limb* c : limb->connectedLimbs) {
    if (!c || Prosthetic(c)) continue;
    c->muscleHealth += 40;
    c->infectionAmount -= 5 * c->infectionSpeedMult;
    c->SetDisinfect(300);
    if (full) c->bleedAmount *= 0.85f;
  }
  // Internal bleeding is eased only by an injection into the upper torso: a value of 20 drops to 9
  // with the full serum and to 15 with the makeshift one.
  if (b && limb == b->limb(Body::LimbNum::UpTorso)) b->internalBleeding *= full ? 0.45f : 0.75f;
}

// Applies ml through ApplyToLimb, with no check for a prosthesis here. Only the spray variants
// make a sound at this point.
void Cream(Limb* limb, Item* item, float ml, bool spray) {
  WaterContainerItem* wat = Liquid(item);
  if (!wat) return;
  if (spray) Sound::Play("spray", PosOf(limb));
  wat->ApplyToLimb(limb, ml);
}

// The amount is what one use asks the container to give through Drink, and the sound is passed
// along with it.
struct Swallowed {
  const char* id;
  float ml;
  const char* sound;
};
constexpr Swallowed kSwallowed[] = {
    {"naltrexone", 20, "pills"},        {"painkillers", 10, "pills"},   {"braingrow", 20, "pills"},
    {"antidepressants", 20, "pills"},   {"antibiotics", 20, "pills"},   {"antirad", 20, "pills"},
    {"sleepingpills", 5, "pills"},      {"sodiumnitroprusside", 50, "drink"}, {"vasopressin", 50, "drink"},
    {"amiodarone", 50, "drink"},        {"keratinbooster", 50, "drink"}, {"saline", 100, "drink"},
    {"ringersolution", 100, "drink"},
};

void MindWipe(Body* b, Item* item) {
  WaterContainerItem* wat = Liquid(item);
  if (!wat) return;
  // All four conditions must hold for the refusal: a happiness above -50, a brain health above 90,
  // a low stroke value and actual mindwipe in the container. The character then only speaks and
  // nothing is drunk. If one of them fails, for example at a brain health of 85, the 60 mL go
  // down.
  if (wat->HasLiquid("mindwipe") && b->totalHappiness() > -50 && b->brainHealth > 90 && b->strokeAmount < 5) {
    if (b->talker) b->talker->Talk("...", nullptr, false, true);
    return;
  }
  wat->Drink(b, 60, "drink");
}

void DrawBlood(Body* b, Item* item) {
  WaterContainerItem* wat = Liquid(item);
  Limb* torso = b->limb(Body::LimbNum::UpTorso);
  if (!wat || !torso || b->bloodVolume < -50) return;
  InjectionMark(torso);
  // The bag is filled up in one go: 375 mL of free space takes 15 from bloodVolume. A full bag
  // takes nothing, though the mark and the sound still come.
  const float amount = wat->SpaceLeft();
  b->bloodVolume -= amount / 25;
  Sound::Play("syringe", PosOf(b));
  wat->AddLiquid("blood", amount);
}

// A first dose only brings gains, unless brain growth sickness is already present. A later dose
// applies the penalties first and then the same gains, so brainHealth ends 20 lower (-30, then
// +10). The speed factors multiply up: two doses give 1.25 x 1.25 = 1.5625 times maxSpeed.
void NeuralBooster(Body* b, Item* item) {
  if (item->condition <= 0) return;
  // Taken before anything touches the body, because the field is set to 1200 further down and
  // would then always look positive.
  const float grewBefore = b->brainGrowSickness;
  if (b->usedNeuralBooster) {
    b->sicknessAmount += 100;
    b->brainHealth -= 30;
    b->internalBleeding += 100;
    b->shock = 10;
    b->Ragdoll();
    if (b->vomiter) b->vomiter->Vomit();
    b->temperature += 5;
    b->happiness -= 10;
    b->RemoveEye();
    b->RemoveEye();
    for (Limb* l : b->limbs)
      if (l && !Prosthetic(l)) l->muscleHealth *= 0.2f;
  }
  b->maxSpeed *= 1.25f;
  b->moveForce *= 1.25f;
  b->brainHealth += 10;
  b->strokeAmount = 0;
  b->usedNeuralBooster = true;
  b->jumpSpeed *= 1.2f;
  b->happiness += 20;
  // Sickness left from earlier brain growth adds a MindwipeScript, at most one on the body.
  if (grewBefore > 0) {
    b->shock = 10;
    b->Ragdoll();
    if (!b->GetComponent<MindwipeScript>()) b->gameObject()->AddComponent<MindwipeScript>();
  }
  b->brainGrowSickness = 1200;
  if (b->talker) b->talker->EatGood();
  b->caffeinated += 600;
  Sound::Play("pills", PosOf(b));
  // Spends the item; the condition test at the top then refuses another use.
  item->condition = 0;
  body_services::Achievement("NEURALENHANCEMENT");
}

}  // namespace

// The id decides both the action and its dose. Limb actions and plain use actions are registered
// separately, which lets the blood bags have both: used on a limb they give blood, used plainly
// they draw it.
void RegisterMedicine() {
  constexpr std::pair<const char*, float> kSyringes[] = {
      {"morphine", 100}, {"syringe", 100},     {"opium", 100},  {"heroin", 150},         {"naloxone", 100},
      {"fentanyl", 100}, {"ceftriaxone", 100}, {"saline", 80},  {"ringersolution", 80},
  };
  // k is copied into the action because this table is local and gone after registration. The two
  // loops below may capture references, since their tables are static.
  for (auto [id, k] : kSyringes)
    ItemActions::RegisterUseLimb(id, [k = k](Limb* l, Item* it) { StartSyringe(l, it, k); });
  for (const Injector& r : kInjectors)
    ItemActions::RegisterUseLimb(r.id, [&r](Limb* l, Item* it) { Inject(r, l, it); });
  ItemActions::RegisterUseLimb("makeshiftlrd", [](Limb* l, Item* it) { SerumInjector(l, it, false); });
  ItemActions::RegisterUseLimb("lrd", [](Limb* l, Item* it) { SerumInjector(l, it, true); });
  ItemActions::RegisterUseLimb("paincream", [](Limb* l, Item* it) { Cream(l, it, 10, false); });
  ItemActions::RegisterUseLimb("woundglue", [](Limb* l, Item* it) { Cream(l, it, 20, false); });
  ItemActions::RegisterUseLimb("disinfectant", [](Limb* l, Item* it) { Cream(l, it, 10, true); });
  ItemActions::RegisterUseLimb("spraybottle", [](Limb* l, Item* it) { Cream(l, it, 10, true); });
  for (const Swallowed& r : kSwallowed)
    ItemActions::RegisterUse(r.id, [&r](Body* b, Item* it) {
      if (auto* wat = Liquid(it)) wat->Drink(b, r.ml, r.sound);
    });
  ItemActions::RegisterUse("mindwipe", MindWipe);
  ItemActions::RegisterUse("bloodbag", DrawBlood);
  ItemActions::RegisterUse("bloodbaghuman", DrawBlood);
  ItemActions::RegisterUse("neuralbooster", NeuralBooster);
}

}  // namespace consumable_actions
