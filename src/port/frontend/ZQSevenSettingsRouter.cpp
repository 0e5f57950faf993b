/*
 * Opens a settings screen for the main menu or the pause menu and keeps the shared static state
 * that describes the request. Each open call records its caller first, then tries the routes in
 * turn until one answers true; if none does, MarkClosed takes the record back. The open query
 * looks at the windows themselves and not at that state.
 */
#include "port/frontend/ZQSevenSettingsRouter.h"

#include "core/SettingsMenu.h"
#include "port/touch/ZQUnifiedTouchModeManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "player/PauseHandler.h"
#include "port/frontend/ZQSevenSettingsCompatMenu.h"

ZQSettingsCaller ZQSevenSettingsRouter::Caller = ZQSettingsCaller::None;
bool ZQSevenSettingsRouter::AllowNativeSettings = false;
float ZQSevenSettingsRouter::OpenedAt = -100;

namespace {
const bool kReset = [] {
  eng::Statics::RegisterReset("ZQSevenSettingsRouter", [] {
    ZQSevenSettingsRouter::Caller = ZQSettingsCaller::None;
    ZQSevenSettingsRouter::AllowNativeSettings = false;
    ZQSevenSettingsRouter::OpenedAt = -100;
  });
  return true;
}();

void Begin(ZQSettingsCaller c) {
  (void)kReset;
  // Set before a route is tried, so code that the route runs already sees the caller and the
  // permission.
  ZQSevenSettingsRouter::Caller = c;
  ZQSevenSettingsRouter::AllowNativeSettings = true;
  ZQSevenSettingsRouter::OpenedAt = eng::Time::unscaledTime();
}
}  // namespace

bool ZQSevenSettingsRouter::OpenFromMain() {
  Begin(ZQSettingsCaller::MainMenu);
  if (ZQSevenSettingsCompatMenu::Open(ZQSettingsCaller::MainMenu) || TryOpenSettingsMenu() || TryInvokePauseSettings())
    return true;
  MarkClosed();
  return false;
}

bool ZQSevenSettingsRouter::OpenFromPause() {
  Begin(ZQSettingsCaller::PauseMenu);
  if (ZQSevenSettingsCompatMenu::Open(ZQSettingsCaller::PauseMenu) || TryInvokePauseSettings() || TryOpenSettingsMenu())
    return true;
  MarkClosed();
  return false;
}

void ZQSevenSettingsRouter::MarkClosed() {
  if (ZQSevenSettingsCompatMenu::IsOpen()) ZQSevenSettingsCompatMenu::Close();
  MarkClosedFromCompat();
}

// Clears the state without touching the window, so it can follow a close that has already
// happened; MarkClosed closes first and then comes here. OpenedAt keeps the time of the last
// opening.
void ZQSevenSettingsRouter::MarkClosedFromCompat() {
  AllowNativeSettings = false;
  Caller = ZQSettingsCaller::None;
  ZQUnifiedTouchModeManager::ReleaseEverything();
}

bool ZQSevenSettingsRouter::IsSettingsOpen() {
  if (ZQSevenSettingsCompatMenu::IsOpen()) return true;
  SettingsMenu* m = SettingsMenu::instance;
  // An instance alone is not enough: its object and the parents above it must be active.
  return m && m->gameObject() && m->gameObject()->activeInHierarchy();
}

bool ZQSevenSettingsRouter::TryOpenSettingsMenu() {
  // The game's menu opens only under a parent, which this route has none of.
  return false;
}

bool ZQSevenSettingsRouter::TryInvokePauseSettings() {
  PauseHandler* p = PauseHandler::main;
  if (!p) return false;
  p->Settings();
  // Success means that a SettingsMenu instance exists after the call.
  return SettingsMenu::instance != nullptr;
}
