/*
 * Turns the words of a console line into typed values and checks the conditions under which
 * commands may run. Failures are thrown as CommandError, which TryExecuteCommand catches and
 * prints, so a command can use each result without testing it. Positions and ranges are cut into
 * pieces and handed to ParseFloat, and so inherit its trimming and its refusal of unusable
 * numbers. The cheat check differs from the other two checks: it changes a process-wide flag
 * instead of refusing.
 */
#include "core/ConsoleParsers.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "additions/SteamManager.h"
#include "body/Body.h"
#include "core/ConsoleScript.h"
#include "core/ZQInput.h"
#include "engine/core/Random.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Transform.h"
#include "engine/input/KeyCode.h"
#include "engine/render/Camera.h"
#include "player/PlayerCamera.h"
#include "world/WorldGeneration.h"

namespace console {
namespace {

// Marked noreturn so parsers can end in a call to it without returning a dummy value. Callers pass
// the text as typed, not the trimmed copy, so the message quotes the user's input.
[[noreturn]] void Fail(const std::string& arg, const char* tail) { throw CommandError("\"" + arg + "\"" + tail); }

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string TrimBlanks(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && IsBlank(s[a])) ++a;
  while (b > a && IsBlank(s[b - 1])) --b;
  return s.substr(a, b - a);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

int ParseInt(const std::string& s) {
  static constexpr const char* kTail = " is not a valid integer value! (0, 1, 5, etc)";
  std::string t = TrimBlanks(s);
  const char* b = t.data();
  const char* e = b + t.size();
  // from_chars does not accept a leading plus sign, so it is skipped by hand.
  if (b != e && *b == '+') ++b;
  int v = 0;
  auto [p, ec] = std::from_chars(b, e, v);
  // Reaching the end is required, so "12a" is refused instead of read as 12. A value outside int,
  // such as 2147483648, sets ec and is refused too.
  if (b == e || ec != std::errc() || p != e) Fail(s, kTail);
  return v;
}

float ParseFloat(const std::string& s) {
  static constexpr const char* kTail = " is not a valid float value! (2, 0.7, 14.1, etc)";
  std::string t = TrimBlanks(s);
  // Thousands separators may stand in the integer part only.
  std::string n;
  // "1,234.5" is read as 1234.5. ",5" fails because no digit precedes the comma, and "1.2,3" fails
  // because the integer part has ended.
  bool inInteger = true, digits = false;
  for (size_t i = 0; i < t.size(); ++i) {
    char c = t[i];
    if (c == ',') {
      if (!inInteger || !digits) Fail(s, kTail);
      continue;
    }
    if (c == '.' || c == 'e' || c == 'E') inInteger = false;
    if (c >= '0' && c <= '9') digits = true;
    n += c;
  }
  const char* b = n.data();
  const char* e = b + n.size();
  if (b != e && *b == '+') ++b;
  // from_chars also reads words such as "inf" and "nan"; the test of the first character stops
  // them here. "-inf" passes this test and is caught by isfinite below.
  if (b == e || !(std::isdigit(static_cast<unsigned char>(*b)) || *b == '.' || *b == '-')) Fail(s, kTail);
  float v = 0;
  auto [p, ec] = std::from_chars(b, e, v, std::chars_format::general);
  // Values the game cannot use (overflow to infinity, NaN) are refused like malformed text.
  if (ec != std::errc() || p != e || !std::isfinite(v)) Fail(s, kTail);
  return v;
}

bool ParseBool(const std::string& s) {
  std::string t = eng::ToLower(TrimBlanks(s));
  if (t == "true") return true;
  if (t == "false") return false;
  Fail(s, " is not a valid boolean value! (true/false)");
}

// No blanks are trimmed, and the leading # is required. All digits are verified before the lambdas
// run, so HexDigit cannot give them -1.
eng::Color ParseColor(const std::string& s) {
  static constexpr const char* kTail = " is not a valid color value! (#FFFFFF, etc)";
  if (s.size() < 2 || s[0] != '#') Fail(s, kTail);
  std::string h = s.substr(1);
  for (char c : h)
    if (HexDigit(c) < 0) Fail(s, kTail);
  auto pair = [&](size_t i) { return float(HexDigit(h[i]) * 16 + HexDigit(h[i + 1])) / 255.0f; };
  // Multiplying by 17 doubles the digit: F is 15 * 17 = 255, the same as FF. "#F00" and "#FF0000"
  // thus give the same color.
  auto single = [&](size_t i) { return float(HexDigit(h[i]) * 17) / 255.0f; };
  switch (h.size()) {
    case 3: return {single(0), single(1), single(2), 1};
    case 4: return {single(0), single(1), single(2), single(3)};
    case 6: return {pair(0), pair(2), pair(4), 1};
    case 8: return {pair(0), pair(2), pair(4), pair(6)};
    default: Fail(s, kTail);
  }
}

// Accepts three keywords, matched exactly, or two numbers with a comma between them.
eng::Vector2 ParsePosition(const std::string& s) {
  if (s == "cursor") {
    eng::Vector3 m = ZQInput::mousePosition();
    if (eng::Camera* cam = eng::Camera::main()) {
      eng::Vector3 w = cam->ScreenToWorldPoint(m);
      return {w.x, w.y};
    }
    // With no main camera, the raw mouse coordinates are returned unconverted.
    return {m.x, m.y};
  }
  if (s == "player") {
    // Guarantees that PlayerCamera::main is set for the next statement. The camera's own position
    // stands in when there is no body.
    CheckForWorld();
    eng::Vector3 p = PlayerCamera::main->body ? PlayerCamera::main->body->transform().position()
                                               : PlayerCamera::main->transform().position();
    return {p.x, p.y};
  }
  if (s == "random") {
    auto* w = WorldGeneration::world;
    float hw = w ? float(w->halfWidth()) : 0, hh = w ? float(w->halfHeight()) : 0;
    float u = eng::Random::Range(-1.0f, 1.0f), v = eng::Random::Range(-1.0f, 1.0f);
    // With a half width of 100 and u = -0.257, x is -25.7, cut toward zero to -25. Without a world
    // both extents are 0, so the result is the origin.
    return {std::trunc(u * hw), std::trunc(v * hh)};
  }
  // Exactly one comma is allowed, so thousands separators cannot be used here: "1,234,5" is
  // refused.
  size_t comma = s.find(',');
  if (comma == std::string::npos || s.find(',', comma + 1) != std::string::npos)
    Fail(s, " is not a valid position! (cursor/player/random/#,#)");
  return {ParseFloat(s.substr(0, comma)), ParseFloat(s.substr(comma + 1))};
}

// The single dash is the separator, so a negative bound cannot be written: "2-5" gives 2 and 5,
// while "-1-5" has two dashes and is refused.
RangeF ParseRangeF(const std::string& s) {
  size_t dash = s.find('-');
  if (dash == std::string::npos || s.find('-', dash + 1) != std::string::npos) Fail(s, " is not a valid range! (#-#)");
  return RangeF(ParseFloat(s.substr(0, dash)), ParseFloat(s.substr(dash + 1)));
}

int ParseKeycode(const std::string& s) {
  if (auto k = eng::KeyCodeFromName(s)) return *k;
  bool numeric = !s.empty();
  for (char c : s) numeric = numeric && c >= '0' && c <= '9';
  // Names are tried first, then plain numbers. At most eight digits are let through, so stoi
  // cannot overflow.
  if (numeric && s.size() < 9) {
    int v = std::stoi(s);
    if (eng::IsKeyCode(v)) return v;
  }
  Fail(s, " is not a valid keycode!");
}

// The list includes the command word: with desired = 2, "addxp str" holds two words and fails,
// reporting 1 argument.
void CheckArgumentCount(const std::vector<std::string>& args, int desired) {
  if (int(args.size()) > desired) return;
  throw CommandError("Expected at least " + std::to_string(desired) + " argument" + (desired > 1 ? "s" : "") +
                     ", but got " + std::to_string(int(args.size()) - 1) + ".");
}

// A present PlayerCamera counts as a loaded world. Commands registered with this check dereference
// PlayerCamera::main freely, so it must run before them.
void CheckForWorld() {
  if (!PlayerCamera::main) throw CommandError("No world is loaded. Try starting a game?");
}

void CheckForCheats() {
  auto* w = WorldGeneration::world;
  if (w && w->biomeOverride == WorldGeneration::OverrideSceneType::Tutorial) return;
  if (SteamManager::disableAchievements) return;
  // Set before the alert, so that later calls return early and the warning appears once. The
  // tutorial is exempt and leaves the flag alone.
  SteamManager::disableAchievements = true;
  ConsoleScript::Alert(
      "<color=#ff006a>WARNING: You used a cheat command. Achievements are disabled until you restart the "
      "game.</color>");
}

std::string FormatVector(eng::Vector2 v) {
  return "(" + eng::FormatNumber(v.x, "F2") + ", " + eng::FormatNumber(v.y, "F2") + ")";
}

std::string ShortNumber(double v) {
  char buf[64];
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
  if (ec != std::errc()) return "0";
  std::string s(buf, p);
  // Negative zero is printed as plain 0.
  return s == "-0" ? "0" : s;
}

// Gives an empty string when `from` lies past the last word.
std::string JoinFrom(const std::vector<std::string>& args, size_t from) {
  std::string out;
  for (size_t i = from; i < args.size(); ++i) {
    if (i > from) out += ' ';
    out += args[i];
  }
  return out;
}

}  // namespace console
