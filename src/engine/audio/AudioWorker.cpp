/*
 * Runs posted audio work on one background thread, one piece at a time. Post adds to a
 * mutex-guarded queue and wakes Run, which calls the front piece with the lock released, so others
 * can post meanwhile. The thread starts on first use and is joined when the static worker is
 * destroyed.
 */
#include "engine/audio/AudioWorker.h"

#include "engine/audio/AudioDevice.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace eng::AudioWorker {
namespace {

std::atomic<bool> ending{false};

struct Worker {
  std::mutex mu;
  std::condition_variable wake, idle;
  bool busy = false;
  std::deque<std::function<void()>> queue;
  bool stopping = false;
  // Declared last because Run starts at once and uses the members above.
  std::thread thread;

  Worker() : thread([this] { Run(); }) {}
  ~Worker() {
    {
      std::lock_guard lk(mu);
      stopping = true;
      ending.store(true, std::memory_order_relaxed);
      queue.clear();
    }
    wake.notify_all();
    thread.join();
  }

  void Run() {
    std::unique_lock lk(mu);
    for (;;) {
      wake.wait(lk, [this] { return stopping || !queue.empty(); });
      if (stopping) {
        lk.unlock();
        AudioThreadCleanup();
        return;
      }
      std::function<void()> work = std::move(queue.front());
      queue.pop_front();
      // Set under the same lock as the pop, so WaitIdle never sees an empty queue while a taken
      // piece has yet to run.
      busy = true;
      lk.unlock();
      try {
        work();
      } catch (...) {
        // Work reports its own failures; none may end the thread.
      }
      lk.lock();
      busy = false;
      if (queue.empty()) idle.notify_all();
    }
  }
};

Worker& TheWorker() {
  static Worker w;
  return w;
}

}  // namespace

void Post(std::function<void()> work, bool first) {
  Worker& w = TheWorker();
  {
    std::lock_guard lk(w.mu);
    if (first) w.queue.push_front(std::move(work));
    else w.queue.push_back(std::move(work));
  }
  w.wake.notify_one();
}

bool Stopping() { return ending.load(std::memory_order_relaxed); }

void WaitIdle() {
  Worker& w = TheWorker();
  std::unique_lock lk(w.mu);
  w.idle.wait(lk, [&w] { return w.stopping || (w.queue.empty() && !w.busy); });
}

}  // namespace eng::AudioWorker
