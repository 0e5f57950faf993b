#pragma once
// The blurred picture behind dialogs and overlays. A blurred capture when one
// exists (and never in low-spec mode), under a dark veil; the veil alone,
// darker, when there is none.
#include <functional>

#include "engine/core/Math.h"
#include "engine/sprite/Texture.h"

class ZQModernModalBackdrop {
 public:
  struct Size {
    int w = 0, h = 0;
  };
  // Capture size for a screen (a quarter, clamped) and the blur buffers (half of it).
  static Size SceneSize(int screenW, int screenH);
  static Size BufferSize(int screenW, int screenH);
  // Size of a BlurInto target (an eighth, clamped).
  static Size TargetSize(int screenW, int screenH);

  // None in low-spec mode or before anything was blurred.
  static eng::TexturePtr Live();
  // Blurs a readable texture into the live backdrop (at most once per frame).
  static bool RenderLive(const eng::Texture* source);
  // Draws the backdrop over the screen, then the veil with `fallbackPixel`.
  static void Draw(const eng::TexturePtr& fallbackPixel);
  // Blurs any readable texture into a small target, made or replaced here.
  static bool BlurInto(const eng::Texture* source, eng::TexturePtr& target);
  static void Release();
  static int64_t lastRenderFrame;

  // One blur pass: a box blur whose radius grows with the pass number.
  static void BlurPass(const eng::Texture& from, eng::Texture& to, int pass);
};
