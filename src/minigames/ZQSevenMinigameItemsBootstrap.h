#pragma once
// Makes sure the port's seven medical item ids have catalogue rows: a compact
// fallback row for each id the catalogue lacks; rows it already has stay.
#include <string>

class ZQSevenMinigameItemsBootstrap {
 public:
  static constexpr const char* ItemIds[7] = {"aed",        "manualdefibrillator", "handcrank",  "antivenom",
                                             "vasopressin", "amiodarone",          "epinephrine"};
  // Nothing while the catalogue is empty.
  static void EnsureRegistered();
  // One of ItemIds, ignoring case.
  static bool IsKnown(const std::string& id);
};
