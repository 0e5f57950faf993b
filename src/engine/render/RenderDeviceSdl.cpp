#include "engine/render/RenderDevice.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/text/Font.h"
#include "engine/core/Log.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TriangleRaster.h"
#include "engine/sprite/Texture.h"

namespace eng {

namespace {

Uint8 ToByte(float v) {
  v = v < 0 ? 0 : (v > 1 ? 1 : v);
  return Uint8(v * 255.0f + 0.5f);
}

SDL_BlendMode ToSdl(BlendMode m) {
  switch (m) {
    case BlendMode::Additive: return SDL_BLENDMODE_ADD;
    case BlendMode::Multiply: return SDL_BLENDMODE_MOD;
    case BlendMode::Opaque: return SDL_BLENDMODE_NONE;
    default: return SDL_BLENDMODE_BLEND;
  }
}

struct CachedTexture {
  SDL_Texture* tex = nullptr;
  uint64_t version = 0;
  int w = 0, h = 0;
  bool target = false;
  // Every texel the same colour: a quad of it is a rectangle fill.
  bool uniform = false;
  SDL_Color texel{};
  bool opaque = false;  // every texel's alpha is 255
  // A kept render target's pixels, each row's opaque runs (texels are opaque or clear).
  struct Mirror {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    std::vector<int> runs;       // x0, x1 pairs, row after row
    std::vector<int> rowStart;   // index into runs per row, h + 1 entries
    bool hasRuns = false;        // false: a texel is partly see-through, copies blend
  };
  std::unique_ptr<Mirror> mirror;
  // The pixels of a cache drawn on the CPU are in `mirror` only, until the renderer needs them.
  bool pendingUpload = false;
};

// Each row's opaque runs, when every texel is opaque or clear.
bool FindRuns(CachedTexture::Mirror& m) {
  m.runs.clear();
  m.rowStart.clear();
  m.rowStart.reserve(size_t(m.h) + 1);
  for (int y = 0; y < m.h; ++y) {
    m.rowStart.push_back(int(m.runs.size()));
    const uint8_t* row = m.px.data() + size_t(y) * size_t(m.w) * 4;
    int x = 0;
    while (x < m.w) {
      const uint8_t a = row[size_t(x) * 4 + 3];
      if (a != 0 && a != 255) return false;
      if (a == 0) {
        ++x;
        continue;
      }
      int end = x;
      while (end < m.w && row[size_t(end) * 4 + 3] == 255) ++end;
      m.runs.push_back(x);
      m.runs.push_back(end);
      x = end;
    }
  }
  m.rowStart.push_back(int(m.runs.size()));
  return true;
}

bool OpaqueTexels(const std::vector<uint8_t>& px) {
  for (size_t i = 3; i < px.size(); i += 4)
    if (px[i] != 255) return false;
  return !px.empty();
}

bool UniformTexels(const std::vector<uint8_t>& px, SDL_Color* out) {
  if (px.size() < 4) return false;
  for (size_t i = 4; i + 3 < px.size(); i += 4)
    if (px[i] != px[0] || px[i + 1] != px[1] || px[i + 2] != px[2] || px[i + 3] != px[3]) return false;
  *out = SDL_Color{px[0], px[1], px[2], px[3]};
  return true;
}

// Writes a w x h block of RGBA pixels at (x, y) of `s`, inside `clip`: what
// an unscaled copy without blending gives.
void WriteBlock(SDL_Surface* s, const uint8_t* src, int srcPitch, int x, int y, int w, int h, const SDL_Rect& clip) {
  int x0 = std::max({x, clip.x, 0}), y0 = std::max({y, clip.y, 0});
  int x1 = std::min({x + w, clip.x + clip.w, s->w}), y1 = std::min({y + h, clip.y + clip.h, s->h});
  if (x1 <= x0 || y1 <= y0) return;
  auto* dst = static_cast<uint8_t*>(s->pixels);
  const size_t bytes = size_t(x1 - x0) * 4;
  for (int row = y0; row < y1; ++row)
    std::memcpy(dst + size_t(row) * size_t(s->pitch) + size_t(x0) * 4,
                src + size_t(row - y) * size_t(srcPitch) + size_t(x0 - x) * 4, bytes);
}

// WriteBlock of the block mirrored (SDL_FLIP_HORIZONTAL 1, SDL_FLIP_VERTICAL 2):
// what a mirrored opaque copy gives, the renderer mirroring the copy as made.
void WriteBlockFlipped(SDL_Surface* s, const uint8_t* src, int srcPitch, int x, int y, int w, int h, const SDL_Rect& clip,
                       int flip) {
  if (flip == 0) {
    WriteBlock(s, src, srcPitch, x, y, w, h, clip);
    return;
  }
  int x0 = std::max({x, clip.x, 0}), y0 = std::max({y, clip.y, 0});
  int x1 = std::min({x + w, clip.x + clip.w, s->w}), y1 = std::min({y + h, clip.y + clip.h, s->h});
  if (x1 <= x0 || y1 <= y0) return;
  auto* dst = static_cast<uint8_t*>(s->pixels);
  for (int row = y0; row < y1; ++row) {
    const int sy = (flip & 2) ? h - 1 - (row - y) : row - y;
    const uint8_t* from = src + size_t(sy) * size_t(srcPitch);
    uint8_t* to = dst + size_t(row) * size_t(s->pitch);
    if (!(flip & 1)) {
      std::memcpy(to + size_t(x0) * 4, from + size_t(x0 - x) * 4, size_t(x1 - x0) * 4);
      continue;
    }
    for (int col = x0; col < x1; ++col) std::memcpy(to + size_t(col) * 4, from + size_t(w - 1 - (col - x)) * 4, 4);
  }
}

// Keyed by face id, size and style (not by the backend handle, which fonts reopen).
struct GlyphKey {
  uint64_t face;
  int size;
  uint8_t style;
  char32_t cp;
  bool operator==(const GlyphKey& o) const {
    return face == o.face && size == o.size && style == o.style && cp == o.cp;
  }
};
struct GlyphKeyHash {
  size_t operator()(const GlyphKey& k) const {
    uint64_t h = k.face * 0x9E3779B97F4A7C15ull ^ (uint64_t(k.size) << 40) ^ (uint64_t(k.style) << 36) ^ k.cp;
    return std::hash<uint64_t>()(h);
  }
};
// A texture's sub-rectangle scaled to whole pixels and modulated, as the
// software renderer's scaled copy draws it.
struct ScaledKey {
  uint64_t tex, version;
  int sx, sy, sw, sh, w, h;
  uint32_t mod;
  bool operator==(const ScaledKey& o) const {
    return tex == o.tex && version == o.version && sx == o.sx && sy == o.sy && sw == o.sw && sh == o.sh &&
           w == o.w && h == o.h && mod == o.mod;
  }
};
struct ScaledKeyHash {
  size_t operator()(const ScaledKey& k) const {
    uint64_t h = k.tex * 0x9E3779B97F4A7C15ull ^ k.version * 0xC2B2AE3D27D4EB4Full;
    for (int v : {k.sx, k.sy, k.sw, k.sh, k.w, k.h}) h = (h ^ uint64_t(uint32_t(v))) * 0x100000001B3ull;
    return std::hash<uint64_t>()(h ^ k.mod);
  }
};

// A prescaled piece and its pixels (kept for direct writes to the offscreen screen).
struct ScaledPiece {
  SDL_Texture* tex = nullptr;
  std::vector<uint8_t> px;
};

struct CachedGlyph {
  SDL_Texture* tex = nullptr;
  int w = 0, h = 0;
  int ascent = 0;
};

}  // namespace

struct RenderDevice::Impl {
  bool discard = false;
  // Every frame is drawn by the software renderer into `surface`, whose pixels draws may also write
  // themselves. With a window, the finished frame is shown once: through `presenter` (an accelerated
  // renderer) as one texture, else copied into the window's own surface.
  SDL_Window* window = nullptr;
  SDL_Renderer* presenter = nullptr;
  SDL_Texture* presentTex = nullptr;
  int presentW = 0, presentH = 0;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  bool videoInit = false;
  RenderTexture* target = nullptr;
  std::unordered_map<uint64_t, CachedTexture> textures;
  std::unordered_map<GlyphKey, CachedGlyph, GlyphKeyHash> glyphs;
  std::unordered_map<ScaledKey, ScaledPiece, ScaledKeyHash> scaled;
  std::vector<SDL_Vertex> scratch;
  // The clip rectangle, also applied to triangles on the CPU: the software
  // renderer drops or misplaces clipped geometry.
  bool hasClip = false;
  SDL_Rect clip{};
  std::vector<SDL_Vertex> clipped;
  // Pixel passes where the target cannot be written in place.
  SDL_Texture* passTex = nullptr;
  int passW = 0, passH = 0;
  std::vector<uint8_t> passPixels;

