/*
 * Makes a small blurred copy of a picture on the CPU and draws it stretched over the screen under
 * a dark veil. RenderLive shrinks the source and runs growing blur passes back and forth between
 * two shared buffers, leaving the result in blurB, which Live hands to Draw. BlurInto does similar
 * work for a target held by the caller and touches none of the shared state.
 */
#include "port/frontend/ZQModernModalBackdrop.h"

#include <algorithm>

#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiSystem.h"
#include "engine/render/Screen.h"
#include "port/runtime/ZQGraphicsQuality.h"

int64_t ZQModernModalBackdrop::lastRenderFrame = -1;

namespace {

struct BackdropState {
  eng::TexturePtr sceneTexture, blurA, blurB;
  // The picture the live blur was last made of: the same one again gives the same blur.
  uint64_t sourceId = 0, sourceVersion = 0;
};

BackdropState& B() {
  static BackdropState b;
  static const bool reset = [] {
    eng::Statics::RegisterReset("ZQModernModalBackdrop", [] {
      b = BackdropState{};
      ZQModernModalBackdrop::lastRenderFrame = -1;
    });
    return true;
  }();
  (void)reset;
  return b;
}

eng::TexturePtr Make(int w, int h, const char* name) {
  auto t = eng::Texture::Create(std::max(w, 8), std::max(h, 8));
  t->name = name;
  t->filterMode = eng::FilterMode::Bilinear;
  t->wrapMode = eng::WrapMode::Clamp;
  return t;
}

eng::Vector2 ScreenPx() {
  auto* gui = eng::GuiSystem::active();
  return gui ? gui->screenSize() : eng::Screen::size();
}

// Bilinear resample of `from` into `to`.
void Resample(const eng::Texture& from, eng::Texture& to) {
  const int fw = from.width(), fh = from.height(), tw = to.width(), th = to.height();
  if (fw <= 0 || fh <= 0) return;
  const auto& src = from.pixels();
  auto& dst = to.mutablePixels();
  for (int y = 0; y < th; ++y) {
    // Pixel centres are matched: shrinking 4 rows to 2 puts row 0 at 0.5 * 4 / 2 - 0.5 = 0.5,
    // halfway between source rows 0 and 1. The clamp keeps the outer rows inside the picture.
    const float sy = std::clamp((y + 0.5f) * fh / th - 0.5f, 0.0f, fh - 1.0f);
    const int y0 = static_cast<int>(sy), y1 = std::min(y0 + 1, fh - 1);
    const float fy = sy - y0;
    for (int x = 0; x < tw; ++x) {
      const float sx = std::clamp((x + 0.5f) * fw / tw - 0.5f, 0.0f, fw - 1.0f);
      const int x0 = static_cast<int>(sx), x1 = std::min(x0 + 1, fw - 1);
      const float fx = sx - x0;
      for (int k = 0; k < 4; ++k) {
        auto at = [&](int xx, int yy) { return static_cast<float>(src[(static_cast<size_t>(yy) * fw + xx) * 4 + k]); };
        const float top = at(x0, y0) + (at(x1, y0) - at(x0, y0)) * fx;
        const float bot = at(x0, y1) + (at(x1, y1) - at(x0, y1)) * fx;
        dst[(static_cast<size_t>(y) * tw + x) * 4 + k] = static_cast<uint8_t>(top + (bot - top) * fy + 0.5f);
      }
    }
  }
}

}  // namespace

ZQModernModalBackdrop::Size ZQModernModalBackdrop::SceneSize(int sw, int sh) {
  // A 1920 x 1080 screen gives 480 x 270. Each side is clamped by itself, so the proportions can
  // differ from the screen's; drawing stretches the result back.
  return {std::clamp(sw / 4, 160, 640), std::clamp(sh / 4, 90, 360)};
}

ZQModernModalBackdrop::Size ZQModernModalBackdrop::BufferSize(int sw, int sh) {
  const Size s = SceneSize(sw, sh);
  return {s.w / 2, s.h / 2};
}

ZQModernModalBackdrop::Size ZQModernModalBackdrop::TargetSize(int sw, int sh) {
  return {std::clamp(sw / 8, 96, 320), std::clamp(sh / 8, 54, 180)};
}

