#pragma once
// A script of timed input for headless runs and by-hand replays
// (--input-script FILE). One event per line, "<frame> <action> [arguments]":
//   120 key D down | 180 key D up     a key by its key-code name
//   200 tap Space                      down on this frame, up on the next
//   210 type log hello                 text typed (the rest of the line)
//   220 mouse 640 360                  pointer, screen pixels from the bottom-left
//   230 button 0 down | 240 button 0 up
//   250 touch 1 begin 100 200 | touch 1 move 120 200 | touch 1 end
//   300 shot after-jump.png            a screenshot of that frame
// Blank lines and lines starting with '#' are ignored. Events of a frame are
// fed before that frame runs, in file order.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {
class InputSystem;
class RenderSystem;
}  // namespace eng

namespace app {

struct InputEvent {
  enum class Kind { KeyDown, KeyUp, Tap, Type, Mouse, ButtonDown, ButtonUp, TouchBegin, TouchMove, TouchEnd, Shot };
  int frame = 0;
  Kind kind = Kind::KeyDown;
  int code = 0;  // key code, mouse button or finger id
  eng::Vector2 position{};
  std::string text;  // typed text or screenshot file
};

class InputScript {
 public:
  static constexpr size_t kMaxBytes = 4u << 20;
  // Parses the script; on failure nothing and `error` names the line.
  static std::optional<InputScript> Parse(const std::string& text, std::string* error);
  static std::optional<InputScript> Load(const std::string& file, std::string* error);

  // Feeds the events of `frame` (and the key-ups of taps made on the frame before).
  void Feed(int frame, eng::InputSystem& input, eng::RenderSystem* render) const;
  int lastFrame() const { return events_.empty() ? -1 : events_.back().frame + 1; }
  const std::vector<InputEvent>& events() const { return events_; }

 private:
  std::vector<InputEvent> events_;  // sorted by frame, file order within a frame
};

}  // namespace app
