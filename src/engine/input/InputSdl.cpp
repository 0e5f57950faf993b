// SDL backend of the input system: translates window events into the queued
// changes the scripted backend also produces.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "engine/core/Application.h"
#include "engine/core/Statics.h"
#include "engine/input/InputSdlEvents.h"
#include "engine/input/InputState.h"
#include "engine/render/Screen.h"

namespace eng {
namespace {

// Bookkeeping between SDL's device and finger ids and the small numbers the input system works
// with. Pads are keyed by SDL's instance id, which stays with a device while it is connected,
// unlike the device index, which can shift as others come and go.
struct SdlPads {
  std::map<SDL_JoystickID, int> padOf;  // instance id → pad number
  // An opened pad sits in one of two maps: here if SDL has a controller mapping for it, otherwise
  // in joysticks. Translate relies on that split to tell which kind of event to accept from a pad.
  std::map<int, SDL_GameController*> controllers;
  std::map<int, SDL_Joystick*> joysticks;
  // An entry lives from finger down to finger up, so a small id can be reused by a later touch.
  std::map<SDL_FingerID, int> fingerOf;  // SDL finger → small id
  // Set on the first poll with video running, so the subsystem start and the first device scan
  // happen once.
  bool controllerInit = false;
};
SdlPads& Pads() {
  static SdlPads p;
  return p;
}

// Listeners with their ids, in order of registration, which is also the order FeedSdlEvent calls
// them in.
std::vector<std::pair<int, std::function<void(const SDL_Event&)>>>& Listeners() {
  static std::vector<std::pair<int, std::function<void(const SDL_Event&)>>> l;
  return l;
}
int nextListener = 1;

// Gives the KeyCode number for an SDL key, or 0 for a key with no counterpart, which Translate
// then drops. Letters, the control keys tested first and printable ASCII pass through with their
// own value ('a' stays 97); SDL codes for keys without a character lie far above that range and go
// through the switch.
int TranslateKey(SDL_Keycode k) {
  if (k >= 'a' && k <= 'z') return static_cast<int>(k);
  if (k == SDLK_BACKSPACE || k == SDLK_TAB || k == SDLK_RETURN || k == SDLK_ESCAPE || k == SDLK_DELETE)
    return static_cast<int>(k);
  if (k >= 32 && k < 127) return static_cast<int>(k);
  switch (k) {
    case SDLK_CLEAR: return ToInt(KeyCode::Clear);
    case SDLK_PAUSE: return ToInt(KeyCode::Pause);
    case SDLK_KP_0: return ToInt(KeyCode::Keypad0);
    case SDLK_KP_1: return ToInt(KeyCode::Keypad1);
    case SDLK_KP_2: return ToInt(KeyCode::Keypad2);
    case SDLK_KP_3: return ToInt(KeyCode::Keypad3);
    case SDLK_KP_4: return ToInt(KeyCode::Keypad4);
    case SDLK_KP_5: return ToInt(KeyCode::Keypad5);
    case SDLK_KP_6: return ToInt(KeyCode::Keypad6);
    case SDLK_KP_7: return ToInt(KeyCode::Keypad7);
    case SDLK_KP_8: return ToInt(KeyCode::Keypad8);
    case SDLK_KP_9: return ToInt(KeyCode::Keypad9);
    case SDLK_KP_PERIOD: return ToInt(KeyCode::KeypadPeriod);
    case SDLK_KP_DIVIDE: return ToInt(KeyCode::KeypadDivide);
    case SDLK_KP_MULTIPLY: return ToInt(KeyCode::KeypadMultiply);
    case SDLK_KP_MINUS: return ToInt(KeyCode::KeypadMinus);
    case SDLK_KP_PLUS: return ToInt(KeyCode::KeypadPlus);
    case SDLK_KP_ENTER: return ToInt(KeyCode::KeypadEnter);
    case SDLK_KP_EQUALS: return ToInt(KeyCode::KeypadEquals);
    case SDLK_UP: return ToInt(KeyCode::UpArrow);
    case SDLK_DOWN: return ToInt(KeyCode::DownArrow);
    case SDLK_RIGHT: return ToInt(KeyCode::RightArrow);
    case SDLK_LEFT: return ToInt(KeyCode::LeftArrow);
    case SDLK_INSERT: return ToInt(KeyCode::Insert);
    case SDLK_HOME: return ToInt(KeyCode::Home);
    case SDLK_END: return ToInt(KeyCode::End);
    case SDLK_PAGEUP: return ToInt(KeyCode::PageUp);
    case SDLK_PAGEDOWN: return ToInt(KeyCode::PageDown);
    case SDLK_NUMLOCKCLEAR: return ToInt(KeyCode::Numlock);
    case SDLK_CAPSLOCK: return ToInt(KeyCode::CapsLock);
    case SDLK_SCROLLLOCK: return ToInt(KeyCode::ScrollLock);
    case SDLK_RSHIFT: return ToInt(KeyCode::RightShift);
    case SDLK_LSHIFT: return ToInt(KeyCode::LeftShift);
    case SDLK_RCTRL: return ToInt(KeyCode::RightControl);
    case SDLK_LCTRL: return ToInt(KeyCode::LeftControl);
    case SDLK_RALT: return ToInt(KeyCode::RightAlt);
    case SDLK_LALT: return ToInt(KeyCode::LeftAlt);
    case SDLK_RGUI: return ToInt(KeyCode::RightCommand);
    case SDLK_LGUI: return ToInt(KeyCode::LeftCommand);
    case SDLK_MODE: return ToInt(KeyCode::AltGr);
    case SDLK_HELP: return ToInt(KeyCode::Help);
    case SDLK_PRINTSCREEN: return ToInt(KeyCode::Print);
    case SDLK_SYSREQ: return ToInt(KeyCode::SysReq);
    case SDLK_MENU:
    case SDLK_APPLICATION: return ToInt(KeyCode::Menu);
    default: break;
  }
  // SDL's function keys form two separate runs, F1 to F12 and F13 onwards, so each run needs its
  // own offset: SDLK_F5 gives F1 + 4.
  if (k >= SDLK_F1 && k <= SDLK_F12) return ToInt(KeyCode::F1) + static_cast<int>(k - SDLK_F1);
  if (k >= SDLK_F13 && k <= SDLK_F15) return ToInt(KeyCode::F13) + static_cast<int>(k - SDLK_F13);
  return 0;
}

// Folds the left and right variants of each modifier into one bit, so left control with right
// shift gives 2 + 1 = 3.
unsigned Mods(Uint16 m) {
  unsigned out = 0;
  if (m & KMOD_SHIFT) out |= 1;
  if (m & KMOD_CTRL) out |= 2;
  if (m & KMOD_ALT) out |= 4;
  if (m & KMOD_GUI) out |= 8;
  return out;
}

// SDL orders its buttons differently (its back button is 4, here it is 6), hence the explicit
// table. Buttons outside the 16 give -1 and are ignored by the caller.
int PadButton(Uint8 b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return 0;
    case SDL_CONTROLLER_BUTTON_B: return 1;
    case SDL_CONTROLLER_BUTTON_X: return 2;
    case SDL_CONTROLLER_BUTTON_Y: return 3;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return 4;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return 5;
    case SDL_CONTROLLER_BUTTON_BACK: return 6;
    case SDL_CONTROLLER_BUTTON_START: return 7;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return 8;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return 9;
    case SDL_CONTROLLER_BUTTON_GUIDE: return 10;
    case SDL_CONTROLLER_BUTTON_MISC1: return 11;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return 12;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return 13;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return 14;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return 15;
    default: return -1;
  }
}

// Window pixels (top-left origin) to screen pixels from the bottom-left.
Vector2 ToScreen(Uint32 windowId, float x, float y) {
  // The window size can differ from the screen size in pixels, as on high-density displays. With
  // an 800x600 window and a 1600x1200 screen both scales are 2, so y = 100 from the top becomes
  // 1200 - 200 = 1000 from the bottom. For an unknown window or a zero size the scale stays 1.
  float sx = 1, sy = 1;
  if (SDL_Window* w = SDL_GetWindowFromID(windowId)) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(w, &ww, &wh);
    if (ww > 0 && wh > 0) {
      sx = static_cast<float>(Screen::width()) / ww;
      sy = static_cast<float>(Screen::height()) / wh;
    }
  }
  return {x * sx, static_cast<float>(Screen::height()) - y * sy};
}

