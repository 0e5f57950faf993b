/*
 * Builds the process-wide table of liquids and answers lookups and drinking by id. The first call
 * that needs the table joins three sources on the liquid's id: the literal rows below, the drink
 * effects and the limb effects. Enumeration follows row order, so a row's place matters as much as
 * its content. Drinking goes through the same table, and an effect runs only when its target still
 * has a game object.
 */
#include "substances/Liquids.h"

#include "body/Limb.h"
#include "engine/core/Log.h"
#include "substances/LiquidEffectKit.h"

namespace {

// Bit flags, so one row can carry both: the local anesthetic has kApply | kInject, which is 3. The
// registry splits them again into healthUsable and injectable.
enum Use : uint8_t { kNone = 0, kApply = 1, kInject = 2 };

// One literal row, in the column order the braces below rely on. Inserting or swapping a field
// shifts the meaning of every row. The sickness column always replaces LiquidType's default of 1,
// so a 0 here really means no sickness weight.
struct Row {
  const char* id;
  eng::Color color;
  float value;
  uint8_t use;
  float sickness;
  // Amounts are per millilitre, not per container: 1 means that 50 ml offer 50 units, 0.4 that
  // they offer 20.
  std::vector<CraftingQuality> qualities;
};

// Splits 0xRRGGBB into channels from 0 to 1, with alpha passed separately. 0x75D1FF gives 117/255,
// 209/255 and 255/255, about 0.46, 0.82 and 1; an alpha of 0xC8 gives 200/255, about 0.78.
constexpr eng::Color Hex(uint32_t rgb, uint32_t alpha = 255) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
          static_cast<float>(rgb & 0xFF) / 255.0f, static_cast<float>(alpha) / 255.0f};
}

