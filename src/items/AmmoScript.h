#pragma once
// Ammunition: a loose round, or a magazine or box holding rounds of one kind.
#include <string>

#include "engine/core/Component.h"

class AmmoScript : public eng::Component {
 public:
  enum AmmoItemType { Round = 0, Magazine = 1 };
  int itemType = Magazine;
  int ammoType = 0;  // GunScript::AmmoType
  int maxRounds = 0;
  int rounds = 0;

  AmmoScript() = default;
  AmmoScript(int type, int ammo, int maxR, int r) : itemType(type), ammoType(ammo), maxRounds(maxR), rounds(r) {}

  // Takes one round out into the player's inventory (a magazine's use action).
  void UnloadRound();
  // A magazine takes one loose round of its kind while it has room.
  void LoadRound(AmmoScript* ammo);

  // Item ids of the round and the magazine of an ammunition type.
  static const char* AmmoTypeToItem(int ammo);
  static const char* AmmoTypeToMagazine(int ammo);
};
