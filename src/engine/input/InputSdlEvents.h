#pragma once
// Engine-internal: the input system owns the SDL event pump (it runs first in
// BeginFrame). Other engine backends that need window events subscribe here;
// a backend that pumps events itself hands them to FeedSdlEvent instead.
#include <cstdint>
#include <functional>

union SDL_Event;

namespace eng {

// Listener ids are > 0. Listeners run on the main thread inside BeginFrame.
int AddSdlEventListener(std::function<void(const SDL_Event&)> fn);
void RemoveSdlEventListener(int id);
// Translates one SDL event into the input state (queued for this frame's poll
// when called before it, else for the next frame).
void FeedSdlEvent(const SDL_Event& e);
// What the window and the system say of the application's place: any of
// minimised, unfocused or sent to the background pauses it (the desktop's way
// of going to the background), all three undone resume it. Each change of the
// whole reaches Engine::SetApplicationPaused once.
enum class AppLifecycleEvent { FocusLost, FocusGained, Minimized, Restored, EnterBackground, EnterForeground };
void ApplyAppLifecycleEvent(AppLifecycleEvent e);
// The key code of an SDL key (0 when the key has none).
int KeyCodeFromSdlKey(int32_t sdlKey);

}  // namespace eng
