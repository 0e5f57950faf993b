#pragma once
// The engine log: messages with levels and stack text, delivered to threaded
// listeners on the thread that logged, and to main-thread listeners once per
// frame (or at once when logged on the main thread).
#include <functional>
#include <string>
#include <string_view>

namespace eng {

enum class LogType { Error, Assert, Warning, Log, Exception };

const char* LogTypeName(LogType t);  // "Error", "Assert", "Warning", "Log", "Exception"

using LogListener = std::function<void(const std::string& message, const std::string& stack, LogType)>;

class Log {
 public:
  static void Message(LogType type, std::string_view message, std::string_view stack = {});
  static void Info(std::string_view m) { Message(LogType::Log, m); }
  static void Warning(std::string_view m) { Message(LogType::Warning, m); }
  static void Error(std::string_view m) { Message(LogType::Error, m); }
  static void Assert(std::string_view m) { Message(LogType::Assert, m); }
  static void Exception(std::string_view m, std::string_view stack = {}) {
    Message(LogType::Exception, m, stack);
  }

  // Listener ids are > 0.
  static int AddThreadedListener(LogListener l);
  static int AddListener(LogListener l);
  static void RemoveListener(int id);
  // Delivers main-thread messages queued from other threads (the engine calls it each frame).
  static void Pump();
  // Marks the calling thread as the main thread.
  static void SetMainThread();
  // Minimum level echoed to stderr (Log = everything; default Warning and worse).
  static void SetStderrEcho(bool on, bool includeInfo = false);
};

}  // namespace eng
