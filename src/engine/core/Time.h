#pragma once
// Engine clock. Game logic reads time only from here; tests drive it with
// Engine::Step(realDelta).
#include <chrono>
#include <cstdint>

namespace eng {

class Time {
 public:
  // Scaled time of the current frame (inside FixedUpdate: the fixed step's time).
  static float time();
  static float deltaTime();
  static float unscaledTime();
  static float unscaledDeltaTime();
  static float realtimeSinceStartup();
  static float timeSinceLevelLoad();
  static float fixedTime();
  static int64_t frameCount();
  static float timeScale();
  static void SetTimeScale(float s);
  static float fixedDeltaTime();
  static void SetFixedDeltaTime(float s);
  static float maximumDeltaTime();
  static void SetMaximumDeltaTime(float s);
  static bool inFixedTimeStep();
};

// Wall-clock dates shown to players (and seasonal events). Tests fix it.
class Clock {
 public:
  using time_point = std::chrono::system_clock::time_point;
  static time_point Now();
  static void SetFixed(time_point t);
  static void ClearFixed();
};

}  // namespace eng
