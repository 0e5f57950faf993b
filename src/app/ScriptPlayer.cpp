/*
 * Plays a parsed script against the running game, one BeforeFrame call ahead of each frame. That
 * call feeds the events whose frame the script's clock has reached, in order, and returns early
 * while a wait or await is unmet, which leaves the clock standing. Input goes out through
 * InputScript::FeedEvent or straight to the input system, while tests, aim points and brace values
 * come from the probes. In frame mode the clock steps at the end of the call; in seconds mode
 * AdvanceClock moves it at the start of the next one, from the time elapsed. Fail ends the script
 * for good, and RunEnded turns a run cut short into a last log line or a failure.
 */
#include "app/ScriptPlayer.h"

#include <algorithm>
#include <cstdio>

#include "engine/input/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"

namespace app {

namespace {
constexpr const char* kOwnTag = "[Script] ";
// "%g" drops trailing zeros, so limits read as "50" or "2.5" in the log.
std::string Seconds(float s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", s);
  return buf;
}
}

ScriptPlayer::ScriptPlayer(InputScript script, ScriptProbes* probes, std::ostream* log)
    : script_(std::move(script)), probes_(probes), log_(log) {
  // Log messages are gathered only for a script with an await in it; for the others logged_ would
  // grow with nobody reading it.
  bool awaits = false;
  for (const auto& e : script_.events()) awaits = awaits || e.kind == InputEvent::Kind::Await;
  if (awaits)
    listener_ = eng::Log::AddListener(
        [this](const std::string& m, const std::string&, eng::LogType) { NoteLog(m); });
}

// The listener captures `this`, so it must be gone before the player is.
ScriptPlayer::~ScriptPlayer() {
  if (listener_) eng::Log::RemoveListener(listener_);
}

void ScriptPlayer::NoteLog(const std::string& message) {
  // The player's own lines name what it awaits; they never answer an await.
  if (message.rfind(kOwnTag, 0) == 0) return;
  logged_.push_back(message);
}

std::string ScriptPlayer::Words(const std::vector<std::string>& words) {
  std::string out;
  for (const auto& w : words) out += (out.empty() ? "" : " ") + w;
  return out;
}

// Replaces each {name} by the probes' value in a single pass: the search resumes behind the
// closing brace, so braces inside a value are not expanded again. With a = 5, "log {a} x" becomes
// "log 5 x". A closing brace with no opening one before it stays as text. On failure `why` is
// written, so it must not be null.
std::optional<std::string> ScriptPlayer::Expand(const std::string& text, std::string* why) {
  std::string out;
  for (size_t at = 0;;) {
    const size_t open = text.find('{', at);
    if (open == std::string::npos) return out + text.substr(at);
    const size_t close = text.find('}', open);
    if (close == std::string::npos) {
      *why = "\"" + text + "\" opens a brace it does not close";
      return std::nullopt;
    }
    const std::string name = text.substr(open + 1, close - open - 1);
    std::optional<std::string> value = probes_ ? probes_->Value(name) : std::nullopt;
    if (!value) {
      *why = "the game has no value {" + name + "}";
      return std::nullopt;
    }
    out += text.substr(at, open - at) + *value;
    at = close + 1;
  }
}

// Words are expanded one by one, so a value containing spaces stays a single word and the test
// gets as many words as the line had.
std::optional<std::vector<std::string>> ScriptPlayer::Expand(const std::vector<std::string>& words, std::string* why) {
  std::vector<std::string> out;
  for (const auto& w : words) {
    std::optional<std::string> x = Expand(w, why);
    if (!x) return std::nullopt;
    out.push_back(*x);
  }
  return out;
}

// An empty result means that Fail has already been called and the caller need only return.
// Otherwise `why` is empty when the test holds and gives the reason when it does not.
std::optional<ScriptPlayer::Asked> ScriptPlayer::Ask(const InputEvent& e) {
  std::string bad;
  std::optional<std::vector<std::string>> words = Expand(e.words, &bad);
  if (!words) {
    Fail(e, bad);
    return std::nullopt;
  }
  Asked asked{std::move(*words), std::nullopt};
  asked.why = probes_ ? probes_->Test(asked.words) : std::optional<std::string>("no game");
  return asked;
}

// Flushed per line, so what was written is there even if the process is killed. The tag on the log
// copy is what lets NoteLog leave these lines out.
void ScriptPlayer::Write(const std::string& line) {
  if (log_) {
    *log_ << line << "\n";
    log_->flush();
  }
  eng::Log::Info(kOwnTag + line);
}

// Moving next_ to the end keeps later events from being fed; after this BeforeFrame only releases
// keys still held by taps.
void ScriptPlayer::Fail(const InputEvent& e, const std::string& why) {
  failed_ = true;
  quit_ = true;
  waiting_ = false;
  next_ = script_.events().size();
  Write("FAIL step \"" + step_ + "\" (line " + std::to_string(e.line) + "): " + why);
}

// A script that has failed, quit or finished has nothing to add. The game closing by itself is
// noted without a failure; the other endings fail the line the script had reached.
void ScriptPlayer::RunEnded(RunEnd how) {
  if (failed_ || quit_ || done()) return;
  if (how == RunEnd::GameQuit) {
    Write("the game closed (frame " + std::to_string(clock_) + ")");
    quit_ = true;
    return;
  }
  const auto& events = script_.events();
  InputEvent at = next_ < events.size() ? events[next_] : InputEvent{};
  if (how == RunEnd::FrameLimit) return Fail(at, "the run's frame limit came before the script's end");
  // Stopped from outside (a time limit around the run): what the wait was still waiting
  // for is the one clue to why the run never got on.
  std::string why = "the game was stopped (frame " + std::to_string(clock_) + ")";
  if (waiting_ && (at.kind == InputEvent::Kind::Wait || at.kind == InputEvent::Kind::Await)) {
    why += " after waiting " + std::to_string(waitedFrames_) + " frames for ";
    if (at.kind == InputEvent::Kind::Await) {
      why += "the log line \"" + at.text + "\"";
    } else {
      std::string bad;
      std::optional<std::vector<std::string>> words = Expand(at.words, &bad);
      const std::optional<std::string> now =
          !words ? std::optional<std::string>(bad) : probes_ ? probes_->Test(*words) : std::optional<std::string>("no game");
      why += "\"" + Words(words ? *words : at.words) + "\": " + now.value_or("it holds now");
    }
  }
  Fail(at, why);
}

// Called on a failed test, before waitedFrames_ goes up: zero marks the first failure and starts
// the time. In frame mode "within 3" gives up on the fourth failed test, three frames after the
// first (3 + 1 > 3).
bool ScriptPlayer::LimitPassed(const InputEvent& e) {
  if (waitedFrames_ == 0) waitStart_ = clockSeconds_();
  if (e.withinSeconds > 0) return clockSeconds_() - waitStart_ > e.withinSeconds;
  const bool frames = waitedFrames_ + 1 > e.within;
  // A limit in frames on a game-time clock lasts N frames and N/60 s (half a frame short, so
  // that at a steady 1/60 s a frame it ends on the frame the count would): what the game does
  // a step a frame (a layer made, a scene loaded) is given its frames in a slow window, what
  // it does in time its time in a fast one.
  if (secondsClock_) return frames && clockSeconds_() - waitStart_ > (e.within - 0.5) / 60.0;
  return frames;
}

void ScriptPlayer::AdvanceClock(double elapsedSeconds) {
  // A negative elapsed time counts as none. The debt itself may dip below zero: 0.8 ticks owed
  // plus the slack takes 1 and carries -0.2 on, so the slack does not add up over frames.
  ticksOwed_ += std::max(0.0, elapsedSeconds) * 60.0;
  // A quarter tick of slack: a steady 1/60 s a frame gives one tick a frame whatever the
  // float clock's rounding.
  const int take = int(std::min(ticksOwed_ + 0.25, 1e8));
  if (take <= 0) return;
  const auto& events = script_.events();
  size_t i = next_;
  // Pointer moves do not hold the clock back: a slow frame may pass several, which are then fed
  // together. The first other line ahead is where it must stop.
  while (i < events.size() && (events[i].frame <= clock_ || events[i].kind == InputEvent::Kind::Mouse ||
                               events[i].kind == InputEvent::Kind::TouchMove))
    ++i;
  // At 20 frames a second a frame owes 3 ticks: from 10, with a line at 12, the clock stops at 12
  // and the third tick is dropped.
  if (i < events.size() && clock_ + take >= events[i].frame) {
    // Two frames from +2 on: the game takes some input a frame later (the console's field
    // after a line is sent), so a line that follows another must not share its next frame.
    if (framesSinceFed_ < std::min(events[i].frame - fedAt_, 2)) {
      // Stops one short so that pointer moves before the line still go out, and keeps the debt so
      // that the next call can reach it. After a line at 100, one at 102 at 30 frames a second
      // sees the clock at 101, then 102.
      clock_ = std::max(clock_, events[i].frame - 1);
      return;
    }
    // What the game ran beyond the next line is not owed to the lines after it: their
    // offsets count from the frame this one is played on.
    clock_ = std::max(clock_, events[i].frame);
    ticksOwed_ = 0;
    return;
  }
  clock_ += take;
  ticksOwed_ -= take;
}

// Puts a mouse that has rested for recentreAfter_ seconds at the screen's centre and remembers in
// restedAt_ where it lay, for the next button press.
void ScriptPlayer::RecentreRestingMouse(eng::InputSystem& input, double now, double elapsed) {
  if (recentreAfter_ <= 0 || !eng::Input::mousePresent()) {
    mouseSeen_.reset();
    restedAt_.reset();
    return;
  }
  const eng::Vector3 m3 = eng::Input::mousePosition();
  const eng::Vector2 m{m3.x, m3.y};
  // A mouse seen for the first time counts as moved by two pixels, which starts its rest now.
  const eng::Vector2 d = mouseSeen_ ? m - *mouseSeen_ : eng::Vector2{2, 0};
  mouseSeen_ = m;
  // Shifts of up to one pixel still count as rest; a held button does not, so a drag is not pulled
  // to the centre.
  if (d.x * d.x + d.y * d.y > 1 || eng::Input::GetMouseButton(0) || eng::Input::GetMouseButton(1)) {
    mouseMovedAt_ = now;
    return;
  }
  // The frame about to run is `elapsed` later than the last one.
  if (now + elapsed < mouseMovedAt_ + recentreAfter_) return;
  const eng::Vector2 centre{static_cast<float>(eng::Screen::width()) / 2, static_cast<float>(eng::Screen::height()) / 2};
  // A mouse already at the centre must not overwrite restedAt_, or the place to press would be
  // lost.
  if (m.x == centre.x && m.y == centre.y) return;
  restedAt_ = m;
  input.SetMousePosition(centre);
  // Taken as seen, so that this jump is not read as a movement on the next call.
  mouseSeen_ = centre;
  mouseMovedAt_ = now;
}

void ScriptPlayer::BeforeFrame(eng::InputSystem& input, eng::RenderSystem* render) {
  // Done ahead of the failure check, so a tap made just before a failure does not leave its key
  // down.
  for (int code : tapsToRelease_) input.ReleaseKey(code);
  tapsToRelease_.clear();
  if (failed_) return;
  if (probes_) probes_->Observe();
  const double now = clockSeconds_();
  const double elapsed = lastSeconds_ ? now - *lastSeconds_ : 0;
  lastSeconds_ = now;
  ++framesSinceFed_;
  // advance_ is set only when the last call got through its events, so time spent in a held wait
  // is not owed to the lines after it.
  if (secondsClock_ && advance_) AdvanceClock(elapsed);
  RecentreRestingMouse(input, now, elapsed);
  advance_ = false;
  const auto& events = script_.events();
  while (next_ < events.size() && events[next_].frame <= clock_) {
    const InputEvent& e = events[next_];
    // Moves are left out here as in AdvanceClock, so a stream of them does not delay the line that
    // follows.
    if (e.kind != InputEvent::Kind::Mouse && e.kind != InputEvent::Kind::TouchMove) {
      framesSinceFed_ = 0;
      fedAt_ = e.frame;
    }
    switch (e.kind) {
      case InputEvent::Kind::Step:
        step_ = e.text;
        Write("step \"" + step_ + "\" (frame " + std::to_string(clock_) + ")");
        break;
      case InputEvent::Kind::Wait: {
        const std::optional<Asked> asked = Ask(e);
        if (!asked) return;
        if (const std::optional<std::string>& why = asked->why) {
          const bool over = LimitPassed(e);
          ++waitedFrames_;
          if (over) {
            const std::string limit = e.withinSeconds > 0 ? Seconds(e.withinSeconds) + " s"
                                                          : std::to_string(e.within) + " frames";
            if (e.orGoOn) {
              Write("  not yet: " + Words(asked->words) + " (after " + limit + ": " + *why + ")");
              waiting_ = false;
              // Back to zero for the next wait, whose first failed test must start its own time.
              waitedFrames_ = 0;
              break;
            }
            Fail(e, "waited " + limit + " for \"" + Words(asked->words) + "\": " + *why);
            return;
          }
          waiting_ = true;
          return;  // the clock stands still
        }
        Write("  ok: " + Words(asked->words) + " (after " + std::to_string(waitedFrames_) + " frames)");
        waiting_ = false;
        waitedFrames_ = 0;
        break;
      }
      // The "not" is taken off before the test and put back in the log. A lone "not" is passed on
      // as the test itself.
      case InputEvent::Kind::Check: {
        // "check not TEST" holds while the test fails.
        const bool negated = e.words.size() > 1 && e.words[0] == "not";
        InputEvent inner = e;
        if (negated) inner.words.erase(inner.words.begin());
        const std::optional<Asked> asked = Ask(inner);
        if (!asked) return;
        const std::string shown = (negated ? "not " : "") + Words(asked->words);
        if (negated ? !asked->why : asked->why.has_value()) {
          Fail(e, "\"" + shown + "\": " + (negated ? std::string("it holds") : *asked->why));
          return;
        }
        Write("  ok: " + shown);
        break;
      }
      case InputEvent::Kind::MouseAt: {
        std::string why = "no game";
        std::optional<eng::Vector2> at = probes_ ? probes_->Aim(e.words, &why) : std::nullopt;
        if (!at) {
          Fail(e, "cannot aim at \"" + Words(e.words) + "\": " + why);
          return;
        }
        input.SetMousePresent(true);
        input.SetMousePosition(*at);
        restedAt_.reset();
        break;
      }
      case InputEvent::Kind::TouchBeginAt:
      case InputEvent::Kind::TouchMoveAt: {
        std::string why = "no game";
        std::optional<eng::Vector2> at = probes_ ? probes_->Aim(e.words, &why) : std::nullopt;
        if (!at) {
          Fail(e, "cannot aim at \"" + Words(e.words) + "\": " + why);
          return;
        }
        if (e.kind == InputEvent::Kind::TouchBeginAt) input.BeginTouch(e.code, *at);
        else input.MoveTouch(e.code, *at);
        break;
      }
      case InputEvent::Kind::Await: {
        bool found = false;
        // Each message is looked at once, and those passed over are used up too. One logged before
        // the await was reached still counts, but awaiting A and then B misses a B logged ahead of
        // A.
        for (; logUsed_ < logged_.size() && !found; ++logUsed_) found = logged_[logUsed_].find(e.text) != std::string::npos;
        if (!found) {
          const bool over = LimitPassed(e);
          ++waitedFrames_;
          if (over) {
            Fail(e, "waited " + std::to_string(e.within) + " frames for the log line \"" + e.text + "\"");
            return;
          }
          waiting_ = true;
          return;
        }
        Write("  ok: logged \"" + e.text + "\" (after " + std::to_string(waitedFrames_) + " frames)");
        waiting_ = false;
        waitedFrames_ = 0;
        break;
      }
      case InputEvent::Kind::If: {
        // "if not TEST" runs the block while the test fails.
        const bool negated = e.words.size() > 1 && e.words[0] == "not";
        const std::vector<std::string> test(e.words.begin() + (negated ? 1 : 0), e.words.end());
        std::optional<std::string> why = probes_ ? probes_->Test(test) : std::optional<std::string>("no game");
        if (negated ? why.has_value() : !why) {
          Write("  if " + Words(e.words) + ": yes" + (why ? " (" + *why + ")" : ""));
          break;
        }
        // Skipped to the matching endif, whose frame the clock takes.
        Write("  if " + Words(e.words) + ": no" + (why ? " (" + *why + ")" : ""));
        // The scan starts on this "if" itself, so depth goes to 1 first; a nested pair takes it to
        // 2 and back, and only the matching endif brings 0.
        int depth = 0;
        for (; next_ < events.size(); ++next_) {
          if (events[next_].kind == InputEvent::Kind::If) ++depth;
          if (events[next_].kind == InputEvent::Kind::EndIf && --depth == 0) break;
        }
        // The loop goes on with the new clock, so lines due by the endif's frame are fed in this
        // same call.
        if (next_ < events.size()) clock_ = std::max(clock_, events[next_].frame);
        break;
      }
      case InputEvent::Kind::EndIf:
        break;
      case InputEvent::Kind::MouseRecentres:
        // Zero or less turns recentring off and forgets the remembered place.
        recentreAfter_ = e.withinSeconds;
        break;
      case InputEvent::Kind::Clock:
        secondsClock_ = e.seconds;
        // Ticks left over from an earlier stretch in seconds must not move the new clock.
        ticksOwed_ = 0;
        break;
      case InputEvent::Kind::Quit:
        Write("quit (frame " + std::to_string(clock_) + ")");
        quit_ = true;
        break;
      case InputEvent::Kind::Type: {
        std::string bad;
        std::optional<std::string> text = Expand(e.text, &bad);
        if (!text) {
          Fail(e, bad);
          return;
        }
        if (*text != e.text) Write("  typed: " + *text);
        // Typed from a copy, since the script's own events stay unexpanded.
        InputEvent typed = e;
        typed.text = *text;
        InputScript::FeedEvent(typed, input, render);
        break;
      }
      default:
        // A button pressed on a recentred mouse presses where the player's hand had left it.
        if (restedAt_ && e.kind == InputEvent::Kind::ButtonDown && (e.code == 0 || e.code == 1)) {
          input.SetMousePosition(*restedAt_);
          mouseSeen_ = restedAt_;
        }
        if (e.kind == InputEvent::Kind::Mouse || e.kind == InputEvent::Kind::ButtonDown) restedAt_.reset();
        InputScript::FeedEvent(e, input, render);
        if (e.kind == InputEvent::Kind::Tap) tapsToRelease_.push_back(e.code);
        // The on-screen keyboard ends with the enter key, which is released on the next call like
        // a tap.
        if (e.kind == InputEvent::Kind::Osk) tapsToRelease_.push_back(eng::ToInt(eng::KeyCode::Return));
        break;
    }
    ++next_;
  }
  // A frame's length is known only once it has run, so the seconds clock moves at the next call.
  if (secondsClock_) advance_ = true;
  else ++clock_;
}

}  // namespace app
