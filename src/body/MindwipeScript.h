#pragma once
// A mind wipe of the player body: after a short seizure the body falls
// unconscious, intelligence drops to 0 and the known recipes are forgotten;
// then it stays active for the run, draining trauma and pulling the mood
// toward 0. While present the body's mood reads 0.
#include "engine/core/Component.h"

class Body;

class MindwipeScript : public eng::Component {
 public:
  static constexpr const char* kVignetteTemplate = "Special/MindwipeVignette";
  bool active = false;  // saved: the wipe has happened
  Body* body = nullptr;

  eng::Routine WipeRoutine();

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void ShowVignette();
};
