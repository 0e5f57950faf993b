#pragma once
// The list of mods the player can switch on and off: the three built-in native
// mods, then every folder under the mods root. Keeps each mod's switch in the
// preferences and drives the skin and language-pack adapters. Nothing inside
// a mod is ever run or loaded as code.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "mods/ZQInstalledMod.h"

class ZQModManager : public eng::Component {
 public:
  static constexpr const char* kObjectName = "ZQ Mod Manager";
  static ZQModManager* Instance;

  std::vector<ZQInstalledMod> Mods;

  static void Install();
  static std::string Root();
  static std::optional<ZQInstalledMod> ReadInstalled(const std::string& folder);
  static std::string EnabledKey(const std::string& id) { return "ZQMod.Enabled." + id; }

  void Refresh();
  void ApplySkinMods();
  bool InstallZip(const std::string& zipPath, std::string& message);
  void SetEnabled(ZQInstalledMod* mod, bool value);
  void Remove(ZQInstalledMod* mod);

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
};

// Registers the mods' load-time installers and plugs the language packs into
// the text store (call once before Engine::Boot).
void RegisterModInstallers();
