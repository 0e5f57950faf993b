#pragma once
// Every engine log message, from any thread, appended to "Logs/<name>-console.log"
// under the data folder: "yyyy-MM-dd HH:mm:ss.fff" UTC, "Z [", the level,
// "] ", the message (and the stack for errors), cut at 16,000 characters.
// Before a write that would pass 1 MiB the files shift (.1 → .2 → .3, .3 dropped).
// Writes are serialized by one process-wide lock; a message raised on the
// writing thread during a write is dropped.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Log.h"

class ZQRotatingConsoleLog : public eng::Component {
 public:
  static constexpr int64_t MaxFileBytes = 1048576;
  static constexpr int MaxArchives = 3;
  static constexpr size_t kMaxEntryChars = 16000;
  static constexpr const char* kObjectName = "ZQ Rotating Console Log";
  static constexpr const char* kFolder = "Logs";
  static constexpr const char* kFileName = "vessrin-console.log";

  static ZQRotatingConsoleLog* instance;
  static std::recursive_mutex FileLock;

  static void Install();
  void Awake() override;
  void OnDestroy() override;

  // Empty when the sink is disabled.
  const std::string& path() const;
  bool writing() const;
  void OnLog(const std::string& message, const std::string& stack, eng::LogType type);
  void Rotate();

  // The entry text (without encoding) for a time, message, stack and type.
  static std::string FormatEntry(std::chrono::system_clock::time_point utc, const std::string& message,
                                 const std::string& stack, eng::LogType type);
  // Shifts `file` to `file`.1 .. .N (the oldest dropped); errors swallowed.
  static void RotateFiles(const std::string& file, int archives);
  // Appends bytes to `file`, rotating first when it would pass `maxBytes`.
  static bool AppendRotating(const std::string& file, const std::string& bytes, int64_t maxBytes, int archives);

  // Tests: runs inside a write, after the entry is built and before it is written.
  static std::function<void()> duringWrite;

  struct Sink {
    std::string path;
    bool writing = false;
  };

 private:
  static void Write(Sink& s, const std::string& message, const std::string& stack, eng::LogType type);
  std::shared_ptr<Sink> sink_ = std::make_shared<Sink>();
  int listener_ = 0;
};
