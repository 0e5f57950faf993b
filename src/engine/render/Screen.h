#pragma once
// Screen facts: size in pixels, safe area, DPI, resolutions, full-screen
// mode and vertical sync. The size follows the render system unless a test
// or the app sets it; the other facts are settable for tests.
#include <vector>

#include "engine/core/Math.h"

namespace eng {

struct Resolution {
  int width = 0, height = 0;
  double refreshRate = 60;  // Hz
  bool operator==(const Resolution&) const = default;
};

class Screen {
 public:
  static int width();
  static int height();
  static Vector2 size() { return {static_cast<float>(width()), static_cast<float>(height())}; }
  // Pixels from the bottom-left; the whole screen unless set.
  static Rect safeArea();
  static float dpi();  // 0 when unknown
  static Resolution currentResolution();
  static std::vector<Resolution> resolutions();
  static bool fullScreen();
  static void SetFullScreen(bool on);
  // The window's mode and, when not full-screen, its size (a desktop window;
  // headless, only remembered).
  static void SetResolution(int width, int height, bool fullScreen);
  static int vSyncCount();
  static void SetVSyncCount(int n);

  // Overrides (tests, the app); (0, 0) size follows the render system.
  static void SetSize(int width, int height);
  static void SetSafeArea(const Rect& r);
  static void ClearSafeArea();
  static void SetDpi(float dpi);
  static void SetResolutions(std::vector<Resolution> list, Resolution current);
};

}  // namespace eng
