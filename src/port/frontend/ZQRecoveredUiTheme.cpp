/*
 * Builds a small set of bordered textures once and derives three cached styles from the skin in
 * force when each style is first asked for. The getters call Ensure first, so callers need no
 * set-up order. Textures and styles live in one state object, which a statics reset replaces as a
 * whole, so the next getter builds them again.
 */
#include "port/frontend/ZQRecoveredUiTheme.h"

#include <memory>

#include "engine/core/Statics.h"
#include "engine/gui/Gui.h"

namespace {
struct ThemeState {
  bool loaded = false;
  eng::TexturePtr uiBlock, uiBlockSmall, uiBlockNano, uiOutline;
  std::unique_ptr<eng::GUIStyle> button, box, textField;
};
// A function-local static, so the state exists whenever it is first used, whatever order other
// statics are built in.
ThemeState& S() {
  static ThemeState s;
  return s;
}
const bool kReset = [] {
  eng::Statics::RegisterReset("ZQRecoveredUiTheme", [] { S() = ThemeState(); });
  return true;
}();

eng::GUISkin& Skin() {
  eng::GUISkin* s = eng::GUI::skin();
  return s ? *s : eng::GUISkin::Default();
}
}  // namespace

// Each pixel is coloured by d, its distance to the nearest edge: 0 is the rim, less than `frame`
// the shade, and the rest keeps the base colour. With size 16 and frame 2, pixel (0,5) is rim,
// (1,5) shade and (2,5) fill. With frame 1 there is no shade, so the outline is a bare rim around
// a clear middle.
eng::TexturePtr ZQRecoveredUiTheme::MakeBlock(int size, int frame, bool outlineOnly, const char* name) {
  const eng::Color rim(0.62f, 0.42f, 0.9f, 1), shade(0.28f, 0.16f, 0.44f, 1), fill(0.06f, 0.045f, 0.11f, 0.94f);
  auto t = eng::Texture::Create(size, size, outlineOnly ? eng::Color::clear() : fill);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      int d = std::min(std::min(x, y), std::min(size - 1 - x, size - 1 - y));
      if (d == 0) t->SetPixel(x, y, rim);
      else if (d < frame) t->SetPixel(x, y, shade);
      // a one-pixel notch at each corner keeps the pixel-art bevel
      if ((x == 0 || x == size - 1) && (y == 0 || y == size - 1)) t->SetPixel(x, y, eng::Color::clear());
    }
  t->name = std::string("Recovered Vuz ") + name;
  // Point filtering keeps the hard pixel edges when the block is stretched; clamping keeps
  // opposite edges from bleeding into each other.
  t->filterMode = eng::FilterMode::Point;
  t->wrapMode = eng::WrapMode::Clamp;
  return t;
}

void ZQRecoveredUiTheme::Ensure() {
  (void)kReset;
  auto& s = S();
  if (s.loaded) return;
  s.loaded = true;
  // Drawn in code: our own pixel-art blocks in the sizes the overlays nine-slice.
  s.uiBlock = MakeBlock(64, 3, false, "uiBlock_64_ETC2_RGBA8");
  s.uiBlockSmall = MakeBlock(32, 3, false, "uiBlockSmall_32_ETC2_RGBA8");
  s.uiBlockNano = MakeBlock(16, 2, false, "uiBlockNano_16_ETC_RGB4");
  s.uiOutline = MakeBlock(16, 1, true, "uioutline_16_ETC2_RGBA8");
}

const eng::GUIStyle& ZQRecoveredUiTheme::BoxStyle() {
  Ensure();
  auto& s = S();
  if (!s.box) {
    s.box = std::make_unique<eng::GUIStyle>(Skin().box);
    if (s.uiBlock) {
      s.box->normal.background = s.uiBlock;
      // Matches the three-pixel frame of the 64 block, so nine-slicing stretches only the fill
      // between the borders.
      s.box->border = {3, 3, 3, 3};
    }
  }
  return *s.box;
}

const eng::GUIStyle& ZQRecoveredUiTheme::ButtonStyle() {
  Ensure();
  auto& s = S();
  if (!s.button) {
    s.button = std::make_unique<eng::GUIStyle>(Skin().button);
    if (s.uiBlockSmall) {
      // One picture serves the four states, so a button's background does not change on hover,
      // press or focus.
      for (auto* st : {&s.button->normal, &s.button->hover, &s.button->active, &s.button->focused})
        st->background = s.uiBlockSmall;
      s.button->border = {3, 3, 3, 3};
    }
  }
  s.button->alignment = eng::TextAnchor::MiddleCenter;
  return *s.button;
}

const eng::GUIStyle& ZQRecoveredUiTheme::TextFieldStyle() {
  Ensure();
  auto& s = S();
  if (!s.textField) {
    s.textField = std::make_unique<eng::GUIStyle>(Skin().textField);
    if (s.uiBlockNano) {
      s.textField->normal.background = s.uiBlockNano;
      s.textField->focused.background = s.uiBlockNano;
      s.textField->border = {1, 2, 1, 3};
    }
  }
  return *s.textField;
}

eng::TexturePtr ZQRecoveredUiTheme::UiBlock() { Ensure(); return S().uiBlock; }
eng::TexturePtr ZQRecoveredUiTheme::UiBlockSmall() { Ensure(); return S().uiBlockSmall; }
eng::TexturePtr ZQRecoveredUiTheme::UiBlockNano() { Ensure(); return S().uiBlockNano; }
eng::TexturePtr ZQRecoveredUiTheme::UiOutline() { Ensure(); return S().uiOutline; }
