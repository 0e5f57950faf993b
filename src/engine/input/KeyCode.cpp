/*
 * Translates between key codes and their names through one constant table, built at the first
 * lookup and shared by the query functions. The constructor adds codes in ascending order, and the
 * full listing depends on that because nothing sorts it later. Name lookup tries the table first,
 * then reads the text as a decimal number.
 */
#include "engine/input/KeyCode.h"

#include <charconv>
#include <unordered_map>

namespace eng {
namespace {

struct Table {
  std::vector<std::pair<int, std::string>> primary;  // ascending by code
  // Positions in primary, so entries there must not be reordered or removed.
  std::unordered_map<int, size_t> byCode;
  std::unordered_map<std::string, int> byName;       // primary names and aliases

  // The first name added for a code becomes its primary one; a later one only joins the name
  // lookup. byName takes a copy before the last line moves the name away.
  void Add(int code, std::string name) {
    byName.emplace(name, code);
    if (byCode.count(code)) return;
    byCode.emplace(code, primary.size());
    primary.emplace_back(code, std::move(name));
  }
  void Alias(int code, std::string name) { byName.emplace(std::move(name), code); }

  Table() {
    const std::pair<int, const char*> fixed[] = {
        {0, "None"}, {8, "Backspace"}, {9, "Tab"}, {12, "Clear"}, {13, "Return"}, {19, "Pause"},
        {27, "Escape"}, {32, "Space"}, {33, "Exclaim"}, {34, "DoubleQuote"}, {35, "Hash"},
        {36, "Dollar"}, {37, "Percent"}, {38, "Ampersand"}, {39, "Quote"}, {40, "LeftParen"},
        {41, "RightParen"}, {42, "Asterisk"}, {43, "Plus"}, {44, "Comma"}, {45, "Minus"},
        {46, "Period"}, {47, "Slash"}};
    for (auto& [c, n] : fixed) Add(c, n);
    for (int d = 0; d <= 9; ++d) Add(48 + d, "Alpha" + std::to_string(d));
    const std::pair<int, const char*> punct[] = {
        {58, "Colon"}, {59, "Semicolon"}, {60, "Less"}, {61, "Equals"}, {62, "Greater"},
        {63, "Question"}, {64, "At"}, {91, "LeftBracket"}, {92, "Backslash"}, {93, "RightBracket"},
        {94, "Caret"}, {95, "Underscore"}, {96, "BackQuote"}};
    for (auto& [c, n] : punct) Add(c, n);
    // Letters have lower-case codes but upper-case names: 97 is "A", and "a" is not found.
    for (char ch = 'a'; ch <= 'z'; ++ch) Add(ch, std::string(1, static_cast<char>(ch - 'a' + 'A')));
    const std::pair<int, const char*> more[] = {
        {123, "LeftCurlyBracket"}, {124, "Pipe"}, {125, "RightCurlyBracket"}, {126, "Tilde"},
        {127, "Delete"}};
    for (auto& [c, n] : more) Add(c, n);
    for (int d = 0; d <= 9; ++d) Add(256 + d, "Keypad" + std::to_string(d));
    const std::pair<int, const char*> pad[] = {
        {266, "KeypadPeriod"}, {267, "KeypadDivide"}, {268, "KeypadMultiply"}, {269, "KeypadMinus"},
        {270, "KeypadPlus"}, {271, "KeypadEnter"}, {272, "KeypadEquals"}, {273, "UpArrow"},
        {274, "DownArrow"}, {275, "RightArrow"}, {276, "LeftArrow"}, {277, "Insert"}, {278, "Home"},
        {279, "End"}, {280, "PageUp"}, {281, "PageDown"}};
    for (auto& [c, n] : pad) Add(c, n);
    for (int f = 1; f <= 15; ++f) Add(281 + f, "F" + std::to_string(f));
    const std::pair<int, const char*> mods[] = {
        {300, "Numlock"}, {301, "CapsLock"}, {302, "ScrollLock"}, {303, "RightShift"},
        {304, "LeftShift"}, {305, "RightControl"}, {306, "LeftControl"}, {307, "RightAlt"},
        {308, "LeftAlt"}, {309, "RightCommand"}, {310, "LeftCommand"}, {311, "LeftWindows"},
        {312, "RightWindows"}, {313, "AltGr"}, {315, "Help"}, {316, "Print"}, {317, "SysReq"},
        {318, "Break"}, {319, "Menu"}};
    for (auto& [c, n] : mods) Add(c, n);
    // An alias leads to its code but never back: "RightApple" gives 309, while 309 gives
    // "RightCommand".
    Alias(309, "RightApple");
    Alias(309, "RightMeta");
    Alias(310, "LeftApple");
    Alias(310, "LeftMeta");
    for (int m = 0; m <= 6; ++m) Add(323 + m, "Mouse" + std::to_string(m));
    for (int b = 0; b < kJoystickButtonCount; ++b) Add(JoystickButtonCode(b), "JoystickButton" + std::to_string(b));
    // Pad 2, button 5 gets 350 + 20 + 5 = 375; pad 8, button 19 gets the last code, 509.
    for (int p = 1; p <= kMaxJoysticks; ++p)
      for (int b = 0; b < kJoystickButtonCount; ++b)
        Add(JoystickButtonCode(p, b), "Joystick" + std::to_string(p) + "Button" + std::to_string(b));
  }
};

const Table& table() {
  static const Table t;
  return t;
}

}  // namespace

std::string KeyCodeName(int code) {
  const auto& t = table();
  auto it = t.byCode.find(code);
  return it == t.byCode.end() ? std::string() : t.primary[it->second].second;
}

// A digit is read as a code, not as its key: "5" gives 5, while "Alpha5" gives 53.
std::optional<int> KeyCodeFromName(std::string_view name) {
  const auto& t = table();
  if (auto it = t.byName.find(std::string(name)); it != t.byName.end()) return it->second;
  // A decimal number stands for itself, named or not, as the enumeration's own parse allows.
  if (name.empty() || name.size() > 11) return std::nullopt;
  // The limit of 11 characters just fits the longest int, "-2147483648".
  int v = 0;
  auto* first = name.data();
  auto* last = name.data() + name.size();
  auto [p, ec] = std::from_chars(first, last, v);
  // Trailing characters or overflow reject the whole text ("12x"), but "-1" passes, so a result
  // need not satisfy IsKeyCode.
  if (ec != std::errc() || p != last) return std::nullopt;
  return v;
}

bool IsKeyCode(int code) { return table().byCode.count(code) != 0; }

const std::vector<std::pair<int, std::string>>& AllKeyCodes() { return table().primary; }

}  // namespace eng
