// Names and numbers of the engine's key enumeration, as the key-bind and
// settings files store them.
#include <charconv>
#include <map>

#include "core/KeyBinds.h"

namespace {

struct KeyTable {
  std::map<int, std::string> byCode;
  std::map<std::string, int> byName;
  void Add(const std::string& n, int c) {
    byCode.emplace(c, n);
    byName.emplace(n, c);
  }
};

const KeyTable& Table() {
  static const KeyTable t = [] {
    KeyTable k;
    k.Add("None", 0);
    k.Add("Backspace", 8); k.Add("Tab", 9); k.Add("Clear", 12); k.Add("Return", 13);
    k.Add("Pause", 19); k.Add("Escape", 27); k.Add("Space", 32); k.Add("Exclaim", 33);
    k.Add("DoubleQuote", 34); k.Add("Hash", 35); k.Add("Dollar", 36); k.Add("Percent", 37);
    k.Add("Ampersand", 38); k.Add("Quote", 39); k.Add("LeftParen", 40); k.Add("RightParen", 41);
    k.Add("Asterisk", 42); k.Add("Plus", 43); k.Add("Comma", 44); k.Add("Minus", 45);
    k.Add("Period", 46); k.Add("Slash", 47);
    for (int i = 0; i <= 9; ++i) k.Add("Alpha" + std::to_string(i), 48 + i);
    k.Add("Colon", 58); k.Add("Semicolon", 59); k.Add("Less", 60); k.Add("Equals", 61);
    k.Add("Greater", 62); k.Add("Question", 63); k.Add("At", 64); k.Add("LeftBracket", 91);
    k.Add("Backslash", 92); k.Add("RightBracket", 93); k.Add("Caret", 94); k.Add("Underscore", 95);
    k.Add("BackQuote", 96);
    for (char c = 'a'; c <= 'z'; ++c) k.Add(std::string(1, static_cast<char>(c - 'a' + 'A')), c);
    k.Add("LeftCurlyBracket", 123); k.Add("Pipe", 124); k.Add("RightCurlyBracket", 125);
    k.Add("Tilde", 126); k.Add("Delete", 127);
    for (int i = 0; i <= 9; ++i) k.Add("Keypad" + std::to_string(i), 256 + i);
    k.Add("KeypadPeriod", 266); k.Add("KeypadDivide", 267); k.Add("KeypadMultiply", 268);
    k.Add("KeypadMinus", 269); k.Add("KeypadPlus", 270); k.Add("KeypadEnter", 271);
    k.Add("KeypadEquals", 272); k.Add("UpArrow", 273); k.Add("DownArrow", 274);
    k.Add("RightArrow", 275); k.Add("LeftArrow", 276); k.Add("Insert", 277); k.Add("Home", 278);
    k.Add("End", 279); k.Add("PageUp", 280); k.Add("PageDown", 281);
    for (int i = 1; i <= 15; ++i) k.Add("F" + std::to_string(i), 281 + i);
    k.Add("Numlock", 300); k.Add("CapsLock", 301); k.Add("ScrollLock", 302);
    k.Add("RightShift", 303); k.Add("LeftShift", 304); k.Add("RightControl", 305);
    k.Add("LeftControl", 306); k.Add("RightAlt", 307); k.Add("LeftAlt", 308);
    k.Add("RightCommand", 309); k.Add("LeftCommand", 310); k.Add("LeftWindows", 311);
    k.Add("RightWindows", 312); k.Add("AltGr", 313); k.Add("Help", 315); k.Add("Print", 316);
    k.Add("SysReq", 317); k.Add("Break", 318); k.Add("Menu", 319);
    for (int i = 0; i <= 6; ++i) k.Add("Mouse" + std::to_string(i), 323 + i);
    for (int i = 0; i <= 19; ++i) k.Add("JoystickButton" + std::to_string(i), 330 + i);
    for (int j = 1; j <= 8; ++j)
      for (int i = 0; i <= 19; ++i)
        k.Add("Joystick" + std::to_string(j) + "Button" + std::to_string(i), 330 + 20 * j + i);
    return k;
  }();
  return t;
}

}  // namespace

std::string KeyBinds::KeyName(int code) {
  auto it = Table().byCode.find(code);
  return it == Table().byCode.end() ? std::to_string(code) : it->second;
}

std::optional<int> KeyBinds::ParseKey(const std::string& name) {
  if (auto it = Table().byName.find(name); it != Table().byName.end()) return it->second;
  if (name.empty()) return std::nullopt;
  int v = 0;
  const char* b = name.data();
  const char* e = b + name.size();
  if (*b == '+') ++b;
  auto r = std::from_chars(b, e, v);
  if (r.ec != std::errc() || r.ptr != e) return std::nullopt;
  return v;
}
