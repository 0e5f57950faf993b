#pragma once
// Makes sure the port's seven medical item ids have catalogue rows: a compact
// fallback row for each id the catalogue lacks (the three devices start their
// minigames, the four drugs act through the body's medical facades); rows the
// catalogue already has stay. Its persistent object checks every frame, so a
// rebuilt catalogue gets its rows again.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class Item;

class ZQSevenMinigameItemsBootstrap : public eng::Component {
 public:
  static constexpr const char* kObjectName = "ZQ Vuz Minigame Items";
  static constexpr const char* ItemIds[7] = {"aed",        "manualdefibrillator", "handcrank",  "antivenom",
                                             "vasopressin", "amiodarone",          "epinephrine"};
  static ZQSevenMinigameItemsBootstrap* instance;

  // The load-time installer: the persistent object with this component.
  static void Install();
  // Nothing while the catalogue is empty.
  static void EnsureRegistered();
  // One of ItemIds, ignoring case.
  static bool IsKnown(const std::string& id);
  // A new item of one of the seven ids at the position (the id as given), or
  // null for any other id. For the builder mode's placements.
  static Item* Spawn(const std::string& id, eng::Vector2 position);
  // A used-up drug: the confirming cue, and the item goes.
  static void Consume(Item* item);

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
};
