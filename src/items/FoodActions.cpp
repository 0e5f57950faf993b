// Eating and drinking: each food feeds the body through Body::Eat and
// Body::Drink, adds its own side effects, spends itself, plays its sound and
// lets the body comment. Drinks give 100 mL of whatever their container holds.
#include <memory>

#include "body/Body.h"
#include "body/Limb.h"
#include "body/SleepingPills.h"
#include "body/Vomiter.h"
#include "core/Sound.h"
#include "core/Utils.h"
#include "creatures/Talker.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "items/ConsumableActions.h"
#include "items/Item.h"
#include "items/ItemActions.h"
#include "items/ItemPictures.h"
#include "items/NonDescriptCan.h"
#include "player/PlayerCamera.h"
#include "substances/Painkillers.h"
#include "substances/WaterContainerItem.h"

namespace consumable_actions {
namespace {

// The comment a body makes after a meal; None stays silent. The one-letter forms below keep the
// rows of kFoods short.
enum class Remark : uint8_t { None, Good, Mediocre, Bad };
constexpr Remark N = Remark::None, G = Remark::Good, M = Remark::Mediocre, B = Remark::Bad;

void Say(Body* b, Remark r) {
  if (!b->talker) return;
  if (r == Remark::Good) b->talker->EatGood();
  else if (r == Remark::Mediocre) b->talker->EatMediocre();
  else if (r == Remark::Bad) b->talker->EatBad();
}
bool Chance(float p) { return eng::Random::value() < p; }
float Uniform(float a, float b) { return eng::Random::Range(a, b); }
eng::Vector2 PosOf(const eng::Component* c) {
  return c && c->gameObject() ? eng::Vector2(c->gameObject()->transform().position()) : eng::Vector2{};
}
Limb* Head(Body* b) { return b->limb(Body::LimbNum::Head); }
void HeadPain(Body* b, float p) {
  if (Limb* h = Head(b)) h->pain += p;
}
// Adds the component on first use, so callers can raise an amount straight away, and repeated
// doses add up in the same component.
Painkillers* Opiates(Body* b) {
  auto* p = b->GetComponent<Painkillers>();
  return p ? p : b->gameObject()->AddComponent<Painkillers>();
}
void Vomit(Body* b) {
  if (b->vomiter) b->vomiter->Vomit();
}

}  // namespace

void ReplaceItem(Body* b, Item* item, const char* newId) {
  const bool held = b->HoldingItem(item);
  // The slot has to be read before the drop, since afterwards the item is no longer in it. The -1
  // marks an item that was not held, whose replacement stays lying where the old one was.
  const int slot = held ? b->SlotOf(item) : -1;
  if (held) b->DropItem(item);
  const eng::Vector3 p = item->transform().position();
  eng::GameObject* go = Utils::Create(newId, p.x, p.y, item->transform().rotation());
  Item* fresh = go ? go->GetComponent<Item>() : nullptr;
  // The old item is not removed here. The callers bring its condition to zero or below before they
  // call.
  if (fresh && slot >= 0) b->PickUpItem(fresh, slot, false);
}

namespace {

void Bitten(Item* item, const char* picture) {
  // A picture without an entry leaves the whole fruit's sprite. Later bites just set the same
  // picture again.
  if (auto* sr = item->sprite(); sr && ItemPictures::HasEntry(picture)) sr->sprite = ItemPictures::Get(picture);
}

// One row of kFoods, read by EatFood. The rows are filled by position, so a new or moved field
// means changing every row.
struct Food {
  const char* id;
  float hunger, weight;
  int type;
  // False skips Body::Eat entirely, for things such as aquapple that give drink but no meal.
  bool eats;
  float drink, happiness, sickness;
  // Added to the item's condition, so the value is negative. At -0.34 a full item lasts three
  // bites: 1, 0.66, 0.32, -0.02.
  float condition;  // spent per bite; kAll sets it to 0
  const char* sound;
  Remark remark;
  uint8_t rules;
  // Extra effects of this food, or null. It runs after eating and drinking but before the
  // condition is lowered.
  void (*other)(Body*, Item*);
};
// A marker rather than an amount: EatFood compares for equality and then sets the condition to 0
// instead of adding.
constexpr float kAll = -1000;
// Rules: the character that tolerates a food keeps its mood (type 2) or its
// stomach (type 1).
constexpr uint8_t kMoodUnless2 = 1, kSickUnless1 = 2, kRemarkUnless2 = 4, kOnlyWhileLeft = 8;

// id, eat (hunger, weight, type), eats, drink, happiness, sickness, condition, sound, remark, rules, other.
const Food kFoods[] = {
    {"geofruit", 3.5f, 0.1f, 2, true, 5, 0.5f, 0, -0.5f, "eatCrunch", G, 0, [](Body*, Item* i) { Bitten(i, "geofruitBitten"); }},
    {"bread", 9, 0.5f, 0, true, 2, 0, 0, -0.34f, "eatCrunch", N, 0, nullptr},
    {"cake", 8, 1.25f, 0, true, 0, 0.8f, 0, -0.1f, "eatCrunch", G, 0, nullptr},
    {"frigiantfruit", 2.5f, 0.05f, 2, true, 3.5f, 0.5f, 0, -0.5f, "glass", G, 0,
     [](Body* b, Item* i) {
       b->temperature -= 2.5f;
       b->snowAmount += 20;
       Bitten(i, "frigiantfruitbitten");
     }},
    {"popfruit", 4, 0.05f, 2, true, 2.5f, 0.35f, 0, -0.5f, "eatCrunch", G, 0,
     [](Body* b, Item* i) {
       // The draw is centred on zero, so a bite is as likely to lower radiation sickness as to
       // raise it.
       b->radiationSickness += Uniform(-7.5f, 7.5f);
       Bitten(i, "geigefruitbit");
     }},
    {"spicevineleaf", 7, 0.05f, 2, true, 0, 0.2f, 0, kAll, "eatCrunch", N, 0,
     [](Body* b, Item*) {
       b->thirst -= 1.5f;
       b->temperature += 1;
       HeadPain(b, 30);
       b->Scream();
     }},
    {"helluce", 1, 0.1f, 1, true, 0, 0, -11, -0.5f, "eatCrunch", N, 0,
     [](Body* b, Item*) {
       b->temperature += 2;
       b->caffeinated += 30;
       b->hearingLoss -= 8;
       // Scaling removes a fifth of what is there, 10 becoming 8, and cannot push the value below
       // zero as a subtraction could.
       b->internalBleeding *= 0.8f;
     }},
    {"bulbskin", 0, 0, 0, false, 4.5f, 0, 0, -0.34f, "eatFlesh", N, 0,
     [](Body* b, Item*) {
       if (Chance(0.5f)) b->brainHealth -= Uniform(0.25f, 0.7f);
       // Set, not added: eating more does not go beyond 100, and a higher level would be brought
       // down to it.
       b->adrenaline = 100;
     }},
    {"heatfernsponge", 8, 0.15f, 2, true, 0, 0, 2, kAll, "eatFlesh", N, 0, [](Body* b, Item*) { b->septicShock += 5; }},
    {"stonefruitopen", 8, 0.3f, 2, true, 0, 0, 0, -1, "eatFlesh", N, 0, [](Body* b, Item*) { b->thirst -= 5; }},
    {"banana", 9, 0.1f, 2, true, 4, 1, 0, -0.5f, "eatFlesh", G, 0,
     [](Body* b, Item* i) {
       b->radiationSickness += 1;
       Bitten(i, "bananabitten");
     }},
    {"foliagemeal", 18, 0, 2, true, 2, 0, 3, -0.5f, "eatFlesh", N, kSickUnless1, nullptr},
    {"burger", 14, 1.2f, 1, true, 0, 1.5f, 0, -0.334f, "eatFlesh", G, 0, nullptr},
    {"pancake", 10, 1.2f, 0, true, 0, 1.25f, 1.5f, -0.251f, "eatFlesh", G, 0, nullptr},
    {"pizzaslice", 12, 1.2f, 1, true, 0, 1.5f, 0, -0.334f, "eatFlesh", G, 0, nullptr},
    {"bucketofchicken", 10, 2, 1, true, 0, 1.5f, 0, -0.21f, "eatFlesh", G, 0, nullptr},
    {"popcorn", 9, 2, 0, true, 0, 1, 0, -0.21f, "eatCrunch", G, 0, nullptr},
    {"steak", 15, 1.6f, 1, true, 0, 2, 0, -0.334f, "eatFlesh", G, 0, nullptr},
    {"pemmican", 12, 1.35f, 1, true, 0, 0, 0, -0.25f, "eatFlesh", N, 0, nullptr},
    {"cookies", 3, 0.7f, 0, true, 0, 0.85f, 3, -0.1f, "eatCrunch", G, 0, nullptr},
    {"chips", 3, 0.9f, 0, true, 0, 0.7f, 3, -0.1f, "eatCrunch", G, 0, nullptr},
    {"cereal", 6, 0.45f, 0, true, 0, 0, 0, -0.2f, "eatCrunch", N, 0, [](Body* b, Item*) { b->thirst -= 2.5f; }},
    {"dogfood", 6, 0.4f, 0, true, 0, 0, 0, -0.2f, "eatFlesh", N, 0, nullptr},
    {"hardcandy", 1, 0.7f, 0, true, 0, 1, 3, -0.2f, "eatCrunch", G, 0, nullptr},
    {"fleshchunk", 14, 1.2f, 1, true, 0, -0.1f, 0, -0.2f, "eatFlesh", N, 0, nullptr},
    {"candybar", 6, 0.8f, 0, true, 0, 2.5f, 5, -1, "eatCrunch", G, 0, nullptr},
    {"chocolatebar", 7, 0.8f, 0, true, 0, 2.5f, 20, -0.34f, "eatCrunch", G, 0, nullptr},
    {"paprikash", 12, 0.5f, 1, true, 0, 1, 2, -0.5f, "eatFlesh", G, kOnlyWhileLeft, nullptr},
    {"nutrientbar", 12.5f, 0.4f, 0, true, 0, 0, 0, -0.34f, "eatCrunch", N, 0, nullptr},
    {"experimentflesh", 12.5f, 1.5f, 1, true, 0, -6, 16, -1, "eatFlesh", B, kMoodUnless2, nullptr},
    {"animalflesh", 7.5f, 1, 1, true, 0, -0.75f, 4, -1, "eatFlesh", M, kMoodUnless2 | kRemarkUnless2, nullptr},
    {"internalorgans", 15, 3, 1, true, 0, -18, 32, -0.34f, "eatFlesh", B, kMoodUnless2, nullptr},
    {"blobflesh", 6, 0.6f, 1, true, 0, 1, 5, -1, "eatFlesh", N, 0, nullptr},
    {"cactusflesh", 4, 0.6f, 2, true, 0, 1, 0, -1, "eatFlesh", N, 0,
     [](Body* b, Item*) {
       // Changes thirst directly, because this row's drink value is 0 and Body::Drink is therefore
       // not called.
       b->thirst += 4;
       HeadPain(b, 10);
     }},
    {"mushpear", 5, -2.5f, 2, true, 4, -0.8f, 7, -1, "eatFlesh", M, 0, [](Body* b, Item*) { Opiates(b)->opiateAmount += 10; }},
    {"aquapple", 0, 0, 0, false, 7, -1, 0, -1, "eatFlesh", M, kMoodUnless2, nullptr},
    {"bloodsac", 7, 1, 1, true, 7.5f, -1, 15, -1, "eatFlesh", M, 0, nullptr},
    {"venomgland", 2, 0.2f, 1, true, 2, -3, 15, -1, "eatFlesh", B, 0, [](Body* b, Item*) { b->venomTotal += 30; }},
    {"bunchunk", 0, 0, 0, false, 0, -1, 10, -1, "eatFlesh", M, 0,
     [](Body* b, Item*) {
       b->septicShock += 15;
       b->bloodViscosity += 10;
       b->internalBleeding *= 0.85f;
     }},
};

void EatFood(const Food& f, Body* b, Item* item) {
  // For foods with this rule, here paprikash, an emptied item gives nothing more and makes no
  // sound.
  if ((f.rules & kOnlyWhileLeft) && !(item->condition > 0)) return;
  if (f.eats) b->Eat(f.hunger, f.weight, f.type);
  if (f.drink != 0) b->Drink(f.drink);
  // The rule matters for type 2 alone. Experimentflesh takes 6 happiness from the others and none
  // from type 2, who still makes the bad remark because that is governed by a separate rule;
  // animalflesh sets both rules, so type 2 keeps its mood and stays silent.
  if (!((f.rules & kMoodUnless2) && b->charType == 2)) b->happiness += f.happiness;
  // Works the same way for type 1: foliagemeal adds 3 sickness to the others and none to that
  // type.
  if (!((f.rules & kSickUnless1) && b->charType == 1)) b->sicknessAmount += f.sickness;
  if (f.other) f.other(b, item);
  if (f.condition == kAll)
    item->condition = 0;
  else
    item->condition += f.condition;
  Sound::Play(f.sound, PosOf(b));
  if (!((f.rules & kRemarkUnless2) && b->charType == 2)) Say(b, f.remark);
}

// Foliage: bitter and sometimes sickening.
void EatFoliage(Body* b, Item* item, float hunger, float happiness, float chance, float sickMin, float sickMax) {
  b->Eat(hunger, 0, 2);
  b->happiness += happiness;
  // At 0.66 and 10 to 30, foliage adds about 13 sickness per meal on average; the dry kind, at
  // 0.33 and 5 to 20, adds about 4.
  if (Chance(chance)) b->sicknessAmount += Uniform(sickMin, sickMax);
  item->condition -= 1;
  Sound::Play("eatFlesh", PosOf(b));
  Say(b, Remark::Mediocre);
}

void ExposedCore(Body* b, Item* item) {
  b->Eat(12, 1, 0);
  b->Drink(15);
  b->happiness += 1;
  b->energy += 10;
  b->caffeinated += 90;
  b->stimulantMultiplier += 0.35f;
  // Removed outright rather than by lowering its condition. The sounds that follow take their
  // place from the body and do not need the item.
  eng::Engine::Destroy(item->gameObject());
  Sound::Play("glass", PosOf(b));
  Sound::Play("crystalenemylaugh", PosOf(b));
  Say(b, Remark::Good);
}

void CrackStoneFruit(Body* b, Item* item) {
  // More than 30 stamina is required because 30 is paid at once, so the effort cannot bring it to
  // zero. A refusal changes nothing.
  if (!(b->stamina > 30) || b->disfigured) return;
  b->stamina -= 30;
  b->energy -= 5;
  HeadPain(b, 10);
  // This drop comes before ReplaceItem asks whether the fruit is held. If it lets go of the fruit,
  // the opened one appears on the ground instead of in a slot.
  b->DropItem(2);
  Sound::Play("drop", PosOf(b));
  b->eatTime = 0.5f;
  item->condition = 0;
  ReplaceItem(b, item, "stonefruitopen");
}

void MushTail(Body* b, Item* item) {
  item->condition -= 1;
  b->energy = 0;
  b->consciousness = 0;
  b->happiness += 12;
  auto* s = b->GetComponent<SleepingPills>();
  if (!s) s = b->gameObject()->AddComponent<SleepingPills>();
  // An existing component is reused, so a second tail adds another 150 to what is still left of
  // the first.
  s->amount += 150;
  b->sleeping = true;
  Sound::Play("eatFlesh", PosOf(b));
}

void BrownCap(Body* b, Item* item) {
  item->condition -= 1;
  Sound::Play("eatFlesh", PosOf(b));
  // One roll picks exactly one outcome from the ladder of upper limits. The shares are 20% a plain
  // meal, 15% a tasty one, 20% a bad one that fights infection, 10% vomiting, 10% opiates, 24.6%
  // energy and 0.4% a stroke.
  const float r = eng::Random::value() * 100;
  // The weight part is drawn anew for each meal and can be negative, so the same cap may add or
  // take off weight.
  auto eat = [b](float hunger) { b->Eat(hunger, Uniform(-0.5f, 1), 0); };
  if (r < 20) {
    eat(10);
  } else if (r < 35) {
    eat(10);
    Say(b, Remark::Good);
    b->happiness += 2.5f;
  } else if (r < 55) {
    eat(10);
    Say(b, Remark::Bad);
    b->happiness -= 2.5f;
    b->sicknessAmount += Uniform(0, 50);
    b->antibioticImmunityTime = 500;
    // The infection falls by 20 on every limb present, in exchange for the mood and sickness
    // above; empty places in the list are skipped.
    for (Limb* l : b->limbs)
      if (l) l->infectionAmount -= 20;
  } else if (r < 65) {
    eat(7);
    Vomit(b);
  } else if (r < 75) {
    eat(7);
    Opiates(b)->opiateAmount += 35;
  } else if (r < 99.6f) {
    eat(7);
    b->happiness -= 1;
    b->energy += 50;
    Say(b, Remark::Mediocre);
  } else {
    eat(7);
    Say(b, Remark::Bad);
    b->strokeAmount = 0.1f;
  }
  // From here on the rolls are independent of the outcome above and of one another, so several may
  // strike together. About 57% of caps bring none of these seven.
  if (Chance(0.1f)) b->consciousness = 0;
  if (Chance(0.05f)) b->radiationSickness += 15;
  if (Chance(0.05f)) b->energy = 0;
  if (Chance(0.06f)) b->respiratoryRate = 0;
  if (Chance(0.1f)) b->thirst += 20;
  if (Chance(0.1f)) b->thirst -= 20;
  if (Chance(0.08f)) b->temperature += 4.5f;
}

void FungusChunk(Body* b, Item* item) {
  item->condition -= 1;
  Sound::Play("eatFlesh", PosOf(b));
  b->Eat(10, 0.25f, 0);
  using Effect = void (*)(Body*);
  // Pairs of a chance and its effect. They are not shares of one roll and need not add up to 1:
  // the chances sum to about 1.9, which is the average number of effects per chunk.
  static const std::pair<float, Effect> kDraws[] = {
      {0.1f, [](Body* t) { t->consciousness -= 50; }},
      {0.05f, [](Body* t) { t->adrenaline = 100; }},
      {0.025f, [](Body* t) {
         t->attackCooldown = 15;
         // The camera receives the same 15 as the body, so both hold the same cooldown.
         if (PlayerCamera::main) PlayerCamera::main->lastAttackCool = 15;
       }},
      {0.04f, [](Body* t) { t->caffeinated += 300; }},
      {0.04f, [](Body* t) { t->antibioticImmunityTime += 240; }},
      {0.05f, [](Body* t) { t->radiationSickness += 10; }},
      {0.05f, [](Body* t) { t->radiationSickness -= 10; }},
      {0.05f, [](Body* t) { t->energy = 0; }},
      {0.05f, [](Body* t) { t->temporarySlowdown = 0.95f; }},
      {0.035f, [](Body* t) { t->energy = 100; }},
      {0.05f, [](Body* t) { t->respiratoryRate = 0; }},
      {0.05f, [](Body* t) { t->thirst += 20; }},
      {0.05f, [](Body* t) { t->thirst -= 20; }},
      {0.08f, [](Body* t) { t->temperature += 3; }},
      {0.08f, [](Body* t) { t->temperature -= 3; }},
      {0.05f, [](Body* t) { t->sicknessAmount += 20; }},
      {0.05f, [](Body* t) { t->sicknessAmount -= 20; }},
      {0.03f, [](Body* t) { t->septicShock += 10; }},
      {0.03f, [](Body* t) { t->dirtyness += 50; }},
      {0.03f, [](Body* t) { t->dirtyness -= 50; }},
      {0.03f, [](Body* t) { t->bloodOxygen -= 20; }},
      {0.02f, [](Body* t) { t->bloodVolume += 10; }},
      {0.02f, [](Body* t) { t->bloodVolume -= 10; }},
      {0.01f, [](Body* t) { t->brainHealth -= 1; }},
      {0.01f, [](Body* t) { t->brainHealth += 2; }},
      {0.05f, [](Body* t) { t->weightOffset += 2; }},
      {0.05f, [](Body* t) { t->weightOffset -= 2; }},
      {0.05f, [](Body* t) { t->stamina -= 40; }},
      {0.05f, [](Body* t) { t->shock += 5; }},
      {0.025f, [](Body* t) { t->bloodViscosity += 25; }},
      {0.025f, [](Body* t) { t->bloodViscosity -= 25; }},
      {0.03f, [](Body* t) { t->caffeinated += 120; }},
      {0.1f, [](Body* t) { t->stamina += 40; }},
      {0.015f, [](Body* t) {
         if (t->vomiter) t->vomiter->VomitBlood();
       }},
      {0.015f, [](Body* t) { Vomit(t); }},
      {0.04f, [](Body* t) { t->Ragdoll(); }},
      {0.035f, [](Body* t) { t->hunger += Uniform(-30, 30); }},
      {0.03f, [](Body* t) { Opiates(t)->opiateAmount += 30; }},
      {0.03f, [](Body* t) { Opiates(t)->antagonistAmount += 30; }},
      {0.025f, [](Body* t) {
         std::vector<Limb*> limbs;
         // Gathers the limbs that exist, so the random index below cannot land on an empty place.
         // With three limbs it runs from 0 to 2, the upper bound being excluded.
         for (Limb* l : t->limbs)
           if (l) limbs.push_back(l);
         if (!limbs.empty()) limbs[size_t(eng::Random::Range(0, int(limbs.size())))]->pain += 60;
       }},
      {0.03f, [](Body* t) { t->StartRoutine(t->BrainControlReverse()); }},
      {0.1f, [](Body* t) {
         t->happiness += 2.5f;
         Say(t, Remark::Good);
       }},
      {0.1f, [](Body* t) {
         t->happiness -= 1.5f;
         Say(t, Remark::Bad);
       }},
  };
  // Effects run in table order, which matters for those that set a value: if both energy rows hit,
  // the later one wins and energy ends at 100. Opposite additions, such as the two for thirst,
  // cancel out.
  for (auto& [chance, effect] : kDraws)
    if (Chance(chance)) effect(b);
}

void DrinkFrom(Body* b, Item* item) {
  // The container decides what the 100 units do to the body; an item without one does nothing.
  if (auto* wat = item->GetComponent<WaterContainerItem>()) wat->Drink(b, 100, "drink");
}

}  // namespace

void RegisterFood() {
  // The handlers keep a reference to the row. That holds because kFoods lives as long as the
  // program and the loop variable refers to the row itself, not to a copy.
  for (const Food& f : kFoods) {
    std::string id = f.id;
    if (id == "bucketofchicken" || id == "popcorn") {
      const char* empty = id == "popcorn" ? "nopopcorn" : "bucketofnochicken";
      ItemActions::RegisterUse(f.id, [&f, empty](Body* b, Item* it) {
        EatFood(f, b, it);
        // The last portion leaves the empty container behind, in the same slot if it was held. At
        // -0.21 a bite a full bucket goes 0.79, 0.58, 0.37, 0.16, -0.05, so the fifth bite swaps
        // it.
        if (it->condition <= 0) ReplaceItem(b, it, empty);
      });
    } else {
      ItemActions::RegisterUse(f.id, [&f](Body* b, Item* it) { EatFood(f, b, it); });
    }
  }
  ItemActions::RegisterUse("foliage", [](Body* b, Item* it) { EatFoliage(b, it, 5, -2, 0.66f, 10, 30); });
  ItemActions::RegisterUse("redfoliage", [](Body* b, Item* it) { EatFoliage(b, it, 5, -2, 0.66f, 10, 30); });
  ItemActions::RegisterUse("dryfoliage", [](Body* b, Item* it) { EatFoliage(b, it, 6, -1, 0.33f, 5, 20); });
  ItemActions::RegisterUse("exposedcore", ExposedCore);
  ItemActions::RegisterUse("stonefruitclosed", CrackStoneFruit);
  ItemActions::RegisterUse("mushtail", MushTail);
  // Refused by the talker and left as they are: no condition is spent and no meal is counted.
  ItemActions::RegisterUse("droppings", [](Body* b, Item*) {
    if (b->talker) b->talker->RefuseEat();
  });
  ItemActions::RegisterUse("nondescriptcan", [](Body* b, Item* it) {
    // The can has its own eating logic, so none of the kFoods rules or amounts apply to it.
    if (auto* can = it->GetComponent<NonDescriptCan>()) can->Eat(b);
  });
  ItemActions::RegisterUse("browncap", BrownCap);
  ItemActions::RegisterUse("funguschunk", FungusChunk);
  for (const char* id : {"waterbottle", "minibarrel", "milk", "bowlofcereal", "chocolatemilk", "ketchup", "waterjug",
                         "bleach", "energydrink", "coffee", "soup", "sodabottle", "applejuice", "lemonade", "icetea",
                         "sodacan", "alcohol", "craftingbottle", "canteen"})
    ItemActions::RegisterUse(id, DrinkFrom);
}

}  // namespace consumable_actions