  void DropScaled() {
    for (auto& [k, t] : scaled)
      if (t.tex) SDL_DestroyTexture(t.tex);
    scaled.clear();
  }

  // The opaque sub-rectangle `src` of `t` scaled to w x h and modulated by
  // `mod`, drawn once by the same scaled copy: copying it afterwards is a
  // plain row copy with the same pixels. nullptr when it cannot be made.
  const ScaledPiece* Prescaled(SDL_Texture* t, uint64_t id, uint64_t version, const SDL_Rect& src, int w, int h,
                               SDL_Color mod) {
    ScaledKey k{id, version, src.x, src.y, src.w, src.h, w, h,
                uint32_t(mod.r) << 16 | uint32_t(mod.g) << 8 | uint32_t(mod.b)};
    if (auto it = scaled.find(k); it != scaled.end()) return it->second.tex ? &it->second : nullptr;
    if (scaled.size() >= 1024) DropScaled();  // a zoom or a fade makes new ones: start over
    SDL_Texture* out = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
    ScaledPiece piece;
    if (out) {
      SDL_Texture* prev = SDL_GetRenderTarget(renderer);
      SDL_Rect whole{0, 0, w, h};
      if (SDL_SetRenderTarget(renderer, out) == 0) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(t, mod.r, mod.g, mod.b);
        SDL_RenderCopy(renderer, t, &src, &whole);
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        piece.px.resize(size_t(w) * size_t(h) * 4);
        if (SDL_RenderReadPixels(renderer, &whole, SDL_PIXELFORMAT_RGBA32, piece.px.data(), w * 4) != 0)
          piece.px.clear();
      } else {
        SDL_DestroyTexture(out);
        out = nullptr;
      }
      SDL_SetRenderTarget(renderer, prev);
      SDL_RenderSetClipRect(renderer, hasClip ? &clip : nullptr);
      if (out) SDL_SetTextureBlendMode(out, SDL_BLENDMODE_NONE);
    }
    piece.tex = out;
    auto& slot = scaled[k];
    slot = std::move(piece);
    return slot.tex ? &slot : nullptr;
  }

  // Whether the texels of `src` in `t` (uploaded as `c`) are all opaque: a
  // piece of an atlas that has see-through parts elsewhere.
  std::unordered_map<ScaledKey, bool, ScaledKeyHash> opaqueRects;
  bool RectOpaque(const Texture& t, const CachedTexture& c, const SDL_Rect& src) {
    if (c.opaque) return true;
    // A smoothed scaling may reach the texels around the piece: only point-sampled ones.
    if (c.uniform || t.filterMode != FilterMode::Point || c.version != t.version() || src.x < 0 || src.y < 0 || src.x + src.w > c.w ||
        src.y + src.h > c.h || t.pixels().size() != size_t(c.w) * size_t(c.h) * 4)
      return false;
    ScaledKey k{t.id(), c.version, src.x, src.y, src.w, src.h, 0, 0, 0};
    if (auto it = opaqueRects.find(k); it != opaqueRects.end()) return it->second;
    if (opaqueRects.size() >= 8192) opaqueRects.clear();
    bool all = true;
    const auto& px = t.pixels();
    for (int y = src.y; y < src.y + src.h && all; ++y)
      for (int x = src.x; x < src.x + src.w; ++x)
        if (px[(size_t(y) * size_t(c.w) + size_t(x)) * 4 + 3] != 255) {
          all = false;
          break;
        }
    opaqueRects[k] = all;
    return all;
  }

  // A cache being drawn on the CPU (BeginKept): draws write its pixels as they
  // would the offscreen screen's, and one that needs the renderer fails the build.
  SDL_Surface* kept = nullptr;
  std::unique_ptr<CachedTexture::Mirror> keptMirror;
  uint64_t keptId = 0;
  bool keptFailed = false;
  std::pair<bool, SDL_Rect> keptClip{};
  // While a cache is drawn on the CPU, whether a draw must go on (false: the build fails).
  bool Renderer() {
    if (!kept) return true;
    keptFailed = true;
    return false;
  }

