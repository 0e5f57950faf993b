/*
 * Turns the text of an input script into a list of events sorted by frame, and plays those events
 * into the engine's input. Load reads the file and hands its text to Parse, which checks each line
 * as it goes; the first bad line ends the parse with a message, so no half-read script is
 * returned. Feed then plays the events of one frame through FeedEvent. Lines that depend on the
 * state of the game (waits, checks, ifs, aimed pointers) are only checked for form here: FeedEvent
 * answers false for them and leaves them to its caller.
 */
#include "app/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <sstream>
#include <vector>

#include "engine/core/Files.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/render/RenderSystem.h"

namespace app {
namespace {

// The whole word must be the number: "12a" leaves p short of the end and fails, and so does an
// empty word. from_chars takes no leading '+', so "++5" is refused as a frame as well.
bool Int(const std::string& s, int& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

bool Float(const std::string& s, float& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // from_chars also reads "inf" and "nan", which must not reach a position or a time limit.
  return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

// A wait's limit: N frames, or "Ns" seconds (a number above 0, at most a day).
bool Within(const std::string& s, InputEvent& e) {
  float seconds = 0;
  // "1.5s" sets withinSeconds to 1.5 and "90" sets within to 90; only one of the two fields is
  // written. A lone "s" is too short for this branch and then fails as a whole number.
  if (s.size() > 1 && s.back() == 's') {
    if (!Float(s.substr(0, s.size() - 1), seconds) || !(seconds > 0) || seconds > 86400) return false;
    e.withinSeconds = seconds;
    return true;
  }
  return Int(s, e.within) && e.within >= 1;
}

}  // namespace

// Reads line by line: frame, action, then the action's words. Most branches only fill e, which the
// end of the loop appends; the circles append their own events and skip that end. Once all lines
// are read, the events are sorted by frame and the if blocks are checked against the new order.
std::optional<InputScript> InputScript::Parse(const std::string& text, std::string* error) {
  InputScript script;
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  // Reads lineNo when it is called, so the message names the line being parsed; a later check sets
  // lineNo itself before failing. The nullopt it returns becomes the empty result of Parse.
  auto fail = [&](const std::string& why) {
    if (error) *error = "input script line " + std::to_string(lineNo) + ": " + why;
    return std::nullopt;
  };
  // The frame that "+N" counts from: that of the line before in the file, not the latest in time.
  // After "10 tap A", a "+5" line falls on frame 15.
  int previous = 0;
  int openIfs = 0;
  while (std::getline(in, line)) {
    // Counted before blank lines and '#' lines are skipped, so that the number matches the one an
    // editor shows.
    ++lineNo;
    // Lines ending in CR LF would otherwise carry the '\r' into text that is cut from the raw
    // line, as type, osk and await do.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    std::istringstream ls(line);
    std::string frameText, action;
    ls >> frameText >> action;
    InputEvent e;
    e.line = lineNo;
    if (!frameText.empty() && frameText[0] == '+') {
      int delta = 0;
      if (!Int(frameText.substr(1), delta) || delta < 0) return fail("a frame number >= 0 or +N comes first");
      e.frame = previous + delta;
    } else if (!Int(frameText, e.frame) || e.frame < 0) {
      return fail("a frame number >= 0 or +N comes first");
    }
    if (e.frame > 100000000) return fail("the frame number is too large");
    std::vector<std::string> rest;
    for (std::string w; ls >> w;) rest.push_back(w);
    auto key = [&](const std::string& name) -> bool {
      auto k = eng::KeyCodeFromName(name);
      if (!k) return false;
      e.code = *k;
      return true;
    };
    auto point = [&](size_t i) {
      return rest.size() > i + 1 && Float(rest[i], e.position.x) && Float(rest[i + 1], e.position.y);
    };
    // "CX CY RADIUS DEGREES_A_FRAME FRAMES" from rest[first], ending the line: one position a frame,
    // clockwise from the top.
    auto circle = [&](size_t first, InputEvent::Kind kind) {
      float cx = 0, cy = 0, r = 0, step = 0;
      int frames = 0;
      // The word count must match exactly; first is 1 after "mouse circle" and 2 after "touch ID
      // circle". The cap on frames bounds how many events one line can add.
      if (rest.size() != first + 5 || !Float(rest[first], cx) || !Float(rest[first + 1], cy) ||
          !Float(rest[first + 2], r) || !Float(rest[first + 3], step) || !Int(rest[first + 4], frames) || frames < 1 ||
          frames > 100000)
        return false;
      for (int i = 0; i < frames; ++i) {
        // Each copy keeps the line number and, for a touch, the finger's ID already stored in
        // code. A touch circle yields moves only, so the touch's begin and end need lines of their
        // own.
        InputEvent m = e;
        m.kind = kind;
        m.frame = e.frame + i;
        // Sine goes to x and cosine to y, so angle 0 is straight above the centre. With radius 100
        // and 90 degrees a frame, the offsets run (0, 100), (100, 0), (0, -100), (-100, 0).
        const float a = step * float(i) * 3.14159265f / 180.0f;
        m.position = {cx + r * std::sin(a), cy + r * std::cos(a)};
        script.events_.push_back(m);
      }
      // A "+N" line after a circle counts from its last position: a circle of 4 frames begun at
      // frame 10 ends at 13, so "+1" means 14.
      previous = e.frame + frames - 1;
      return true;
    };
    if (action == "key") {
      if (rest.size() != 2 || !key(rest[0]) || (rest[1] != "down" && rest[1] != "up"))
        return fail("key NAME down|up");
      e.kind = rest[1] == "down" ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
    } else if (action == "tap") {
      if (rest.size() != 1 || !key(rest[0])) return fail("tap NAME");
      e.kind = InputEvent::Kind::Tap;
    } else if (action == "type") {
      // Cut from the raw line, since splitting into words would lose the spacing. The search
      // starts behind the frame number, and just one space is dropped: "5 type  a b" with two
      // spaces types " a b".
      size_t at = line.find("type", line.find(frameText) + frameText.size()) + 4;
      if (at < line.size() && line[at] == ' ') ++at;
      e.kind = InputEvent::Kind::Type;
      e.text = at < line.size() ? line.substr(at) : "";
    } else if (action == "mouse" && !rest.empty() && rest[0] == "at") {
      if (rest.size() < 2) return fail("mouse at TARGET [ARGUMENTS]");
      e.kind = InputEvent::Kind::MouseAt;
      e.words.assign(rest.begin() + 1, rest.end());
    } else if (action == "mouse" && !rest.empty() && rest[0] == "recentres") {
      // "mouse recentres after Ns" (or "never"): the script's player puts a mouse left at rest for
      // N seconds back at the screen's centre.
      float seconds = 0;
      const bool never = rest.size() == 2 && rest[1] == "never";
      if (!never && (rest.size() != 3 || rest[1] != "after" || rest[2].size() < 2 || rest[2].back() != 's' ||
                     !Float(rest[2].substr(0, rest[2].size() - 1), seconds) || !(seconds > 0) || seconds > 86400))
        return fail("mouse recentres after SECONDSs, or mouse recentres never");
      e.kind = InputEvent::Kind::MouseRecentres;
      // 0 can only mean "never", because the "after" form refuses anything not above 0.
      e.withinSeconds = never ? 0 : seconds;
    } else if (action == "mouse" && !rest.empty() && rest[0] == "circle") {
      // Expanded here: one pointer position a frame, clockwise from the top.
      if (!circle(1, InputEvent::Kind::Mouse)) return fail("mouse circle CX CY RADIUS DEGREES_A_FRAME FRAMES");
      // The events are already in the list and previous is set; going on to the end of the loop
      // would append e once more as a stray event.
      continue;
    } else if (action == "mouse") {
      if (rest.size() != 2 || !point(0)) return fail("mouse X Y");
      e.kind = InputEvent::Kind::Mouse;
    } else if (action == "wheel") {
      // Steps of the mouse wheel: positive rolls a list up, negative down.
      if (rest.size() != 1 || !Float(rest[0], e.position.y)) return fail("wheel STEPS");
      e.kind = InputEvent::Kind::Wheel;
    } else if (action == "button") {
      if (rest.size() != 2 || !Int(rest[0], e.code) || e.code < 0 || e.code > 2 ||
          (rest[1] != "down" && rest[1] != "up"))
        return fail("button 0|1|2 down|up");
      e.kind = rest[1] == "down" ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp;
    } else if (action == "touch") {
      const char* usage = "touch ID begin|move X Y, touch ID begin|move at TARGET, touch ID end, or touch ID circle "
                          "CX CY RADIUS DEGREES_A_FRAME FRAMES";
      if (rest.size() < 2 || !Int(rest[0], e.code)) return fail(usage);
      // Must be tested before the plain begin and move, which would try to read "at" as a
      // coordinate.
      if ((rest[1] == "begin" || rest[1] == "move") && rest.size() >= 4 && rest[2] == "at") {
        // Aimed at a thing of the game when the line is played (app/ScriptPlayer.h).
        e.kind = rest[1] == "begin" ? InputEvent::Kind::TouchBeginAt : InputEvent::Kind::TouchMoveAt;
        e.words.assign(rest.begin() + 3, rest.end());
      } else if (rest[1] == "begin" || rest[1] == "move") {
        if (rest.size() != 4 || !point(2)) return fail(usage);
        e.kind = rest[1] == "begin" ? InputEvent::Kind::TouchBegin : InputEvent::Kind::TouchMove;
      } else if (rest[1] == "end" && rest.size() == 2) {
        e.kind = InputEvent::Kind::TouchEnd;
      } else if (rest[1] == "circle") {
        if (!circle(2, InputEvent::Kind::TouchMove)) return fail(usage);
        continue;
      } else {
        return fail(usage);
      }
    } else if (action == "osk") {
      // The on-screen keyboard: the rest of the line typed, then its enter key.
      size_t at = line.find("osk", line.find(frameText) + frameText.size()) + 3;
      while (at < line.size() && line[at] == ' ') ++at;
      e.kind = InputEvent::Kind::Osk;
      e.text = at < line.size() ? line.substr(at) : "";
    } else if (action == "shot") {
      if (rest.size() != 1) return fail("shot FILE.png");
      e.kind = InputEvent::Kind::Shot;
      e.text = rest[0];
    } else if (action == "step") {
      if (rest.empty()) return fail("step NAME");
      e.kind = InputEvent::Kind::Step;
      // The words are joined by single spaces, so runs of spaces in the name shrink to one.
      for (const auto& w : rest) e.text += (e.text.empty() ? "" : " ") + w;
    } else if (action == "wait" || action == "check" || action == "try") {
      // A try is stored as a Wait with orGoOn set. It must have a "within" limit, a wait may have
      // one, and a check is refused if it has one.
      e.kind = action == "check" ? InputEvent::Kind::Check : InputEvent::Kind::Wait;
      e.orGoOn = action == "try";
      if (rest.size() >= 2 && rest[rest.size() - 2] == "within") {
        if (e.kind != InputEvent::Kind::Wait || !Within(rest.back(), e))
          return fail(std::string(e.orGoOn ? "try" : "wait") + " WHAT [ARGUMENTS] within FRAMES|SECONDSs");
        // The limit is taken off before the words are stored; "wait within 5" is left with no
        // words and fails just below.
        rest.resize(rest.size() - 2);
      } else if (e.orGoOn) {
        return fail("try WHAT [ARGUMENTS] within FRAMES|SECONDSs");
      }
      if (rest.empty()) return fail(action + " WHAT [ARGUMENTS]");
      e.words = rest;
    } else if (action == "await") {
      size_t at = line.find("await", line.find(frameText) + frameText.size()) + 5;
      while (at < line.size() && line[at] == ' ') ++at;
      e.kind = InputEvent::Kind::Await;
      e.text = at < line.size() ? line.substr(at) : "";
      e.within = InputEvent::kDefaultAwaitFrames;
      // At least three words are needed, so "await within 5" waits for the text "within 5" itself.
      // "await Game over within 90" gives the text "Game over" and 90 frames; the last " within "
      // is the one cut, so the text may hold the word too.
      if (rest.size() >= 3 && rest[rest.size() - 2] == "within") {
        if (!Int(rest.back(), e.within) || e.within < 1) return fail("await TEXT [within FRAMES]");
        e.text = e.text.substr(0, e.text.rfind(" within "));
      }
      if (e.text.empty()) return fail("await TEXT");
    } else if (action == "if") {
      if (rest.empty() || (rest.size() == 1 && rest[0] == "not")) return fail("if [not] WHAT [ARGUMENTS]");
      e.kind = InputEvent::Kind::If;
      e.words = rest;
      // A count is enough for nested blocks: each endif lowers it, an endif at 0 is refused, and
      // it must be back at 0 when the text ends.
      ++openIfs;
    } else if (action == "endif") {
      if (!rest.empty() || openIfs == 0) return fail("endif closes an if");
      e.kind = InputEvent::Kind::EndIf;
      --openIfs;
    } else if (action == "clock") {
      if (rest.size() != 1 || (rest[0] != "seconds" && rest[0] != "frames")) return fail("clock seconds|frames");
      e.kind = InputEvent::Kind::Clock;
      e.seconds = rest[0] == "seconds";
    } else if (action == "quit") {
      if (!rest.empty()) return fail("quit");
      e.kind = InputEvent::Kind::Quit;
    } else {
      return fail("unknown action \"" + action + "\"");
    }
    previous = e.frame;
    script.events_.push_back(std::move(e));
  }
  if (openIfs != 0) return fail("an if is not closed by an endif");
  // Must be stable: events of the same frame keep their order in the file, which holds an if, its
  // body and its endif together when they share a frame.
  std::stable_sort(script.events_.begin(), script.events_.end(),
                   [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
  // A block holds only what follows its if in time: a line that sorts across an if or an
  // endif (an absolute frame) is refused.
  const auto& ev = script.events_;
  // minLineAfter[i] is the smallest line number from event i to the end; the extra last slot holds
  // the largest int, so that nothing follows the final event.
  std::vector<int> minLineAfter(ev.size() + 1, std::numeric_limits<int>::max());
  for (size_t i = ev.size(); i-- > 0;) minLineAfter[i] = std::min(minLineAfter[i + 1], ev[i].line);
  int maxLineBefore = 0;
  for (size_t i = 0; i < ev.size(); ++i) {
    const bool marker = ev[i].kind == InputEvent::Kind::If || ev[i].kind == InputEvent::Kind::EndIf;
    if (marker && (maxLineBefore > ev[i].line || minLineAfter[i + 1] < ev[i].line)) {
      lineNo = ev[i].line;
      return fail("a line's frame takes it across this if or endif");
    }
    maxLineBefore = std::max(maxLineBefore, ev[i].line);
  }
  return script;
}

std::optional<InputScript> InputScript::Load(const std::string& file, std::string* error) {
  auto text = eng::Files::ReadText(file, kMaxBytes);
  if (!text) {
    // A joined or generated script can outgrow the limit: say so, not that the file is unreadable.
    std::error_code ec;
    // With the error code the size query does not throw for a missing file; ec is then set and the
    // plain "cannot read" message is used.
    const auto size = std::filesystem::file_size(file, ec);
    if (error && !ec && size > kMaxBytes)
      *error = "the input script " + file + " is " + std::to_string(size) + " bytes, more than the " +
               std::to_string(kMaxBytes) + " a script may hold";
    else if (error)
      *error = "cannot read the input script " + file;
    return std::nullopt;
  }
  return Parse(*text, error);
}

// Keeps no state between calls, so it must be called for each frame in turn: a tap on frame 5 is
// pressed by the call for 5 and released by the call for 6, and skipping 6 would leave the key
// held.
void InputScript::Feed(int frame, eng::InputSystem& input, eng::RenderSystem* render) const {
  for (const InputEvent& e : events_) {
    // Events are sorted, so this release comes before any press of the current frame; taps of one
    // key on frames 5 and 6 thus give two separate presses.
    if (e.frame == frame - 1 && e.kind == InputEvent::Kind::Tap) input.ReleaseKey(e.code);
    if (e.frame == frame - 1 && e.kind == InputEvent::Kind::Osk) input.ReleaseKey(eng::ToInt(eng::KeyCode::Return));
    if (e.frame == frame) FeedEvent(e, input, render);
  }
}

// Returns true when the event was handled here. For Tap and Osk it only presses the key; the
// release a frame later is up to the caller, as in Feed.
bool InputScript::FeedEvent(const InputEvent& e, eng::InputSystem& input, eng::RenderSystem* render) {
  {
    switch (e.kind) {
      case InputEvent::Kind::KeyDown:
      case InputEvent::Kind::Tap: input.PressKey(e.code); break;
      case InputEvent::Kind::KeyUp: input.ReleaseKey(e.code); break;
      case InputEvent::Kind::Type: input.TypeText(e.text); break;
      case InputEvent::Kind::Osk:
        input.TypeText(e.text);
        input.PressKey(eng::ToInt(eng::KeyCode::Return));
        break;
      case InputEvent::Kind::Mouse:
        input.SetMousePresent(true);
        input.SetMousePosition(e.position);
        break;
      case InputEvent::Kind::ButtonDown:
        input.SetMousePresent(true);
        input.PressMouseButton(e.code);
        break;
      case InputEvent::Kind::ButtonUp: input.ReleaseMouseButton(e.code); break;
      case InputEvent::Kind::Wheel: input.ScrollWheel(e.position); break;
      case InputEvent::Kind::TouchBegin: input.BeginTouch(e.code, e.position); break;
      case InputEvent::Kind::TouchMove: input.MoveTouch(e.code, e.position); break;
      case InputEvent::Kind::TouchEnd: input.EndTouch(e.code); break;
      case InputEvent::Kind::Shot:
        // Without a renderer the shot is skipped, yet the event still counts as handled.
        if (render) render->CaptureScreenshot(e.text);
        break;
      case InputEvent::Kind::Step:
      case InputEvent::Kind::Wait:
      case InputEvent::Kind::Check:
      case InputEvent::Kind::MouseAt:
      case InputEvent::Kind::TouchBeginAt:
      case InputEvent::Kind::TouchMoveAt:
      case InputEvent::Kind::Await:
      case InputEvent::Kind::If:
      case InputEvent::Kind::EndIf:
      case InputEvent::Kind::Clock:
      case InputEvent::Kind::MouseRecentres:
      // The switch has no default: a new kind without a case would drop out of it and be reported
      // as handled.
      case InputEvent::Kind::Quit: return false;
    }
  }
  return true;
}

}  // namespace app
