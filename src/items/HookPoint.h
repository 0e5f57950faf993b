#pragma once
// On the hook that a grappling hook fired: latches it when it touches the ground.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class GrapplingHook;

class HookPoint : public eng::Component {
 public:
  static constexpr int kGroundLayer = 6;
  eng::Handle<GrapplingHook> hook;
  void OnCollisionEnter2D(const eng::Collision2D& c) override;
};
