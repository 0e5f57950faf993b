// The 137 rows of the recipe table, in table order (the order is part of the
// save format: the save keeps one entry per position).
//
// Positions, results, liquid and repair flags and categories are fixed by the
// game's design tables, and so are the rows marked "design". The ingredients,
// amounts and intelligence of the other rows are ours, chosen from the
// catalogue so that each result is made of what it plausibly contains and so
// that the tutorial's crafting lessons can be done with what their layouts
// hand out:
//   - basic course: dry foliage only, no tools -> rope (two foliage), canvas
//     (two ropes), foliage bag (canvas and rope);
//   - crafting course: bandage from anything rippable (the canvas) and a little
//     biochem (glow plant fruit); flimsy knife from a scrap panel (scrap metal,
//     a stick as the hammer) and a stick; machete from scrap panels, a wood
//     cube and biochem with the wrench and the knife; water over a campfire
//     (fire starter from two sticks and foliage); pemmican from meat and fat;
//     the mini laser drill from titanium, copper, wires and flexiglass, with
//     the multitool as the tool and no heat source needed on the way.
// Invariants the table keeps (checked by the tests): 23 liquid rows, all of
// amount 1; 16 item rows making more than one; six rows making a used item;
// biochem a specific ingredient of 62 rows; item qualities asked only among
// hammering, cutting, nails, heatsource, foliage, produce, dressing, meat,
// flammable, flour, rippable and firestarter, liquid qualities among water,
// blood, fat, opiate, disinfectant and condiment; item minimum conditions
// among 0, 0.01, 0.2, 0.5, 0.9 and 1; the intelligence counts per level.
#include <initializer_list>

#include "substances/Recipes.h"

namespace {

using C = RecipeCategory;
// Shorthands for the category column. Medicine takes three letters because M already stands for
// Materials.
constexpr C M = C::Materials, T = C::Tools, Med = C::Medicine, U = C::Utilities, F = C::Food;

// A consumed item of this id, at least this condition.
RecipeItem Id(const char* id, float cond = 0) {
  // The default of 0 accepts any condition and replaces RecipeItem's own default of 0.9. The
  // `specific` flag is not set here but left to the table's final pass; until then Accepts would
  // go by quality and not by this id.
  RecipeItem r(cond);
  r.specificId = id;
  return r;
}
// A consumed item offering at least this much of a quality.
RecipeItem Q(const char* quality, float amount, float cond = 0) {
  // A single item must offer the whole amount, since offers are not added up across items. To ask
  // for two pieces, a row lists the ingredient twice.
  RecipeItem r(cond);
  r.quality = CraftingQuality(quality, amount);
  return r;
}
// A tool: offers the quality, stays and wears.
RecipeItem Tool(const char* quality, float amount, float cond = 0) {
  // The amount does two jobs: it is the least the tool must offer, and it sets the wear, which is
  // the amount asked divided by the amount offered. Raising it in a row shuts out weaker tools and
  // also makes the others wear faster.
  RecipeItem r = Q(quality, amount, cond);
  r.destroyItem = false;
  return r;
}
// Millilitres of one liquid from a container.
RecipeItem Liq(const char* id, float ml) {
  // The millilitres travel in minimumCondition, which is compared with the amount in the container
  // and then drained. No other liquid can stand in, even one with the same qualities.
  RecipeItem r(ml);
  r.specificId = id;
  r.isLiquid = true;
  return r;
}
// A volume in millilitres. One glow plant fruit yields 10 ml, so dividing by ten gives the number
// of fruits a row costs by that route.
RecipeItem Biochem(float ml) { return Liq("biochem", ml); }
// Any liquid offering this much of a quality (scaled by its millilitres).
RecipeItem LiqQ(const char* quality, float amount) {
  // The amount is in quality units, not millilitres. LiqQ("water", 20) takes 20 ml of water, 40 ml
  // of milk at 0.5 per millilitre or 50 ml of groundwater at 0.4.
  RecipeItem r(0);
  r.quality = CraftingQuality(quality, amount);
  r.isLiquid = true;
  return r;
}
// The damaged item being repaired: its own id, any condition, below full.
RecipeItem Damaged(const char* id) {
  // Listed as an ordinary consumed ingredient: the worn item is used up and a new one is created,
  // so nothing is mended in place.
  RecipeItem r = Id(id);
  r.noMaxCondition = true;
  return r;
}

// The condition applies to each of the copies made, and a spoiled roll multiplies it; the number
// of copies does not change.
RecipeResult Make(const char* id, int amount = 1, float condition = 1) {
  RecipeResult r;
  r.id = id;
  r.amount = amount;
  r.resultCondition = condition;
  return r;
}
// Leaves amount at 1 and puts the millilitres into resultCondition, where SpawnResult reads them
// as the volume.
RecipeResult Liquid(const char* id, float ml) {
  RecipeResult r;
  r.id = id;
  r.isLiquid = true;
  r.resultCondition = ml;
  return r;
}

// Called like a function, once per row, so the table below reads as columns. It holds a reference
// to the caller's vector, which must outlive it.
struct Builder {
  std::vector<Recipe>& out;
  void operator()(C cat, int intel, RecipeResult result, std::initializer_list<RecipeItem> items, bool repair = false) {
    Recipe r;
    r.INT = intel;
    r.result = std::move(result);
    // Elements of an initializer list are const, so the ingredients are copied here and not moved.
    r.items.assign(items.begin(), items.end());
    r.category = cat;
    r.isRepair = repair;
    out.push_back(std::move(r));
  }
};

}  // namespace