  // The offscreen screen when draws may write its pixels themselves.
  SDL_Surface* DirectScreen() {
    if (kept) return kept;
    if (target || discard || !surface || surface->format->format != SDL_PIXELFORMAT_RGBA32 ||
        SDL_MUSTLOCK(surface))
      return nullptr;
    return surface;
  }
  // Finishes the renderer's queued draws before pixels are written directly.
  SDL_Surface* WritableScreen() {
    SDL_Surface* s = DirectScreen();
    if (s) SDL_RenderFlush(renderer);
    return s;
  }
  // Draws triangles as the renderer would, clipped first when a clip is set;
  // of `texels` (its pixels current on the device) the ones the device can
  // write on the offscreen screen itself.
  void Triangles(SDL_Texture* t, const SDL_Vertex* v, int count, const Texture* texels, BlendMode mode);
  SDL_Rect ClipOrAll() const {
    const SDL_Surface* s = kept ? kept : surface;
    return hasClip ? clip : SDL_Rect{0, 0, s->w, s->h};
  }
  // FillQuad on a CPU-drawn cache: opaque fills only.
  void KeptFill(const SDL_FRect& dst, SDL_Color c, SDL_Color texel, BlendMode mode) {
    auto mod = [](Uint8 a, Uint8 b) { return Uint8(unsigned(a) * unsigned(b) / 255u); };
    const SDL_Color f{mod(texel.r, c.r), mod(texel.g, c.g), mod(texel.b, c.b), mod(texel.a, c.a)};
    SDL_Rect r{int(dst.x), int(dst.y), int(dst.w), int(dst.h)};
    if (r.w <= 0 || r.h <= 0 || (mode == BlendMode::Alpha && f.a == 0)) return;
    if (!(mode == BlendMode::Opaque || (mode == BlendMode::Alpha && f.a == 255))) {
      Renderer();
      return;
    }
    FillRect(kept, r, f);
  }
  void FillRect(SDL_Surface* s, SDL_Rect r, SDL_Color f) {
    const SDL_Rect cl = ClipOrAll();
    const int x0 = std::max({r.x, cl.x, 0}), y0 = std::max({r.y, cl.y, 0});
    const int x1 = std::min({r.x + r.w, cl.x + cl.w, s->w}), y1 = std::min({r.y + r.h, cl.y + cl.h, s->h});
    const uint8_t px[4] = {f.r, f.g, f.b, f.a};
    for (int y = y0; y < y1; ++y) {
      uint8_t* row = static_cast<uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch);
      for (int x = x0; x < x1; ++x) std::memcpy(row + size_t(x) * 4, px, 4);
    }
  }
  // Gives the renderer a CPU-drawn cache's pixels before it uses the texture.
  void Uploaded(CachedTexture& c) {
    if (!c.pendingUpload) return;
    c.pendingUpload = false;
    if (c.mirror && c.tex) SDL_UpdateTexture(c.tex, nullptr, c.mirror->px.data(), c.mirror->w * 4);
  }

  ~Impl() {
    DropScaled();
    for (auto& [id, t] : textures)
      if (t.tex) SDL_DestroyTexture(t.tex);
    for (auto& [k, g] : glyphs)
      if (g.tex) SDL_DestroyTexture(g.tex);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
    DropPresenter();
    if (window) SDL_DestroyWindow(window);
    if (videoInit) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  Vector2Int probedOutput{-1, -1};

  void DropCaches() {
    DropScaled();
    for (auto& [id, t] : textures)
      if (t.tex) SDL_DestroyTexture(t.tex);
    for (auto& [k, g] : glyphs)
      if (g.tex) SDL_DestroyTexture(g.tex);
    textures.clear();
    glyphs.clear();
    target = nullptr;
    DropPassTexture();
  }

  void DropPassTexture() {
    if (passTex) SDL_DestroyTexture(passTex);
    passTex = nullptr;
    passW = passH = 0;
  }

  void DropPresenter() {
    if (presentTex) SDL_DestroyTexture(presentTex);
    presentTex = nullptr;
    presentW = presentH = 0;
    if (presenter) SDL_DestroyRenderer(presenter);
    presenter = nullptr;
  }

  // The window's size in pixels: what a frame must cover.
  Vector2Int OutputSize() const {
    int w = 0, h = 0;
    if (presenter) SDL_GetRendererOutputSize(presenter, &w, &h);
    else SDL_GetWindowSizeInPixels(window, &w, &h);
    return {w, h};
  }

  // The drawing surface and its software renderer made anew at another size (caches go with the renderer).
  bool ResizeSurface(int width, int height) {
    DropCaches();
    opaqueRects.clear();
    if (renderer) SDL_DestroyRenderer(renderer);
    renderer = nullptr;
    if (surface) SDL_FreeSurface(surface);
    surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
      Log::Error(std::string("Offscreen surface failed: ") + SDL_GetError());
      return false;
    }
    SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
    renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
      Log::Error(std::string("Software renderer failed: ") + SDL_GetError());
      return false;
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    hasClip = false;
    return true;
  }

  bool CornersTake(int w, int h, Uint8 r, Uint8 g, Uint8 b) {
    SDL_SetRenderDrawColor(presenter, r, g, b, 255);
    SDL_RenderClear(presenter);
    const SDL_Rect corners[2] = {{0, 0, 1, 1}, {w - 1, h - 1, 1, 1}};
    for (const SDL_Rect& c : corners) {
      Uint8 px[4] = {0, 0, 0, 0};
      if (SDL_RenderReadPixels(presenter, &c, SDL_PIXELFORMAT_RGBA32, px, 4) != 0) return false;
      if (px[0] != r || px[1] != g || px[2] != b) return false;
    }
    return true;
  }

  // When the window's output changes size (fullscreen, a new resolution, the
  // user) the frame must cover all of it: the drawing surface follows. Some
  // accelerated drivers (software GL under a virtual display) keep the old back
  // buffer, and the window then shows the old area in one corner: probe both
  // corners once per size and present through the window's surface when they stay unpainted.
  void FollowOutputSize() {
    if (!window) return;
    const Vector2Int out = OutputSize();
    if (out.x <= 0 || out.y <= 0) return;
    if (!surface || surface->w != out.x || surface->h != out.y) ResizeSurface(out.x, out.y);
    if (!presenter || (probedOutput.x == out.x && probedOutput.y == out.y)) return;
    probedOutput = out;
    SDL_RenderSetViewport(presenter, nullptr);
    if (CornersTake(out.x, out.y, 255, 0, 255)) return;
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(presenter, &info);
    const std::string name = info.name ? info.name : "accelerated";
    DropPresenter();
    Log::Info("The " + name + " renderer does not follow the window's size; presenting through the window's surface");
  }

  // Shows the finished frame in the window.
  void PresentWindow() {
    if (!surface) return;
    if (presenter) {
      if (!presentTex || presentW != surface->w || presentH != surface->h) {
        if (presentTex) SDL_DestroyTexture(presentTex);
        presentTex = SDL_CreateTexture(presenter, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, surface->w,
                                       surface->h);
        presentW = surface->w;
        presentH = surface->h;
        if (presentTex) SDL_SetTextureBlendMode(presentTex, SDL_BLENDMODE_NONE);
      }
      if (presentTex) {
        SDL_UpdateTexture(presentTex, nullptr, surface->pixels, surface->pitch);
        SDL_RenderCopy(presenter, presentTex, nullptr, nullptr);
      }
      SDL_RenderPresent(presenter);
      return;
    }
    SDL_Surface* ws = SDL_GetWindowSurface(window);
    if (!ws) return;
    const Uint32 f = ws->format->format;
    if ((f == SDL_PIXELFORMAT_ARGB8888 || f == SDL_PIXELFORMAT_XRGB8888) && !SDL_MUSTLOCK(ws)) {
      // RGBA bytes to the window's 0xAARRGGBB words: red and blue change places.
      const int w = std::min(ws->w, surface->w), h = std::min(ws->h, surface->h);
      for (int y = 0; y < h; ++y) {
        const auto* from = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                             size_t(y) * size_t(surface->pitch));
        auto* to = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(ws->pixels) + size_t(y) * size_t(ws->pitch));
        for (int x = 0; x < w; ++x) {
          const uint32_t p = from[x];
          to[x] = (p & 0xFF00FF00u) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu);
        }
      }
    } else {
      SDL_BlitSurface(surface, nullptr, ws, nullptr);
    }
    SDL_UpdateWindowSurface(window);
  }

  void DropReleased() {
    for (uint64_t id : Texture::TakeReleasedIds()) {
      auto it = textures.find(id);
      if (it == textures.end()) continue;
      if (it->second.tex) SDL_DestroyTexture(it->second.tex);
      textures.erase(it);
    }
  }

  // With `upload` false a CPU-drawn cache's pixels stay where they are (see Uploaded).
  SDL_Texture* TargetTexture(RenderTexture& rt, bool upload = true) {
    auto& c = textures[rt.id()];
    if (c.tex && (c.w != rt.width() || c.h != rt.height())) {
      SDL_DestroyTexture(c.tex);
      c.tex = nullptr;
      c.mirror.reset();
      c.pendingUpload = false;
    }
    if (!c.tex) {
      c.tex = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, rt.width(), rt.height());
      if (!c.tex) {
        Log::Warning(std::string("Render target creation failed: ") + SDL_GetError());
        return nullptr;
      }
      c.w = rt.width();
      c.h = rt.height();
      c.target = true;
      SDL_SetTextureBlendMode(c.tex, SDL_BLENDMODE_BLEND);
      // Start transparent.
      SDL_Texture* prev = SDL_GetRenderTarget(renderer);
      SDL_SetRenderTarget(renderer, c.tex);
      SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
      SDL_RenderClear(renderer);
      SDL_SetRenderTarget(renderer, prev);
    }
    if (upload) Uploaded(c);
    return c.tex;
  }

  // The entry of the last texture Upload returned (nullptr for render targets).
  const CachedTexture* lastUploaded = nullptr;

  SDL_Texture* Upload(const Texture& t) {
    lastUploaded = nullptr;
    if (auto* rt = dynamic_cast<const RenderTexture*>(&t)) return TargetTexture(const_cast<RenderTexture&>(*rt), false);
    auto& c = textures[t.id()];
    if (c.tex && (c.w != t.width() || c.h != t.height())) {
      SDL_DestroyTexture(c.tex);
      c.tex = nullptr;
    }
    if (!c.tex) {
      c.tex = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, t.width(), t.height());
      if (!c.tex) return nullptr;
      c.w = t.width();
      c.h = t.height();
      c.version = 0;
      SDL_SetTextureBlendMode(c.tex, SDL_BLENDMODE_BLEND);
    }
    if (c.version != t.version()) {
      SDL_UpdateTexture(c.tex, nullptr, t.pixels().data(), t.width() * 4);
      c.version = t.version();
      c.uniform = UniformTexels(t.pixels(), &c.texel);
      c.opaque = OpaqueTexels(t.pixels());
    }
    SDL_SetTextureScaleMode(c.tex, t.filterMode == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    lastUploaded = &c;
    return c.tex;
  }

  CachedGlyph* GlyphFor(const Font& face, int px, bool bold, bool italic, char32_t cp) {
    GlyphKey k{face.FaceFor(bold).id(), px, uint8_t((bold ? 1 : 0) | (italic ? 2 : 0)), cp};
    auto it = glyphs.find(k);
    if (it != glyphs.end()) return it->second.tex ? &it->second : nullptr;
    auto* f = static_cast<TTF_Font*>(face.NativeHandle(px, bold, italic));
    if (!f) return nullptr;
    // Many sizes of a large CJK set would grow the cache without bound: start over.
    if (glyphs.size() >= 16384) {
      for (auto& [key, g] : glyphs)
        if (g.tex) SDL_DestroyTexture(g.tex);
      glyphs.clear();
    }
    CachedGlyph g;
    SDL_Surface* s = TTF_RenderGlyph32_Blended(f, Uint32(cp), SDL_Color{255, 255, 255, 255});
    if (s) {
      g.tex = SDL_CreateTextureFromSurface(renderer, s);
      g.w = s->w;
      g.h = s->h;
      SDL_FreeSurface(s);
      if (g.tex) SDL_SetTextureBlendMode(g.tex, SDL_BLENDMODE_BLEND);
    }
    g.ascent = TTF_FontAscent(f);
    auto& slot = glyphs[k];
    slot = g;
    return slot.tex ? &slot : nullptr;
  }
};

