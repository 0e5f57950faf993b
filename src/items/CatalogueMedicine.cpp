// Catalogue rows of the medicine categories: dressings, treatments, infusions and drugs.
#include "items/CatalogueRows.h"

namespace {

// The "dressing" tag and the "dressing 1" quality are separate columns and do not imply each
// other: bandage has both, while rag, medicalsuture and woundglue have only the tag. Chestdrain
// and icepack give a rot speed directly instead of a time in minutes. Autopump names no use and
// relies on W and K, so it can be worn or held. Bleach is the one row without the medicine tag.
const CatalogueRow kMedical[] = {
    // #, id, cl, weight, value, INT, use, rot, flags, tags, decay, qualities
    {1, "bandage", '-', 0.9f, 10, 1, "limb", 0, "DSC", "dressing,medicine", "", "dressing 1"},
    {2, "rippeddressing", '-', 0.3f, 4, 1, "limb", 0, "DSC", "medicine", "", ""},
    {3, "bruisekit", '-', 0.9f, 12, 5, "limb", 0, "DSC", "medicine", "", ""},
    {4, "medicalsuture", '-', 0.1f, 8, 7, "limb", 0, "DC", "dressing,medicine", "", ""},
    {5, "tourniquet", '-', 0.2f, 10, 4, "limb", 0, "D", "medicine", "", ""},
    {6, "adhesivebandage", '-', 0.25f, 6, 1, "limb", 0, "DSC", "dressing,medicine", "", ""},
    {7, "analgesicgauze", '-', 0.8f, 10, 3, "limb", 0, "DSC", "dressing,medicine", "", "dressing 1"},
    {8, "alginate", '-', 0.8f, 12, 5, "limb", 0, "DSC", "dressing,medicine", "", "dressing 1"},
    {9, "rag", '-', 0.8f, 4, 0, "body,limb", 0, "DSC", "dressing,medicine", "", ""},
    {10, "sterilizedbandage", '-', 0.9f, 15, 1, "limb", 0, "DSC", "dressing,medicine", "", "dressing 1"},
    {11, "plasticbandage", '-', 1, 20, 6, "limb", 0, "DSC", "dressing,medicine", "", "dressing 1"},
    {13, "paincream", 'L', 0.5f, 1, 6, "limb", -45, "SC", "medicine", "", ""},
    {14, "woundglue", 'L', 0.3f, 1, 6, "limb", -45, "SC", "dressing,medicine", "", ""},
    {15, "boneweldingtool", '-', 1.1f, 20, 12, "limb", -45, "C", "medicine", "", ""},
    {21, "makeshiftlrd", 'L', 0.75f, 5, 9, "limb", -45, "S", "medicine", "", ""},
    {22, "lrd", 'L', 0.6f, 12, 11, "limb", -45, "SI", "medicine", "", ""},
    {34, "braingrow", 'L', 0.5f, 1, 8, "body", -45, "SC", "medicine", "", ""},
    {36, "autopump", '-', 1, 20, 9, "", -45, "WK", "medicine", "", ""},
    {48, "splint", '-', 1, 15, 4, "limb", 90, "D", "medicine", "", ""},
    {53, "chestdrain", '-', 0.3f, 10, 12, "limb", 0, "", "medicine", "rot -0.4", ""},
    {54, "icepack", '-', 0.9f, 16, 4, "limb", 0, "", "medicine", "rot -0.9", ""},
    {56, "tweezers", '-', 0.1f, 10, 5, "limb", 0, "D", "medicine,belttool", "", ""},
    {59, "bloodbag", 'L', 1.25f, 3, 5, "body,limb", 0, "SC", "medicine", "", ""},
    {63, "saline", 'L', 1.1f, 1, 7, "body,limb", 0, "SC", "medicine", "", ""},
    {64, "ringersolution", 'L', 1.1f, 1, 8, "body,limb", 0, "SC", "medicine", "", ""},
    {65, "bloodbaghuman", 'L', 1.25f, 3, 9, "body,limb", 0, "SC", "medicine", "", ""},
    {76, "disinfectant", 'L', 0.5f, 1, 5, "limb", 0, "SC", "medicine", "", ""},
    {129, "bleach", 'L', 3, 3, 8, "body", -45, "SCH", "", "", ""},
};

const CatalogueRow kDrug[] = {
    // #, id, cl, weight, value, INT, use, rot, flags, tags, decay, qualities
    {19, "morphine", 'L', 0.3f, 10, 8, "limb", -45, "SCI", "medicine", "", ""},
    {23, "opium", 'L', 0.25f, 1, 7, "limb", -45, "SCI", "medicine", "", ""},
    {24, "heroin", 'L', 0.3f, 1, 11, "limb", -45, "SCI", "medicine", "", ""},
    {25, "naloxone", 'L', 0.3f, 1, 6, "limb", -45, "SC", "medicine", "", ""},
    {26, "naltrexone", 'L', 0.3f, 1, 6, "body", -45, "SC", "medicine", "", ""},
    {27, "sodiumnitroprusside", 'L', 0.3f, 1, 10, "body", -45, "SC", "medicine", "", ""},
    {28, "vasopressin", 'L', 0.3f, 1, 10, "body", -45, "SC", "medicine", "", ""},
    {29, "amiodarone", 'L', 0.3f, 1, 11, "body", -45, "SC", "medicine", "", ""},
    {30, "fentanyl", 'L', 0.3f, 1, 10, "limb", -45, "SCI", "medicine", "", ""},
    {31, "ceftriaxone", 'L', 0.3f, 1, 10, "limb", -45, "SCI", "medicine", "", ""},
    {32, "painkillers", 'L', 0.3f, 1, 4, "body", -45, "SC", "medicine", "", ""},
    {33, "keratinbooster", 'L', 0.3f, 1, 6, "body", -45, "SC", "medicine", "", ""},
    {40, "antidepressants", 'L', 0.5f, 1, 6, "body", -45, "SCI", "medicine", "", ""},
    {41, "antibiotics", 'L', 0.3f, 1, 7, "body", -45, "SC", "medicine", "", ""},
    {42, "mindwipe", 'L', 0.3f, 1, 0, "body", -45, "SCI", "medicine", "", ""},
    {43, "antiserum", 'L', 0.3f, 1, 11, "limb", -45, "SC", "medicine", "", ""},
    {44, "antirad", 'L', 0.3f, 1, 10, "body", -45, "SC", "medicine", "", ""},
    {45, "sleepingpills", 'L', 0.4f, 0, 2, "body", -45, "SC", "medicine", "", ""},
    {50, "bloodcoagulant", 'L', 0.3f, 1, 11, "limb", 0, "SC", "dressing,medicine", "", ""},
    {51, "combatpen", 'L', 0.15f, 10, 6, "limb", 0, "SC", "medicine", "", ""},
    {52, "clottingmush", '-', 0.5f, 5, 3, "limb", 0, "DSC", "medicine", "", ""},
    {58, "streptokinase", 'L', 0.3f, 1, 11, "limb", 0, "SC", "medicine", "", ""},
};

// An item's category comes from the array its row sits in, not from its tags: both arrays hold
// rows tagged medicine. The order here, medical before drug, is the build order that the header
// promises to callers.
const CatalogueTable kTables[] = {
    {"medical", kMedical},
    {"drug", kDrug},
};


}  // namespace

// Hands out a view, not a copy. The arrays are constant and last for the whole run, so the span
// stays valid after the call, and its length follows the number of tables.
std::span<const CatalogueTable> catalogue::MedicineTables() { return kTables; }
