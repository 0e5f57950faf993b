#pragma once
// Engine-internal scheduler of stepwise routines (see Routine.h).
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Routine.h"

namespace eng {

class Component;

class RoutineRunner {
 public:
  RoutineRunner() = default;
  ~RoutineRunner();
  RoutineHandle Start(Component* owner, Routine r);
  void Stop(RoutineHandle h);
  void StopAll(const Component* owner);
  bool IsRunning(RoutineHandle h) const;
  // Resumes routines whose wait of this kind is over. `frame`/`fixedStep` are
  // the engine's counters; a wait set during the same frame/step is not over.
  void Resume(WaitKind kind, int64_t frame, int64_t fixedStep, double time, double realtime);
  size_t count() const { return entries_.size(); }
  void Clear();

  // Called by awaiters through detail::SuspendCurrentRoutine.
  void SetWait(std::coroutine_handle<> leaf, RoutineWait wait);

 private:
  struct Entry {
    uint64_t id;
    const Component* owner;
    Routine::CoHandle root;
    std::coroutine_handle<> leaf;
    RoutineWait wait;
    int64_t setFrame = 0, setFixedStep = 0;
    bool running = false, stopRequested = false;
  };
  void Run(Entry* e);
  void Finish(Entry* e);
  Entry* Lookup(uint64_t id) const;
  // Entries by id, and the ids in start order (resumption order); ids of
  // finished routines are dropped from `order_` at the next resume.
  std::unordered_map<uint64_t, std::unique_ptr<Entry>> entries_;
  std::vector<uint64_t> order_;
  // Live ids per owner in start order, so stopping one component's routines
  // does not walk every routine (objects destroyed in bulk stop theirs each).
  std::unordered_map<const Component*, std::vector<uint64_t>> byOwner_;
  uint64_t nextId_ = 1;
  Entry* current_ = nullptr;
  int64_t frame_ = 0, fixedStep_ = 0;
};

}  // namespace eng
