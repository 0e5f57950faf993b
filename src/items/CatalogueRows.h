#pragma once
// The game's catalogue rows as tables, written the way the design tables read
// so that each row can be checked against them at a glance. ItemSetup.cpp
// turns them into records.
//
// Row columns: build number, id, class ('-' plain, 'L' liquid container,
// 'B' battery), weight, value, recognition minimum, use ("body", "limb",
// "swing", comma-joined), slot rotation, flags, tags, decay, qualities.
//   Flags, one letter each: D destroyAtZeroCondition, S scaleWeightWithCondition,
//   C combineable, H onlyHoldInHands, A autoAttack, M usableWithLMB, W wearable,
//   K wearableCanBeHeld, I ignoreDepression, U untradeable, X secret.
//   Decay: "" none; "<minutes>" optionally followed by decay flags (c no decay
//   without contents, w no decay when not worn, s no decay when still,
//   b battery decay); "rot <speed>" sets the rot speed itself.
//   Qualities: "id amount" pairs joined by ", ".
#include <span>

struct CatalogueRow {
  int number;
  const char* id;
  char cls;
  float weight;
  int value;
  int rec;
  const char* use;
  float rot;
  const char* flags;
  const char* tags;
  const char* decay;
  const char* qualities;
};

struct CatalogueTable {
  const char* category;
  std::span<const CatalogueRow> rows;
};

// Liquid containers: capacity in millilitres, auto-fill, default contents as
// "liquid millilitres" pairs joined by ", " ("" an empty list, nullptr none).
struct LiquidContainerRow {
  int number;
  const char* id;
  float capacity;
  bool autoFill;
  const char* defaultContents;
};

struct WearRow {
  int number;
  const char* id;
  const char* limb;
  const char* slot;
  float armour;
  float insulation;
  float hitWear;
  int sortOffset;
};

struct BatteryRow {
  const char* id;
  float maxCharge;
};

struct JumpHeightRow {
  const char* id;
  float change;
};

namespace catalogue {
// Each category's rows in build order.
std::span<const CatalogueTable> MedicineTables();  // medical, drug
std::span<const CatalogueTable> FoodDrinkTables();  // food, water
std::span<const CatalogueTable> ToolTables();       // tool, utility, container, trash, unobtainable
std::span<const CatalogueTable> CustomTables();     // custom
std::span<const LiquidContainerRow> LiquidContainers();
std::span<const WearRow> WearRows();
std::span<const BatteryRow> BatteryRows();
std::span<const JumpHeightRow> JumpHeightRows();
}  // namespace catalogue