// Looks up the small id of an SDL finger. Only a finger down passes create; a motion or up for a
// finger that isn't tracked gets -1 and is dropped.
int FingerId(SDL_FingerID f, bool create) {
  auto& m = Pads().fingerOf;
  if (auto it = m.find(f); it != m.end()) return it->second;
  if (!create) return -1;
  int id = 0;  // lowest free id, as phones number fingers
  // Each time the candidate is taken it goes up by one and the map is scanned again, because the
  // map is ordered by SDL finger and not by small id. With 0 and 2 in use, 0 is rejected, 1
  // survives a full pass, and the new finger gets 1.
  for (bool again = true; again;) {
    again = false;
    for (auto& [k, v] : m)
      if (v == id) { ++id; again = true; }
  }
  m[f] = id;
  return id;
}

// Takes a device index, valid only at the moment of the call, and records the pad under its
// instance id.
void OpenPad(int deviceIndex, InputSystem& sys) {
  auto& p = Pads();
  SDL_JoystickID jid = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  // The same device can be reported several times: by the scan in PollSdl, by a joystick event and
  // by a controller event. Without this check it would take a pad slot each time.
  if (p.padOf.count(jid)) return;
  bool standard = SDL_IsGameController(deviceIndex);
  const char* name = standard ? SDL_GameControllerNameForIndex(deviceIndex) : SDL_JoystickNameForIndex(deviceIndex);
  int pad = sys.ConnectGamepad(name ? name : "Gamepad", standard);
  // All slots are taken; the device is neither opened nor recorded, so PadOf gives 0 for its later
  // events.
  if (pad == 0) return;
  p.padOf[jid] = pad;
  if (standard) p.controllers[pad] = SDL_GameControllerOpen(deviceIndex);
  else p.joysticks[pad] = SDL_JoystickOpen(deviceIndex);
}

