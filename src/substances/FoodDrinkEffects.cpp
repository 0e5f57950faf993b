// The drink effects of the foods, drinks, world fluids and household liquids.
// Every number scales with the dose over its row's unit unless it is flat.
#include "items/Item.h"
#include "substances/LiquidEffectKit.h"

namespace liquid_effects {
namespace {

// One table row, applied by DrinkPlain. The rows in kPlain fill these fields by position, so a
// field added or moved here shifts each later number in a row unless the table changes with it.
struct Plain {
  const char* id;
  float unit;  // millilitres the row's numbers are given for
  float thirst;
  // With hunger at 0 no meal is registered at all, so weight and foodType in such a row have no
  // effect.
  float hunger, weight;  // eaten when hunger is not 0
  int foodType;
  float temperature, happiness, sickness;
  float stamina, energy, weightOffset, caffeinated, dirtyness;
  Remark remark;
  bool burp;
};

// N makes Say do nothing; the other three pick the drinker's spoken reaction.
constexpr Remark N = Remark::None, G = Remark::Good, M = Remark::Mediocre, B = Remark::Bad;

// id, unit, thirst, eat (hunger, weight, type), temperature, happiness, sickness,
// stamina, energy, weightOffset, caffeinated, dirtyness, remark, burp.
const Plain kPlain[] = {
    {"water", 1000, 90, 0, 0, 0, -2.5f, 0, 0, 0, 0, 0, 0, 0, N, false},
    {"carbonatedwater", 1000, 90, 0, 0, 0, -2.5f, 8, 0, 0, 0, 0, 0, 0, N, true},
    {"lrdserum", 1000, 0, 0, 0, 0, 0, 0, 50, 0, 0, 0, 0, 0, B, false},
    {"ketchup", 1000, 60, 80, 10, 0, 0, -25, 50, 0, 0, 0, 0, 0, M, false},
    {"milk", 1000, 90, 30, 4, 0, -2.5f, 5, 0, 0, 0, 0, 0, 0, N, false},
    {"applejuice", 1000, 90, 0, 0, 0, -3, 10, 0, 0, 0, 1, 0, 0, G, false},
    {"orangejuice", 100, 9, 0, 0, 0, -0.1f, -1.5f, -2.5f, 0, 0, 0.07f, 0, 0, B, false},
    {"lemonade", 1000, 90, 0, 0, 0, -3, 12, 0, 0, 0, 2, 0, 0, G, false},
    {"urine", 1000, 70, 0, 0, 0, -3, -25, 75, 0, 0, 0, 0, 0, B, false},
    {"icetea", 1000, 90, 0, 0, 0, -3, 14, 35, 0, 0, 4, 0, 0, G, false},
    {"soup", 1000, 90, 100, 5, 1, 0, 10, 0, 0, 0, 0, 0, 0, N, false},
    {"cereal", 1000, 75, 60, 4, 0, -2.5f, 15, 0, 0, 0, 0, 0, 0, G, false},
    {"coffee", 1000, 120, 0, 0, 0, 0, 25, 150, 250, 150, 1, 3500, 0, G, false},
    {"energydrink", 1000, 90, 0, 0, 0, 0, 25, 200, 250, 200, 4, 4000, 0, G, false},
    {"sportsdrink", 100, 13, 0, 0, 0, 0, 0.5f, 2, 25, 10, 1, 0, 0, G, false},
    {"soda", 1000, 90, 0, 0, 0, -3, 15, 50, 40, 40, 4, 800, 0, G, false},
    {"oliveoil", 100, 3, 8, 2, 0, 0, -1, 12, 0, 0, 0, 0, 5, M, false},
    {"yogurt", 100, 4, 9, 0.4f, 0, -0.15f, 0.2f, 1, 0, 0, 0, 0, 0, N, false},
    {"alcohol", 1000, 75, 0, 0, 0, -2.5f, 0, 70, 0, 0, 0, 0, 0, N, false},
    {"fat", 100, 4, 5, 0.8f, 0, 0, -0.5f, 4, 0, 0, 0, 0, 0, M, false},
    {"soap", 100, 4, 0, 0, 0, 0, -2, 20, 0, 0, 0, 0, 0, B, false},
    {"producejuice", 1000, 85, 20, 2, 0, -3, 0.25f, 0, 0, 0, 0, 0, 0, N, false},
    {"refinedjuice", 1000, 95, 25, 2, 0, -2, 2, 0, 0, 0, 0, 0, 0, G, false},
    {"saline", 750, 70, 0, 0, 0, 0, -4, 32, 0, 0, 0, 0, 0, M, false},
    {"ringersolution", 700, 60, 0, 0, 0, 0, -4, 24, 0, 0, 0, 0, 0, M, false},
    {"blood", 750, 20, 0, 0, 0, 0, -7, 60, 0, 0, 0, 0, 0, B, false},
    {"redblood", 750, 20, 0, 0, 0, 0, -7, 70, 0, 0, 0, 0, 0, B, false},
    {"alienblood", 750, 20, 0, 0, 0, 0, -7, 60, 0, 0, 0, 0, 0, B, false},
};

// Adds the row to the body in proportion to the dose, with no upper limit applied here. For 250 ml
// of coffee x is 0.25, giving Drink(30), 6.25 happiness, 37.5 sickness, 62.5 stamina and 875
// caffeinated.
void DrinkPlain(const Plain& r, float ml, Body* b) {
  const float x = ml / r.unit;
  // A zero entry skips the call instead of passing 0, so lrdserum triggers neither Drink nor Eat.
  if (r.thirst != 0) b->Drink(r.thirst * x);
  if (r.hunger != 0) b->Eat(r.hunger * x, r.weight * x, r.foodType);
  b->temperature += r.temperature * x;
  b->happiness += r.happiness * x;
  b->sicknessAmount += r.sickness * x;
  // The burp does not depend on the dose: the smallest sip of carbonated water causes one.
  if (r.burp) b->Burp();
  b->stamina += r.stamina * x;
  b->energy += r.energy * x;
  b->weightOffset += r.weightOffset * x;
  b->caffeinated += r.caffeinated * x;
  b->dirtyness += r.dirtyness * x;
  Say(b, r.remark);
}

// The filter straw softens world fluids only from the active hand.
bool Filtered(const Body* b) {
  // An empty hand yields null and counts as unfiltered.
  const Item* it = b->GetItem(b->handSlot);
  return it && it->id == "filterstraw";
}

}  // namespace

// Fills the map from liquid id to drink function. An id already in the map is overwritten. The
// table lambdas hold a reference to their row, which stays valid because kPlain has static
// storage; a local table here would leave them dangling.
void AddFoodAndDrink(DrinkMap& d) {
  for (const Plain& r : kPlain) d[r.id] = [&r](float ml, Body* b) { DrinkPlain(r, ml, b); };

  d["chocolatemilk"] = [](float ml, Body* b) {
    const float x = ml / 1000;
    b->Drink(90 * x);
    b->Eat(25 * x, 3 * x, 0);
    Say(b, Remark::Good);  // before the temperature and sickness
    b->temperature -= 2.5f * x;
    b->happiness += 10 * x;
    b->sicknessAmount += 120 * x;
  };
  d["mold"] = [](float ml, Body* b) {
    const float x = ml / 100;
    b->Eat(3 * x, 0.4f * x, 0);
    b->happiness -= 4 * x;
    b->sicknessAmount += 30 * x;
    // Tests the raw millilitres, not x: 25 ml stays down, 26 ml comes up.
    if (ml > 25) Vomit(b);
  };
  d["powderedmilk"] = [](float ml, Body* b) {
    // The unit is 30 ml here, so 60 ml takes 16 from thirst and feeds 16 hunger.
    const float x = ml / 30;
    b->thirst -= 8 * x;  // dries the mouth: straight on thirst, not a drink
    b->Eat(8 * x, 0.4f * x, 0);
    b->happiness -= 0.5f * x;
    b->sicknessAmount += 4 * x;
    Say(b, Remark::Mediocre);
  };
  d["oil"] = [](float ml, Body* b) {
    const float x = ml / 1000;
    b->Drink(10 * x);
    b->Eat(20 * x, 30 * x, 0);
    b->happiness -= 3;  // flat
    b->sicknessAmount += 300 * x;
    Say(b, Remark::Bad);
  };
  d["sap"] = [](float ml, Body* b) {
    const float x = ml / 1000;
    b->Drink(40 * x);
    b->Eat(45 * x, 5 * x, 0);
    b->happiness += 5 * x;
    // The factor is rolled anew for each drink, so 500 ml adds between 4 and 4.5.
    b->sicknessAmount += Rand(8, 9) * x;
    Say(b, Remark::Good);
  };
  d["disinfectant"] = [](float ml, Body* b) {
    const float x = ml / 100;
    b->Drink(4 * x);
    b->sicknessAmount += 15 * x;
    // The clamp stops the disinfection at 240, reached at 100 ml; 50 ml passes 120. The sickness
    // above is not clamped and keeps growing with larger doses.
    if (Limb* h = Head(b)) h->SetDisinfect(Clamp01(x) * 240);
    Say(b, Remark::Bad);
  };

  // World fluids.
  d["groundwater"] = [](float ml, Body* b) {
    const float x = ml / 1000;
    const bool filtered = Filtered(b);
    b->Drink(80 * x);
    b->temperature -= 2.5f * x;
    // Flat and rolled per drink, so ten small sips roll ten times where one large gulp rolls once.
    // With the straw the roll is skipped altogether.
    if (!filtered && Chance(0.5f)) b->sicknessAmount += Rand(7, 15);
    if (!filtered) {
      Say(b, Remark::Mediocre);
      b->happiness -= 2.5f * x;
    }
  };
  d["lumalgae"] = [](float ml, Body* b) {
    const float x = ml / 1000;
    const bool filtered = Filtered(b);
    b->Drink(65 * x);
    b->Eat(20 * x, 1 * x, 2);
    b->temperature -= 2.5f * x;
    Say(b, Remark::Bad);
    b->happiness -= 10 * x;
    // Strikes in about 65 of 100 drinks. The straw weakens it but does not prevent it: 500 ml adds
    // 30 to 42.5 sickness without the straw and 9 to 12.75 with it.
    if (eng::Random::value() > 0.35f) b->sicknessAmount += Rand(60, 85) * x * (filtered ? 0.3f : 1.0f);
    if (!filtered && Chance(0.1f)) Vomit(b);
  };
  d["redsludge"] = [](float ml, Body* b) {
    const float x = ml / 1000;
    // The straw only prevents the vomiting here; sickness and the loss of happiness stay in full.
    const bool filtered = Filtered(b);
    b->Drink(30 * x);
    b->Eat(30 * x, 10 * x, 1);
    Say(b, Remark::Bad);
    b->happiness -= 50 * x;
    b->sicknessAmount += 100 * x;
    if (!filtered && Chance(0.5f)) Vomit(b);
  };
  d["dirtywater"] = [](float ml, Body* b) {
    const float x = ml / 1000;
    b->Drink(60 * x);
    b->temperature -= 2.5f * x;
    // Must come after the drink and the cooling, which apply either way; the straw removes
    // everything below.
    if (Filtered(b)) return;
    b->sicknessAmount += Rand(60, 80) * x;
    Say(b, Remark::Mediocre);
    b->happiness -= 1;  // flat
  };

  // Drinks with a timed after-effect.
  d["hotsauce"] = [](float ml, Body* b) {
    const float x = ml / 100;
    b->Drink(4 * x);
    b->Eat(5 * x, 2 * x, 0);
    b->sicknessAmount += 3 * x;
    if (Limb* h = Head(b)) h->pain += 12 * x;
    // The length is a fixed 25 whatever the dose, unlike the immediate effects above.
    TimedOnBody("hotsauce", b, [](Body* t) {
      // The limit is tested before the step, so the last one can end just under 41.2. A body
      // already hotter is left alone.
      if (t->temperature < 41) t->temperature += 0.2f;
    }, 25);
  };
  d["icecream"] = [](float ml, Body* b) {
    const float x = ml / 100;
    b->Drink(6 * x);
    b->Eat(6 * x, 1.2f * x, 0);
    b->sicknessAmount += 1.5f * x;
    b->happiness += 1.5f * x;
    TimedOnBody("icecream", b, [](Body* t) {
      // Cooling stops at 28.5, though the last step may land slightly below it, down to just over
      // 28.3.
      if (t->temperature > 28.5f) t->temperature -= 0.2f;
    }, 15);
    Say(b, Remark::Good);
  };
  d["radwater"] = [](float ml, Body* b) {
    const float x = ml / 100;
    b->Drink(9 * x);
    b->temperature -= 0.2f * x;
    // Here the dose sets the length, not the strength: 200 ml runs for 90 seconds at the same 0.35
    // a step.
    TimedOnBody("radwater", b, [](Body* t) { t->radiationSickness += 0.35f; }, 45 * x);
  };
  d["mercury"] = [](float ml, Body* b) {
    const float x = ml / 100;
    b->sicknessAmount += 25 * x;
    b->bloodViscosity -= 20 * x;
    b->happiness -= 4 * x;
    // The sickness lands at once, while the brain damage is spread over the timer: 50 ml runs for
    // 100 seconds.
    TimedOnBody("mercury", b, [](Body* t) { t->brainHealth -= 0.05f; }, 200 * x);
    Say(b, Remark::Bad);
  };
  d["bleach"] = [](float ml, Body* b) {
    const float x = ml / 100;
    b->Drink(7 * x);
    Say(b, Remark::Bad);
    b->happiness -= 5 * x;
    // Each step takes thirst directly, so the drink above is gradually undone. 50 ml runs for 150
    // seconds.
    TimedOnBody("bleach", b, [](Body* t) {
      t->thirst -= 0.2f;
      // Limbs are looked up again in each step from the body the timer hands over, so no limb
      // pointer is kept between steps.
      if (Limb* h = Head(t)) h->skinHealth -= 0.1f;
      if (Limb* u = UpTorso(t)) {
        u->muscleHealth -= 0.225f;
        // Pain stops building at 50, or just under 51.5 after the last step, and higher pain from
        // other causes is not lowered. The muscle loss has no such limit.
        if (u->pain < 50) u->pain += 1.5f;
      }
      t->sicknessAmount += 0.3f;
    }, 300 * x);
  };
}

}  // namespace liquid_effects