RenderDevice::RenderDevice() : impl_(std::make_unique<Impl>()) {}
RenderDevice::~RenderDevice() = default;

std::unique_ptr<RenderDevice> RenderDevice::CreateOffscreen(int width, int height) {
  std::unique_ptr<RenderDevice> d(new RenderDevice());
  width = width > 0 ? width : 1;
  height = height > 0 ? height : 1;
  d->impl_->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!d->impl_->surface) {
    Log::Error(std::string("Offscreen surface failed: ") + SDL_GetError());
    return nullptr;
  }
  SDL_SetSurfaceBlendMode(d->impl_->surface, SDL_BLENDMODE_NONE);
  d->impl_->renderer = SDL_CreateSoftwareRenderer(d->impl_->surface);
  if (!d->impl_->renderer) {
    Log::Error(std::string("Software renderer failed: ") + SDL_GetError());
    return nullptr;
  }
  SDL_SetRenderDrawBlendMode(d->impl_->renderer, SDL_BLENDMODE_BLEND);
  return d;
}

namespace {
// Whether a GL renderer's driver rasterizes on the CPU (no GPU): its threads would compete with the
// game's own drawing for a copy the window's surface makes at once.
bool SoftwareGl(const SDL_RendererInfo& info) {
  if (!info.name || std::strncmp(info.name, "opengl", 6) != 0 || !SDL_GL_GetCurrentContext()) return false;
  using GetString = const unsigned char* (*)(unsigned int);
  auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = get ? get(0x1F01) : nullptr;  // GL_RENDERER
  if (!name) return false;
  const std::string r(reinterpret_cast<const char*>(name));
  for (const char* soft : {"llvmpipe", "softpipe", "Software", "SwiftShader", "swrast"})
    if (r.find(soft) != std::string::npos) return true;
  return false;
}
}  // namespace

std::unique_ptr<RenderDevice> RenderDevice::CreateWindowed(const std::string& title, int width, int height,
                                                           std::string* error) {
  std::unique_ptr<RenderDevice> d(new RenderDevice());
  auto fail = [&](const char* what) -> std::unique_ptr<RenderDevice> {
    if (error) *error = std::string(what) + ": " + SDL_GetError();
    return nullptr;
  };
  // The window's own surface, when it shows the frames, is plain memory: SDL would otherwise back it
  // by a GL texture, which without a GPU is one more software rasterizer and a wait for its threads.
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("video init failed");
  d->impl_->videoInit = true;
  d->impl_->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                      SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!d->impl_->window) return fail("window creation failed");
  Impl& impl = *d->impl_;
  // An accelerated renderer only shows the frame; a software one would copy it once more than the
  // window's own surface does.
  impl.presenter = SDL_CreateRenderer(impl.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (impl.presenter) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(impl.presenter, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) ||
        SoftwareGl(info)) {
      if (info.name && !(info.flags & SDL_RENDERER_SOFTWARE))
        Log::Info(std::string("The ") + info.name + " renderer draws in software here; presenting through the window's surface");
      impl.DropPresenter();
    }
  }
  if (!impl.presenter && !SDL_GetWindowSurface(impl.window)) return fail("no way to show frames in the window");
  const Vector2Int out = impl.OutputSize();
  if (!impl.ResizeSurface(std::max(out.x, 1), std::max(out.y, 1))) return fail("offscreen surface failed");
  return d;
}

bool RenderDevice::windowed() const { return impl_->window != nullptr; }
std::string RenderDevice::presentPath() const {
  if (!impl_->window) return "";
  SDL_RendererInfo info{};
  if (!impl_->presenter) return "window surface";
  return SDL_GetRendererInfo(impl_->presenter, &info) == 0 && info.name ? info.name : "renderer";
}
void* RenderDevice::nativeWindow() const { return impl_->window; }

Vector2Int RenderDevice::screenSize() const {
  if (impl_->window) return impl_->OutputSize();
  return {impl_->surface->w, impl_->surface->h};
}

void RenderDevice::ResizeOffscreen(int width, int height) {
  if (impl_->window || width <= 0 || height <= 0) return;
  if (impl_->surface->w == width && impl_->surface->h == height) return;
  // The software renderer is bound to its surface: make both anew, dropping caches.
  impl_->ResizeSurface(width, height);
}

void RenderDevice::SetTitle(const std::string& title) {
  if (impl_->window) SDL_SetWindowTitle(impl_->window, title.c_str());
}

bool RenderDevice::SetFullscreen(bool on) {
  if (!impl_->window) return false;
  return SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
}

bool RenderDevice::SetWindowSize(int width, int height) {
  if (!impl_->window || width <= 0 || height <= 0) return false;
  SDL_SetWindowSize(impl_->window, width, height);
  return true;
}

void RenderDevice::BeginFrame() {
  impl_->DropReleased();
  SetTarget(nullptr);
  impl_->FollowOutputSize();
  impl_->hasClip = false;
  SDL_RenderSetClipRect(impl_->renderer, nullptr);
}

void RenderDevice::Present() {
  SetTarget(nullptr);
  if (impl_->window && !impl_->discard) impl_->PresentWindow();
}

bool RenderDevice::closeRequested() {
  if (!impl_->window) return false;
  SDL_PumpEvents();
  return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0;
}

void RenderDevice::SetTarget(RenderTexture* rt) {
  impl_->hasClip = false;
  SDL_RenderSetClipRect(impl_->renderer, nullptr);
  if (!rt) {
    SDL_SetRenderTarget(impl_->renderer, nullptr);
    impl_->target = nullptr;
    return;
  }
  SDL_Texture* t = impl_->TargetTexture(*rt);
  // It may be drawn into now: a kept copy of its pixels is no longer sure.
  impl_->textures[rt->id()].mirror.reset();
  impl_->textures[rt->id()].pendingUpload = false;
  if (!t || SDL_SetRenderTarget(impl_->renderer, t) != 0) {
    SDL_SetRenderTarget(impl_->renderer, nullptr);
    impl_->target = nullptr;
    return;
  }
  impl_->target = rt;
}

RenderTexture* RenderDevice::target() const { return impl_->target; }

Vector2Int RenderDevice::targetSize() const {
  if (impl_->target) return {impl_->target->width(), impl_->target->height()};
  return screenSize();
}

void RenderDevice::SetClip(const Rect* r) {
  if (!r) {
    impl_->hasClip = false;
    SDL_RenderSetClipRect(impl_->renderer, nullptr);
    return;
  }
  // Every pixel the rectangle touches, so that nothing inside it is cut.
  const int x0 = int(std::floor(r->x)), y0 = int(std::floor(r->y));
  SDL_Rect c{x0, y0, int(std::ceil(r->xMax())) - x0, int(std::ceil(r->yMax())) - y0};
  if (c.w <= 0 || c.h <= 0) c = SDL_Rect{-2, -2, 1, 1};  // clips everything
  impl_->hasClip = true;
  impl_->clip = c;
  SDL_RenderSetClipRect(impl_->renderer, &c);
}

