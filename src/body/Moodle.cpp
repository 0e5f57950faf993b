/*
 * Animates one icon from the fields that MoodleManager::AddMoodle fills in. Update switches side
 * icons on or off, counts the fade down and eases position and scale toward rest. Colours are
 * applied last, so they use the timer value of the same frame.
 */
#include "body/Moodle.h"

#include <algorithm>
#include <cmath>

#include "body/MoodleManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRectTransform.h"
#include "player/DeathScreen.h"

namespace {
// Runs up from 0 to len and back again: with len 1, t = 1.25 gives 2 - 1.25 = 0.75.
float PingPong(float t, float len) {
  const float m = std::fmod(t, 2 * len);
  return m <= len ? m : 2 * len - m;
}
}  // namespace

void Moodle::Start() {
  if (!img) img = GetComponent<eng::ui::Image>();
  ApplyColours();
}

void Moodle::ApplyColours() {
  // Doubled so that the 0.5 seconds given to a new icon start it at alpha 0 and bring it to full
  // as the timer runs out.
  const float t2 = 2 * unTransparentTime;
  // While the screen is blacked out for unconsciousness only the condition pictures stay.
  const float bgAlpha =
      !DeathScreen::main || DeathScreen::main->blackAmount < DeathScreen::GetUnconsciousBlack() ? 1.0f : 0.0f;
  if (img) img->color = {levelColour.r, levelColour.g, levelColour.b, bgAlpha - t2};
  if (img2) img2->color = {1, 1, 1, 1 - t2};
}

void Moodle::Update() {
  if (isSide) {
    const bool show = MoodleManager::showSideMoodles();
    if (img) img->SetEnabled(show);
    if (img2) img2->SetEnabled(show);
    if (flash) flash->SetEnabled(show);
  }
  unTransparentTime = std::max(0.0f, unTransparentTime - eng::Time::deltaTime());
  const float now = eng::Time::unscaledTime();
  if (doWarningFlash && flash) flash->color.a = PingPong(now * 2.5f, 1);
  // Unscaled time keeps the icons moving while game time is slowed or stopped. The clamp prevents
  // overshoot on long frames: 0.1 seconds would give 1.2.
  const float k = std::clamp(12 * eng::Time::unscaledDeltaTime(), 0.0f, 1.0f);
  if (auto* rt = GetComponent<eng::ui::RectTransform>()) {
    auto p = rt->anchoredPosition();
    const float target = doWarningFlash ? std::sin(now * 6) * 4 : 0.0f;
    p.y += (target - p.y) * k;
    rt->SetAnchoredPosition(p);
  }
  auto s = transform().localScale();
  s.x += (1 - s.x) * k;
  s.y += (1 - s.y) * k;
  s.z = 0;
  transform().SetLocalScale(s);
  ApplyColours();
}
