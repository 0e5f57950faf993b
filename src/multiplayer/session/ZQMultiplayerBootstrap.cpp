/*
 * Builds the one runtime object and hangs the multiplayer modules on it, through a table that maps
 * module names to functions for checking, adding and pruning. RegisterInstallers hooks this into
 * engine start, once before the first scene and again after it, and both runs end in
 * EnsureRuntimeAndModules. That method fills the table first, then finds or creates the runtime,
 * adds what is missing in ModuleOrder and prunes copies elsewhere. Since it adds only what is
 * absent, it can run again at any time.
 */
#include "multiplayer/session/ZQMultiplayerBootstrap.h"

#include <map>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "multiplayer/session/ZQMultiplayerRuntime.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "multiplayer/online/ZQCommandChatOverlay.h"
#include "multiplayer/online/ZQMultiplayerLoadingOverlay.h"
#include "multiplayer/online/ZQSessionTroubleNotice.h"
#include "multiplayer/online/ZQPlazaController.h"
#include "multiplayer/online/ZQPlazaEntry.h"
#include "multiplayer/online/ZQMainMenuMultiplayerStack.h"
#include "multiplayer/online/ZQCorpseReviveOverlay.h"
#include "multiplayer/online/ZQExplorationPopulationProbe.h"
#include "multiplayer/online/ZQExplorationClient.h"
#include "multiplayer/online/ZQExplorationMenuEntry.h"
#include "multiplayer/online/ZQExplorationConsoleGuard.h"
#include "multiplayer/sync/ZQMultiplayerExtensions.h"
#include "multiplayer/session/local/ZQInternetPortMapper.h"
#include "multiplayer/session/local/ZQLanCrossplayBridge.h"
#include "multiplayer/session/local/ZQLanDiscovery.h"
#include "multiplayer/session/relay/ZQInternetP2P.h"
#include "multiplayer/session/relay/ZQMultiplayerBackgroundSession.h"
#include "multiplayer/session/local/ZQDirectMultiplayerV107.h"
#include "multiplayer/session/relay/ZQInternetRoomBrowser.h"
#include "multiplayer/sync/ZQMultiplayerItemActionSync.h"
#include "multiplayer/sync/ZQMultiplayerSkinSync.h"
#include "multiplayer/sync/ZQPlayerConditionSync.h"
#include "multiplayer/sync/ZQDeathFollowCamera.h"
#include "multiplayer/sync/ZQEnvironmentSync.h"
#include "multiplayer/sync/ZQFlyController.h"
#include "multiplayer/sync/ZQFullStateSyncV106.h"
#include "multiplayer/sync/ZQInvulnerabilityController.h"
#include "multiplayer/sync/ZQLiquidStateSync.h"
#include "multiplayer/sync/ZQWorldLayerSync.h"
#include "multiplayer/sync/ZQWorldStateSync.h"
#include "port/runtime/ZQEnvironmentVisibilityTuner.h"

bool ZQMultiplayerBootstrap::warnedLanDiscoveryMissing = false;

namespace {
// The table lives in a function static, so it exists on first use whatever the initialization
// order of other files. The first call also registers the reset that empties it.
std::map<std::string, ZQMultiplayerBootstrap::ModuleType>& Types() {
  static std::map<std::string, ZQMultiplayerBootstrap::ModuleType> types;
  static bool registered = false;
  if (!registered) {
    registered = true;
    // The types go with the engine they were registered for: each start's
    // installers register them again, and a type must not outlive what it adds
    // to or captures.
    eng::Statics::RegisterReset("ZQMultiplayerBootstrap.warned", [] {
      ZQMultiplayerBootstrap::warnedLanDiscoveryMissing = false;
      types.clear();
    });
  }
  return types;
}
}  // namespace

void ZQMultiplayerBootstrap::RegisterModuleType(const std::string& name, ModuleType type) {
  // Assignment replaces an entry of the same name, unlike the emplace calls of
  // RegisterProductionModules. A type registered here therefore wins whichever of the two runs
  // first.
  Types()[name] = std::move(type);
}

void ZQMultiplayerBootstrap::RegisterProductionModules() {
  // emplace leaves an existing entry alone, so repeated calls change nothing and a type put in
  // earlier under the same name stays.
  Types().emplace("ZQWorldStateSync", ComponentModule<ZQWorldStateSync>());
  Types().emplace("ZQWorldLayerSync", ComponentModule<ZQWorldLayerSync>());
  Types().emplace("ZQFullStateSyncV106", ComponentModule<ZQFullStateSyncV106>());
  Types().emplace("ZQEnvironmentSync", ComponentModule<ZQEnvironmentSync>());
  Types().emplace("ZQLiquidStateSync", ComponentModule<ZQLiquidStateSync>());
  Types().emplace("ZQMultiplayerItemActionSync", ComponentModule<ZQMultiplayerItemActionSync>());
  Types().emplace("ZQPlayerConditionSync", ComponentModule<ZQPlayerConditionSync>());
  Types().emplace("ZQSpectatorController", ComponentModule<ZQSpectatorController>());
  Types().emplace("ZQMultiplayerSkinSync", ComponentModule<ZQMultiplayerSkinSync>());
  Types().emplace("ZQMultiplayerLoadingOverlay", ComponentModule<ZQMultiplayerLoadingOverlay>());
  Types().emplace("ZQCommandChatOverlay", ComponentModule<ZQCommandChatOverlay>());
  Types().emplace("ZQFlyController", ComponentModule<ZQFlyController>());
  Types().emplace("ZQInvulnerabilityController", ComponentModule<ZQInvulnerabilityController>());
  Types().emplace("ZQPlazaController", ComponentModule<ZQPlazaController>());
  Types().emplace("ZQPlazaDiscovery", ComponentModule<ZQPlazaDiscovery>());
  Types().emplace("ZQMainMenuMultiplayerStack", ComponentModule<ZQMainMenuMultiplayerStack>());
  Types().emplace("ZQCorpseReviveOverlay", ComponentModule<ZQCorpseReviveOverlay>());
  Types().emplace("ZQInternetP2P", ComponentModule<ZQInternetP2P>());
  Types().emplace("ZQInternetRoomBrowser", ComponentModule<ZQInternetRoomBrowser>());
  Types().emplace("ZQEnvironmentVisibilityTuner", ComponentModule<ZQEnvironmentVisibilityTuner>());
  Types().emplace("ZQInternetPortMapper", ComponentModule<ZQInternetPortMapper>());
  Types().emplace("ZQLanCrossplayBridge", ComponentModule<ZQLanCrossplayBridge>());
  Types().emplace(OptionalLanDiscovery, ComponentModule<ZQLanDiscovery>());
}