namespace {
SDL_Vertex LerpVertex(const SDL_Vertex& a, const SDL_Vertex& b, float t) {
  auto ch = [t](Uint8 x, Uint8 y) { return Uint8(std::clamp(x + (float(y) - float(x)) * t + 0.5f, 0.0f, 255.0f)); };
  return {{a.position.x + (b.position.x - a.position.x) * t, a.position.y + (b.position.y - a.position.y) * t},
          {ch(a.color.r, b.color.r), ch(a.color.g, b.color.g), ch(a.color.b, b.color.b), ch(a.color.a, b.color.a)},
          {a.tex_coord.x + (b.tex_coord.x - a.tex_coord.x) * t, a.tex_coord.y + (b.tex_coord.y - a.tex_coord.y) * t}};
}

// Clips triangles to a rectangle (Sutherland-Hodgman per triangle) into `out`.
void ClipTriangles(const SDL_Vertex* v, int count, const SDL_Rect& r, std::vector<SDL_Vertex>& out) {
  out.clear();
  const float edges[4] = {float(r.x), float(r.y), float(r.x + r.w), float(r.y + r.h)};
  std::vector<SDL_Vertex> poly, next;
  for (int t = 0; t + 2 < count; t += 3) {
    poly.assign(v + t, v + t + 3);
    for (int e = 0; e < 4 && !poly.empty(); ++e) {
      auto inside = [&](const SDL_Vertex& p) {
        switch (e) {
          case 0: return p.position.x >= edges[0];
          case 1: return p.position.y >= edges[1];
          case 2: return p.position.x <= edges[2];
          default: return p.position.y <= edges[3];
        }
      };
      auto cross = [&](const SDL_Vertex& a, const SDL_Vertex& b) {
        float pa = (e % 2 == 0) ? a.position.x : a.position.y;
        float pb = (e % 2 == 0) ? b.position.x : b.position.y;
        float d = pb - pa;
        return LerpVertex(a, b, d != 0 ? (edges[e] - pa) / d : 0.0f);
      };
      next.clear();
      for (size_t i = 0; i < poly.size(); ++i) {
        const SDL_Vertex& a = poly[i];
        const SDL_Vertex& b = poly[(i + 1) % poly.size()];
        bool ia = inside(a), ib = inside(b);
        if (ia) next.push_back(a);
        if (ia != ib) next.push_back(cross(a, b));
      }
      poly.swap(next);
    }
    for (size_t i = 1; i + 1 < poly.size(); ++i) {
      out.push_back(poly[0]);
      out.push_back(poly[i]);
      out.push_back(poly[i + 1]);
    }
  }
}

bool SamePoint(SDL_FPoint a, SDL_FPoint b) { return a.x == b.x && a.y == b.y; }
bool SameColor(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// A quad emitted as (0 1 2) (0 2 3) whose corners and uvs are axis-aligned,
// of one colour, covering whole texels: the blit that draws it the same.
bool AxisAlignedQuad(const SDL_Vertex* v, int tw, int th, SDL_Rect& src, SDL_FRect& dst, SDL_RendererFlip& flip) {
  const SDL_Vertex &a = v[0], &b = v[1], &c = v[2], &d = v[5];
  if (!SamePoint(v[3].position, a.position) || !SamePoint(v[4].position, c.position) ||
      !SamePoint(v[3].tex_coord, a.tex_coord) || !SamePoint(v[4].tex_coord, c.tex_coord))
    return false;
  for (int i = 1; i < 6; ++i)
    if (!SameColor(v[i].color, a.color)) return false;
  // a-b horizontal, b-c vertical, c-d horizontal, d-a vertical; uvs alike.
  if (a.position.y != b.position.y || b.position.x != c.position.x || c.position.y != d.position.y ||
      d.position.x != a.position.x)
    return false;
  if (a.tex_coord.y != b.tex_coord.y || b.tex_coord.x != c.tex_coord.x || c.tex_coord.y != d.tex_coord.y ||
      d.tex_coord.x != a.tex_coord.x)
    return false;
  if (a.position.x == b.position.x || a.position.y == d.position.y) return false;
  float u0 = a.tex_coord.x * tw, u1 = b.tex_coord.x * tw, v0 = a.tex_coord.y * th, v1 = d.tex_coord.y * th;
  auto whole = [](float x) { return std::fabs(x - std::round(x)) < 1e-3f; };
  if (!whole(u0) || !whole(u1) || !whole(v0) || !whole(v1) || u0 == u1 || v0 == v1) return false;
  int flags = 0;
  // Mirrored when the texture runs against the screen direction.
  if ((u1 > u0) != (b.position.x > a.position.x)) flags |= SDL_FLIP_HORIZONTAL;
  if ((v1 > v0) != (d.position.y > a.position.y)) flags |= SDL_FLIP_VERTICAL;
  src = {int(std::round(std::min(u0, u1))), int(std::round(std::min(v0, v1))), int(std::round(std::fabs(u1 - u0))),
         int(std::round(std::fabs(v1 - v0)))};
  float x0 = std::min(a.position.x, b.position.x), y0 = std::min(a.position.y, d.position.y);
  dst = {x0, y0, std::fabs(b.position.x - a.position.x), std::fabs(d.position.y - a.position.y)};
  flip = SDL_RendererFlip(flags);
  return true;
}

// The rectangle a copy of `dst` covers, filled with the colour the copy would
// give: the texel modulated by the vertex colour, blended by `mode`.
void FillQuad(SDL_Renderer* renderer, const SDL_FRect& dst, SDL_Color c, SDL_Color texel, BlendMode mode) {
  // The copy truncates its destination to whole pixels; so does this.
  SDL_Rect r{int(dst.x), int(dst.y), int(dst.w), int(dst.h)};
  if (r.w <= 0 || r.h <= 0) return;
  auto mod = [](Uint8 a, Uint8 b) { return Uint8(unsigned(a) * unsigned(b) / 255u); };
  SDL_Color f{mod(texel.r, c.r), mod(texel.g, c.g), mod(texel.b, c.b), mod(texel.a, c.a)};
  SDL_BlendMode bm = ToSdl(mode);
  if (bm == SDL_BLENDMODE_BLEND) {
    if (f.a == 0) return;
    if (f.a == 255) bm = SDL_BLENDMODE_NONE;
  }
  SDL_SetRenderDrawColor(renderer, f.r, f.g, f.b, f.a);
  SDL_SetRenderDrawBlendMode(renderer, bm);
  SDL_RenderFillRect(renderer, &r);
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

bool InsideClip(const SDL_Vertex* v, int count, const SDL_Rect& r) {
  for (int i = 0; i < count; ++i)
    if (v[i].position.x < float(r.x) || v[i].position.y < float(r.y) || v[i].position.x > float(r.x + r.w) ||
        v[i].position.y > float(r.y + r.h))
      return false;
  return true;
}

// A triangle list the renderer refuses draws nothing at all: said once per
// process, since the same list usually comes back every frame.
void Geometry(SDL_Renderer* renderer, SDL_Texture* tex, const SDL_Vertex* v, int count) {
  static bool reported = false;
  if (SDL_RenderGeometry(renderer, tex, v, count, nullptr, 0) == 0 || reported) return;
  reported = true;
  Log::Warning(std::string("[Render] a triangle list was refused and not drawn: ") + SDL_GetError());
}

// Draws triangles, clipping them first when a clip rectangle is set.
void RenderClipped(SDL_Renderer* renderer, SDL_Texture* tex, const SDL_Vertex* v, int count, bool hasClip,
                   const SDL_Rect& clip, std::vector<SDL_Vertex>& scratch) {
  if (!hasClip || InsideClip(v, count, clip)) {
    Geometry(renderer, tex, v, count);
    return;
  }
  ClipTriangles(v, count, clip, scratch);
  if (scratch.empty()) return;
  SDL_RenderSetClipRect(renderer, nullptr);
  Geometry(renderer, tex, scratch.data(), int(scratch.size()));
  SDL_RenderSetClipRect(renderer, &clip);
}
}  // namespace

namespace {
// Whether two triangles make a rectangle whose texels run along the same axes
// as its pixels: the software renderer may draw such a pair as a copy, which
// the triangle arithmetic does not give.
bool AlignedPair(const SDL_Vertex* a) {
  float xs[2], ys[2], us[2], vs[2];
  int nx = 0, ny = 0, nu = 0, nv = 0;
  auto add = [](float* set, int& n, float v) {
    for (int i = 0; i < n; ++i)
      if (set[i] == v) return true;
    if (n == 2) return false;
    set[n++] = v;
    return true;
  };
  for (int i = 0; i < 6; ++i)
    if (!add(xs, nx, a[i].position.x) || !add(ys, ny, a[i].position.y) || !add(us, nu, a[i].tex_coord.x) ||
        !add(vs, nv, a[i].tex_coord.y))
      return false;
  if (nx != 2 || ny != 2) return false;
  // Transposed texels (a quarter turn) cannot be a copy.
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j)
      if (a[i].position.x == a[j].position.x && a[i].tex_coord.x != a[j].tex_coord.x) return false;
  return true;
}
}  // namespace

void RenderDevice::Impl::Triangles(SDL_Texture* t, const SDL_Vertex* v, int count, const Texture* texels,
                                   BlendMode mode) {
  const bool outside = hasClip && !InsideClip(v, count, clip);
  const SDL_Vertex* list = v;
  int n = count;
  if (outside) {
    ClipTriangles(v, count, clip, clipped);
    if (clipped.empty()) return;
    list = clipped.data();
    n = int(clipped.size());
  }
  auto viaRenderer = [&](int from, int to) {
    if (to <= from || !Renderer()) return;
    if (outside) SDL_RenderSetClipRect(renderer, nullptr);
    eng::Geometry(renderer, t, list + from, to - from);
    if (outside) SDL_RenderSetClipRect(renderer, &clip);
  };
  SDL_Surface* screen = texels && (mode == BlendMode::Alpha || mode == BlendMode::Opaque) ? DirectScreen() : nullptr;
  if (!screen) {
    viaRenderer(0, n);
    return;
  }
  raster::Pixels dst{static_cast<uint8_t*>(screen->pixels), screen->w, screen->h, screen->pitch, 0, 0, screen->w,
                     screen->h};
  if (hasClip && !outside) {
    const int x0 = std::max(clip.x, 0), y0 = std::max(clip.y, 0);
    const int x1 = std::min(clip.x + clip.w, screen->w), y1 = std::min(clip.y + clip.h, screen->h);
    dst.clipX = x0;
    dst.clipY = y0;
    dst.clipW = std::max(0, x1 - x0);
    dst.clipH = std::max(0, y1 - y0);
  }
  const raster::Texels src{texels->pixels().data(), texels->width(), texels->height()};
  int queued = 0;  // start of the triangles left to the renderer, not yet sent
  bool flushed = false;
  for (int i = 0; i + 2 < n;) {
    if (i + 5 < n && AlignedPair(list + i)) {
      i += 6;
      continue;
    }
    const SDL_Vertex* tri = list + i;
    const SDL_Color col = tri[0].color;
    if (!SameColor(col, tri[1].color) || !SameColor(col, tri[2].color)) {
      i += 3;
      continue;
    }
    if (queued < i) {
      viaRenderer(queued, i);
      flushed = false;
    }
    if (!flushed) SDL_RenderFlush(renderer);
    flushed = true;
    const raster::Corner c[3] = {{tri[0].position.x, tri[0].position.y, tri[0].tex_coord.x, tri[0].tex_coord.y},
                                 {tri[1].position.x, tri[1].position.y, tri[1].tex_coord.x, tri[1].tex_coord.y},
                                 {tri[2].position.x, tri[2].position.y, tri[2].tex_coord.x, tri[2].tex_coord.y}};
    const uint8_t rgba[4] = {col.r, col.g, col.b, col.a};
    if (raster::Triangle(dst, src, c, rgba, mode == BlendMode::Alpha)) {
      queued = i + 3;
    }
    i += 3;
  }
  viaRenderer(queued, n - n % 3);
}

RenderDevice::QuadPath RenderDevice::PlaceQuad(const DrawVertex* v, const Texture& tex, BlitPlacement* out) const {
  SDL_Vertex sv[6];
  for (int i = 0; i < 6; ++i) {
    const DrawVertex& d = v[i];
    if (!std::isfinite(d.position.x) || !std::isfinite(d.position.y)) return QuadPath::Clipped;
    sv[i].position = SDL_FPoint{d.position.x, d.position.y};
    sv[i].color = SDL_Color{ToByte(d.color.r), ToByte(d.color.g), ToByte(d.color.b), ToByte(d.color.a)};
    sv[i].tex_coord = SDL_FPoint{d.uv.x, d.uv.y};
  }
  SDL_Rect src;
  SDL_FRect dst;
  SDL_RendererFlip flip;
  if (impl_->hasClip && !InsideClip(sv, 6, impl_->clip)) return QuadPath::Clipped;
  if (!AxisAlignedQuad(sv, tex.width(), tex.height(), src, dst, flip)) return QuadPath::Triangles;
  // The software renderer truncates the destination of a copy to whole pixels.
  out->x = int(dst.x);
  out->y = int(dst.y);
  out->w = int(dst.w);
  out->h = int(dst.h);
  return QuadPath::Blit;
}

void RenderDevice::SetDiscardDraws(bool on) { impl_->discard = on; }
bool RenderDevice::discardDraws() const { return impl_->discard; }

void RenderDevice::Clear(Color c) {
  if (impl_->discard) return;
  if (impl_->kept) {
    SDL_Surface* s = impl_->kept;
    impl_->FillRect(s, {0, 0, s->w, s->h}, SDL_Color{ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)});
    return;
  }
  SDL_SetRenderDrawColor(impl_->renderer, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
  SDL_BlendMode prev;
  SDL_GetRenderDrawBlendMode(impl_->renderer, &prev);
  SDL_SetRenderDrawBlendMode(impl_->renderer, SDL_BLENDMODE_NONE);
  SDL_Rect clip;
  SDL_RenderGetClipRect(impl_->renderer, &clip);
  if (SDL_RenderIsClipEnabled(impl_->renderer)) SDL_RenderFillRect(impl_->renderer, &clip);
  else SDL_RenderClear(impl_->renderer);
  SDL_SetRenderDrawBlendMode(impl_->renderer, prev);
  if (impl_->target) impl_->target->deviceDirty = true;
}

void RenderDevice::Geometry(const DrawVertex* v, int count, const Texture* tex, BlendMode mode) {
  if (count < 3 || impl_->discard) return;
  SDL_Texture* t = tex ? impl_->Upload(*tex) : nullptr;
  if (tex && !t) return;
  const CachedTexture* cached = impl_->lastUploaded;
  if (tex && impl_->target && tex == impl_->target) return;  // cannot sample the target being drawn
  const CachedTexture::Mirror* mirror = nullptr;
  CachedTexture* sourceTarget = nullptr;  // a render texture drawn from
  if (tex && !cached)
    if (auto it = impl_->textures.find(tex->id()); it != impl_->textures.end()) {
      sourceTarget = &it->second;
      if (it->second.mirror && it->second.mirror->hasRuns) mirror = it->second.mirror.get();
    }
  // The renderer is about to sample the texture: it needs its pixels, and a CPU-drawn cache must not use it.
  auto renderer = [&] {
    if (!impl_->Renderer()) return false;
    if (sourceTarget) impl_->Uploaded(*sourceTarget);
    return true;
  };
  auto& sv = impl_->scratch;
  sv.resize(size_t(count));
  for (int i = 0; i < count; ++i) {
    const DrawVertex& d = v[i];
    if (!std::isfinite(d.position.x) || !std::isfinite(d.position.y)) return;
    sv[size_t(i)].position = SDL_FPoint{d.position.x, d.position.y};
    sv[size_t(i)].color = SDL_Color{ToByte(d.color.r), ToByte(d.color.g), ToByte(d.color.b), ToByte(d.color.a)};
    sv[size_t(i)].tex_coord = SDL_FPoint{d.uv.x, d.uv.y};
  }
  if (t) SDL_SetTextureBlendMode(t, ToSdl(mode));
  else SDL_SetRenderDrawBlendMode(impl_->renderer, ToSdl(mode));
  // Untextured geometry uses the vertex colours with the renderer's blend mode
  // only through a white texture, so draw it with one to honour `mode`.
  if (!t) {
    t = impl_->Upload(*Texture::White());
    cached = impl_->lastUploaded;
    SDL_SetTextureBlendMode(t, ToSdl(mode));
  }
  bool uniform = cached && cached->uniform;
  count -= count % 3;
  // Axis-aligned quads of whole texels go through the renderer's blitter,
  // much faster than textured triangles on the software renderer.
  int tw = 0, th = 0;
  SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
  int pending = 0;  // start of the triangles not yet drawn
  // The texels the device may sample itself: a texture whose pixels are the uploaded ones.
  const Texture* texels = tex ? tex : Texture::White().get();
  if (!cached || cached->version != texels->version() ||
      texels->pixels().size() != size_t(tw) * size_t(th) * 4 || tw != texels->width() || th != texels->height())
    texels = nullptr;
  auto flush = [&](int upTo) {
    if (upTo > pending) {
      if (sourceTarget) impl_->Uploaded(*sourceTarget);
      impl_->Triangles(t, sv.data() + pending, upTo - pending, texels, mode);
    }
    pending = upTo;
  };
  if (count % 6 == 0)
    for (int q = 0; q < count; q += 6) {
      SDL_Rect src;
      SDL_FRect dst;
      SDL_RendererFlip flip;
      if (!AxisAlignedQuad(sv.data() + q, tw, th, src, dst, flip)) continue;
      // A quad cut by the clip goes the triangle way (clipped on the CPU).
      if (impl_->hasClip && !InsideClip(sv.data() + q, 6, impl_->clip)) continue;
      flush(q);
      const SDL_Color& c = sv[size_t(q)].color;
      pending = q + 6;
      if (uniform) {
        // A stretched single-colour texture (panels, backdrops, fades) is a
        // fill: the software renderer scales and blends a copy many times slower.
        if (impl_->kept) impl_->KeptFill(dst, c, cached->texel, mode);
        else FillQuad(impl_->renderer, dst, c, cached->texel, mode);
        continue;
      }
      // An opaque copy blends to its own colour: copying it skips the blend
      // (and the software renderer's intermediate surface for a scaled one).
      bool plain = cached && c.a == 255 && mode == BlendMode::Alpha &&
                   (cached->opaque || (tex && impl_->RectOpaque(*tex, *cached, src)));
      int w = int(dst.w), h = int(dst.h);
      bool modulated = c.r != 255 || c.g != 255 || c.b != 255;
      // A mirrored opaque copy is the copy mirrored: written where the device writes pixels itself.
      SDL_Surface* mirroring = flip != SDL_FLIP_NONE && plain ? impl_->WritableScreen() : nullptr;
      if (plain && (flip == SDL_FLIP_NONE || mirroring) && (modulated || w != src.w || h != src.h) && w > 0 &&
          h > 0 && w * h <= 256 * 256) {
        // Small opaque pieces drawn scaled or tinted again and again (tiled
        // backdrops): scaled once, then copied as they are.
        const ScaledPiece* pre =
            impl_->Prescaled(t, tex ? tex->id() : Texture::White()->id(), cached->version, src, w, h, c);
        if (pre && mirroring && !pre->px.empty()) {
          WriteBlockFlipped(mirroring, pre->px.data(), w * 4, int(dst.x), int(dst.y), w, h, impl_->ClipOrAll(), flip);
          continue;
        }
        if (pre && flip == SDL_FLIP_NONE) {
          SDL_Rect at{int(dst.x), int(dst.y), w, h};
          if (SDL_Surface* screen = pre->px.empty() ? nullptr : impl_->WritableScreen())
            WriteBlock(screen, pre->px.data(), w * 4, at.x, at.y, w, h, impl_->ClipOrAll());
          else if (impl_->Renderer()) SDL_RenderCopy(impl_->renderer, pre->tex, nullptr, &at);
          continue;
        }
      }
      if (plain && !modulated && w == src.w && h == src.h && tex && cached->version == tex->version() &&
          tex->pixels().size() == size_t(tw) * size_t(th) * 4) {
        // An opaque piece at its own size: the copy is a row copy (mirrored, when it is).
        if (SDL_Surface* screen = impl_->WritableScreen()) {
          const uint8_t* from = tex->pixels().data() + (size_t(src.y) * size_t(tw) + size_t(src.x)) * 4;
          WriteBlockFlipped(screen, from, tw * 4, int(dst.x), int(dst.y), w, h, impl_->ClipOrAll(), flip);
          continue;
        }
      }
      if (mirror && mode == BlendMode::Alpha && flip == SDL_FLIP_NONE && !modulated && c.a == 255 &&
          w == src.w && h == src.h && src.x == 0 && src.y == 0 && w == mirror->w && h == mirror->h) {
        // A kept cache of opaque and clear texels: its opaque runs are the blended copy.
        if (SDL_Surface* screen = impl_->WritableScreen()) {
          const SDL_Rect cl = impl_->ClipOrAll();
          const int x = int(dst.x), y = int(dst.y);
          const int cx0 = std::max(cl.x, 0), cx1 = std::min(cl.x + cl.w, screen->w);
          const int ry0 = std::max({y, cl.y, 0}), ry1 = std::min({y + h, cl.y + cl.h, screen->h});
          auto* out = static_cast<uint8_t*>(screen->pixels);
          for (int row = ry0; row < ry1; ++row) {
            const int r = row - y;
            const uint8_t* from = mirror->px.data() + size_t(r) * size_t(w) * 4;
            uint8_t* to = out + size_t(row) * size_t(screen->pitch);
            for (int k = mirror->rowStart[size_t(r)]; k < mirror->rowStart[size_t(r) + 1]; k += 2) {
              const int a = std::max(x + mirror->runs[size_t(k)], cx0), b = std::min(x + mirror->runs[size_t(k) + 1], cx1);
              if (b > a) std::memcpy(to + size_t(a) * 4, from + size_t(a - x) * 4, size_t(b - a) * 4);
            }
          }
          continue;
        }
      }
      if (!plain && texels && texels->filterMode == FilterMode::Point && mode == BlendMode::Alpha &&
          flip == SDL_FLIP_NONE && (w != src.w || h != src.h) && w > 0 && h > 0) {
        // A scaled see-through copy inside the clip, nearest texel: the renderer's scaled blend, written here.
        const int x = int(dst.x), y = int(dst.y);
        if (SDL_Surface* screen = impl_->DirectScreen()) {
          const SDL_Rect cl = impl_->ClipOrAll();
          if (x >= std::max(cl.x, 0) && y >= std::max(cl.y, 0) && x + w <= std::min(cl.x + cl.w, screen->w) &&
              y + h <= std::min(cl.y + cl.h, screen->h)) {
            impl_->WritableScreen();
            const raster::Pixels px{static_cast<uint8_t*>(screen->pixels), screen->w, screen->h, screen->pitch,
                                    0, 0, screen->w, screen->h};
            const uint8_t rgba[4] = {c.r, c.g, c.b, c.a};
            raster::ScaledBlend(px, {texels->pixels().data(), texels->width(), texels->height()}, src.x, src.y,
                                src.w, src.h, x, y, w, h, rgba);
            continue;
          }
        }
      }
      if (!renderer()) continue;
      SDL_SetTextureColorMod(t, c.r, c.g, c.b);
      SDL_SetTextureAlphaMod(t, c.a);
      if (plain) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
      // The plain copy avoids the rotating path of the software renderer.
      if (flip == SDL_FLIP_NONE) SDL_RenderCopyF(impl_->renderer, t, &src, &dst);
      else SDL_RenderCopyExF(impl_->renderer, t, &src, &dst, 0, nullptr, flip);
      if (plain) SDL_SetTextureBlendMode(t, ToSdl(mode));
      SDL_SetTextureColorMod(t, 255, 255, 255);
      SDL_SetTextureAlphaMod(t, 255);
    }
  flush(count);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  if (impl_->target) impl_->target->deviceDirty = true;
}

void RenderDevice::Glyph(const Font& face, char32_t cp, int pixelSize, bool bold, bool italic, const Affine2D& m,
                         Vector2 pen, float lineAscent, Color c) {
  if (impl_->discard || !impl_->Renderer()) return;
  CachedGlyph* g = impl_->GlyphFor(face, pixelSize, bold, italic, cp);
  if (!g) return;
  // The glyph image has its font's ascent line at the top; align baselines.
  float top = pen.y + lineAscent - float(g->ascent);
  Vector3 p0 = m.Apply(Vector3{pen.x, top, 0});
  Vector3 p1 = m.Apply(Vector3{pen.x + g->w, top, 0});
  Vector3 p2 = m.Apply(Vector3{pen.x + g->w, top + g->h, 0});
  Vector3 p3 = m.Apply(Vector3{pen.x, top + g->h, 0});
  SDL_Color col{ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
  if (p0.y == p1.y && p1.x == p2.x && p2.y == p3.y && p3.x == p0.x && p1.x > p0.x && p3.y > p0.y) {
    // An upright glyph is a copy, which the renderer's clip cuts texel for texel;
    // the software renderer's triangles, once cut by the clip, drop and double rows.
    const SDL_FRect dst{p0.x, p0.y, p1.x - p0.x, p3.y - p0.y};
    SDL_SetTextureColorMod(g->tex, col.r, col.g, col.b);
    SDL_SetTextureAlphaMod(g->tex, col.a);
    SDL_RenderCopyF(impl_->renderer, g->tex, nullptr, &dst);
    SDL_SetTextureColorMod(g->tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(g->tex, 255);
    if (impl_->target) impl_->target->deviceDirty = true;
    return;
  }
  SDL_Vertex v[6] = {
      {{p0.x, p0.y}, col, {0, 0}}, {{p1.x, p1.y}, col, {1, 0}}, {{p2.x, p2.y}, col, {1, 1}},
      {{p0.x, p0.y}, col, {0, 0}}, {{p2.x, p2.y}, col, {1, 1}}, {{p3.x, p3.y}, col, {0, 1}},
  };
  RenderClipped(impl_->renderer, g->tex, v, 6, impl_->hasClip, impl_->clip, impl_->clipped);
  if (impl_->target) impl_->target->deviceDirty = true;
}

void RenderDevice::KeepPixels(RenderTexture& rt) {
  if (impl_->discard) return;
  auto it = impl_->textures.find(rt.id());
  if (it == impl_->textures.end() || !it->second.tex || !it->second.target) return;
  CachedTexture& c = it->second;
  if (c.mirror && c.pendingUpload) return;  // drawn on the CPU: kept already
  auto m = std::make_unique<CachedTexture::Mirror>();
  m->w = c.w;
  m->h = c.h;
  m->px.resize(size_t(c.w) * size_t(c.h) * 4);
  SDL_Texture* prev = SDL_GetRenderTarget(impl_->renderer);
  bool read = SDL_SetRenderTarget(impl_->renderer, c.tex) == 0 &&
              SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, m->px.data(), c.w * 4) == 0;
  SDL_SetRenderTarget(impl_->renderer, prev);
  SDL_RenderSetClipRect(impl_->renderer, impl_->hasClip ? &impl_->clip : nullptr);
  if (!read || !FindRuns(*m)) return;
  m->hasRuns = true;
  c.mirror = std::move(m);
}

bool RenderDevice::BeginKept(RenderTexture& rt) {
  Impl& d = *impl_;
  if (d.discard || d.kept || !d.TargetTexture(rt, false)) return false;
  CachedTexture& c = d.textures[rt.id()];
  auto m = std::make_unique<CachedTexture::Mirror>();
  m->w = c.w;
  m->h = c.h;
  m->px.assign(size_t(c.w) * size_t(c.h) * 4, 0);
  d.kept = SDL_CreateRGBSurfaceWithFormatFrom(m->px.data(), c.w, c.h, 32, c.w * 4, SDL_PIXELFORMAT_RGBA32);
  if (!d.kept) return false;
  d.keptMirror = std::move(m);
  d.keptId = rt.id();
  d.keptFailed = false;
  d.keptClip = {d.hasClip, d.clip};
  d.hasClip = false;
  return true;
}

bool RenderDevice::EndKept() {
  Impl& d = *impl_;
  if (!d.kept) return false;
  SDL_FreeSurface(d.kept);
  d.kept = nullptr;
  d.hasClip = d.keptClip.first;
  d.clip = d.keptClip.second;
  SDL_RenderSetClipRect(d.renderer, d.hasClip ? &d.clip : nullptr);
  auto m = std::move(d.keptMirror);
  if (d.keptFailed) return false;
  auto it = d.textures.find(d.keptId);
  if (it == d.textures.end() || !it->second.tex || it->second.w != m->w || it->second.h != m->h) return false;
  m->hasRuns = FindRuns(*m);
  it->second.mirror = std::move(m);
  it->second.pendingUpload = true;
  return true;
}

std::optional<Image> RenderDevice::ReadPixels(const Rect* area) {
  Vector2Int sz = targetSize();
  SDL_Rect r{0, 0, sz.x, sz.y};
  if (area) {
    int x0 = std::max(0, int(std::floor(area->x))), y0 = std::max(0, int(std::floor(area->y)));
    int x1 = std::min(sz.x, int(std::ceil(area->xMax()))), y1 = std::min(sz.y, int(std::ceil(area->yMax())));
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    r = SDL_Rect{x0, y0, x1 - x0, y1 - y0};
  }
  Image img;
  img.width = r.w;
  img.height = r.h;
  img.rgba.resize(size_t(r.w) * size_t(r.h) * 4);
  if (SDL_RenderReadPixels(impl_->renderer, &r, SDL_PIXELFORMAT_RGBA32, img.rgba.data(), r.w * 4) != 0) {
    Log::Warning(std::string("Reading pixels failed: ") + SDL_GetError());
    return std::nullopt;
  }
  return img;
}

}  // namespace eng

namespace eng {

void RenderDevice::ProcessPixels(const Rect& area, PixelPass fn, void* user) {
  if (impl_->discard || !fn || !impl_->Renderer()) return;
  Vector2Int sz = targetSize();
  int x0 = std::max(0, int(std::floor(area.x))), y0 = std::max(0, int(std::floor(area.y)));
  int x1 = std::min(sz.x, int(std::ceil(area.xMax()))), y1 = std::min(sz.y, int(std::ceil(area.yMax())));
  if (x1 <= x0 || y1 <= y0) return;
  const int w = x1 - x0, h = y1 - y0;
  SDL_Surface* s = impl_->surface;
  if (!impl_->target && s && s->format->format == SDL_PIXELFORMAT_RGBA32) {
    // The software renderer draws into this surface: finish its queued draws and work in place.
    SDL_RenderFlush(impl_->renderer);
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    fn(static_cast<uint8_t*>(s->pixels) + size_t(y0) * size_t(s->pitch) + size_t(x0) * 4, w, h, s->pitch, user);
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return;
  }
  SDL_Rect r{x0, y0, w, h};
  auto& px = impl_->passPixels;
  px.resize(size_t(w) * size_t(h) * 4);
  if (SDL_RenderReadPixels(impl_->renderer, &r, SDL_PIXELFORMAT_RGBA32, px.data(), w * 4) != 0) return;
  fn(px.data(), w, h, w * 4, user);
  if (!impl_->passTex || impl_->passW != w || impl_->passH != h) {
    if (impl_->passTex) SDL_DestroyTexture(impl_->passTex);
    impl_->passTex = SDL_CreateTexture(impl_->renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, w, h);
    impl_->passW = w;
    impl_->passH = h;
    if (!impl_->passTex) return;
    SDL_SetTextureBlendMode(impl_->passTex, SDL_BLENDMODE_NONE);
  }
  SDL_UpdateTexture(impl_->passTex, nullptr, px.data(), w * 4);
  SDL_RenderCopy(impl_->renderer, impl_->passTex, nullptr, &r);
}

}  // namespace eng
