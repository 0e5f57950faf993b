#pragma once
// The record of how deep the player has ever gone ("ZQSevenMaxLayer", 1-based,
// only grows) and the tutorial runtime beside it. Both live on persistent
// objects installed once after the first scene has loaded.
#include "engine/core/Component.h"

class ZQSevenProgressTracker : public eng::Component {
 public:
  static constexpr const char* kObjectName = "ZQ Vuz Progress Tracker";
  static constexpr const char* kMaxLayerKey = "ZQSevenMaxLayer";
  static void Install();
  void Awake() override;
  void Update() override;
};

class ZQSevenTutorialRuntime : public eng::Component {
 public:
  static constexpr const char* kObjectName = "ZQ Vuz Tutorial Runtime";
  static constexpr const char* kBasicDoneKey = "ZQSevenTutorialBasicDone";
  static void Install();
  void Awake() override;
  // The facility reports a finished course here; the basic course (index 0)
  // lets the front-end stop warning about the tutorial.
  static void CourseFinished(int index);
};
