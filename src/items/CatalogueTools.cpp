// Catalogue rows of tools, utility items, containers, trash and unobtainable items, and the batteries' charge.
#include "items/CatalogueRows.h"

namespace {

// Every tool has A and M, so the left button reaches its action through Body::UseItemInHand
// instead of an unarmed attack. The rows with H carry no backflip tag, since they must stay in the
// hands; claws lack it too. The three rows without D (minilaserdrill, plasmacutter, heavydrill)
// are also the ones with rotation 0. Quality amounts vary widely, with hammering running from 5
// for the rake to 1000 for the sledgehammer.
const CatalogueRow kTool[] = {
    // #, id, cl, weight, value, INT, use, rot, flags, tags, decay, qualities
    {171, "primitivediggingtool", '-', 1.75f, 40, 5, "swing", -90, "DAM", "tool,backflip", "", "hammering 20"},
    {173, "shovel", '-', 2, 35, 2, "swing", -90, "DAM", "tool,backflip", "", "hammering 10"},
    {174, "woodshovel", '-', 1, 25, 2, "swing", -90, "DAM", "tool,backflip", "", "hammering 8"},
    {175, "pitchfork", '-', 1.85f, 35, 3, "swing", -90, "DAM", "tool,backflip", "", ""},
    {176, "woodpitchfork", '-', 1.25f, 25, 3, "swing", -90, "DAM", "tool,backflip", "", ""},
    {177, "minilaserdrill", '-', 1, 40, 10, "swing", 0, "AM", "tool,backflip", "", ""},
    {178, "plasmacutter", '-', 3, 40, 12, "swing,limb", 0, "HAM", "tool", "", ""},
    {179, "heavydrill", '-', 5, 50, 12, "swing", 0, "HAM", "tool", "", "hammering 100"},
    {180, "pickaxe", '-', 2, 45, 6, "swing", -90, "DHAM", "tool", "", "hammering 20"},
    {182, "sledgehammer", '-', 2.5f, 30, 4, "swing", -90, "DHAM", "tool", "", "hammering 1000"},
    {183, "wrench", '-', 0.65f, 15, 5, "swing,limb", -90, "DAM", "tool,backflip", "", "hammering 150"},
    {184, "makeshiftwrench", '-', 0.6f, 12, 5, "swing,limb", -90, "DAM", "tool,backflip", "", "hammering 25"},
    {185, "woodpickaxe", '-', 1.45f, 25, 6, "swing", -90, "DHAM", "tool", "", "hammering 15"},
    {186, "wooddiggingtool", '-', 1.25f, 15, 4, "swing", -90, "DAM", "tool,backflip", "", "hammering 10"},
    {187, "machete", '-', 1.5f, 25, 3, "swing,limb", -90, "DAM", "tool,backflip", "", "cutting 200"},
    {189, "crudecleaver", '-', 0.8f, 10, 3, "swing,limb", -90, "DAM", "tool,backflip", "", "cutting 40"},
    {190, "sickle", '-', 1.75f, 30, 3, "swing,limb", -90, "DAM", "tool,backflip", "", "cutting 25"},
    {191, "woodsickle", '-', 1.25f, 20, 3, "swing", -90, "DAM", "tool,backflip", "", "cutting 20"},
    {192, "rake", '-', 1.25f, 22, 1, "swing", -90, "DAM", "tool,backflip", "", "hammering 5"},
    {193, "claws", '-', 0.9f, 25, 4, "swing,limb", -90, "DAM", "tool", "", "cutting 100"},
    {194, "trowel", '-', 0.45f, 20, 2, "swing", -90, "DAM", "tool,backflip", "", ""},
    {196, "woodtrowel", '-', 0.3f, 10, 2, "swing", -90, "DAM", "tool,backflip", "", ""},
};

// Decay letters combine after the minutes: "66 b" on the flashlight is 66 minutes of battery
// decay, "120 wb" on the autozoomgoggles also pauses while they are not worn, and "300 ws" on the
// sneakers pauses when unworn or still. Spacedrain sets its rot speed directly. Rows with W leave
// the use column empty, as they are worn and not used. Each 'B' row needs its id in kBatteries,
// and each 'L' row an entry in kLiquids.
const CatalogueRow kUtility[] = {
    // #, id, cl, weight, value, INT, use, rot, flags, tags, decay, qualities
    {17, "steelprosthesis", '-', 2.5f, 20, 8, "limb", -45, "D", "", "", ""},
    {18, "peo", '-', 2.5f, 35, 9, "limb", -45, "D", "", "", ""},
    {37, "aed", '-', 1, 30, 3, "limb", -45, "", "medicine", "", ""},
    {38, "manualdefibrillator", '-', 1, 20, 8, "limb", 0, "", "medicine", "", ""},
    {39, "minifleshrebuilder", '-', 1, 25, 10, "limb", 0, "D", "medicine", "", ""},
    {55, "spacedrain", '-', 0.5f, 13, 5, "body", 0, "", "", "rot -0.52", ""},
    {57, "lockpickingkit", '-', 0.15f, 16, 8, "", 0, "DC", "belttool", "", ""},
    {80, "climbingrope", '-', 0.6f, 10, 4, "body", 0, "DSCM", "placeable", "", ""},
    {81, "scaffoldingpack", '-', 2, 20, 10, "body", 0, "DSCM", "placeable", "", ""},
    {82, "filterstraw", '-', 0.3f, 16, 4, "", -30, "DSC", "", "240", ""},
    {149, "flashlight", '-', 0.8f, 25, 7, "body", -90, "M", "belttool,backflip", "66 b", ""},
    {150, "emergencylight", '-', 0.5f, 8, 7, "body", -90, "M", "belttool,backflip", "10", ""},
    {151, "pistol", '-', 0.8f, 30, 10, "body", -90, "DAM", "cangetwet,gun", "", ""},
    {156, "rifle", '-', 1.75f, 40, 10, "body", -90, "DAM", "cangetwet,gun", "", ""},
    {159, "shotgun", '-', 1.25f, 40, 11, "body", -90, "DAM", "cangetwet,gun", "", ""},
    {163, "plushie", '-', 0.15f, 5, 6, "body", 0, "D", "belttool", "", ""},
    {164, "smallbattery", 'B', 0.1f, 6, 3, "", 0, "", "battery,bullet", "", ""},
    {165, "mediumbattery", 'B', 0.2f, 12, 5, "", 0, "", "battery,material", "", ""},
    {166, "largebattery", 'B', 0.5f, 20, 6, "", 0, "", "battery,material", "", ""},
    {167, "blueprint", '-', 0.2f, 6, 0, "body", 0, "D", "", "", ""},
    {168, "lantern", '-', 1.35f, 10, 2, "", 0, "D", "belttool", "180", ""},
    {169, "lightbulb", '-', 0.4f, 14, 4, "", 30, "", "noautopickup,material", "30 b", ""},
    {202, "watch", '-', 0.5f, 20, 7, "body", 0, "", "belttool", "300 b", ""},
    {203, "terrainscanner", '-', 0.6f, 25, 10, "body", 0, "", "", "", ""},
    {205, "geigercounter", '-', 0.3f, 10, 10, "body", 0, "", "belttool", "60 b", ""},
    {206, "handcrank", '-', 0.6f, 25, 9, "body", 0, "", "", "", ""},
    {207, "sleepingbag", '-', 1, 20, 5, "body", 0, "D", "", "", ""},
    {208, "liquidcentrifuge", 'L', 0.9f, 28, 11, "body", 0, "", "", "", ""},
    {210, "rangefinder", '-', 0.4f, 18, 3, "body", 0, "M", "belttool", "", ""},
    {214, "mp3player", '-', 0.1f, 10, 7, "body", 0, "", "", "", ""},
    {224, "liquidpouch", 'L', 1.6f, 6, 4, "", 0, "SW", "", "", ""},
    {226, "bikehelmet", '-', 0.8f, 15, 6, "", 0, "DW", "", "", ""},
    {229, "headlamp", '-', 0.1f, 25, 8, "", 0, "W", "", "60 b", ""},
    {231, "dustmask", '-', 0.1f, 10, 3, "", 0, "DW", "", "", "rippable 1"},
    {232, "safetyglasses", '-', 0.1f, 8, 3, "", 0, "DW", "", "", ""},
    {233, "autozoomgoggles", '-', 0.2f, 20, 8, "", 0, "W", "", "120 wb", ""},
    {234, "blindfold", '-', 0.1f, 8, 1, "", 0, "DW", "", "", "rippable 1"},
    {235, "balaclava", '-', 0.1f, 10, 2, "", 0, "DW", "", "", "rippable 2"},
    {236, "earmuffs", '-', 0.25f, 18, 2, "", 0, "DW", "", "240 w", ""},
    {237, "holidayhat", '-', 0.1f, 4, 2, "", 0, "DWU", "", "180 ws", "rippable 2"},
    {238, "scarf", '-', 0.15f, 10, 2, "", 0, "DW", "", "360 ws", "rippable 1"},
    {246, "latexgloves", '-', 0.1f, 8, 2, "", 0, "DW", "", "300 ws", ""},
    {248, "armwarmers", '-', 0.1f, 12, 2, "", 0, "DW", "", "360 ws", "rippable 1"},
    {249, "limbwraps", '-', 0.1f, 12, 5, "", 0, "DW", "", "300 ws", "rippable 1"},
    {250, "tornshirt", '-', 0.3f, 10, 2, "", 0, "DW", "", "180 ws", "rippable 1"},
    {251, "scubadivinggear", '-', 1.5f, 30, 9, "", 0, "DW", "", "180", ""},
    {252, "sneakers", '-', 0.6f, 15, 2, "", 0, "DW", "", "300 ws", "rippable 1"},
    {255, "hoodie", '-', 0.8f, 14, 2, "", 0, "DW", "", "480 ws", "rippable 4"},
    {257, "climbingclaws", '-', 0.6f, 28, 9, "", 0, "DW", "", "", ""},
    {258, "jetpack", '-', 2.5f, 28, 10, "", 0, "W", "cangetwet", "", ""},
    {261, "bellyarmor", '-', 0.8f, 15, 5, "", 0, "DW", "", "", ""},
    {262, "kneepads", '-', 0.4f, 12, 5, "", 0, "DW", "", "", ""},
    {263, "carapace", '-', 1, 20, 7, "", 0, "DW", "", "", ""},
    {266, "dynamite", '-', 1, 15, 8, "body", 0, "D", "", "300", ""},
    {268, "grapplinghook", '-', 1.5f, 32, 10, "body", 0, "M", "backflip,belttool", "", ""},
    {295, "lighter", '-', 0.1f, 12, 5, "", 0, "D", "material", "", "firestarter 100"},
    {299, "torch", '-', 0.8f, 6, 3, "", -90, "", "cangetwet,backflip", "20", "firestarter 5"},
};

// Every decay entry has c, so an empty container does not wear out. Those with W add w and s as
// well: a smallpack's 210 minutes count only while it is worn, filled and moving. Gravbag is the
// exception among the carried ones, with battery decay in place of s and no D. Toolbox is the only
// row with H, and its id also appears in kJumpHeight.
const CatalogueRow kContainer[] = {
    // #, id, cl, weight, value, INT, use, rot, flags, tags, decay, qualities
    {66, "trashbag", '-', 0.25f, 15, 2, "", -35, "D", "", "60 cs", "rippable 1"},
    {67, "plasticbag", '-', 0.2f, 12, 2, "", -35, "D", "", "45 cs", "rippable 1"},
    {69, "gravbag", '-', 1, 25, 10, "", -35, "", "", "100 cb", ""},
    {70, "purse", '-', 0.9f, 16, 2, "", -90, "D", "", "120 cs", ""},
    {71, "pouch", '-', 0.2f, 16, 2, "", -90, "D", "", "90 cs", "rippable 1"},
    {72, "brokenbag", '-', 1.25f, 20, 2, "", -10, "D", "", "60 cs", "rippable 2"},
    {73, "box", '-', 0.3f, 10, 2, "", -90, "D", "", "30 cs", ""},
    {74, "toolbox", '-', 4, 30, 5, "", 0, "DH", "", "480 cs", ""},
    {75, "medkit", '-', 1.2f, 15, 4, "", 0, "D", "", "240 cs", ""},
    {219, "smallpack", '-', 0.8f, 20, 2, "", 0, "DW", "", "210 cws", "rippable 1"},
    {220, "duffelbag", '-', 0.9f, 30, 4, "", 0, "DW", "", "135 cws", "rippable 2"},
    {222, "bigpack", '-', 1, 40, 3, "", 0, "DW", "", "90 cws", "rippable 4"},
    {223, "legpouch", '-', 0.5f, 25, 4, "", 0, "DW", "", "180 cws", "rippable 1"},
    {225, "materialpouch", '-', 0.75f, 20, 7, "", 0, "DW", "", "300 cws", "rippable 1"},
    {259, "fannypack", '-', 0.15f, 20, 3, "", 0, "DW", "", "150 cws", "rippable 1"},
    {260, "bandolier", '-', 0.2f, 16, 8, "", 0, "DW", "", "300 cws", ""},
    {264, "belt", '-', 0.2f, 14, 3, "", 0, "DW", "", "1440 cws", "rippable 1"},
};

// Scrapmetal has C, so two pieces can merge: conditions 0.6 and 0.7 move min(0.4, 0.7) = 0.4 and
// end at 1.0 and 0.3. Circuitboard lacks the flag, so two of them fail the same-id rule in
// Body::CanCombine.
const CatalogueRow kTrash[] = {
    // #, id, cl, weight, value, INT, use, rot, flags, tags, decay, qualities
    {78, "scrapmetal", '-', 1, 5, 0, "body,limb", 0, "DSCM", "placeable,material", "", ""},
    {212, "circuitboard", '-', 0.1f, 5, 5, "", 0, "D", "material", "", ""},
};

// Every row is untradeable through U, and all but craftingbottle are also secret through X. The id
// "craftingbottle" is compared by name in Body::CombineItems, so renaming it here would let the
// bottle receive liquid transfers. Its capacity of 1000 mL is set in kLiquids.
const CatalogueRow kUnobtainable[] = {
    // #, id, cl, weight, value, INT, use, rot, flags, tags, decay, qualities
    {140, "redfoliage", '-', 0.25f, 0, 1, "body", 0, "DUX", "cangetwet,material", "15", "foliage 1"},
    {204, "nanotechscanner", '-', 0.6f, 0, 0, "body", 0, "UX", "", "", ""},
    {239, "mercscarf", '-', 0.2f, 1000, 2, "", 0, "DWUX", "", "", ""},
    {240, "regenerationchip", '-', 0.1f, 0, 2, "", 0, "DUX", "material", "", ""},
    {241, "capacitorchip", '-', 0.1f, 0, 2, "", 0, "DUX", "material", "", ""},
    {242, "swapchip", '-', 0.1f, 0, 2, "", 0, "DUX", "material", "", ""},
    {243, "rejuvenationchip", '-', 0.1f, 0, 2, "", 0, "DUX", "material", "", ""},
    {244, "aichip", '-', 0.1f, 0, 2, "", 0, "DUX", "material", "", ""},
    {245, "kineticchip", '-', 0.1f, 0, 2, "", 0, "DUX", "material", "", ""},
    {269, "craftingbottle", 'L', 1, 0, 0, "body", 0, "SU", "", "", ""},
};

// Listed in the order the header gives for ToolTables. A new array has no effect until it gets an
// entry here, because callers reach the rows only through this table.
const CatalogueTable kTables[] = {
    {"tool", kTool},
    {"utility", kUtility},
    {"container", kContainer},
    {"trash", kTrash},
    {"unobtainable", kUnobtainable},
};

// Matched by id alone, with no build number, so the spelling must agree with the 'B' rows of
// kUtility. Charge does not simply follow weight: small and medium both give 500 per unit of
// weight (50 / 0.1 and 100 / 0.2), while large gives 600 (300 / 0.5).
const BatteryRow kBatteries[] = {
    {"smallbattery", 50},
    {"mediumbattery", 100},
    {"largebattery", 300},
};

// A signed change, not an absolute height: the toolbox takes 0.1 away and the crystal shard adds
// 0.44. The key is the item id, so an entry may belong to an item of any category.
const JumpHeightRow kJumpHeight[] = {
    {"toolbox", -0.1f},
    {"turbulentcrystalshard", 0.44f},
};

}  // namespace

// Both levels of span point at constant arrays in static storage, so the result can be kept and
// walked repeatedly without copying rows.
std::span<const CatalogueTable> catalogue::ToolTables() { return kTables; }
// The length comes from the array, so a further battery type only needs its row in kBatteries and
// a matching 'B' row.
std::span<const BatteryRow> catalogue::BatteryRows() { return kBatteries; }
// Holds only the items that change the jump, so a lookup by id must expect to find nothing for the
// others.
std::span<const JumpHeightRow> catalogue::JumpHeightRows() { return kJumpHeight; }
