/*
 * Draws a slider row in immediate mode and lets a mouse or one held finger set its value. Layout
 * runs the ordinary slider first, then on the repaint pass reads the raw touches and lets a held
 * finger override that result. The static owner and finger are shared by all rows, so a finger
 * that began on one row keeps driving it after sliding off its rect, until it lifts, is cancelled
 * or disappears.
 */
#include "port/frontend/ZQCleanSlider.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Statics.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiLayout.h"
#include "engine/gui/GuiSkin.h"
#include "engine/gui/GuiSystem.h"
#include "engine/input/Input.h"
#include "port/frontend/ZQModernTheme.h"
#include "port/frontend/ZQSevenSettingsCompatMenu.h"

int ZQCleanSlider::owner = 0;
int ZQCleanSlider::finger = -1;

namespace {

struct SliderStyles {
  bool built = false;
  eng::GUIStyle track, thumb;
  eng::TexturePtr fill;
};

SliderStyles& S() {
  static SliderStyles s;
  static const bool reset = [] {
    eng::Statics::RegisterReset("ZQCleanSlider", [] {
      s = SliderStyles{};
      ZQCleanSlider::owner = 0;
      ZQCleanSlider::finger = -1;
    });
    return true;
  }();
  (void)reset;
  return s;
}

void Build() {
  auto& s = S();
  if (s.built) return;
  s.built = true;
  const eng::GUISkin* skin = eng::GUI::skin();
  s.track = skin->horizontalSlider;
  s.track.normal.background = eng::Texture::Create(8, 8, eng::Color(0.5f, 0.5f, 0.5f, 0.75f));
  s.track.fixedHeight = 8;
  s.track.margin = {8, 8, 10, 10};
  s.thumb = skin->horizontalSliderThumb;
  constexpr int kDisc = 26;
  auto disc = eng::Texture::Create(kDisc, kDisc);
  const float c = (kDisc - 1) / 2.0f;
  for (int y = 0; y < kDisc; ++y)
    for (int x = 0; x < kDisc; ++x) {
      // Opacity falls off over the last pixel before the rim, which smooths the edge. With c =
      // 12.5, pixel (12, 12) is fully opaque and the corner, about 17.7 away, clamps to 0.
      const float a = std::clamp(c - std::hypot(x - c, y - c), 0.0f, 1.0f);
      disc->SetPixel(x, y, eng::Color(0.92f, 0.96f, 1.0f, a));
    }
  s.thumb.normal.background = s.thumb.hover.background = s.thumb.active.background = disc;
  s.thumb.fixedWidth = kDisc;
  s.thumb.fixedHeight = kDisc;
  s.thumb.overflow = {0, 0, 9, 9};
  s.fill = eng::Texture::Create(2, 2, eng::Color::white());
}

}  // namespace

bool ZQCleanSlider::Differs(float a, float b) {
  // The tolerance grows with the values: near 100 it is 0.0001. The tiny floor keeps it above
  // zero, so comparing 0 with 0 gives false.
  const float tol = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 8 * std::numeric_limits<float>::min());
  return std::fabs(a - b) >= tol;
}

float ZQCleanSlider::Layout(float value, float min, float max) {
  Build();
  auto& s = S();
  const eng::Rect r = eng::GUILayoutUtility::GetRect(120, 28, {eng::GUILayout::MinWidth(120), eng::GUILayout::MinHeight(28),
                                                               eng::GUILayout::ExpandWidth(true)});
  // An empty range would divide by zero, so it shows no fill. A value of 3 in 2 to 6 fills a
  // quarter.
  const float t = max == min ? 0.0f : std::clamp((value - min) / (max - min), 0.0f, 1.0f);
  eng::GUI::DrawTexture({r.x + 5, r.y + r.height / 2 - 3, std::max(0.0f, (r.width - 10) * t), 6}, s.fill,
                        eng::ScaleMode::StretchToFill, true, 0, ZQModernTheme::Accent);
  float result = eng::GUI::HorizontalSlider(r, value, min, max, s.track, s.thumb);
  // Taken before the early return so that each event pass asks for the same ids in the same order;
  // owner relies on that between frames.
  const int id = eng::GUIUtility::GetControlID(eng::FocusType::Passive);
  const eng::Event* ev = eng::Event::current();
  if (!ev || ev->type != eng::EventType::Repaint) return result;
  auto* gui = eng::GuiSystem::active();
  const float H = gui ? gui->screenSize().y : 1080;
  const eng::Vector2 tl = eng::GUIUtility::GUIToScreenPoint({r.x, r.y});
  bool seen = false;
  for (const auto& touch : eng::Input::touches()) {
    const float x = touch.position.x, y = H - touch.position.y;
    if (finger < 0 && touch.phase == eng::TouchPhase::Began && x >= tl.x && x < tl.x + r.width && y >= tl.y &&
        y < tl.y + r.height && ZQSevenSettingsCompatMenu::AcceptsContentTouch(x, y)) {
      owner = id;
      finger = touch.fingerId;
    }
    if (owner != id || touch.fingerId != finger) continue;
    seen = true;
    if (touch.phase == eng::TouchPhase::Canceled) {
      finger = -1;
      owner = 0;
      continue;
    }
    result = min + (max - min) * std::clamp((x - tl.x) / r.width, 0.0f, 1.0f);
    if (touch.phase == eng::TouchPhase::Ended) {
      finger = -1;
      owner = 0;
    }
  }
  // The finger vanished without an end phase. Without this release finger would stay set, and no
  // row could start a new drag.
  if (owner == id && finger >= 0 && !seen) {
    finger = -1;
    owner = 0;
  }
  return result;
}
