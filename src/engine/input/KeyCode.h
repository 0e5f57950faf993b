#pragma once
// Key codes of the input layer. The numbers are stored in settings files and
// the names in key-bind files, so both are fixed: letters are their
// lower-case character codes, digits "Alpha0".."Alpha9" 48..57, the arrows
// 273..276, Mouse0..Mouse6 323..329, JoystickButton0..19 330..349 (any pad)
// and Joystick<N>Button0..19 from 350 + 20 * (N - 1) for pad N (1..8).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

enum class KeyCode : int {
  None = 0,
  Backspace = 8, Tab = 9, Clear = 12, Return = 13, Pause = 19, Escape = 27,
  Space = 32, Exclaim = 33, DoubleQuote = 34, Hash = 35, Dollar = 36, Percent = 37,
  Ampersand = 38, Quote = 39, LeftParen = 40, RightParen = 41, Asterisk = 42, Plus = 43,
  Comma = 44, Minus = 45, Period = 46, Slash = 47,
  Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Colon = 58, Semicolon = 59, Less = 60, Equals = 61, Greater = 62, Question = 63, At = 64,
  LeftBracket = 91, Backslash = 92, RightBracket = 93, Caret = 94, Underscore = 95, BackQuote = 96,
  A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  LeftCurlyBracket = 123, Pipe = 124, RightCurlyBracket = 125, Tilde = 126, Delete = 127,
  Keypad0 = 256, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
  KeypadPeriod = 266, KeypadDivide = 267, KeypadMultiply = 268, KeypadMinus = 269,
  KeypadPlus = 270, KeypadEnter = 271, KeypadEquals = 272,
  UpArrow = 273, DownArrow = 274, RightArrow = 275, LeftArrow = 276,
  Insert = 277, Home = 278, End = 279, PageUp = 280, PageDown = 281,
  F1 = 282, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, F13, F14, F15,
  Numlock = 300, CapsLock = 301, ScrollLock = 302,
  RightShift = 303, LeftShift = 304, RightControl = 305, LeftControl = 306,
  RightAlt = 307, LeftAlt = 308, RightCommand = 309, LeftCommand = 310,
  LeftWindows = 311, RightWindows = 312, AltGr = 313,
  Help = 315, Print = 316, SysReq = 317, Break = 318, Menu = 319,
  Mouse0 = 323, Mouse1, Mouse2, Mouse3, Mouse4, Mouse5, Mouse6,
  JoystickButton0 = 330,
  Joystick1Button0 = 350,
  LastJoystickButton = 509,  // Joystick8Button19
};

constexpr int ToInt(KeyCode k) { return static_cast<int>(k); }

constexpr int kJoystickButtonCount = 20;  // buttons per pad in the key-code space
constexpr int kMaxJoysticks = 8;          // pads with their own key codes

// Key code of button `button` (0..19) of any pad, or of pad `pad` (1..8).
constexpr int JoystickButtonCode(int button) { return ToInt(KeyCode::JoystickButton0) + button; }
constexpr int JoystickButtonCode(int pad, int button) {
  return ToInt(KeyCode::Joystick1Button0) + (pad - 1) * kJoystickButtonCount + button;
}
// Mouse button b (0..6) as a key code.
constexpr int MouseButtonCode(int button) { return ToInt(KeyCode::Mouse0) + button; }

// The enumeration name of a key code ("Space", "Mouse0", "Joystick2Button5");
// empty for a number that names no key.
std::string KeyCodeName(int code);
inline std::string KeyCodeName(KeyCode k) { return KeyCodeName(ToInt(k)); }
// The key code of a name spelled exactly (case included), or of a decimal
// number (named or not). Aliases of the same number ("LeftApple", "LeftMeta")
// are accepted; nullopt otherwise.
std::optional<int> KeyCodeFromName(std::string_view name);
bool IsKeyCode(int code);
// Every named key code with its primary name, ascending.
const std::vector<std::pair<int, std::string>>& AllKeyCodes();

}  // namespace eng
