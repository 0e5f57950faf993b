#pragma once
// A dead player (or one who asked with "/spectate") watches another player
// instead of the death screen: after each frame's updates the game camera is
// placed over the target at a zoom kept from when spectating began, and while
// the local player is dead the screen effects of dying are cleared so the
// other player is seen plainly. When spectating ends the camera goes back.
#include <cstdint>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

class PlayerCamera;
class ScreenEffects;
namespace eng { class Camera; }

class ZQSpectatorController : public eng::Component {
 public:
  static ZQSpectatorController* instance;
  static constexpr float MinSize = 3.5f, MaxSize = 12, RaiseY = 0.8f;

  eng::Handle<eng::Camera> cachedCamera;
  eng::Handle<PlayerCamera> cachedPlayerCamera;
  bool spectatingLastFrame = false;
  int32_t lastTarget = -1;
  // The player controller's own look target when spectating began (a request of
  // that one frame; the controller goes back to its body by itself).
  std::optional<eng::Vector2> previousFollowing;
  bool hadPreviousFollowing = false;
  float lockedOrthographicSize = 5;
  // The screen-effect stack stands in for the post-processing volume.
  bool savedVolumeEnabled = true, volumeStateCaptured = false;

  void Awake() override;
  void OnDestroy() override;
  void OnDisable() override;
  void LateUpdate() override;
  // After the player controller, which places the camera in its own frame.
  int ExecutionOrder() const override { return 1000; }

  // The death effects on the controller's screen passes, death screen and fades.
  static void ClearDeathEffects(PlayerCamera& pc);

 private:
  void Restore();
  ScreenEffects* Volume() const;
};
