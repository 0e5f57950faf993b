#pragma once
// The developer console's view of the engine log: plain messages as they
// are, warnings yellow and errors red, each followed by "; " and the stack;
// a message equal to the last one received is dropped. Lines go to the
// console once it exists and has attached itself.
#include <functional>
#include <string>

#include "engine/core/Log.h"

class ZQConsoleLogSink {
 public:
  using ConsoleWriter = std::function<void(const std::string& line)>;
  // The console attaches its log writer when it is created and detaches with nullptr.
  static void AttachConsole(ConsoleWriter writer);
  static bool consoleAttached();
  // Copying switched off by the console's "errorlogging" command.
  static bool logErrors;
  static std::string lastErr;

  static void Install();  // subscribes to the engine's main-thread log event once
  static void OnLog(const std::string& condition, const std::string& stack, eng::LogType type);
  // The console line for a message; empty for a type that is not shown.
  static std::string Format(const std::string& condition, const std::string& stack, eng::LogType type);
};