// Takes an instance id, since removal events carry that and not a device index. A controller may
// be reported removed as both joystick and controller; the second call finds no entry and returns.
void ClosePad(SDL_JoystickID jid, InputSystem& sys) {
  auto& p = Pads();
  auto it = p.padOf.find(jid);
  if (it == p.padOf.end()) return;
  int pad = it->second;
  p.padOf.erase(it);
  if (auto c = p.controllers.find(pad); c != p.controllers.end()) {
    SDL_GameControllerClose(c->second);
    p.controllers.erase(c);
  }
  if (auto j = p.joysticks.find(pad); j != p.joysticks.end()) {
    SDL_JoystickClose(j->second);
    p.joysticks.erase(j);
  }
  sys.DisconnectGamepad(pad);
}

// 0 means unknown device, which is unambiguous because pad numbers start at 1.
int PadOf(SDL_JoystickID jid) {
  auto it = Pads().padOf.find(jid);
  return it == Pads().padOf.end() ? 0 : it->second;
}

// Turns one SDL event into calls on the input system or the application. Input events only queue
// changes here, while quit, low memory, focus and lifecycle events take effect at once, in the
// middle of the poll.
void Translate(const SDL_Event& e, InputSystem& sys) {
  using Raw = InputSystem::Raw;
  using A = AppLifecycleEvent;
  switch (e.type) {
    case SDL_QUIT: Application::Quit(); break;
    case SDL_APP_LOWMEMORY: Application::RaiseLowMemory(); break;
    case SDL_APP_WILLENTERBACKGROUND: ApplyAppLifecycleEvent(A::EnterBackground); break;
    case SDL_APP_DIDENTERFOREGROUND: ApplyAppLifecycleEvent(A::EnterForeground); break;
    case SDL_WINDOWEVENT:
      if (auto* eng = Engine::currentOrNull()) {
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) eng->SetApplicationFocus(true);
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) eng->SetApplicationFocus(false);
      }
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) ApplyAppLifecycleEvent(A::FocusGained);
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ApplyAppLifecycleEvent(A::FocusLost);
      if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) ApplyAppLifecycleEvent(A::Minimized);
      // A minimized window can come back straight to maximized, so both events end the minimized
      // state.
      if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_MAXIMIZED)
        ApplyAppLifecycleEvent(A::Restored);
      if (e.window.event == SDL_WINDOWEVENT_ENTER) sys.SetMousePresent(true);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Auto-repeat of a held key must not produce further key-down changes.
      if (e.key.repeat) break;
      int code = TranslateKey(e.key.keysym.sym);
      if (!code) break;
      // Queued directly rather than through PressKey, which takes only a code and could not carry
      // the modifiers.
      Raw r{Raw::Kind::Key};
      r.code = code;
      r.down = e.type == SDL_KEYDOWN;
      r.mods = Mods(e.key.keysym.mod);
      sys.Enqueue(r);
      break;
    }
    case SDL_TEXTINPUT: sys.TypeText(e.text.text); break;
    case SDL_MOUSEMOTION:
      // SDL can synthesize mouse events from touches; they are dropped here and for buttons and
      // wheel, or one touch would be counted twice.
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // touches simulate the mouse themselves
      sys.SetMousePosition(ToScreen(e.motion.windowID, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      // SDL numbers the middle button 2 and the right one 3, whereas here right is 1 and middle is
      // 2. Buttons beyond the two extra ones are ignored.
      int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1
            : e.button.button == SDL_BUTTON_MIDDLE ? 2 : e.button.button == SDL_BUTTON_X1 ? 3
            : e.button.button == SDL_BUTTON_X2 ? 4 : -1;
      if (b < 0) break;
      // The position is queued before the button change, so the click lands where it happened even
      // if no motion event came first.
      sys.SetMousePosition(ToScreen(e.button.windowID, static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      if (e.type == SDL_MOUSEBUTTONDOWN) sys.PressMouseButton(b);
      else sys.ReleaseMouseButton(b);
      break;
    }
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
      // With a flipped ("natural") scroll direction SDL reports reversed signs; this undoes it so
      // that y > 0 keeps meaning away from the user.
      float dir = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      sys.ScrollWheel({e.wheel.preciseX * dir, e.wheel.preciseY * dir});
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger coordinates come normalized to 0..1 from the top-left, so y is flipped before
      // scaling: 0.25 on a 1200-pixel screen becomes 900.
      Vector2 p{e.tfinger.x * static_cast<float>(Screen::width()),
                (1.0f - e.tfinger.y) * static_cast<float>(Screen::height())};
      int id = FingerId(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (id < 0) break;
      if (e.type == SDL_FINGERDOWN) sys.BeginTouch(id, p);
      else if (e.type == SDL_FINGERMOTION) sys.MoveTouch(id, p);
      else {
        // The final position is passed on before the end. The id is freed last, as EndTouch still
        // needs it.
        sys.MoveTouch(id, p);
        sys.EndTouch(id);
        Pads().fingerOf.erase(e.tfinger.fingerId);
      }
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_JOYDEVICEADDED:
      // In the added events "which" is a device index; in the removed events below it is an
      // instance id.
      OpenPad(e.type == SDL_CONTROLLERDEVICEADDED ? e.cdevice.which : e.jdevice.which, sys);
      break;
    case SDL_CONTROLLERDEVICEREMOVED: ClosePad(e.cdevice.which, sys); break;
    case SDL_JOYDEVICEREMOVED: ClosePad(e.jdevice.which, sys); break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      int pad = PadOf(e.cbutton.which), b = PadButton(e.cbutton.button);
      if (pad && b >= 0) sys.SetGamepadButton(pad, b, e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    }
    case SDL_CONTROLLERAXISMOTION: {
      int pad = PadOf(e.caxis.which);
      // SDL's controller axes have the same order as PadAxis, so the index passes through
      // unchanged.
      if (pad && e.caxis.axis < SDL_CONTROLLER_AXIS_MAX)
        sys.SetGamepadAxis(pad, e.caxis.axis, std::clamp(e.caxis.value / 32767.0f, -1.0f, 1.0f));
      break;
    }
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP: {
      int pad = PadOf(e.jbutton.which);
      // SDL also sends joystick events for pads opened as controllers. Accepting only pads in the
      // joysticks map keeps their raw button numbers from mixing with the mapped ones.
      if (pad && Pads().joysticks.count(pad)) sys.SetGamepadButton(pad, e.jbutton.button, e.type == SDL_JOYBUTTONDOWN);
      break;
    }
    case SDL_JOYAXISMOTION: {
      int pad = PadOf(e.jaxis.which);
      if (pad && Pads().joysticks.count(pad))
        sys.SetGamepadAxis(pad, e.jaxis.axis, std::clamp(e.jaxis.value / 32767.0f, -1.0f, 1.0f));
      break;
    }
    default: break;
  }
}

}  // namespace

int KeyCodeFromSdlKey(int32_t sdlKey) { return TranslateKey(static_cast<SDL_Keycode>(sdlKey)); }

// Ids count up from 1 and are not reused after removal, so an old id can't remove a newer
// listener.
int AddSdlEventListener(std::function<void(const SDL_Event&)> fn) {
  int id = nextListener++;
  Listeners().emplace_back(id, std::move(fn));
  return id;
}

// An id that isn't registered is ignored.
void RemoveSdlEventListener(int id) {
  std::erase_if(Listeners(), [id](auto& p) { return p.first == id; });
}

// Handles one event: input translation first, then the listeners, which run even when there is no
// input system.
void FeedSdlEvent(const SDL_Event& e) {
  if (auto* sys = InputSystem::currentOrNull()) Translate(e, *sys);
  // Iterating over a copy lets a listener add or remove listeners while it runs. Such changes
  // count from the next event; one removed during this event may still be called for it.
  auto copy = Listeners();
  for (auto& [id, fn] : copy) fn(e);
}

namespace {
// Three independent reasons to pause, plus the combined result last acted on.
struct Lifecycle {
  bool unfocused = false, minimized = false, background = false, paused = false;
};
Lifecycle& LifecycleState() {
  static Lifecycle s;
  // The static initializer hands over the reset callback once, on the first call; the comma
  // operator merely gives it a value to store. The reset clears all four flags.
  static const bool registered = (Statics::RegisterReset("eng.AppLifecycle", [] { s = {}; }), true);
  (void)registered;
  return s;
}
}  // namespace

// The application is paused while at least one reason holds, and the engine hears only of changes.
// Losing focus pauses it; minimizing then changes nothing; restoring leaves it paused because
// focus is still missing; gaining focus resumes it. The bindings are references, so the
// assignments write to the shared state.
void ApplyAppLifecycleEvent(AppLifecycleEvent e) {
  auto& [unfocused, minimized, background, paused] = LifecycleState();
  switch (e) {
    case AppLifecycleEvent::FocusLost: unfocused = true; break;
    case AppLifecycleEvent::FocusGained: unfocused = false; break;
    case AppLifecycleEvent::Minimized: minimized = true; break;
    case AppLifecycleEvent::Restored: minimized = false; break;
    case AppLifecycleEvent::EnterBackground: background = true; break;
    case AppLifecycleEvent::EnterForeground: background = false; break;
  }
  const bool now = unfocused || minimized || background;
  if (now == paused) return;
  // Stored before the engine is told, and also when there is no engine.
  paused = now;
  if (auto* eng = Engine::currentOrNull()) eng->SetApplicationPaused(paused);
}

// Drains SDL's event queue into the input system. Without SDL video it returns before touching
// anything, which leaves the scripted backend as the only source.
void InputSystem::PollSdl() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  auto& p = Pads();
  if (!p.controllerInit) {
    // Set before the attempt, so a failed start of the subsystem is not retried every frame.
    p.controllerInit = true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK) == 0) {
      // Opens pads that were already plugged in; OpenPad ignores the added events SDL may also
      // send for them.
      for (int i = 0; i < SDL_NumJoysticks(); ++i) OpenPad(i, *this);
    }
    if (SDL_GetNumTouchDevices() > 0) state_->touchSupported = true;
  }
  SDL_Event e;
  while (SDL_PollEvent(&e)) FeedSdlEvent(e);
}