// The base game's liquids, in build order. A few colours are decimal
// fractions rather than byte multiples and are written as such.
std::vector<Row> BaseRows() {
  // Ids must be unique, since a second row with the same id would overwrite the first in the
  // registry. Recipes name liquids and their qualities by these exact strings, so a renamed id or
  // a changed quality amount alters what can be crafted.
  return {
      {"water", Hex(0x75D1FF), 14, kNone, 0, {{"water", 1}}},
      {"carbonatedwater", Hex(0x66A6FF), 17, kNone, 0, {{"water", 1}}},
      {"lrdserum", Hex(0xD4CB87), 120, kNone, 0, {}},
      {"morphine", {0.588f, 0.482f, 0.373f, 1}, 110, kInject, 0, {{"opiate", 1}}},
      {"biochem", {0.702f, 1, 0.145f, 1}, 45, kInject, 2, {}},
      {"opium", {1, 0.922f, 0.318f, 1}, 100, kInject, 0, {{"opiate", 0.4f}}},
      {"painkillers", Hex(0xFFFFFF), 125, kNone, 1, {{"opiate", 1}}},
      {"heroin", {0.92f, 0.92f, 0.92f, 1}, 140, kInject, 0, {{"opiate", 1.5f}}},
      {"naloxone", {0.91f, 0.847f, 0.745f, 1}, 80, kInject, 0, {}},
      {"naltrexone", Hex(0xFFFFFF), 100, kNone, 1, {}},
      {"ceftriaxone", {0.275f, 0.812f, 0.188f, 1}, 170, kInject, 0, {{"disinfectant", 1}}},
      {"fentanyl", {0.341f, 0.949f, 1, 1}, 2000, kInject, 0, {{"opiate", 40}}},
      {"ketchup", Hex(0xFF2B2B), 18, kNone, 1, {{"condiment", 1}}},
      {"milk", Hex(0xFFFFFF), 13, kNone, 0.4f, {{"water", 0.5f}}},
      {"chloroform", Hex(0xBAD1A7), 12, kInject, 0, {}},
      {"highgradestimulant", Hex(0xFFFFFF), 32, kInject, 0, {}},
      {"midgradestimulant", Hex(0xD1D1D1), 24, kInject, 0, {}},
      {"lowgradestimulant", Hex(0x909090), 20, kInject, 0, {}},
      {"applejuice", Hex(0xC5FF61), 14, kNone, 0.4f, {}},
      {"orangejuice", Hex(0xFF8929), 14, kNone, 0.4f, {}},
      {"lemonade", Hex(0xFFF761), 14, kNone, 0.4f, {{"water", 0.5f}}},
      {"urine", Hex(0xFFDA54), 2, kNone, 2, {{"water", 0.1f}}},
      {"icetea", Hex(0xFA8734), 12, kNone, 0.4f, {{"water", 0.5f}}},
      {"soup", Hex(0x7D5100), 20, kNone, 0.6f, {}},
      {"chocolatemilk", Hex(0x8F5C37), 10, kNone, 1, {{"water", 0.5f}}},
      {"cereal", Hex(0xFFDB9C), 20, kNone, 0.9f, {}},
      {"coffee", Hex(0x50321E), 14, kNone, 0.7f, {{"water", 0.3f}}},
      {"energydrink", Hex(0xBB00FF), 20, kNone, 0.7f, {{"water", 0.3f}}},
      {"sportsdrink", Hex(0x0A3BFF), 20, kNone, 0.4f, {{"water", 0.8f}}},
      {"oliveoil", Hex(0x818707, 0xC8), 14, kNone, 1, {{"fat", 0.25f}}},
      {"hotsauce", Hex(0xFF0000, 0xC8), 14, kNone, 1, {{"condiment", 1}}},
      {"icecream", Hex(0xEDFFBD), 26, kNone, 1, {{"water", 0.5f}}},
      {"yogurt", Hex(0xD5EBF0), 26, kNone, 1, {}},
      {"mold", Hex(0x3F4F32), 0, kNone, 3, {}},
      {"powderedmilk", Hex(0xF2F2F2), 26, kNone, 1, {}},
      {"radwater", Hex(0x79E0DD), 10, kNone, 0.2f, {{"water", 0.8f}}},
      {"mercury", Hex(0x4D4D4D), 8, kNone, 10, {}},
      {"soda", Hex(0x705E49), 16, kNone, 0.6f, {{"water", 0.5f}}},
      {"alcohol", Hex(0x76E667), 12, kApply, 0.75f, {{"disinfectant", 0.4f}, {"water", 0.7f}}},
      {"bleach", Hex(0xFFFFFF), 6, kApply, 5, {{"disinfectant", 0.8f}}},
      {"reliefcream", Hex(0xBD5BC9), 120, kApply, 0.75f, {{"disinfectant", 1}}},
      {"localanesthetic", Hex(0xCEBAFF, 0xAA), 120, kApply | kInject, 0, {{"disinfectant", 1}}},
      {"woundglue", Hex(0xC9C9C9), 150, kApply, 0.75f, {{"disinfectant", 0.8f}}},
      {"braingrow", Hex(0xC0535E), 500, kNone, 1, {}},
      {"mindwipe", Hex(0x21485E), 1333, kNone, 1, {}},
      {"antidepressants", Hex(0x64A185, 0x92), 120, kNone, 1, {}},
      {"antibiotics", Hex(0x9E5DEC), 180, kNone, 0.5f, {}},
      {"antivenom", Hex(0x4DFF70), 130, kInject, 0, {}},
      {"antiserum", Hex(0x753E5D, 0xC9), 160, kInject, 0, {}},
      {"keratinbooster", Hex(0xFFD154, 0xC9), 150, kInject, 0, {}},
      {"antirad", Hex(0xFBC106), 120, kNone, 1, {}},
      {"sleepingpills", Hex(0x8CA893), 320, kNone, 1, {}},
      {"procoagulant", Hex(0xBD5660), 250, kInject, 0, {}},
      {"epinephrine", Hex(0xA1FFE9), 80, kInject, 0, {}},
      {"oxyline", Hex(0x4DFFDE), 80, kInject, 0, {}},
      {"sodiumnitroprusside", Hex(0xCF5829), 150, kInject, 0, {}},
      {"vasopressin", Hex(0xFFFFFF, 0xA0), 150, kInject, 0, {}},
      {"amiodarone", Hex(0xFFDCD4, 0xA0), 185, kInject, 0, {}},
      {"streptokinase", Hex(0x427E82), 150, kInject, 0, {}},
      {"saline", Hex(0xC4C4C4), 20, kInject, 0, {{"water", 1}}},
      {"ringersolution", {0.929f, 0.929f, 0.929f, 1}, 24, kInject, 0, {{"water", 0.8f}}},
      {"blood", Hex(0xFFC900), 20, kInject, 0, {{"blood", 1}}},
      {"redblood", Hex(0xC70A0A), 18, kInject, 0, {{"blood", 1.2f}}},
      {"alienblood", Hex(0xFFEB12), 20, kInject, 0, {{"blood", 0.8f}}},
      {"disinfectant", Hex(0xC8FFFF), 55, kApply, 1.25f, {{"disinfectant", 1.5f}}},
      {"groundwater", Hex(0x598AD4), 4, kNone, 0.15f, {{"water", 0.4f}}},
      {"lumalgae", Hex(0x219900), 2, kNone, 1.6f, {}},
      {"redsludge", Hex(0xC92E1C), 0, kNone, 3, {}},
      {"oil", Hex(0x473215), 1, kNone, 5, {}},
      {"sap", Hex(0xF7BD34), 15, kNone, 2, {}},
      {"dirtywater", Hex(0x997E43), 0, kNone, 2, {{"water", 0.2f}}},
      {"fat", Hex(0xD1BE3F), 14, kNone, 2, {{"fat", 1}}},
      {"soap", Hex(0xA1FFBA), 14, kApply, 1.6f, {{"disinfectant", 0.05f}}},
      {"producejuice", Hex(0xFFFEB5), 14, kNone, 0.9f, {}},
      {"refinedjuice", Hex(0xFFE173), 18, kNone, 0.7f, {}},
  };
}

}  // namespace

