/*
 * Runs coroutines in steps, keeping an entry for each one that has not finished. Start executes a
 * routine at once up to its first wait; the awaiter then reaches SetWait through the
 * running-runner pointer, and Run either leaves the entry parked or finishes it. Resume moves
 * parked routines on when their wait falls due. Entries are found by id rather than held by
 * pointer across steps, because routine code may start or stop other routines.
 */
#include "engine/core/RoutineRunner.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {

namespace {
RoutineRunner* g_running = nullptr;  // runner whose routine is executing now
}

namespace detail {
void SuspendCurrentRoutine(std::coroutine_handle<> leaf, RoutineWait wait) {
  if (!g_running) {
    Log::Error("A routine waited outside the engine's scheduler; start it with StartRoutine.");
    return;
  }
  g_running->SetWait(leaf, std::move(wait));
}
}  // namespace detail

RoutineRunner::~RoutineRunner() { Clear(); }

void RoutineRunner::Clear() {
  // Moved out first, so code run by destroying a coroutine that calls Stop or StopAll finds no
  // entries to finish a second time.
  auto entries = std::move(entries_);
  entries_.clear();
  order_.clear();
  byOwner_.clear();
  for (auto& [id, e] : entries)
    if (e->root) e->root.destroy();
}

RoutineRunner::Entry* RoutineRunner::Lookup(uint64_t id) const {
  auto it = entries_.find(id);
  return it == entries_.end() ? nullptr : it->second.get();
}

RoutineHandle RoutineRunner::Start(Component* owner, Routine r) {
  auto h = r.release();
  if (!h) return {};
  auto e = std::make_unique<Entry>();
  e->id = nextId_++;
  e->owner = owner;
  e->root = h;
  // The first resume enters at the root; SetWait later points leaf at whichever coroutine
  // suspended.
  e->leaf = h;
  Entry* raw = e.get();
  // Copied because raw dangles once Run has finished the routine.
  uint64_t id = raw->id;
  entries_.emplace(id, std::move(e));
  order_.push_back(id);
  byOwner_[owner].push_back(id);
  Run(raw);
  // Run may have finished it.
  return Lookup(id) ? RoutineHandle{id} : RoutineHandle{};
}

void RoutineRunner::SetWait(std::coroutine_handle<> leaf, RoutineWait wait) {
  if (!current_) return;
  current_->leaf = leaf;
  current_->wait = std::move(wait);
  // These are the counters of the latest Resume: a NextFrame wait set while frame 7 is resumed
  // stores 7 and is due from frame 8.
  current_->setFrame = frame_;
  current_->setFixedStep = fixedStep_;
}

void RoutineRunner::Run(Entry* e) {
  // A routine may start another from its body, so both pointers are restored afterwards; otherwise
  // the outer routine's next wait would miss its entry.
  RoutineRunner* prevRunner = g_running;
  Entry* prev = current_;
  g_running = this;
  current_ = e;
  e->running = true;
  e->wait = {};
  e->leaf.resume();
  e->running = false;
  current_ = prev;
  g_running = prevRunner;
  // Suspending without a recorded wait also ends the routine, since None is never due. The entry
  // may be gone after this line.
  if (e->root.done() || e->stopRequested || e->wait.kind == WaitKind::None) Finish(e);
}

void RoutineRunner::Finish(Entry* e) {
  // Must precede destroy, which frees the promise holding the error.
  if (e->root.done() && e->root.promise().error) {
    try {
      std::rethrow_exception(e->root.promise().error);
    } catch (const std::exception& ex) {
      Log::Exception(std::string("Routine failed: ") + ex.what());
    } catch (...) {
      Log::Exception("Routine failed with an unknown error");
    }
  }
  e->root.destroy();
  e->root = {};
  if (auto it = byOwner_.find(e->owner); it != byOwner_.end()) {
    std::erase(it->second, e->id);
    if (it->second.empty()) byOwner_.erase(it);
  }
  entries_.erase(e->id);
}

