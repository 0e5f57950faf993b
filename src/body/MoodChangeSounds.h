#pragma once
// A short interface cue whenever the player's hunger, thirst or mood jumps
// within one frame, so eating, drinking or a sudden change of mood is heard.
#include <array>
#include <string>

#include "engine/core/Component.h"

class Body;

class MoodChangeSounds : public eng::Component {
 public:
  // 0 hunger rose, 1 hunger fell, 2 thirst rose, 3 thirst fell, 4 mood rose, 5 mood fell.
  std::array<std::string, 6> sounds{"moodhungerup", "moodhungerdown", "moodthirstup",
                                    "moodthirstdown", "moodup",         "mooddown"};
  float lastHunger = 0;
  float lastThirst = 0;
  float lastMood = 0;

  static Body* body();
  void Play(int i);
  void Update() override;
};

// The "+N" marker of the status icon row: visible only while the side row is hidden.
class BonusMoodleShowScript : public eng::Component {
 public:
  void Awake() override { Apply(); }
  void Update() override { Apply(); }
  void Apply();
};