// Multiplies each per-millilitre amount by the volume and leaves the stored list untouched. For 50
// ml of alcohol, disinfectant 0.4 and water 0.7 become 20 and 35.
std::vector<CraftingQuality> LiquidType::GetScaledQualities(float ml) const {
  std::vector<CraftingQuality> out;
  out.reserve(qualities.size());
  for (const CraftingQuality& q : qualities) out.emplace_back(q.id, q.amount * ml);
  return out;
}

// The entries are plain ids that must match the table's spelling; nothing here checks them against
// it.
const std::vector<std::string>& Liquids::DangerList() {
  static const std::vector<std::string> list = {"mindwipe", "bleach",    "braingrow",   "fentanyl",
                                                "mercury",  "sleepingpills", "mold",    "morphine",
                                                "painkillers", "antidepressants", "oxyline", "heroin"};
  return list;
}

// The initialiser of a local static runs once, even with several threads calling. Every caller
// gets a reference to the same mutable map, so a change made through it is seen everywhere.
eng::OrderedMap<std::string, LiquidType>& Liquids::Registry() {
  static eng::OrderedMap<std::string, LiquidType> r = [] {
    // Constructing this list first means it is destroyed after the registry at exit, since statics
    // go in reverse order of completion.
    DangerList();
    eng::OrderedMap<std::string, LiquidType> m;
    liquid_effects::DrinkMap drinks;
    liquid_effects::LimbMap limbUses;
    liquid_effects::AddFoodAndDrink(drinks);
    liquid_effects::AddDrugs(drinks, limbUses);
    // The temporary vector lives until the loop ends, so a non-const reference is fine and the
    // qualities can be moved out of each row.
    for (Row& row : BaseRows()) {
      LiquidType t;
      t.id = row.id;
      // Two display keys differ from their ids.
      t.localeName = t.id == "water" ? "cleanwater" : t.id == "icetea" ? "icedtea" : t.id;
      t.color = row.color;
      t.valuePerLiter = row.value;
      t.healthUsable = (row.use & kApply) != 0;
      t.injectable = (row.use & kInject) != 0;
      t.injectionSickness = row.sickness;
      t.qualities = std::move(row.qualities);
      // The effect is copied into the closure because the map of drinks is local and dies when the
      // initialiser returns. A liquid without an entry keeps an empty function, which callers must
      // test before calling.
      if (auto d = drinks.find(t.id); d != drinks.end())
        t.onDrink = [fn = d->second](float ml, Body* body) {
          if (body && body->gameObject()) fn(ml, body);
        };
      // Only liquids that may go on or into a limb get a limb effect.
      if (auto l = limbUses.find(t.id); l != limbUses.end() && (t.healthUsable || t.injectable))
        t.onHealthUse = [fn = l->second](float ml, Limb* limb) {
          // Checks the whole chain from limb to body to game object, so an effect can use all
          // three without testing them again.
          if (limb && limb->body && limb->body->gameObject()) fn(ml, limb);
        };
      // std::move is only a cast, so t.id is still intact when it is used as the key; the contents
      // move in the assignment that follows.
      m[t.id] = std::move(t);
    }
    return m;
  }();
  return r;
}

// The emptiness test comes first, so a blank id is answered without a lookup and without building
// the table.
bool Liquids::LiquidExists(const std::string& id) { return !id.empty() && Registry().count(id) > 0; }

bool Liquids::Drink(const std::string& id, float ml, Body* body) {
  auto it = Registry().find(id);
  if (it == Registry().end()) {
    eng::Log::Warning("[Liquids] unknown liquid \"" + id + "\"");
    return false;
  }
  // A known liquid without a drink effect does nothing but still counts as drunk, so the result
  // tells whether the id exists, not whether something happened.
  if (it->second.onDrink) it->second.onDrink(ml, body);
  return true;
}
