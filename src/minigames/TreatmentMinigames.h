#pragma once
// How the limb and device actions and the low-mood events start the minigames
// they do not build themselves: the minigames register their makers here
// (Register, with the host's screens), and callers start them on the scene's
// host through Start. Without a host nothing starts and the caller goes on as
// if the minigame had ended at once.
#include <functional>
#include <memory>

#include "minigames/Minigame.h"

class Item;
class Limb;

struct TreatmentMinigames {
  using LimbMaker = std::function<std::unique_ptr<Minigame>(Limb*)>;
  static LimbMaker amputation, aed, manualDefib;
  // The limb and the number of patches the repair material provides.
  static std::function<std::unique_ptr<Minigame>(Limb*, int)> prosthesisRepair;
  // The number of cuts and whether the eye is the target.
  static std::function<std::unique_ptr<Minigame>(int, bool)> selfHarm;
  static std::function<std::unique_ptr<Minigame>()> handCrank;

  // Fills the makers with the minigames of this subsystem.
  static void Register();

  // Starts the minigame on the host with the item (none for the low-mood
  // events); false when the minigame or the host is missing.
  static bool Start(std::unique_ptr<Minigame> minigame, Item* item);
  static bool Running();
  static void EndRunning();
};
