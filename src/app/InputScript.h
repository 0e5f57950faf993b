#pragma once
// A script of timed input for headless runs and by-hand replays
// (--input-script FILE). One event per line, "<frame> <action> [arguments]":
//   120 key D down | 180 key D up     a key by its key-code name
//   200 tap Space                      down on this frame, up on the next
//   210 type log hello                 text typed (the rest of the line)
//   220 mouse 640 360                  pointer, screen pixels from the bottom-left
//   230 button 0 down | 240 button 0 up
//   250 touch 1 begin 100 200 | touch 1 move 120 200 | touch 1 end
//   260 touch 2 circle 640 360 120 2 180  the finger on a clockwise circle (as the mouse's)
//   270 osk spawn bandage              the on-screen keyboard: text, then its enter key
//   300 shot after-jump.png            a screenshot of that frame
//   +30 tap E                          30 frames after the line before
//   310 mouse circle 640 360 120 2 180 a clockwise circle from the top: centre,
//                                      radius, degrees a frame, frames
// Played runs also name steps, wait for and check the game's state, and aim
// the pointer at things of the game (app/ScriptPlayer.h):
//   step walk | wait world-ready within 900 | check carrying bandage
//   try panel layerend open within 600  a wait that goes on when its limit passes
//   wait player y < -236 within 50s     a limit in seconds of game time
//   mouse at item bandage | touch 1 begin at ui Jump | touch 1 move at slot 0 | quit
//   +0 await course step 4             holds the clock until a log message
//                                      containing the text comes (in order)
//   +0 if limb HandB dislocated == 1   the lines up to the matching "endif" run
//   ...                                only when the test holds; otherwise the
//   +0 endif                           clock goes on at the endif's frame
//   0 clock seconds                    from here on +N means N/60 s of the game's
//                                      unscaled clock (and at least a frame, two
//                                      from +2 on), and
//                                      a limit of N frames also lasts N/60 s, so
//                                      that the script plays alike at any frame rate;
//                                      "clock frames" goes back to frames
// Blank lines and lines starting with '#' are ignored. Events of a frame are
// fed before that frame runs, in file order. Frames count the script's own
// clock, which stands still while a wait holds it.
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
  enum class Kind {
    KeyDown, KeyUp, Tap, Type, Osk, Mouse, ButtonDown, ButtonUp, TouchBegin, TouchMove, TouchEnd, Shot,
    Step, Wait, Check, MouseAt, TouchBeginAt, TouchMoveAt, Quit, Await, If, EndIf, Clock, Wheel,
    MouseRecentres
  };
  static constexpr int kDefaultWaitFrames = 1800;
  static constexpr int kDefaultAwaitFrames = 36000;  // a log line may take a whole course step
  int frame = 0;
  int line = 0;
  Kind kind = Kind::KeyDown;
  int code = 0;  // key code, mouse button or finger id
  eng::Vector2 position{};
  std::string text;  // typed text, screenshot file or step name
  std::vector<std::string> words;  // what a wait or check asks, or a pointer target
  int within = kDefaultWaitFrames;  // a wait's limit in frames
  // A limit given as "Ns": seconds of the game's unscaled clock instead of frames, so a wait on
  // something the game does in time (a fall, a walk, the blasts) lasts as long at any frame rate.
  float withinSeconds = 0;
  bool orGoOn = false;  // a "try": when the limit passes the script goes on instead of failing
  bool seconds = false;  // a "clock" line: the script's clock counts game time from here on
};

class InputScript {
 public:
  static constexpr size_t kMaxBytes = 4u << 20;
  // Parses the script; on failure nothing and `error` names the line.
  static std::optional<InputScript> Parse(const std::string& text, std::string* error);
  static std::optional<InputScript> Load(const std::string& file, std::string* error);

  // Feeds the input events of `frame` (and the key-ups of taps made on the
  // frame before); steps, waits, checks and aimed pointers are the player's.
  void Feed(int frame, eng::InputSystem& input, eng::RenderSystem* render) const;
  // Feeds one input event; false for the kinds only a player can carry out.
  static bool FeedEvent(const InputEvent& e, eng::InputSystem& input, eng::RenderSystem* render);
  int lastFrame() const { return events_.empty() ? -1 : events_.back().frame + 1; }
  const std::vector<InputEvent>& events() const { return events_; }

 private:
  std::vector<InputEvent> events_;  // sorted by frame, file order within a frame
};

}  // namespace app
