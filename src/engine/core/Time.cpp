/*
 * Exposes the current engine's clock and lets callers change its scale and step settings; apart
 * from that, it offers a wall clock that can be pinned. Only the pinned moment is stored here.
 * Each engine value is fetched through Engine::current() anew, so results follow whichever engine
 * is current.
 */
#include "engine/core/Time.h"

#include <optional>

#include "engine/core/Engine.h"

namespace eng {

namespace {
Engine::Clock& K() { return Engine::current().clock(); }
std::optional<Clock::time_point> g_fixedNow;
}  // namespace

float Time::time() { return static_cast<float>(K().time); }
float Time::deltaTime() { return static_cast<float>(K().deltaTime); }
float Time::unscaledTime() { return static_cast<float>(K().unscaledTime); }
float Time::unscaledDeltaTime() { return static_cast<float>(K().unscaledDeltaTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(K().realtime); }
float Time::timeSinceLevelLoad() { return static_cast<float>(K().time - K().levelLoadTime); }
float Time::fixedTime() { return static_cast<float>(K().fixedTime); }
int64_t Time::frameCount() { return K().frameCount; }
float Time::timeScale() { return K().timeScale; }
// A negative, infinite or NaN scale becomes 0, whereas the step setters below ignore bad values
// and keep the old one.
void Time::SetTimeScale(float s) { K().timeScale = (s >= 0 && std::isfinite(s)) ? s : 0.0f; }
float Time::fixedDeltaTime() { return K().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float s) {
  if (s > 0 && std::isfinite(s)) K().fixedDeltaTime = s;
}
float Time::maximumDeltaTime() { return K().maximumDeltaTime; }
void Time::SetMaximumDeltaTime(float s) {
  if (s > 0 && std::isfinite(s)) K().maximumDeltaTime = s;
}
bool Time::inFixedTimeStep() { return K().inFixedStep; }

// A pinned moment does not advance between calls.
Clock::time_point Clock::Now() { return g_fixedNow ? *g_fixedNow : std::chrono::system_clock::now(); }
void Clock::SetFixed(time_point t) { g_fixedNow = t; }
void Clock::ClearFixed() { g_fixedNow.reset(); }

}  // namespace eng
