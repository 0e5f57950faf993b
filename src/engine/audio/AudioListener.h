#pragma once
// Where sounds are heard from (the first enabled listener; the origin when
// there is none), and the master volume and pause of all sounds.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class AudioListener : public Component {
 public:
  static float volume();  // master volume 0..1
  static void SetVolume(float v);
  static bool pause();
  static void SetPause(bool on);
  static Vector3 Position();

  // Enabled listeners register, so finding the listener walks no objects.
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

}  // namespace eng