// Unequal sizes make the pass resample first, and pass 0 then ends there, as a plain resize. With
// equal sizes even pass 0 blurs.
void ZQModernModalBackdrop::BlurPass(const eng::Texture& from, eng::Texture& to, int pass) {
  if (from.width() != to.width() || from.height() != to.height()) {
    Resample(from, to);
    if (pass == 0) return;
  } else {
    to.mutablePixels() = from.pixels();
  }
  // A separable box blur of radius pass + 1, horizontal then vertical.
  const int r = pass + 1, w = to.width(), h = to.height();
  // The horizontal run reads px and writes tmp, the vertical run reads tmp and writes px, so the
  // result ends up in the target and neither run reads its own output.
  std::vector<uint8_t> tmp = to.pixels();
  auto& px = to.mutablePixels();
  for (int dir = 0; dir < 2; ++dir) {
    const std::vector<uint8_t>& in = dir == 0 ? px : tmp;
    std::vector<uint8_t>& out = dir == 0 ? tmp : px;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        for (int k = 0; k < 4; ++k) {
          int sum = 0, n = 0;
          // Pass 3 has r = 4 and averages 9 samples. Past the border the edge pixel is counted
          // again, so n stays 2r + 1 and the edges do not darken.
          for (int d = -r; d <= r; ++d) {
            const int xx = dir == 0 ? std::clamp(x + d, 0, w - 1) : x;
            const int yy = dir == 1 ? std::clamp(y + d, 0, h - 1) : y;
            sum += in[(static_cast<size_t>(yy) * w + xx) * 4 + k];
            ++n;
          }
          out[(static_cast<size_t>(y) * w + x) * 4 + k] = static_cast<uint8_t>(sum / n);
        }
  }
}

eng::TexturePtr ZQModernModalBackdrop::Live() {
  if (ZQGraphicsQuality::LowSpec()) return nullptr;
  return B().blurB;
}

bool ZQModernModalBackdrop::RenderLive(const eng::Texture* source) {
  if (!source || ZQGraphicsQuality::LowSpec() || lastRenderFrame == eng::Time::frameCount()) return false;
  const eng::Vector2 screen = ScreenPx();
  const Size s = SceneSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
  auto& b = B();
  if (!b.sceneTexture || b.sceneTexture->width() != std::max(s.w, 8) || b.sceneTexture->height() != std::max(s.h, 8)) {
    b.sceneTexture = Make(s.w, s.h, "ZQ Backdrop Scene");
    // The new buffers hold no blur yet, so the remembered source is dropped to make the comparison
    // below fail.
    b.sourceId = 0;
    b.blurA = Make(s.w / 2, s.h / 2, "ZQ Backdrop Blur A");
    b.blurB = Make(s.w / 2, s.h / 2, "ZQ Backdrop Blur B");
  }
  lastRenderFrame = eng::Time::frameCount();
  if (b.sourceId == source->id() && b.sourceVersion == source->version()) return true;
  b.sourceId = source->id();
  b.sourceVersion = source->version();
  Resample(*source, *b.sceneTexture);
  BlurPass(*b.sceneTexture, *b.blurA, 0);
  BlurPass(*b.blurA, *b.blurB, 1);
  BlurPass(*b.blurB, *b.blurA, 2);
  // The last pass must write blurB, the buffer that Live returns.
  BlurPass(*b.blurA, *b.blurB, 3);
  return true;
}

void ZQModernModalBackdrop::Draw(const eng::TexturePtr& fallbackPixel) {
  const eng::Vector2 screen = ScreenPx();
  const eng::Rect full{0, 0, screen.x, screen.y};
  eng::TexturePtr live = Live();
  if (live) eng::GUI::DrawTexture(full, live, eng::ScaleMode::StretchToFill, false, 0, eng::Color(0.86f, 0.86f, 0.92f, 1));
  if (fallbackPixel)
    eng::GUI::DrawTexture(full, fallbackPixel, eng::ScaleMode::StretchToFill, true, 0,
                          eng::Color(0, 0, 0.02f, live ? 0.42f : 0.72f));
}

bool ZQModernModalBackdrop::BlurInto(const eng::Texture* source, eng::TexturePtr& target) {
  if (!source || source->width() <= 0 || source->height() <= 0) return false;
  const eng::Vector2 screen = ScreenPx();
  const Size t = TargetSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
  if (!target || target->width() != std::max(t.w, 8) || target->height() != std::max(t.h, 8))
    target = Make(t.w, t.h, "ZQ Pause Blur");
  // The first copy has twice the target's size, so pass 1 halves it while blurring; for 1920 x
  // 1080 that is 480 x 270 down to 240 x 135. The even passes after it write the target, so the
  // last one must be even.
  auto t1 = Make(2 * t.w, 2 * t.h, "ZQ Pause Blur 1");
  auto t2 = Make(t.w, t.h, "ZQ Pause Blur 2");
  BlurPass(*source, *t1, 0);
  BlurPass(*t1, *t2, 1);
  BlurPass(*t2, *target, 2);
  BlurPass(*target, *t2, 3);
  BlurPass(*t2, *target, 4);
  return true;
}

void ZQModernModalBackdrop::Release() {
  auto& b = B();
  // RenderLive rebuilds all three when it finds no scene texture, so the source id needs no reset
  // here.
  b.sceneTexture.reset();
  b.blurA.reset();
  b.blurB.reset();
  lastRenderFrame = -1;
}
