/*
 * Passes log messages to an attached console writer, with warnings and errors coloured. Install
 * hooks OnLog into the engine's log once; AttachConsole supplies the writer, in either order, and
 * messages that arrive with no writer are dropped.
 */
#include "core/ZQConsoleLogSink.h"

#include "engine/core/Statics.h"

bool ZQConsoleLogSink::logErrors = true;
std::string ZQConsoleLogSink::lastErr;

namespace {
ZQConsoleLogSink::ConsoleWriter& Writer() {
  static ZQConsoleLogSink::ConsoleWriter w;
  return w;
}
// Nonzero once installed; the reset below leaves it alone, so a later Install adds no second hook.
int listener = 0;
const bool kRegistered = [] {
  eng::Statics::RegisterReset("ZQConsoleLogSink", [] {
    ZQConsoleLogSink::logErrors = true;
    ZQConsoleLogSink::lastErr.clear();
    Writer() = nullptr;
  });
  return true;
}();
}  // namespace

void ZQConsoleLogSink::AttachConsole(ConsoleWriter writer) { Writer() = std::move(writer); }
bool ZQConsoleLogSink::consoleAttached() { return static_cast<bool>(Writer()); }

void ZQConsoleLogSink::Install() {
  if (listener) return;
  listener = eng::Log::AddListener(
      [](const std::string& c, const std::string& s, eng::LogType t) { OnLog(c, s, t); });
}

std::string ZQConsoleLogSink::Format(const std::string& c, const std::string& s, eng::LogType t) {
  switch (t) {
    case eng::LogType::Log: return c;
    case eng::LogType::Warning: return "<color=yellow>" + c + "; " + s + "</color>";
    case eng::LogType::Error:
    case eng::LogType::Assert:
    case eng::LogType::Exception: return "<color=red>" + c + "; " + s + "</color>";
  }
  return {};
}

void ZQConsoleLogSink::OnLog(const std::string& condition, const std::string& stack, eng::LogType type) {
  auto& w = Writer();
  if (!w || !logErrors || condition == lastErr) return;
  // Stored before writing, so a writer that logs the same text does not get called again for it.
  // Messages A, A, B, A are written as A, B, A.
  lastErr = condition;
  std::string line = Format(condition, stack, type);
  if (!line.empty()) w(line);
}