bool ZQMultiplayerBootstrap::IsRegistered(const std::string& name) { return Types().count(name) != 0; }

void ZQMultiplayerBootstrap::RegisterInstallers() {
  eng::Engine::AddInstaller(eng::InstallerPhase::Registration, "ZQMultiplayerState.ResetRuntimeState",
                            [] { ZQMultiplayerState::ResetRuntimeState(); });
  eng::Engine::AddInstaller(eng::InstallerPhase::BeforeFirstScene, "ZQMultiplayerBootstrap.Install", [] { Install(); });
  // The second run after the first scene puts back modules or a runtime that went missing during
  // the load; with everything in place it adds nothing.
  eng::Engine::AddInstaller(eng::InstallerPhase::AfterFirstScene, "ZQMultiplayerBootstrap.RepairAfterSceneLoad",
                            [] { RepairAfterSceneLoad(); });
  eng::Engine::AddInstaller(eng::InstallerPhase::AfterFirstScene, "ZQFullStateSyncV106.Install",
                            [] { ZQFullStateSyncV106::InstallIfMissing(); });
  ZQExplorationPopulationProbe::RegisterInstallers();
  ZQExplorationMenuEntry::RegisterInstallers();
  ZQExplorationConsoleGuard::RegisterInstallers();
  ZQMultiplayerBackgroundSession::RegisterInstallers();
  ZQDirectMultiplayerV107::RegisterInstallers();
}

eng::GameObject* ZQMultiplayerBootstrap::EnsureRuntimeAndModules() {
  // The reset empties the table between engine starts, so it is filled on each run before any
  // lookup below.
  RegisterProductionModules();
  ZQMultiplayerExtensions::services().explorationActive = [] { return ZQExplorationClient::Active; };
  eng::Engine& engine = eng::Engine::current();
  ZQMultiplayerRuntime* runtime = ZQMultiplayerRuntime::Instance;
  // Instance is set in the runtime's Awake, so a runtime that has not claimed it yet is looked for
  // among all objects, inactive ones included. Objects without a scene do not count.
  if (!runtime) {
    for (ZQMultiplayerRuntime* r : eng::Engine::FindObjectsOfType<ZQMultiplayerRuntime>(true))
      if (r->gameObject()->scene()) { runtime = r; break; }
  }
  eng::GameObject* go;
  if (!runtime) {
    go = eng::GameObject::Create(ZQMultiplayerRuntime::ObjectName);
    engine.DontDestroyOnLoad(go);
    go->AddComponent<ZQMultiplayerRuntime>();
  } else {
    go = runtime->gameObject();
    // Only a root object can survive scene loads.
    if (go->parent()) go->SetParent(nullptr, true);
    engine.DontDestroyOnLoad(go);
  }
  for (const char* name : ModuleOrder) {
    // Names without an entry are passed over. "ZQMultiplayerMenu", for example, stands in
    // ModuleOrder but is not among the production modules, so it is attached only if something
    // else registers it.
    auto it = Types().find(name);
    if (it != Types().end() && it->second.has && !it->second.has(go) && it->second.add) it->second.add(go);
  }
  // Pruning is a second pass, so the kept object already has its own modules by the time copies on
  // other objects are disabled and destroyed.
  for (const char* name : ModuleOrder) {
    auto it = Types().find(name);
    if (it != Types().end() && it->second.pruneOthers) it->second.pruneOthers(go);
  }
  // The lost-link notice rides with the runtime it watches, outside the documented module
  // order, from the first session on: a game that never goes online never has it.
  ZQMultiplayerRuntime::Hooks().onTransportStarting = [] {
    // The instance is read when a transport starts rather than captured here, because the runtime
    // may have been replaced since. The check keeps a second session from adding a second notice.
    ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
    if (rt && !rt->gameObject()->GetComponent<ZQSessionTroubleNotice>())
      rt->gameObject()->AddComponent<ZQSessionTroubleNotice>();
  };
  auto lan = Types().find(OptionalLanDiscovery);
  if (lan == Types().end() || !lan->second.add) {
    warnedLanDiscoveryMissing = true;
  } else if (!(lan->second.existsAnywhere && lan->second.existsAnywhere())) {
    // An exception while adding the optional module is swallowed, so the runtime and the modules
    // attached above remain usable.
    try { lan->second.add(go); } catch (...) {}
  }
  return go;
}
