#pragma once
// One row of the item catalogue, shared by every item object of its id, and
// its companions: recognition, crafting qualities and decay flags.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class Body;
class Item;
class Limb;
struct LiquidStack;

struct Recognition {
  int min = 2;
  Recognition() = default;
  explicit Recognition(int m) : min(m) {}
  // The player body's intelligence reaches min.
  bool recognizable() const;
};

struct CraftingQuality {
  std::string id;
  float amount = 1;
  CraftingQuality() = default;
  CraftingQuality(std::string i, float a) : id(std::move(i)), amount(a) {}
  CraftingQuality(const char* i) : id(i) {}         // NOLINT: conversion from a string
  CraftingQuality(std::string i) : id(std::move(i)) {}  // NOLINT
  std::string LocaleName() const;
};

class ItemInfo {
 public:
  enum DecayType : uint8_t {
    NoDecayWithoutContainerItem = 1,
    NoDecayWhenNotWorn = 2,
    NoDecayWhenStill = 4,
    BatteryDecay = 16,
  };
  using Use = std::function<void(Body*, Item*)>;
  using UseLimb = std::function<void(Limb*, Item*)>;

  ItemInfo() = default;
  virtual ~ItemInfo() = default;

  std::string fullName;
  std::string description;
  std::string category;
  float slotRotation = 0;
  bool usable = false;
  bool usableOnLimb = false;
  float rotSpeed = 0;  // percent of condition per second
  Use useAction;
  UseLimb useLimbAction;
  bool destroyAtZeroCondition = false;
  float weight = 0;
  bool scaleWeightWithCondition = false;
  bool onlyHoldInHands = false;
  bool autoAttack = false;
  bool usableWithLMB = false;
  bool wearable = false;
  bool wearableCanBeHeld = false;
  std::string desiredWearLimb;
  std::string wearSlotId;
  float wearableArmor = 0;
  float wearableIsolation = 0;
  float wearableHitDurabilityLossMultiplier = 0;
  float jumpHeightMultChange = 0;
  bool combineable = false;
  bool ignoreDepression = false;
  int value = 0;
  bool untradeable = false;
  bool secret = false;
  int wearableVisualOffset = 5;
  std::string tags;
  std::vector<std::string> actualTags;
  bool tagsSplit = false;  // actualTags were set by SetTags
  uint8_t decayInfo = 0;
  float decayMinutes = 0;
  Recognition rec;
  std::vector<CraftingQuality> qualities;

  // actualTags = tags split at every comma; empty pieces kept, no trimming.
  void SetTags();
  const std::vector<std::string>& GetTags() const { return actualTags; }
  // Exact, case-sensitive. A row whose tags were never split is a caller error
  // (thrown, as the catalogue's contract has it).
  bool HasTag(const std::string& tag) const;
  bool ActuallyUsableOnLimb(const Item* item) const;
  int GetValue(const Item* item) const;
  int DefaultValue() const;
  bool HasDecayFlag(DecayType f) const { return (decayInfo & f) != 0; }
};

class LiquidItemInfo : public ItemInfo {
 public:
  LiquidItemInfo() = default;
  float capacity = 0;  // millilitres
  bool autoFill = true;
  bool hasDefaultContents = false;
  std::vector<LiquidStack> defaultContents;
};

class BatteryInfo : public ItemInfo {
 public:
  BatteryInfo() = default;
  float maxCharge = 0;
};