void RoutineRunner::Stop(RoutineHandle h) {
  Entry* e = Lookup(h.id);
  if (!e) return;
  // A coroutine cannot be destroyed while it executes, so Run finishes it after it suspends.
  if (e->running) e->stopRequested = true;
  else Finish(e);
}

void RoutineRunner::StopAll(const Component* owner) {
  auto it = byOwner_.find(owner);
  if (it == byOwner_.end()) return;
  // Copied because Finish edits this owner's list and erases it when empty.
  std::vector<uint64_t> mine = it->second;
  for (uint64_t id : mine) {
    Entry* e = Lookup(id);
    if (!e) continue;
    if (e->running) e->stopRequested = true;
    else Finish(e);
  }
}

bool RoutineRunner::IsRunning(RoutineHandle h) const {
  Entry* e = Lookup(h.id);
  return e && !e->stopRequested;
}

void RoutineRunner::Resume(WaitKind kind, int64_t frame, int64_t fixedStep, double time, double realtime) {
  frame_ = frame;
  fixedStep_ = fixedStep;
  // Drop the ids of finished routines, then walk a snapshot: routines started
  // or finished while others resume are safe.
  std::erase_if(order_, [this](uint64_t id) { return !entries_.count(id); });
  std::vector<uint64_t> ids = order_;
  for (uint64_t id : ids) {
    Entry* e = Lookup(id);
    if (!e || e->running || e->stopRequested) continue;
    bool due = false;
    switch (e->wait.kind) {
      case WaitKind::NextFrame:
        due = kind == WaitKind::NextFrame && frame > e->setFrame;
        break;
      case WaitKind::FixedStep:
        due = kind == WaitKind::FixedStep && fixedStep > e->setFixedStep;
        break;
      case WaitKind::Seconds:
        // At time 10, WaitSeconds(0.5) stores 10.5: a pass at 10.4 skips it, one at 10.6 resumes
        // it.
        due = kind == WaitKind::NextFrame && time >= e->wait.until;
        break;
      case WaitKind::RealSeconds:
        due = kind == WaitKind::NextFrame && realtime >= e->wait.until;
        break;
      case WaitKind::Until:
        if (kind == WaitKind::NextFrame && frame > e->setFrame) {
          try {
            due = e->wait.predicate && e->wait.predicate();
          } catch (const std::exception& ex) {
            Log::Exception(std::string("Routine wait condition failed: ") + ex.what());
            // A throwing condition ends its routine; continue then avoids touching the freed
            // entry.
            Finish(e);
            continue;
          }
        }
        break;
      case WaitKind::EndOfFrame:
        // No frame check: a wait set earlier in the frame is due in this pass, while one set
        // during the pass is not visited again.
        due = kind == WaitKind::EndOfFrame;
        break;
      case WaitKind::None:
        break;
    }
    if (due) Run(e);
  }
}

// --- Awaiter factories -------------------------------------------------------

WaitAwaiter NextFrame() { return {RoutineWait{WaitKind::NextFrame, 0, {}}}; }
WaitAwaiter NextFixedStep() { return {RoutineWait{WaitKind::FixedStep, 0, {}}}; }
WaitAwaiter WaitSeconds(float s) {
  return {RoutineWait{WaitKind::Seconds, Engine::current().clock().time + s, {}}};
}
WaitAwaiter WaitRealSeconds(float s) {
  return {RoutineWait{WaitKind::RealSeconds, Engine::current().clock().realtime + s, {}}};
}
WaitAwaiter WaitUntil(std::function<bool()> pred) {
  return {RoutineWait{WaitKind::Until, 0, std::move(pred)}};
}
WaitAwaiter WaitWhile(std::function<bool()> pred) {
  return {RoutineWait{WaitKind::Until, 0, [p = std::move(pred)] { return !p(); }}};
}
WaitAwaiter EndOfFrame() { return {RoutineWait{WaitKind::EndOfFrame, 0, {}}}; }

}  // namespace eng
