#pragma once
// A climbable path on a world object (rope, ladder, vine): a polyline the
// standing body grabs while up is held and moves along. Live paths register
// themselves so the body can find the nearest one.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class Climbable : public eng::Component {
 public:
  struct GrabInfo {
    eng::Vector2 point{};
    float progress = 0;
    float distance = 0;
  };

  std::vector<eng::Vector2> points;  // world coordinates once started
  std::vector<float> segmentLengths;
  float totalLength = 0;
  float downwardsVelocity = 0;  // pull toward the start while climbing, units per second
  eng::Rect bounds{};
  float lastStartedClimbing = -1000;  // game time of the last grab
  std::vector<std::string> climbSounds;
  bool autoSet = false;      // a two-point path along the object's sprite
  bool localPoints = false;  // points are given in the object's local space

  // The live paths; made on first use and kept for the whole process.
  static std::vector<Climbable*>& allClimbables();
  // The registered path whose bounds come nearest to the point (none without paths).
  static Climbable* GetClosestClimbable(eng::Vector2 playerPos);

  void CalculateTotalLength();
  eng::Vector2 GetPositionAtDistance(float dist) const;
  GrabInfo GetGrabInfo(eng::Vector2 worldPos) const;

  void Start() override;
  void OnDestroy() override;

 private:
  bool registered_ = false;
};
