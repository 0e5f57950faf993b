#pragma once
// The three native mods that are part of the game, and the hooks through which
// their adapters (built with those mods) are switched.
#include <functional>
#include <string>
#include <vector>

#include "mods/ZQInstalledMod.h"

class ZQBuiltinMods {
 public:
  static constexpr const char* Prefix = "zq.builtin.";
  static constexpr const char* QoLId = "zq.builtin.qol.mobile";
  static constexpr const char* VessrinVitalsId = "zq.builtin.vessrinvitals.native";
  static constexpr const char* KestrelGeneticsId = "zq.builtin.kestrelgenetics.native";
  static const std::vector<std::string>& Adapters();

  static ZQInstalledMod CreateQoL();
  static ZQInstalledMod CreateVessrinVitals();
  static ZQInstalledMod CreateKestrelGenetics();
  static void DisableLegacyAdapters();
};

// Adapter calls of the built-in mods beyond the quality-of-life gate. Each
// mod's own code sets its entry when it is built; an unset entry has nothing
// to switch.
struct ZQModAdapters {
  std::function<void(bool)> vitalsConfigure;
  std::function<void(bool)> geneticsConfigure;
  // The genetics mod's species row in the mod window.
  std::function<std::string()> geneticsSelectedSpecies;
  std::function<void()> geneticsSelectNext;
  std::function<void(const std::string&, bool)> knownPatchSetEnabled;
  static ZQModAdapters& Get();
};
