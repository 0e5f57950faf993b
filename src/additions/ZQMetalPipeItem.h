#pragma once
// The port's metal pipe. Its catalogue row; the row's swing is whatever use
// action is registered for "metalpipe" in ItemActions.
#include <memory>

#include "engine/core/Math.h"

class Body;
class ItemInfo;

class ZQMetalPipeItem {
 public:
  static constexpr float PlayerLaunchSpeed = 24;
  static constexpr float PlayerLaunchLift = 0.38f;

  static std::unique_ptr<ItemInfo> CreateInfo();
  // Throws a body into its ragdoll and launches it along the direction (with some lift).
  static void ApplyPlayerKnockback(Body* target, eng::Vector2 direction);
};
