/*
 * Decides how a request to leave a run is carried out. HandleToMainMenu checks for the tutorial,
 * then a session, then a dead body, and only then passes the request to ZQSelfDestructController.
 * The routes that do leave share EndSessionAndLoadMenu, which shuts the session down before it
 * loads the menu scene.
 */
#include "additions/ZQExitBehavior.h"

#include "additions/ZQSelfDestructController.h"
#include "body/Body.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "multiplayer/session/ZQMultiplayerRuntime.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "multiplayer/sync/ZQMultiplayerExtensions.h"
#include "player/GlobalDark.h"
#include "world/WorldGeneration.h"

namespace {
bool RuntimeRunning() { return ZQMultiplayerRuntime::Instance && ZQMultiplayerRuntime::Instance->IsRunning(); }
}  // namespace

bool ZQExitBehavior::IsTutorial() {
  try {
    return WorldGeneration::world && WorldGeneration::world->biomeOverride == WorldGeneration::OverrideSceneType::Tutorial;
  } catch (...) {
    return false;
  }
}

Body* ZQExitBehavior::FindLocalBody() {
  try {
    if (Body* b = ZQMultiplayerExtensions::GetLocalBody()) return b;
    return eng::Engine::FindObjectOfType<Body>();
  } catch (...) {
    return nullptr;
  }
}

bool ZQExitBehavior::InSession() { return ZQMultiplayerState::Enabled || RuntimeRunning(); }

void ZQExitBehavior::EndSessionAndLoadMenu() {
  // Enabled can be set while no runtime exists; the shutdown is then skipped, but the steps below
  // still run.
  if ((RuntimeRunning() || ZQMultiplayerState::Enabled) && ZQMultiplayerRuntime::Instance)
    ZQMultiplayerRuntime::Instance->Shutdown();
  ZQMultiplayerState::SelectSingleplayer();
  // Reset before loading, so a stopped or slowed run doesn't carry its time scale into the menu.
  eng::Time::SetTimeScale(1);
  if (GlobalDark::main) GlobalDark::main->speedMult = 1;
  if (eng::Engine* e = eng::Engine::currentOrNull()) e->LoadScene(kMenuScene);
}

bool ZQExitBehavior::HandleToMainMenu() {
  if (IsTutorial()) return false;
  if (InSession()) {
    EndSessionAndLoadMenu();
    return true;
  }
  if (!ExitImmediatelyIfDead()) ZQSelfDestructController::RegisterLegacyExitPress();
  return true;
}

bool ZQExitBehavior::LeaveSettledRun() {
  if (IsTutorial()) return false;
  EndSessionAndLoadMenu();
  return true;
}

bool ZQExitBehavior::ExitImmediatelyIfDead() {
  Body* body = FindLocalBody();
  // A missing body doesn't count as dead, so HandleToMainMenu goes on to register a give-up press.
  if (!body || body->alive()) return false;
  EndSessionAndLoadMenu();
  return true;
}

bool ZQExitBehavior::ShouldUse701GiveUp() {
  if (IsTutorial() || ZQMultiplayerState::Enabled || RuntimeRunning()) return false;
  Body* body = FindLocalBody();
  return body && body->alive();
}
