#pragma once
// Captures touches that begin on the port's overlays (pause menu, settings
// window, zoom controls, chat, builder mode, revive buttons) and tells the
// input facade to block gameplay mouse input while they last.
//
// The overlays belong to later subsystems; each registers its hit test here
// when it is built. An overlay that has not registered does not exist, and
// its test answers false, as the overlays' own tests do without them.
#include <functional>
#include <unordered_set>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class ZQGameplayUiInputGuard : public eng::Component {
 public:
  using PointTest = std::function<bool(eng::Vector2 screenPoint)>;  // pixels from the bottom-left
  using FlagTest = std::function<bool()>;
  struct Overlays {
    FlagTest settingsWindowOpen;  // the port's settings window
    FlagTest chatPopupOpen;       // the chat overlay's panel open or closing
    PointTest zoomControls;
    PointTest chatOverlay;
    PointTest builderMode;
    PointTest blockPainter;
    PointTest reviveButtons;
    PointTest sessionNotice;  // the multiplayer's lost-link notice: all of the screen while modal
  };
  static Overlays overlays;

  std::unordered_set<int> captured;
  static int64_t currentPointerCacheFrame;
  static bool currentPointerCacheValue;

  static bool PauseOpen();
  static bool ShouldBlockScreenPoint(eng::Vector2 screenPoint);
  static bool ShouldBlockCurrentPointer();
  static void InvalidatePointerCache();
  void ReleaseAll();

  int ExecutionOrder() const override { return -1000; }
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;
};
