#pragma once
// Hidden persistent driver of the language runtime: polls the selection every
// 0.1 s of unscaled time and re-applies it on scene loads, focus and resume.
#include "engine/core/Component.h"

class ZQLanguageRuntimeDriver : public eng::Component {
 public:
  float nextPoll = 0;

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationPause(bool paused) override;

 private:
  eng::Routine RestoreTwice();
  int sceneListener_ = 0;
};
