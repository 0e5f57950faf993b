#pragma once
// Stepwise routines as C++20 coroutines. A routine is started by a component
// (Component::StartRoutine), runs at once up to its first wait, and is then
// resumed by the engine at the matching point of a later frame:
//
//   Routine Fade(Component* self) {
//     co_await WaitSeconds(0.5f);       // scaled time
//     co_await NextFrame();             // after the next frame's Update
//     co_await SubTask();               // nested routine
//   }
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>

namespace eng {

enum class WaitKind { None, NextFrame, FixedStep, Seconds, RealSeconds, Until, EndOfFrame };

struct RoutineWait {
  WaitKind kind = WaitKind::None;
  double until = 0;                 // Seconds / RealSeconds target
  std::function<bool()> predicate;  // Until
};

class Routine {
 public:
  struct promise_type {
    std::coroutine_handle<> continuation;
    std::exception_ptr error;
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        auto c = h.promise().continuation;
        return c ? c : std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using CoHandle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(CoHandle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) { if (h_) h_.destroy(); h_ = o.h_; o.h_ = {}; }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() { if (h_) h_.destroy(); }

  // Awaiting a nested routine: it runs in place of the awaiting one.
  bool await_ready() const noexcept { return !h_ || h_.done(); }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept {
    h_.promise().continuation = parent;
    return h_;
  }
  void await_resume() {
    if (h_ && h_.promise().error) std::rethrow_exception(h_.promise().error);
  }

  CoHandle release() { auto h = h_; h_ = {}; return h; }
  bool valid() const { return static_cast<bool>(h_); }

 private:
  CoHandle h_;
};

struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

namespace detail {
// Records the wait of the routine being resumed now; implemented by the engine.
void SuspendCurrentRoutine(std::coroutine_handle<> leaf, RoutineWait wait);
}

struct WaitAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) { detail::SuspendCurrentRoutine(h, std::move(wait)); }
  void await_resume() const noexcept {}
};

// Resumes after the next frame's Update.
WaitAwaiter NextFrame();
// Resumes after the next physics step.
WaitAwaiter NextFixedStep();
// Resumes once `seconds` of scaled time have passed.
WaitAwaiter WaitSeconds(float seconds);
// Resumes once `seconds` of real (unscaled) time have passed.
WaitAwaiter WaitRealSeconds(float seconds);
// Checks `pred` once per frame (from the next frame on) and resumes when true.
WaitAwaiter WaitUntil(std::function<bool()> pred);
WaitAwaiter WaitWhile(std::function<bool()> pred);
// Resumes at the end of the current frame, after rendering and the GUI pass.
WaitAwaiter EndOfFrame();

}  // namespace eng
