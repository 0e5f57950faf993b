#pragma once
// The component of every item object: identity, condition, the player's marks,
// wetness and decay; and the item subsystem's static registries.
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "body/Limb.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "items/ItemCatalogue.h"
#include "items/ItemInfo.h"

class Container;
class BatteryItem;
class LiquidAffect;
namespace eng {
class Rigidbody2D;
class SpriteRenderer;
}  // namespace eng

class Item : public eng::Component {
 public:
  static constexpr float kWetSeconds = 120.0f;
  static constexpr float kWetDecayFactor = 6.0f;

  Item() = default;
  explicit Item(std::string itemId) : id(std::move(itemId)) {}

  // --- Saved state -------------------------------------------------------------
  std::string id;
  float condition = 1;
  bool favourited = false;
  std::string label;
  int colorSwatch = 0;

  eng::Rigidbody2D* rb = nullptr;
  LiquidAffect* affect = nullptr;
  Container* cont = nullptr;
  float wetTime = -1000;
  BatteryItem* battery = nullptr;
  float decayMultiplier = 1;
  bool canGetWet = false;

  // --- Static registries --------------------------------------------------------
  // Item id to row, in insertion order; rebuilt by SetupItems at every world start.
  static ItemCatalogue GlobalItems;
  static const std::array<eng::Color, 8> ColorSwatches;
  static bool itemFloating;
  static std::vector<Item*> allItems;

  // The catalogue row of an id; throws std::out_of_range for an unknown id.
  static ItemInfo& GetItem(const std::string& id);
  static const ItemInfo* TryGetItem(const std::string& id);
  // A uniformly random catalogue id that is neither secret nor untradeable ("" when none is).
  static std::string GetRandomItem();
  // Adds (or replaces) a row, splitting its tags as the build does.
  static ItemInfo& AddRow(const std::string& id, std::unique_ptr<ItemInfo> info);
  // Builds the catalogue anew: the game's rows in build order, the port
  // registries' missing rows, names, tags and rot speeds, then the loot pools.
  static void SetupItems();
  // The ids of the game's own rows in build order (without building them).
  static const std::vector<std::string>& CatalogueIds();

  ItemInfo& Stats() const { return GetItem(id); }
  float totalWeight() const;
  std::string fullName() const;
  bool isWet() const;
  Container* container() const { return cont; }
  void SetCondition(float newCond);
  Container* ParentContainer() const;
  bool TryGetParentContainer(Container*& out) const;
  void HandleDecay(float dt);
  // Seconds until the condition reaches 0 at the present rate (0 when it does not fall).
  double TimeUntilDecayed() const;
  eng::SpriteRenderer* sprite() const;

  // Prostheses and amputation (the limb actions of the prostheses, the repair
  // materials and the blades).
  static Limb::ProstheticInfo PegLimbInfo();
  static void TryProsthesisRepair(Item* item, Limb* limb, int holeCount, const std::string& prosthesisType);
  static void DoAmputate(Item* item, Limb* limb);

  static const CraftingQuality* GetQualityThatMeetsCriteria(const CraftingQuality& target,
                                                            const std::vector<CraftingQuality>* list);
  static const CraftingQuality* HasCommonQuality(const CraftingQuality& target,
                                                 const std::vector<CraftingQuality>* list);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnWillRenderObject() override;
  void OnCollisionEnter2D(const eng::Collision2D& c) override;
  void OnDestroy() override;

  // Whether the item's chunk is shown (the per-frame step's first test).
  bool chunkShown() const { return shown_; }

 private:
  float DecayRate() const;
  bool shown_ = false;
};

// The rich-text colour of a condition and the closing tag, as the player
// controller shows conditions.
std::string ConditionToColorCode(float condition);
eng::Color ConditionToColor(float condition);
inline const char* EndColor() { return "</color>"; }
