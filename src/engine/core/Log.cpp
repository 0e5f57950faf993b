/*
 * Passes log messages to registered listeners and optionally echoes them to stderr. Threaded
 * listeners run on whichever thread raised the message; the others run at once on the main thread,
 * or later from Pump when the message came from elsewhere. The listener list and the queue are
 * shared under one mutex, which is released before listeners are called.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace eng {

namespace {
struct Listener {
  int id;
  bool threaded;
  LogListener fn;
};
struct Queued {
  std::string message, stack;
  LogType type;
};
struct LogState {
  std::mutex mu;
  std::vector<Listener> listeners;
  std::deque<Queued> queue;
  int nextId = 1;
  // The thread that first touches the log counts as main until SetMainThread says otherwise.
  std::thread::id mainThread = std::this_thread::get_id();
  bool echo = true;
  bool echoInfo = false;
};
LogState& S() {
  static LogState s;
  return s;
}
// Above zero while this thread is running listeners; other threads have their own count and are
// not held back.
thread_local int t_depth = 0;
}  // namespace

const char* LogTypeName(LogType t) {
  switch (t) {
    case LogType::Error: return "Error";
    case LogType::Assert: return "Assert";
    case LogType::Warning: return "Warning";
    case LogType::Log: return "Log";
    case LogType::Exception: return "Exception";
  }
  return "Log";
}

void Log::Message(LogType type, std::string_view message, std::string_view stack) {
  // A message raised while listeners handle one on this thread is dropped.
  if (t_depth > 0) return;
  ++t_depth;
  LogState& s = S();
  std::string msg(message), st(stack);
  if (s.echo && (type != LogType::Log || s.echoInfo))
    std::fprintf(stderr, "[%s] %s\n", LogTypeName(type), msg.c_str());
  std::vector<Listener> snapshot;
  bool onMain;
  {
    std::lock_guard<std::mutex> lk(s.mu);
    // Listeners run from a copy, outside the lock, so they may add or remove listeners without
    // deadlocking. One removed meanwhile can still receive this message.
    snapshot = s.listeners;
    onMain = std::this_thread::get_id() == s.mainThread;
    if (!onMain) {
      bool anyMain = false;
      for (auto& l : snapshot) anyMain |= !l.threaded;
      // Queued only if a main-thread listener exists to read it. Once 10000 messages wait, further
      // ones are dropped for those listeners, while threaded ones still get them.
      if (anyMain && s.queue.size() < 10000) s.queue.push_back({msg, st, type});
    }
  }
  for (auto& l : snapshot) {
    if (!l.threaded && !onMain) continue;
    try {
      l.fn(msg, st, type);
    } catch (...) {
    }
  }
  --t_depth;
}

int Log::AddThreadedListener(LogListener l) {
  auto& s = S();
  std::lock_guard<std::mutex> lk(s.mu);
  // Both kinds of listener draw from one counter, so an id is enough for RemoveListener to find
  // either.
  int id = s.nextId++;
  s.listeners.push_back({id, true, std::move(l)});
  return id;
}

int Log::AddListener(LogListener l) {
  auto& s = S();
  std::lock_guard<std::mutex> lk(s.mu);
  int id = s.nextId++;
  s.listeners.push_back({id, false, std::move(l)});
  return id;
}

void Log::RemoveListener(int id) {
  auto& s = S();
  std::lock_guard<std::mutex> lk(s.mu);
  std::erase_if(s.listeners, [id](const Listener& l) { return l.id == id; });
}

// Meant for the main thread, though this is not checked. Called from inside a listener it returns
// at once and leaves the queue for a later call.
void Log::Pump() {
  if (t_depth > 0) return;
  auto& s = S();
  std::deque<Queued> q;
  std::vector<Listener> snapshot;
  {
    std::lock_guard<std::mutex> lk(s.mu);
    // Taking the whole queue keeps the lock short; messages arriving during delivery wait for the
    // next Pump.
    q.swap(s.queue);
    snapshot = s.listeners;
  }
  ++t_depth;
  for (auto& m : q)
    for (auto& l : snapshot)
      if (!l.threaded) {
        try {
          l.fn(m.message, m.stack, m.type);
        } catch (...) {
        }
      }
  --t_depth;
}

void Log::SetMainThread() {
  auto& s = S();
  std::lock_guard<std::mutex> lk(s.mu);
  s.mainThread = std::this_thread::get_id();
}

void Log::SetStderrEcho(bool on, bool includeInfo) {
  auto& s = S();
  s.echo = on;
  s.echoInfo = includeInfo;
}

}  // namespace eng
