#pragma once
// The one decision behind every request to leave a run for the menu: a session
// ends and the menu loads at once, a dead player leaves at once, and a living
// single player's request counts as a give-up press instead.
class Body;

class ZQExitBehavior {
 public:
  static constexpr const char* kMenuScene = "PreGen";

  // False only in the tutorial facility (the caller then leaves by itself);
  // true when the request was handled.
  static bool HandleToMainMenu();
  // Leaves for the menu when the local body exists and is dead.
  static bool ExitImmediatelyIfDead();
  // Whether the pause overlay's exit button means giving up now.
  static bool ShouldUse701GiveUp();
  // Leaving once the run is settled (saved, or ended): never a give-up press.
  // False in the tutorial facility, like HandleToMainMenu.
  static bool LeaveSettledRun();

  static bool IsTutorial();
  static Body* FindLocalBody();

 private:
  static bool InSession();
  static void EndSessionAndLoadMenu();
};
