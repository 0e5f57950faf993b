#pragma once
// The one entry point for "Settings": records who asked, opens the port's
// settings window, and falls back to the game's own settings screens only
// when the window cannot be made.
enum class ZQSettingsCaller : int { None = 0, MainMenu = 1, PauseMenu = 2 };

class ZQSevenSettingsRouter {
 public:
  static ZQSettingsCaller Caller;
  static bool AllowNativeSettings;
  static float OpenedAt;

  static bool OpenFromMain();
  static bool OpenFromPause();
  static void MarkClosed();
  static void MarkClosedFromCompat();
  static bool IsSettingsOpen();
  // The fallbacks: the game's settings menu and the pause handler's settings.
  static bool TryOpenSettingsMenu();
  static bool TryInvokePauseSettings();
};
