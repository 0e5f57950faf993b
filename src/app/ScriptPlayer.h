#pragma once
// Plays an input script against the running game on the script's own clock:
// input is fed before each frame, a wait holds the clock until the game's
// state allows it to go on, a check compares the state at once, and a step
// names what the lines after it try. Every step, wait and check is written to
// the log; the first one that fails ends the play with the step and the
// reason, and the run exits with kFailedStatus.
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/InputScript.h"
#include "engine/core/Time.h"

namespace app {

// What a script may ask of the game. A test of the state gives nullopt when it
// holds, else the reason it does not; a pointer target its screen point.
class ScriptProbes {
 public:
  virtual ~ScriptProbes() = default;
  virtual std::optional<std::string> Test(const std::vector<std::string>& words) = 0;
  virtual std::optional<eng::Vector2> Aim(const std::vector<std::string>& words, std::string* why) = 0;
  // Once a frame before the script's input (for probes that watch over time).
  virtual void Observe() {}
  // A measure of the game as text, for a "{NAME}" in a typed text, a wait or a
  // check: so that one game can type what it measures and another compare it
  // with its own. nullopt for a name it does not know.
  virtual std::optional<std::string> Value(const std::string& name) {
    (void)name;
    return std::nullopt;
  }
};

class ScriptPlayer {
 public:
  static constexpr int kFailedStatus = 3;
  ScriptPlayer(InputScript script, ScriptProbes* probes, std::ostream* log);
  ~ScriptPlayer();
  ScriptPlayer(const ScriptPlayer&) = delete;
  ScriptPlayer& operator=(const ScriptPlayer&) = delete;
  // A log message for the awaits (the engine's log hands every message here).
  void NoteLog(const std::string& message);

  // Feeds what is due before the engine runs the next frame.
  void BeforeFrame(eng::InputSystem& input, eng::RenderSystem* render);
  bool failed() const { return failed_; }
  // Every line has been carried out.
  bool done() const { return next_ >= script_.events().size() && !waiting_; }
  // A "quit" line ran, or a failure ended the play.
  bool quitRequested() const { return quit_; }
  int clock() const { return clock_; }
  // The seconds a "within Ns" limit (and a "clock seconds" script) counts: the game's unscaled
  // clock unless a test sets its own.
  void SetSecondsClock(std::function<double()> clock) { clockSeconds_ = std::move(clock); }
  // The run ended before the script: by the game's own quit (a menu's Exit,
  // the window closed), which is logged, by the frame limit, which fails, or
  // by a stop signal, which fails with what the script was waiting for.
  enum class RunEnd { FrameLimit, GameQuit, Stopped };
  void RunEnded(RunEnd how);

 private:
  void Write(const std::string& line);
  void Fail(const InputEvent& e, const std::string& why);
  static std::string Words(const std::vector<std::string>& words);
  // The text with every "{NAME}" replaced by the probes' value; nullopt (and
  // the reason in `why`) for an unknown name or an unclosed brace.
  std::optional<std::string> Expand(const std::string& text, std::string* why);
  std::optional<std::vector<std::string>> Expand(const std::vector<std::string>& words, std::string* why);
  // What a wait or check asks, its "{NAME}"s filled in, and the probes' answer (nullopt:
  // the test holds). nullopt, after failing the play, when a name cannot be filled in.
  struct Asked {
    std::vector<std::string> words;
    std::optional<std::string> why;
  };
  std::optional<Asked> Ask(const InputEvent& e);
  // Whether a wait or await that began `waitedFrames_` frames ago has run past its limit.
  bool LimitPassed(const InputEvent& e);
  // A "clock seconds" script: the clock takes the game time the frame before ran, in 1/60 s,
  // but stops at the next line that is not a pointer move, so each such line gets a frame
  // (two when it is 2 or more after the line before).
  void AdvanceClock(double elapsedSeconds);
  // A "mouse recentres after Ns" script: the mouse as the last frame had it is watched, and one
  // left at rest (no move over a pixel, no button 0 or 1 held) for that long is put back at the
  // screen's centre before the frame's lines are fed.
  void RecentreRestingMouse(eng::InputSystem& input, double now, double elapsed);

  InputScript script_;
  ScriptProbes* probes_;
  std::ostream* log_;
  size_t next_ = 0;
  int clock_ = 0;
  bool waiting_ = false;
  int waitedFrames_ = 0;
  double waitStart_ = 0;
  bool secondsClock_ = false;
  bool advance_ = false;  // the frame before ended with the clock going on (not held by a wait)
  double ticksOwed_ = 0;  // game time run, in 1/60 s, that the clock has not yet taken
  std::optional<double> lastSeconds_;
  int framesSinceFed_ = 0;  // frames run since a line (not a pointer move) was played
  int fedAt_ = 0;           // that line's frame in the script
  std::function<double()> clockSeconds_ = [] { return static_cast<double>(eng::Time::unscaledTime()); };
  double recentreAfter_ = 0;  // 0: never
  double mouseMovedAt_ = 0;
  std::optional<eng::Vector2> mouseSeen_;
  std::optional<eng::Vector2> restedAt_;  // where a recentred mouse was left
  bool failed_ = false;
  bool quit_ = false;
  std::string step_ = "start";
  std::vector<int> tapsToRelease_;
  std::vector<std::string> logged_;  // messages not yet consumed by an await
  size_t logUsed_ = 0;
  int listener_ = 0;
};

}  // namespace app