// Rows are only appended, so a row's position is the number of rows already in the vector plus its
// place here. A row inserted or removed midway would shift every later one.
void Recipes::AppendTable(std::vector<Recipe>& out) {
  Builder add{out};
  // 0-9
  add(M, 1, Make("rope"), {Q("foliage", 1), Q("foliage", 1)});  // design
  add(M, 4, Make("foliage"), {Id("dryfoliage"), LiqQ("water", 20)});
  // The two ropes are separate ingredients, and a consumed item is excluded from later matches, so
  // two different ropes are needed.
  add(M, 5, Make("string", 3), {Id("rope"), Id("rope"), Tool("cutting", 1)});  // design
  // Two ropes at two foliage each, so one canvas costs four foliage.
  add(M, 2, Make("canvas"), {Id("rope"), Id("rope")});
  // The inverse of the woodcube row below, which takes three scraps: converting back and forth
  // neither gains nor loses wood.
  add(M, 0, Make("woodscraps", 3), {Id("woodcube")});
  add(Med, 4, Make("rippeddressing"), {Q("rippable", 1)});
  // The dressing must be nearly new. Disinfectant 20 means 50 ml of alcohol at 0.4 per millilitre,
  // 25 ml of bleach at 0.8 or about 13 ml of the disinfectant liquid at 1.5.
  add(Med, 1, Make("sterilizedbandage"), {Q("dressing", 1, 0.9f), LiqQ("disinfectant", 20)});  // design
  add(M, 4, Liquid("biochem", 10), {Id("glowplantfruit")});  // design
  add(M, 10, Liquid("biochem", 25), {Id("bloodsac"), Id("bloodsac"), LiqQ("water", 20), Tool("heatsource", 1)});
  add(Med, 7, Liquid("opium", 50), {Id("mushpear"), Id("mushpear"), Biochem(10), LiqQ("water", 50)});  // design
  // 10-19
  add(Med, 10, Liquid("morphine", 50), {LiqQ("opiate", 20), Biochem(20), Tool("heatsource", 1)});
  // Wants morphine itself, the 50 ml one morphine batch gives; other opiates do not count here.
  add(Med, 14, Liquid("fentanyl", 25), {Liq("morphine", 50), Biochem(40), Tool("heatsource", 1)});
  // Opiate 5 takes 12.5 ml of opium or 5 ml of morphine, so one opium batch is enough for four
  // batches.
  add(Med, 8, Liquid("painkillers", 50), {LiqQ("opiate", 5), Biochem(10), LiqQ("water", 40)});
  // The board must be at 0.9 or better; a worn one can be brought back by the circuitboard repair
  // row.
  add(Med, 16, Make("neuralbooster"),
      {Id("autoinjector"), Id("circuitboard", 0.9f), Id("bundleofwires"), Id("helluce"), Biochem(100)});
  add(U, 7, Make("canteen"), {Id("scrappanel"), Id("scrappanel"), Id("string"), Tool("hammering", 1)});
  // Canvas and rope together come to three ropes, which is six foliage.
  add(U, 2, Make("foliagebag"), {Id("canvas"), Id("rope")});
  add(U, 9, Make("slingbag"), {Id("canvas"), Id("canvas"), Id("string"), Id("string"), Id("rope")});
  add(M, 4, Make("scrapcube"), {Id("scrapmetal"), Id("scrapmetal")});
  // The low hammering of 0.2 lets weak improvised hammers qualify and costs them a fifth of the
  // wear that an amount of 1 would.
  add(M, 2, Make("scrappanel", 5), {Id("scrapmetal"), Tool("hammering", 0.2f)});
  add(M, 5, Make("scraptube"), {Id("scrappanel"), Id("scrappanel"), Tool("hammering", 1)});
  // 20-29
  add(M, 9, Make("nails", 4), {Id("scrapmetal"), Tool("hammering", 5), Tool("cutting", 5)});
  add(M, 4, Make("woodcube"), {Id("woodscraps"), Id("woodscraps"), Id("woodscraps")});
  add(M, 5, Make("woodpanel", 2), {Id("woodcube"), Tool("cutting", 2)});
  // One scrap gives two sticks, so a woodcube is worth six.
  add(M, 0, Make("stick", 2), {Id("woodscraps")});
  add(T, 3, Make("flimsyknife"), {Id("scrappanel"), Id("stick")});
  add(M, 10, Make("processedcopper"), {Id("rawcopper"), Biochem(20), Tool("hammering", 5)});
  add(M, 10, Make("bundleofwires", 3), {Id("processedcopper"), Tool("cutting", 5)});
  // The result id is also tested in SpawnResult, which unlocks an achievement for it; renaming the
  // item here alone would break that link.
  add(M, 15, Make("titaniumslab"),  // design
      {Id("ilmenitechunk"), Biochem(50), LiqQ("water", 100), Tool("hammering", 4), Tool("cutting", 4)});
  add(M, 15, Make("titaniumsheet"), {Id("titaniumslab"), Biochem(10), Tool("hammering", 20)});
  add(M, 15, Make("titaniumrod", 2), {Id("titaniumslab"), Biochem(10), Tool("cutting", 20)});
  // 30-39
  add(Med, 11, Liquid("alienblood", 100), {Id("venomgland"), LiqQ("blood", 50), Biochem(20)});
  // Needs 150 ml of plain water, or more of a weaker source: 187.5 ml of a sports drink at 0.8 per
  // millilitre.
  add(Med, 9, Liquid("saline", 150), {LiqQ("water", 150), Biochem(5), Tool("heatsource", 1)});
  add(Med, 12, Liquid("antivenom", 50), {Id("venomgland"), LiqQ("blood", 20), Biochem(30)});
  // The saline is asked for by id, so water cannot replace it; one batch of the saline row gives
  // 150 ml and leaves 50.
  add(Med, 11, Liquid("blood", 200), {Id("bloodsac"), Id("bloodsac"), Id("bloodsac"), Liq("saline", 100), Biochem(50)});
  add(T, 5, Make("makeshiftwrench"), {Id("scraptube"), Id("scrapcube"), Tool("hammering", 1)});
  add(T, 15, Make("wrench"), {Id("titaniumrod"), Id("scrapcube"), Tool("hammering", 20)});
  add(T, 5, Make("crudecleaver"), {Id("scrappanel"), Id("scrappanel"), Id("stick"), Id("rope"), Tool("hammering", 1)});
  // The 20 ml of biochem equal two glow plant fruits.
  add(T, 7, Make("machete"),
      {Id("scrappanel"), Id("scrappanel"), Id("scrappanel"), Id("woodcube"), Biochem(20), Tool("hammering", 5),
       Tool("cutting", 5)});
  add(M, 11, Make("flammablepowder", 2), {Id("charcoal"), Biochem(20), Tool("hammering", 1)});
  // Six casings cover two batches of rounds at three casings each, so one processed copper ends up
  // as six rounds.
  add(M, 10, Make("casing", 6), {Id("processedcopper"), Tool("hammering", 10), Tool("cutting", 10)});
  // 40-49
  add(U, 11, Make("9mmround", 3), {Id("casing"), Id("casing"), Id("casing"), Id("flammablepowder"), Id("scrapcube")});
  add(U, 12, Make("556round", 3),
      {Id("casing"), Id("casing"), Id("casing"), Id("flammablepowder"), Id("processedcopper")});
  add(U, 12, Make("12gauge", 3), {Id("casing"), Id("casing"), Id("casing"), Id("flammablepowder"), Id("plasticchunk")});
  add(M, 11, Make("magazinebase"), {Id("titaniumsheet"), Id("scrappanel"), Id("scrappanel"), Tool("hammering", 10)});
  add(T, 12, Make("smallmagazine"), {Id("magazinebase"), Id("scrappanel"), Tool("hammering", 5)});
  add(T, 12, Make("riflemagazine"), {Id("magazinebase"), Id("titaniumsheet"), Id("scraptube"), Tool("hammering", 10)});
  // Uses four shells while the shell row makes three at a time, so two batches are needed and two
  // shells are left.
  add(U, 12, Make("boxof12gauge"),
      {Id("canvas"), Id("scrapcube"), Id("12gauge"), Id("12gauge"), Id("12gauge"), Id("12gauge")});
  add(U, 13, Make("dynamite"),
      {Id("flammablepowder"), Id("flammablepowder"), Id("flammablepowder"), Id("canvas"), Id("string"), Biochem(30)});
  add(M, 6, Make("largecarcass"), {Id("carcass"), Id("carcass"), Id("carcass"), Id("rope")});
  // The final true marks the row as a repair. The ingredient and the result share an id, and the
  // upper limit of 0.991 keeps whole boards from being used up for nothing.
  add(M, 9, Make("circuitboard"), {Damaged("circuitboard"), Id("bundleofwires")}, true);  // design
  // 50-59
  add(U, 10, Make("smallbattery"), {Id("processedcopper"), Id("scrappanel"), Biochem(50)});
  add(U, 12, Make("mediumbattery"), {Id("processedcopper"), Id("processedcopper"), Id("scrapcube"), Biochem(100)});
  add(U, 14, Make("largebattery"),
      {Id("processedcopper"), Id("processedcopper"), Id("processedcopper"), Id("titaniumsheet"), Biochem(200)});
  add(U, 12, Make("flashlight"), {Id("lightbulb"), Id("scraptube"), Id("bundleofwires"), Id("flexiglass"), Biochem(10)});
  add(U, 12, Make("headlamp"), {Id("lightbulb"), Id("bundleofwires"), Id("string"), Id("scrappanel"), Biochem(10)});
  // A half-worn board is enough here, unlike the rows that ask for 0.9.
  add(M, 13, Make("lcdscreen"), {Id("flexiglass"), Id("circuitboard", 0.5f), Id("bundleofwires"), Biochem(20)});
  add(M, 9, Make("flexiglass"), {Id("plasticchunk"), Id("plasticchunk"), Biochem(10)});
  add(U, 10, Make("lightbulb"), {Id("flexiglass"), Id("bundleofwires"), Biochem(10)});
  add(U, 7, Make("limbwraps"), {Id("canvas"), Id("canvas"), Id("string")});
  add(U, 9, Make("makeshiftheadlamp"), {Id("torch"), Id("string"), Id("canvas")});
  // 60-69
  add(U, 10, Make("bikehelmet"),
      {Id("scrappanel"), Id("scrappanel"), Id("scrappanel"), Id("plasticchunk"), Id("plasticchunk"), Id("string"),
       Tool("hammering", 5)});
  // Builds on the bike helmet, which may be worn down to half.
  add(U, 16, Make("riothelmet"),
      {Id("bikehelmet", 0.5f), Id("titaniumsheet"), Id("titaniumsheet"), Id("flexiglass"), Id("canvas"), Biochem(40),
       Tool("hammering", 20)});
  add(U, 8, Make("makeshifthelmet"), {Id("scrappanel"), Id("scrappanel"), Id("rope"), Tool("hammering", 1)});
  add(T, 5, Make("makeshiftdiggingtool"), {Id("scrapcube"), Id("stick"), Id("stick"), Id("rope")});
  add(T, 13, Make("makeshiftrifle"),
      {Id("scraptube"), Id("scraptube"), Id("woodcube"), Id("scrapcube"), Id("bundleofwires"), Id("rope"), Biochem(20),
       Tool("hammering", 10)});
  add(T, 12, Make("minilaserdrill"),
      {Id("titaniumslab"), Id("processedcopper"), Id("bundleofwires"), Id("flexiglass"), Biochem(50),
       Tool("cutting", 20), Tool("hammering", 20)});
  // Shares its rippable ingredient with the ripped dressing row; the 10 ml of biochem, one glow
  // plant fruit, make the difference.
  add(Med, 4, Make("bandage"), {Q("rippable", 1), Biochem(10)});
  // Fat 50 takes 50 ml of fat or 200 ml of olive oil at 0.25 per millilitre.
  add(U, 10, Make("lantern"), {Id("flexiglass"), Id("scrapcube"), Id("string"), LiqQ("fat", 50)});
  add(U, 14, Make("terrainscanner"),
      {Id("lcdscreen"), Id("circuitboard", 0.9f), Id("bundleofwires"), Id("bundleofwires"), Id("scrapcube"),
       Biochem(50)});
  add(U, 14, Make("geigercounter"),
      {Id("lcdscreen"), Id("circuitboard", 0.9f), Id("bundleofwires"), Id("scraptube"), Biochem(30)});
  // 70-79
  add(U, 10, Make("lockpickingkit", 1, 0.1f),  // design
      {Id("scrappanel"), Id("scraptube"), Id("plasticchunk"), Tool("hammering", 0.2f), Tool("cutting", 0.2f)});
  add(U, 14, Make("scubadivinggear"),
      {Id("flexiglass"), Id("plasticchunk"), Id("plasticchunk"), Id("plasticchunk"), Id("scraptube"), Id("scraptube"),
       Id("canvas"), Id("string"), Biochem(40)});
  add(T, 9, Make("pickaxe"), {Id("scrapcube"), Id("scrapcube"), Id("stick"), Id("rope"), Tool("hammering", 5)});
  // Nails 2 must come from one item. The four panels take two woodcubes, as a cube gives two
  // panels.
  add(U, 12, Make("scaffoldingpack"),
      {Id("woodpanel"), Id("woodpanel"), Id("woodpanel"), Id("woodpanel"), Id("stick"), Id("stick"), Id("stick"),
       Id("stick"), Id("rope"), Id("rope"), Q("nails", 2), Tool("hammering", 5)});
  add(U, 7, Make("bigpack"),
      {Id("canvas"), Id("canvas"), Id("canvas"), Id("string"), Id("string"), Id("rope"), Id("rope")});
  add(U, 6, Make("woodsandals"), {Id("woodpanel"), Id("woodpanel"), Id("string")});
  add(U, 12, Make("tacticalboots"),
      {Id("canvas"), Id("canvas"), Id("plasticchunk"), Id("plasticchunk"), Id("string"), Id("string"),
       Id("titaniumsheet"), Biochem(20)});
  add(U, 11, Make("tacticalgloves"), {Id("canvas"), Id("plasticchunk"), Id("string"), Biochem(20)});
  add(U, 8, Make("duffelbag"), {Id("canvas"), Id("canvas"), Id("string"), Id("rope")});
  add(U, 8, Make("materialpouch"), {Id("canvas"), Id("string"), Id("rope"), Id("scrappanel")});
  // 80-89
  add(U, 6, Make("belt", 1, 0.5f), {Id("canvas"), Id("string"), Id("scrappanel")});
  add(U, 12, Make("traumarig"),
      {Id("canvas"), Id("canvas"), Id("string"), Id("string"), Id("titaniumsheet"), Id("titaniumsheet"),
       Id("plasticchunk"), Biochem(30)});
  {
    // Built by hand because Make does not set the drain flag. Without it SpawnResult would clear
    // the liquid in each new bowl and set its condition to 0.
    RecipeResult bowl = Make("bowlofcereal", 3);  // design
    bowl.dontDrainResultLiquid = true;
    add(F, 2, bowl, {Id("cereal"), Liq("milk", 500)});
  }
  // Meat qualifies from a condition of 0.2 up, so it need not be fresh.
  add(F, 8, Liquid("fat", 100),  // design
      {Q("meat", 1, 0.2f), Tool("heatsource", 1), Tool("cutting", 0.5f)});
  // Fat 50 is half of what the fat row yields, so one batch of fat covers two of soap.
  add(Med, 8, Liquid("soap", 100), {LiqQ("fat", 50), Id("charcoal"), LiqQ("water", 50), Tool("heatsource", 1)});
  add(Med, 7, Make("clottingmush"), {Id("funguschunk"), Biochem(10), Tool("hammering", 1)});
  // Opiate 10 takes 25 ml of opium, half a batch.
  add(Med, 12, Liquid("naltrexone", 50), {LiqQ("opiate", 10), Biochem(50)});
  add(Med, 12, Liquid("antidepressants", 50), {Id("helluce"), Id("spicevineleaf"), Biochem(50)});
  add(M, 10, Make("autoinjector"), {Id("scraptube"), Id("flexiglass"), Id("string"), Biochem(10)});
  add(U, 12, Make("chestdrain"), {Id("scraptube"), Id("scraptube"), Id("flexiglass"), Biochem(20)});
  // 90-99
  add(U, 11, Make("handcrank"), {Id("bundleofwires"), Id("processedcopper"), Id("scrapcube"), Id("scraptube"), Biochem(10)});
  // Disinfectant 5 is small for strong liquids, 12.5 ml of alcohol, but takes 100 ml of soap at
  // 0.05 per millilitre.
  add(Med, 8, Make("antisepticmush"), {Id("funguschunk"), Biochem(10), LiqQ("disinfectant", 5)});
  // Accepts a dressing worn to half, where the sterilized bandage asks for 0.9.
  add(Med, 11, Make("plasticbandage"), {Id("plasticchunk"), Q("dressing", 1, 0.5f), Biochem(10)});
  add(Med, 4, Make("tourniquet", 1, 0.5f), {Id("rope"), Id("stick")});
  add(Med, 16, Make("boneweldingtool"),
      {Id("titaniumrod"), Id("bundleofwires"), Id("circuitboard", 0.9f), Id("processedcopper"), Biochem(100)});
  add(Med, 7, Make("tweezers", 1, 0.1f), {Id("scrappanel"), Tool("hammering", 1)});
  add(Med, 10, Make("bloodbag"), {Id("plasticchunk"), Id("plasticchunk"), Id("flexiglass"), Tool("heatsource", 1)});
  // This is the item called saline, not the liquid made further up. Item and liquid ids may
  // coincide, and only the isLiquid flag tells the two results apart.
  add(Med, 10, Make("saline"), {Id("plasticchunk"), Id("plasticchunk"), Id("scraptube"), Tool("heatsource", 1)});
  // Uses up the 100 ml of exactly one soap batch.
  add(Med, 10, Liquid("disinfectant", 50), {Liq("soap", 100), Biochem(20), Tool("heatsource", 1)});
  add(Med, 11, Liquid("reliefcream", 50), {Id("spicevineleaf"), LiqQ("fat", 20), Biochem(20)});
  // 100-109
  add(Med, 7, Make("splint", 1, 0.8f), {Id("woodpanel"), Id("woodpanel"), Id("rope")});
  add(Med, 8, Make("bruisekit"), {Id("canvas"), Id("bulbskin"), Biochem(20)});
  add(Med, 8, Make("carcasssplint"), {Id("largecarcass"), Id("rope")});
  add(Med, 12, Make("makeshiftlrd"), {Id("scraptube"), Id("flexiglass"), Id("bundleofwires"), Biochem(30)});
  add(Med, 14, Make("lrd"),
      {Id("titaniumrod"), Id("flexiglass"), Id("circuitboard", 0.9f), Id("bundleofwires"), Biochem(50)});
  add(Med, 16, Liquid("lrdserum", 50), {Id("heatfernsponge"), LiqQ("blood", 20), Biochem(100)});
  add(F, 5, Liquid("producejuice", 100), {Q("produce", 1), Q("produce", 1), Tool("hammering", 1)});
  add(F, 9, Liquid("milk", 200), {LiqQ("water", 150), LiqQ("fat", 20), Biochem(10)});
  // Needs 150 ml of producejuice while a batch gives 100, so two batches are needed and 50 ml stay
  // over.
  add(F, 10, Liquid("refinedjuice", 100), {Liq("producejuice", 150), Biochem(10), Tool("heatsource", 1)});
  add(T, 12, Make("drillrepairkit"), {Id("titaniumsheet"), Id("bundleofwires"), Id("scrapcube"), Biochem(20)});
  // 110-119
  add(Med, 17, Liquid("procoagulant", 50), {Id("clottingmush"), LiqQ("blood", 50), Biochem(60)});
  add(Med, 9, Make("spraybottle"), {Id("plasticchunk"), Id("plasticchunk"), Id("scraptube")});
  add(Med, 9, Make("syringe"), {Id("flexiglass"), Id("plasticchunk"), Biochem(5), Tool("cutting", 5)});
  add(U, 4, Make("firestarter"), {Id("stick"), Id("stick"), Q("foliage", 1)});
  // The minimum of 0.01 turns away a fully spent fire starter. The three flammables are consumed,
  // so they must be three separate items.
  add(F, 4, Make("campfire"),  // design
      {Tool("firestarter", 1, 0.01f), Q("flammable", 1), Q("flammable", 1), Q("flammable", 1)});
  // Turns groundwater into the same volume of clean water. Heat is asked at 0.1 where the other
  // heatsource rows ask 1, so boiling wears the same source a tenth as much.
  add(F, 1, Liquid("water", 50), {Tool("heatsource", 0.1f), Liq("groundwater", 50)});  // design
  add(U, 6, Make("charcoal"), {Q("flammable", 1), Q("flammable", 1), Tool("heatsource", 1)});
  add(F, 9, Make("bread", 2), {Q("flour", 1), Q("flour", 1), LiqQ("water", 50), Tool("heatsource", 1)});
  add(F, 9, Make("pancake"), {Q("flour", 1), Liq("milk", 100), Tool("heatsource", 1)});
  add(F, 8, Make("ryeflour"), {Id("ryebulb"), Tool("hammering", 2)});
  // 120-129
  add(U, 5, Make("torch", 1, 0), {Id("stick"), Id("stick"), Id("rope")});  // design
  // Damaged accepts a condition of 0, so a torch fresh from the row above qualifies, and a heat
  // source turns it into one at full condition.
  add(U, 5, Make("torch"), {Damaged("torch"), Tool("heatsource", 1)}, true);  // design
  add(F, 10, Make("nutrientbar", 2), {Q("produce", 1), Q("flour", 1), LiqQ("condiment", 10), Biochem(20)});
  // Fat 50 is half a batch of the fat row.
  add(F, 6, Make("pemmican"), {Q("meat", 1, 0.2f), LiqQ("fat", 50), Tool("heatsource", 1)});
  add(F, 6, Make("foliagemeal"), {Q("foliage", 1), Q("foliage", 1), Q("foliage", 1), LiqQ("water", 50),
                                  Tool("heatsource", 1)});
  // Condiment 10 is 10 ml of ketchup or of hot sauce, both at 1 per millilitre.
  add(F, 10, Make("burger"), {Id("bread"), Q("meat", 1, 0.5f), LiqQ("condiment", 10), Tool("heatsource", 1)});
  // Water 250 takes 250 ml of clean water, five batches of the boiling row, or 625 ml of
  // groundwater at 0.4 per millilitre.
  add(F, 8, Liquid("soup", 300), {Q("produce", 1), Q("meat", 1, 0.2f), LiqQ("water", 250), Tool("heatsource", 1)});
  add(Med, 9, Make("icepack"), {Id("plasticchunk"), Id("frigiantfruit"), LiqQ("water", 50), Biochem(20)});
  add(U, 8, Make("scarf"), {Id("string"), Id("string"), Id("string"), Id("canvas")});
  // Intelligence is not checked before crafting, so 99 works as a gamble: with INT 20 the player
  // is 79 short, and half of the tries use up all eight items for nothing.
  add(U, 99, Make("mercscarf"),  // design
      {Id("scarf"), Id("circuitboard", 0.9f), Id("regenerationchip"), Id("capacitorchip"), Id("swapchip"),
       Id("rejuvenationchip"), Id("aichip"), Id("kineticchip")});
  // 130-136
  add(T, 15, Make("titaniumpickaxe"),
      {Id("titaniumslab"), Id("titaniumrod"), Id("stick"), Id("rope"), Biochem(20), Tool("hammering", 20)});
  add(T, 15, Make("titaniummachete"),
      {Id("titaniumsheet"), Id("titaniumsheet"), Id("titaniumrod"), Id("rope"), Biochem(20), Tool("hammering", 20),
       Tool("cutting", 20)});
  // Tools must offer 40 of each quality; one item that offers both may fill both slots.
  add(T, 16, Make("titaniummultitool"),
      {Id("titaniumsheet"), Id("titaniumrod"), Id("titaniumrod"), Id("bundleofwires"), Biochem(30),
       Tool("hammering", 40), Tool("cutting", 40)});
  // The nails need a condition of 1, so a batch spoiled by a poor roll, at 0.2 to 0.9, is refused.
  add(Med, 7, Make("peglimb"),  // design
      {Id("woodcube", 0.9f), Id("woodcube", 0.9f), Id("stick"), Id("stick"), Id("rope"), Id("rope"),
       Q("nails", 1, 1), Biochem(20), Tool("hammering", 1)});
  add(Med, 16, Make("steelprosthesis"),
      {Id("titaniumrod"), Id("titaniumrod"), Id("titaniumsheet"), Id("titaniumsheet"), Id("scrapcube"),
       Id("bundleofwires"), Q("nails", 1, 1), Biochem(100), Tool("hammering", 40)});
  // The prosthesis from the row above must be at 0.9 or better, so one that came out of a spoiled
  // roll hardly ever qualifies.
  add(Med, 18, Make("peo"),
      {Id("steelprosthesis", 0.9f), Id("circuitboard", 0.9f), Id("bundleofwires"), Id("bundleofwires"),
       Id("lcdscreen"), Id("processedcopper"), Biochem(200)});
  // Four separate ropes, worth eight foliage.
  add(U, 6, Make("climbingrope"), {Id("rope"), Id("rope"), Id("rope"), Id("rope")});
}
