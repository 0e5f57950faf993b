// Catalogue rows of food and drink, and the liquid data of every liquid container.
#include "items/CatalogueRows.h"

namespace {

// Reading one row: bread weighs 0.75, is worth 8, needs INT 1 to be recognised, is used on the
// body and decays over 300 minutes. Every row has S, so weight follows condition. The rows without
// D (paprikash, nondescriptcan, ketchup) are also the ones without the cangetwet tag. An empty
// decay column, as for popcorn, means the food does not decay. Ketchup is the one 'L' row here, so
// it also has an entry in kLiquids.
const CatalogueRow kFood[] = {
    // #, id, cl, weight, value, INT, use, rot, flags, tags, decay, qualities
    {91, "bread", '-', 0.75f, 8, 1, "body", 45, "DS", "cangetwet", "300", ""},
    {92, "cake", '-', 1.8f, 20, 4, "body", 45, "DS", "cangetwet", "120", ""},
    {101, "banana", '-', 0.5f, 8, 10, "body", 45, "DS", "cangetwet", "120", "produce 1"},
    {102, "foliagemeal", '-', 0.7f, 10, 5, "body", 45, "DS", "cangetwet", "10", ""},
    {103, "burger", '-', 1.5f, 12, 6, "body", 0, "DS", "cangetwet", "120", "meat 1"},
    {104, "pancake", '-', 0.8f, 12, 5, "body", 0, "DS", "cangetwet", "120", ""},
    {105, "pizzaslice", '-', 1.2f, 10, 7, "body", 0, "DS", "cangetwet", "100", "meat 1"},
    {106, "bucketofchicken", '-', 2.5f, 16, 5, "body", -45, "DSCH", "cangetwet", "", "meat 1"},
    {108, "popcorn", '-', 1, 10, 7, "body", -45, "DSC", "cangetwet", "", ""},
    {110, "steak", '-', 1.5f, 12, 0, "body", 0, "DS", "cangetwet", "180", "meat 1"},
    {111, "pemmican", '-', 1, 12, 0, "body", 0, "DS", "cangetwet", "600", "meat 1"},
    {112, "cookies", '-', 1.2f, 8, 3, "body", 0, "DSC", "cangetwet", "240", ""},
    {113, "chips", '-', 0.8f, 8, 6, "body", 0, "DSC", "cangetwet", "300", ""},
    {114, "cereal", '-', 1.4f, 8, 4, "body", 0, "DSC", "cangetwet", "300", ""},
    {115, "dogfood", '-', 1.5f, 8, 2, "body", 0, "DSC", "cangetwet", "200", ""},
    {116, "hardcandy", '-', 0.1f, 5, 4, "body", 0, "DSC", "cangetwet", "500", ""},
    {117, "fleshchunk", '-', 3, 15, 0, "body", 45, "DSH", "cangetwet", "120", "meat 1"},
    {118, "candybar", '-', 0.1f, 2, 1, "body", 45, "DS", "cangetwet", "450", ""},
    {119, "chocolatebar", '-', 0.25f, 8, 2, "body", 45, "DS", "cangetwet", "450", ""},
    {120, "paprikash", '-', 0.5f, 8, 7, "body", 45, "S", "", "240", "meat 1"},
    {121, "nondescriptcan", '-', 0.5f, 5, 4, "body", 45, "S", "", "", ""},
    {127, "ketchup", 'L', 1, 1, 3, "body", -45, "SC", "", "", ""},
    {170, "nutrientbar", '-', 0.5f, 10, 6, "body", 0, "DS", "cangetwet", "", ""},
    {197, "experimentflesh", '-', 1.2f, 1, 0, "body", 0, "DSU", "cangetwet,sawianmeat", "30", "meat 1"},
    {198, "animalflesh", '-', 0.75f, 3, 0, "body", 0, "DS", "cangetwet", "30", "meat 1"},
};

// Each of these is an 'L' row, and its capacity and contents stand in kLiquids under the same
// number and id; a new drink needs an entry in both tables. None has D or a decay time, so these
// bottles are neither destroyed at zero condition nor spoiled by age. Only the waterjug adds H,
// which keeps it in the hands.
const CatalogueRow kWater[] = {
    // #, id, cl, weight, value, INT, use, rot, flags, tags, decay, qualities
    {122, "waterbottle", 'L', 1.25f, 2, 2, "body", -45, "SC", "", "", ""},
    {124, "milk", 'L', 1.5f, 3, 5, "body", -45, "SC", "", "", ""},
    {126, "chocolatemilk", 'L', 1.6f, 3, 5, "body", -45, "SC", "", "", ""},
    {128, "waterjug", 'L', 5, 4, 2, "body", -45, "SCH", "", "", ""},
    {130, "energydrink", 'L', 0.75f, 1, 3, "body", -45, "SC", "", "", ""},
    {131, "coffee", 'L', 0.5f, 1, 7, "body", -45, "SC", "", "", ""},
    {132, "soup", 'L', 1, 2, 3, "body", -45, "SC", "", "", ""},
    {133, "sodabottle", 'L', 2.3f, 3, 3, "body", -45, "SC", "", "", ""},
    {134, "applejuice", 'L', 1.65f, 2, 3, "body", -45, "SC", "", "", ""},
    {135, "lemonade", 'L', 1.65f, 2, 5, "body", -45, "SC", "", "", ""},
    {136, "icetea", 'L', 1.25f, 2, 4, "body", -45, "SC", "", "", ""},
    {137, "sodacan", 'L', 0.75f, 1, 3, "body", -45, "SC", "", "", ""},
    {138, "alcohol", 'L', 1, 8, 7, "body", -45, "SC", "antiseptic,water", "", ""},
};

// The string is the category the rows belong to, so moving a row between the arrays changes its
// category. Each span takes its length from the array it is built from, so adding a row needs no
// count to be updated here.
const CatalogueTable kTables[] = {
    {"food", kFood},
    {"water", kWater},
};

// #, id, capacity mL, auto-fill, default contents (mL)
const LiquidContainerRow kLiquids[] = {
    {13, "paincream", 100, false, "reliefcream 100"},
    {14, "woundglue", 80, false, "woundglue 80"},
    {19, "morphine", 100, false, "morphine 100"},
    {20, "syringe", 100, false, ""},
    {21, "makeshiftlrd", 50, false, "lrdserum 50"},
    {22, "lrd", 75, false, "lrdserum 75"},
    {23, "opium", 100, false, "opium 100"},
    {24, "heroin", 150, false, "heroin 100, water 50"},
    {25, "naloxone", 100, false, "naloxone 100"},
    {26, "naltrexone", 100, true, "naltrexone 100"},
    {27, "sodiumnitroprusside", 100, true, "sodiumnitroprusside 100"},
    {28, "vasopressin", 100, true, "vasopressin 100"},
    {29, "amiodarone", 100, true, "amiodarone 100"},
    {30, "fentanyl", 100, false, "water 90, fentanyl 10"},
    {31, "ceftriaxone", 100, false, "ceftriaxone 100"},
    {32, "painkillers", 100, true, "painkillers 100"},
    {33, "keratinbooster", 100, false, "keratinbooster 100"},
    {34, "braingrow", 100, true, "braingrow 100"},
    {40, "antidepressants", 140, true, "antidepressants 140"},
    {41, "antibiotics", 100, true, "antibiotics 100"},
    {42, "mindwipe", 60, true, "mindwipe 30, morphine 30"},
    {43, "antiserum", 100, false, "antiserum 100"},
    {44, "antirad", 100, true, "antirad 100"},
    {45, "sleepingpills", 25, true, "sleepingpills 25"},
    {50, "bloodcoagulant", 100, false, "procoagulant 100"},
    {51, "combatpen", 100, false, "highgradestimulant 60, epinephrine 15, oxyline 25"},
    {58, "streptokinase", 100, false, "streptokinase 100"},
    {59, "bloodbag", 750, false, "blood 750"},
    {63, "saline", 750, false, "saline 750"},
    {64, "ringersolution", 700, false, "ringersolution 700"},
    {65, "bloodbaghuman", 750, false, "redblood 750"},
    {76, "disinfectant", 200, false, "disinfectant 200"},
    {77, "spraybottle", 200, false, ""},
    {122, "waterbottle", 500, true, "water 500"},
    {123, "minibarrel", 10000, false, ""},
    {124, "milk", 1000, true, "milk 1000"},
    {125, "bowlofcereal", 500, true, "cereal 500"},
    {126, "chocolatemilk", 1000, true, "chocolatemilk 1000"},
    {127, "ketchup", 300, true, "ketchup 300"},
    {128, "waterjug", 3000, true, "water 3000"},
    {129, "bleach", 1500, true, "bleach 1500"},
    {130, "energydrink", 250, true, "energydrink 250"},
    {131, "coffee", 250, true, "coffee 250"},
    {132, "soup", 300, true, "soup 300"},
    {133, "sodabottle", 1000, true, "soda 1000"},
    {134, "applejuice", 800, true, "applejuice 800"},
    {135, "lemonade", 750, true, "lemonade 750"},
    {136, "icetea", 500, true, "icetea 500"},
    {137, "sodacan", 250, true, "soda 250"},
    {138, "alcohol", 400, true, "alcohol 400"},
    {208, "liquidcentrifuge", 1000, false, nullptr},
    {224, "liquidpouch", 1000, false, nullptr},
    {269, "craftingbottle", 1000, false, ""},
    {270, "canteen", 300, true, ""},
};

}  // namespace

// The returned span and the row spans inside it point at arrays that live as long as the program,
// so callers may keep them. The name kTables can recur in the other catalogue files because the
// unnamed namespace keeps each one private to its file.
std::span<const CatalogueTable> catalogue::FoodDrinkTables() { return kTables; }
// Covers liquid containers of all categories, not just drinks: morphine and liquidcentrifuge have
// their other columns in the medicine and tool tables. Wherever contents are listed, they add up
// exactly to the capacity, as in combatpen with 60 + 15 + 25 = 100 or heroin with 100 + 50 = 150,
// so change both together. Liquid ids need not match item ids: sodabottle and sodacan both hold
// "soda", and lrd holds "lrdserum". An empty string and nullptr are different values here, so do
// not swap one for the other.
std::span<const LiquidContainerRow> catalogue::LiquidContainers() { return kLiquids; }
