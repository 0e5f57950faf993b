/*
 * Answers each screen query from an override in one shared state if there is one, else from the
 * render system or SDL, else from a fixed fallback. The setters write that state, and the
 * full-screen and resolution setters also pass the change to the device when there is a window. A
 * registered reset puts the whole state back to its defaults.
 */
#include "engine/render/Screen.h"

#include <SDL.h>

#include <optional>

#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/core/Statics.h"

namespace eng {
namespace {

struct ScreenState {
  int width = 0, height = 0;
  std::optional<Rect> safeArea;
  float dpi = -1;  // < 0: measure
  std::optional<std::vector<Resolution>> resolutions;
  Resolution current;
  bool fullScreen = false;
  int vSync = 1;
};

ScreenState& S() {
  static ScreenState s;
  static bool registered = [] {
    Statics::RegisterReset("eng::Screen", [] { s = ScreenState{}; });
    return true;
  }();
  (void)registered;
  return s;
}

// Null when headless or without a render system; the SDL queries below are then skipped.
SDL_Window* Window() {
  if (auto* rs = RenderSystem::current())
    if (rs->windowed()) return static_cast<SDL_Window*>(rs->device().nativeWindow());
  return nullptr;
}

}  // namespace

int Screen::width() {
  if (S().width > 0) return S().width;
  return RenderSystem::ScreenSize().x;
}

int Screen::height() {
  if (S().height > 0) return S().height;
  return RenderSystem::ScreenSize().y;
}

// A set area is returned as it is and does not follow later size changes.
Rect Screen::safeArea() {
  if (S().safeArea) return *S().safeArea;
  return {0, 0, static_cast<float>(width()), static_cast<float>(height())};
}

float Screen::dpi() {
  // An override of 0 counts as set and reports an unknown DPI; a negative one returns to
  // measuring.
  if (S().dpi >= 0) return S().dpi;
  if (SDL_Window* w = Window()) {
    float d = 0;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(w), &d, nullptr, nullptr) == 0) return d;
  }
  return 0;
}

// The override list decides, not the current value alone, because SetResolutions stores both
// together. Without a window the answer is the screen size at 60 Hz.
Resolution Screen::currentResolution() {
  if (S().resolutions) return S().current;
  if (SDL_Window* w = Window()) {
    SDL_DisplayMode m;
    if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(w), &m) == 0)
      return {m.w, m.h, static_cast<double>(m.refresh_rate)};
  }
  return {width(), height(), 60};
}

std::vector<Resolution> Screen::resolutions() {
  if (S().resolutions) return *S().resolutions;
  std::vector<Resolution> out;
  if (SDL_Window* w = Window()) {
    int display = SDL_GetWindowDisplayIndex(w);
    for (int i = 0, n = SDL_GetNumDisplayModes(display); i < n; ++i) {
      SDL_DisplayMode m;
      if (SDL_GetDisplayMode(display, i, &m) == 0) out.push_back({m.w, m.h, static_cast<double>(m.refresh_rate)});
    }
  }
  // Unless the list was set, callers get at least one entry, even headless or when SDL reports no
  // modes.
  if (out.empty()) out.push_back(currentResolution());
  return out;
}

bool Screen::fullScreen() { return S().fullScreen; }

void Screen::SetFullScreen(bool on) {
  S().fullScreen = on;
  if (auto* rs = RenderSystem::current())
    if (rs->windowed()) rs->device().SetFullscreen(on);
}

// Without a window only the mode is kept; width and height are not stored. With one, full-screen
// is left before the size is applied.
void Screen::SetResolution(int width, int height, bool on) {
  S().fullScreen = on;
  auto* rs = RenderSystem::current();
  if (!rs || !rs->windowed()) return;
  rs->device().SetFullscreen(on);
  if (!on) rs->device().SetWindowSize(width, height);
}

int Screen::vSyncCount() { return S().vSync; }
void Screen::SetVSyncCount(int n) { S().vSync = n < 0 ? 0 : n; }

// Each side is overridden on its own: (800, 0) fixes the width while the height follows the render
// system.
void Screen::SetSize(int w, int h) {
  S().width = w > 0 ? w : 0;
  S().height = h > 0 ? h : 0;
}
void Screen::SetSafeArea(const Rect& r) { S().safeArea = r; }
void Screen::ClearSafeArea() { S().safeArea.reset(); }
void Screen::SetDpi(float d) { S().dpi = d; }
void Screen::SetResolutions(std::vector<Resolution> list, Resolution current) {
  S().resolutions = std::move(list);
  S().current = current;
}

}  // namespace eng
