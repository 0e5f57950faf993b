#pragma once
// The one gunshot resolver: every bullet of the game (wall and ceiling turrets,
// gun mines, guards, the player's guns) is a FireInfo settled here at once along
// a straight ray: world objects, creatures, blocks and bodies, tinnitus near the
// player and a short tracer.
#include "items/FireInfo.h"

class GunShot {
 public:
  static constexpr const char* kTracerTemplate = "Special/TurretLine";
  static constexpr float kRange = 200;
  static constexpr float kTinnitusRange = 20;

  // Resolves one bullet (main thread; a shotgun calls it once per pellet).
  static void Fire(const FireInfo& info);
  // The tracer line's template.
  static void RegisterTemplates();
};
