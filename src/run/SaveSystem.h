#pragma once
// The run in progress as one file, "save.sv": writing it at chosen moments,
// reading it back into a freshly started game scene, and its existence.
// Everything here is static and runs on the main thread.
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "body/Body.h"
#include "run/RunSettings.h"
#include "world/RunSettingValue.h"

class SaveSystem {
 public:
  // True while the current game scene continues a saved run (the body's own
  // new-run flag: the body skips its random start values then).
  static inline bool& loadedRun = Body::loadedRun;
  // Play time of the run's earlier sittings, in seconds.
  static float savedRunTime;
  // The health panel's character details (height, age, specimen id, firmware
  // digit), kept with the run.
  static std::array<int, 4> characterDetails;
  // Height (cm), age, specimen number and firmware digit of the run's character:
  // kept for the save and shown on the health panel when it exists.
  static void ApplyCharacterDetails(const std::array<int, 4>& details);

  // --- The file's layers -------------------------------------------------------
  // The gzip stream of an ASCII text.
  static std::string Zip(std::string_view text);
  // The text of a gzip stream (bytes above 127 read as "?"); throws
  // std::runtime_error for bytes that are not a complete gzip stream.
  static std::string Unzip(std::string_view bytes);

  // --- Run settings as pairs ------------------------------------------------------
  using RunMap = std::map<std::string, RunSettingValue>;
  // One pair per entry, in the order of the "normal" preset's entries.
  static std::vector<std::pair<std::string, RunSettingValue>> DicToTupleList(const RunMap& map);
  // Rebuilds a run map from pairs whose values are text, in list order. Throws
  // std::invalid_argument for a name that is no run setting or occurs twice,
  // and for a text that does not parse as the setting's kind.
  static RunSettingMap TupleListToDic(const std::vector<std::pair<std::string, std::string>>& pairs);
  // A pair's value as text, whatever its JSON kind (1.5 -> "1.5", 2 -> "2", true -> "True").
  static std::string PairValueText(const eng::json& v);

  // --- Saving ------------------------------------------------------------------------
  // Builds the record from the running game and replaces the save file
  // atomically. Throws std::runtime_error on failure; the previous file stays.
  static void SaveGame();
  static constexpr const char* kSaveFailed = "The run could not be saved; the previous save is kept.\n";
  static bool CanSaveMidLayer();
  // Saves so that a continued run restarts the current layer; false (nothing
  // written) when the game may not be saved now. A failed save is passed on.
  static bool SaveCurrentLayer();
  static void DeleteSave();
  static bool HasSave();
  static bool help(const std::string& text);
  // The record SaveGame would write, as JSON (the writer's first half).
  static eng::json BuildRecord();

  // --- Loading -----------------------------------------------------------------------
  // Brings the saved run back when the menu's Continue asked for it; called by
  // the world object before the layer is generated.
  static void TryLoadGame();
  // A save that cannot be read is kept beside the save file under this suffix.
  static constexpr const char* kCorruptSuffix = ".corrupt";

  // --- Messages to the player ---------------------------------------------------------
  // Shown in the developer console, which opens (loading goes on).
  static void Alert(const std::string& text);
  // The alerts of this process since the last reset (newest last, at most 64).
  static const std::vector<std::string>& RecentAlerts();
};
