#pragma once
// Engine-internal drawing device: SDL's renderer on a software surface
// (headless) or on a window, with texture, render-target and glyph caches.
// Everything above it (RenderSystem, Draw) is the same for both.
#include <memory>
#include <optional>
#include <string>

#include "engine/io/Image.h"
#include "engine/core/Math.h"
#include "engine/render/RenderDraw.h"
#include "engine/core/Transform.h"

namespace eng {

class Font;
class Texture;
class RenderTexture;

enum class BlendMode { Alpha, Additive, Multiply, Opaque };

class RenderDevice {
 public:
  static std::unique_ptr<RenderDevice> CreateOffscreen(int width, int height);
  // nullptr with *error when no window can be opened.
  static std::unique_ptr<RenderDevice> CreateWindowed(const std::string& title, int width, int height,
                                                      std::string* error);
  ~RenderDevice();

  bool windowed() const;
  // Pixel size of the screen (the window's drawable or the offscreen surface).
  Vector2Int screenSize() const;
  void ResizeOffscreen(int width, int height);
  void* nativeWindow() const;  // SDL_Window* (engine backends only)
  // How a finished frame reaches the window: "window surface", or the name of the renderer that presents it
  // ("" offscreen). Every frame is drawn in software into the device's own surface either way.
  std::string presentPath() const;
  void SetTitle(const std::string& title);
  bool SetFullscreen(bool on);
  // The window's size when not fullscreen (screen coordinates).
  bool SetWindowSize(int width, int height);

  void BeginFrame();
  void Present();
  // Windowed: whether the window was asked to close (the event stays queued
  // for the input layer).
  bool closeRequested();

  // nullptr: the screen.
  void SetTarget(RenderTexture* rt);
  RenderTexture* target() const;
  Vector2Int targetSize() const;
  // In target pixels; nullptr clears.
  void SetClip(const Rect* r);

  void Clear(Color c);
  // While set, Clear, Geometry and Glyph draw nothing (frames nobody will see).
  void SetDiscardDraws(bool on);
  bool discardDraws() const;
  void Geometry(const DrawVertex* v, int count, const Texture* tex, BlendMode mode = BlendMode::Alpha);
  // One glyph with its pen at the top-left of the line box (y down before m).
  void Glyph(const Font& face, char32_t cp, int pixelSize, bool bold, bool italic, const Affine2D& m,
             Vector2 penTopLeft, float lineAscent, Color c);
  // How Geometry draws a quad of six vertices (0 1 2, 0 2 3) of `tex`: with
  // the blitter (at whole target pixels, `out`), as triangles inside the clip,
  // or cut by the clip. Lets a cache draw the same pixels elsewhere.
  struct BlitPlacement {
    int x = 0, y = 0, w = 0, h = 0;
  };
  enum class QuadPath { Blit, Triangles, Clipped };
  QuadPath PlaceQuad(const DrawVertex* v, const Texture& tex, BlitPlacement* out) const;
  // `rt` keeps its pixels until it is drawn into again (a cache): the device
  // keeps a copy, and where its texels are all opaque or clear, unscaled
  // blended copies of it onto the offscreen screen are written directly,
  // opaque runs only: the pixels a blended copy gives, without the blend.
  void KeepPixels(RenderTexture& rt);
  // Draws a cache on the CPU: between BeginKept and EndKept, Clear, SetClip
  // and Geometry work on a cleared copy of `rt`'s pixels (in its own pixels),
  // written as the offscreen screen's are; the current target stays. EndKept
  // keeps the copy as `rt`'s pixels (as KeepPixels does) and is true when every
  // draw could be made so; false, `rt` is as it was and must be drawn the usual
  // way. BeginKept is false where the device cannot (a window, discarded draws).
  bool BeginKept(RenderTexture& rt);
  bool EndKept();
  // Pixels of the current target (area in target pixels; nullptr: all).
  std::optional<Image> ReadPixels(const Rect* area = nullptr);
  // Runs `fn` over the pixels of `area` of the current target (RGBA, 8 bits a
  // channel, rows `pitch` bytes apart) and keeps what it wrote: in place on
  // the offscreen surface, else through a read and an upload. Nothing while
  // draws are discarded.
  using PixelPass = void (*)(uint8_t* rgba, int width, int height, int pitch, void* user);
  void ProcessPixels(const Rect& area, PixelPass fn, void* user);

 private:
  RenderDevice();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
