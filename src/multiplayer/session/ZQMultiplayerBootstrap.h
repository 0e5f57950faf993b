#pragma once
// Makes sure the process has exactly one persistent "ZQ Multiplayer Runtime"
// object carrying the session runtime and the multiplayer modules, attached
// in their fixed order.
#include <array>
#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

class ZQMultiplayerBootstrap {
 public:
  // The modules in order of attachment.
  static constexpr std::array<const char*, 29> ModuleOrder = {
      "ZQMultiplayerMenu",       "ZQPreGenMenuIntegration",   "ZQMainMenuMultiplayerStack",
      "ZQLanCrossplayBridge",    "ZQMultiplayerLoadingOverlay", "ZQCommandChatOverlay",
      "ZQBuilderMode",           "ZQFlyController",           "ZQPlazaController",
      "ZQPlazaDiscovery",        "ZQInvulnerabilityController", "ZQSpectatorController",
      "ZQCorpseReviveOverlay",   "ZQPauseMenuFix",            "ZQMusicVolumeController",
      "ZQMetalPipeBootstrap",    "ZQTealmarkBootstrap",       "ZQWorldStateSync",
      "ZQFullStateSyncV106",     "ZQWorldLayerSync",          "ZQPlayerConditionSync",
      "ZQEnvironmentSync",       "ZQLiquidStateSync",         "ZQMultiplayerSkinSync",
      "ZQMultiplayerItemActionSync", "ZQInternetPortMapper",  "ZQInternetP2P",
      "ZQInternetRoomBrowser",   "ZQEnvironmentVisibilityTuner"};
  static constexpr const char* OptionalLanDiscovery = "ZQLanDiscovery";

  // How a module type is found and added; each module registers itself when
  // its subsystem is built. Types not registered yet are skipped in order.
  struct ModuleType {
    std::function<bool(eng::GameObject*)> has;    // object carries one
    std::function<void(eng::GameObject*)> add;
    std::function<void(eng::GameObject* keep)> pruneOthers;  // removes copies not on `keep`
    std::function<bool()> existsAnywhere;         // for the optional module
  };
  static void RegisterModuleType(const std::string& name, ModuleType type);
  // The module type of a component class: has, add and prune by that class.
  template <class T> static ModuleType ComponentModule();
  // The modules built so far register here (the bootstrap makes sure of it
  // before it attaches anything); a name registered already is kept.
  static void RegisterProductionModules();
  static bool IsRegistered(const std::string& name);

  // Engine load-time installers (before and after the first scene) and the
  // registration-time reset of the session state.
  static void RegisterInstallers();
  static void Install() { EnsureRuntimeAndModules(); }
  static void RepairAfterSceneLoad() { EnsureRuntimeAndModules(); }
  // Safe to run any number of times; returns the runtime object.
  static eng::GameObject* EnsureRuntimeAndModules();
  static bool warnedLanDiscoveryMissing;
};

template <class T>
ZQMultiplayerBootstrap::ModuleType ZQMultiplayerBootstrap::ComponentModule() {
  ModuleType t;
  t.has = [](eng::GameObject* go) { return go->GetComponent<T>() != nullptr; };
  t.add = [](eng::GameObject* go) { go->AddComponent<T>(); };
  t.pruneOthers = [](eng::GameObject* keep) {
    for (T* c : eng::Engine::FindObjectsOfType<T>(true))
      if (c->gameObject() != keep && c->gameObject()->scene()) {
        c->SetEnabled(false);
        eng::Engine::Destroy(c);
      }
  };
  t.existsAnywhere = [] { return !eng::Engine::FindObjectsOfType<T>(true).empty(); };
  return t;
}
