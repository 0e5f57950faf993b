/*
 * Turns a texture into an SDL colour cursor and keeps the picture, hot spot and change count in
 * one process-wide state. SetPicture stores the request first and then calls Show, which touches
 * SDL only when a native window and the video subsystem exist. The cursor shown is owned here and
 * is freed on replacement, on a null or empty picture and on a statics reset.
 */
#include "engine/input/Cursor.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"

namespace eng {
namespace {

struct CursorState {
  TexturePtr picture;
  Vector2 hotspot;
  int changes = 0;
  SDL_Cursor* shown = nullptr;  // ours, freed when replaced
};

void FreeShown(CursorState& s) {
  if (!s.shown) return;
  if (SDL_WasInit(SDL_INIT_VIDEO)) {
    SDL_SetCursor(SDL_GetDefaultCursor());
    SDL_FreeCursor(s.shown);
  }
  s.shown = nullptr;
}

CursorState& S() {
  static CursorState s;
  static bool registered = [] {
    Statics::RegisterReset("eng::Cursor", [] {
      FreeShown(s);
      s = CursorState{};
    });
    return true;
  }();
  (void)registered;
  return s;
}

bool Windowed() {
  auto* rs = RenderSystem::current();
  return rs && rs->windowed() && rs->device().nativeWindow() && SDL_WasInit(SDL_INIT_VIDEO);
}

void Show(CursorState& s) {
  if (!Windowed()) return;
  if (!s.picture || s.picture->width() <= 0 || s.picture->height() <= 0) {
    FreeShown(s);
    return;
  }
  const Texture& t = *s.picture;
  // The surface borrows the texture's pixels, 4 bytes each, so it is freed while the texture is
  // still held.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(t.pixels().data()), t.width(),
                                                            t.height(), 32, t.width() * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    Log::Warning(std::string("[Cursor] picture refused: ") + SDL_GetError());
    return;
  }
  // SDL refuses a hot spot outside the picture, so 40 on a 32 pixel wide one becomes 31.
  const int hx = std::clamp(static_cast<int>(std::lround(s.hotspot.x)), 0, t.width() - 1);
  const int hy = std::clamp(static_cast<int>(std::lround(s.hotspot.y)), 0, t.height() - 1);
  SDL_Cursor* made = SDL_CreateColorCursor(surface, hx, hy);
  SDL_FreeSurface(surface);
  if (!made) {
    Log::Warning(std::string("[Cursor] pointer refused: ") + SDL_GetError());
    return;
  }
  // The new cursor is set before the old one is freed, so the one in use is not destroyed.
  SDL_SetCursor(made);
  if (s.shown) SDL_FreeCursor(s.shown);
  s.shown = made;
}

}  // namespace

void Cursor::SetPicture(const TexturePtr& picture, Vector2 hotspot) {
  CursorState& s = S();
  s.picture = picture;
  s.hotspot = hotspot;
  ++s.changes;
  Show(s);
}

const TexturePtr& Cursor::picture() { return S().picture; }
Vector2 Cursor::hotspot() { return S().hotspot; }
int Cursor::changes() { return S().changes; }

}  // namespace eng
