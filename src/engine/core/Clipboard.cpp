/*
 * Reads and writes clipboard text through SDL when its video subsystem is running, else through a
 * string in memory. The choice is made anew on each call, and the two stores are not synchronized:
 * text set in one is not seen through the other.
 */
#include "engine/core/Clipboard.h"

#include <SDL.h>

#include "engine/core/Statics.h"

namespace eng {
namespace {

// Clipboard texts from outside are cut at this size.
constexpr size_t kMaxClipboardBytes = 1u << 20;

struct ClipState {
  std::string text;
  bool memoryOnly = false;
};
ClipState& C() {
  static ClipState s;
  static bool registered = [] {
    Statics::RegisterReset("eng::Clipboard", [] { s = ClipState{}; });
    return true;
  }();
  (void)registered;
  return s;
}
bool UseSdl() { return !C().memoryOnly && SDL_WasInit(SDL_INIT_VIDEO); }

}  // namespace

std::string Clipboard::GetText() {
  if (!UseSdl()) return C().text;
  char* t = SDL_GetClipboardText();
  std::string out = t ? t : "";
  // SDL allocates the returned text, so SDL must free it, after the copy above.
  SDL_free(t);
  if (out.size() > kMaxClipboardBytes) out.resize(kMaxClipboardBytes);
  return out;
}

void Clipboard::SetText(std::string_view utf8) {
  std::string s(utf8.substr(0, kMaxClipboardBytes));
  if (UseSdl()) SDL_SetClipboardText(s.c_str());
  else C().text = std::move(s);
}

void Clipboard::UseMemoryBackend(bool on) { C().memoryOnly = on; }

}  // namespace eng
