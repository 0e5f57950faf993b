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
//   400 quit                           ends the run
// A line whose frame is "+N" is relative: it comes N frames after the relative
// line before it. "+N await TEXT" then waits (from N frames on) for a log
// message containing TEXT, and the lines after it count from the frame it came.
// Awaits consume log messages in order. Relative lines run after the absolute
// ones of a frame. Blank lines and lines starting with '#' are ignored. Events
// of a frame are fed before that frame runs, in file order.
#include <memory>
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
  enum class Kind { KeyDown, KeyUp, Tap, Type, Mouse, ButtonDown, ButtonUp, TouchBegin, TouchMove, TouchEnd, Shot, Quit, Await };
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
  void Feed(int frame, eng::InputSystem& input, eng::RenderSystem* render);
  int lastFrame() const { return events_.empty() ? -1 : events_.back().frame + 1; }
  const std::vector<InputEvent>& events() const { return events_; }
  const std::vector<InputEvent>& relativeEvents() const { return seq_; }
  // Relative lines not yet run (an await still waiting holds up the rest).
  size_t pendingRelative() const { return next_; }
  // Starts collecting log messages for the awaits (the app calls it before the first frame).
  void ListenToLog();
  // A message for the awaits (what the log listener hands on).
  void NoteLog(const std::string& message) { log_->push_back(message); }
  ~InputScript();
  InputScript() = default;
  InputScript(InputScript&&) noexcept;
  InputScript& operator=(InputScript&&) noexcept;

 private:
  void Run(const InputEvent& e, int frame, eng::InputSystem& input, eng::RenderSystem* render);
  std::vector<InputEvent> events_;  // sorted by frame, file order within a frame
  std::vector<InputEvent> seq_;     // relative lines, in file order
  size_t next_ = 0;                 // the next relative line
  int base_ = 0;                    // the frame the relative lines count from
  size_t logUsed_ = 0;              // log messages consumed by awaits
  std::vector<int> tapUps_;         // relative taps to release, by key
  std::shared_ptr<std::vector<std::string>> log_ = std::make_shared<std::vector<std::string>>();
  int listener_ = 0;
};

}  // namespace app