// Plays a rumble on the real device behind a pad. A pad with no opened device, such as a scripted
// one, is skipped.
void SdlRumble(const RumbleRecord& r) {
  if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
  auto& p = Pads();
  // The duration is capped at one minute: 1.5 s gives 1500 ms, 300 s gives 60000 ms.
  auto ms = static_cast<Uint32>(std::min(r.seconds, 60.0f) * 1000.0f);
  // Strengths are taken as 0..1 and scaled to SDL's 16-bit range, so 0.5 becomes 32767.
  auto lo = static_cast<Uint16>(r.low * 65535.0f), hi = static_cast<Uint16>(r.high * 65535.0f);
  if (auto c = p.controllers.find(r.pad); c != p.controllers.end()) SDL_GameControllerRumble(c->second, lo, hi, ms);
  else if (auto j = p.joysticks.find(r.pad); j != p.joysticks.end()) SDL_JoystickRumble(j->second, lo, hi, ms);
}

// Gives 2 if the opened device supports rumble, 0 if it doesn't, and -1 if no device is open for
// this pad, so "no motors" and "not known to SDL" stay distinct.
int SdlPadMotors(int pad) {
  if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return -1;
  auto& p = Pads();
  if (auto c = p.controllers.find(pad); c != p.controllers.end()) return SDL_GameControllerHasRumble(c->second) ? 2 : 0;
  if (auto j = p.joysticks.find(pad); j != p.joysticks.end()) return SDL_JoystickHasRumble(j->second) ? 2 : 0;
  return -1;
}

}  // namespace eng
