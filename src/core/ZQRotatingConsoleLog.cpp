/*
 * Writes engine log messages to a size-limited file with numbered archives. Install creates the
 * persistent component, and Awake prepares the folder, sets the sink's path and registers a
 * threaded listener. Each message then passes through Write, which formats it under the lock,
 * rotates the files if needed and appends. An empty sink path means logging is off.
 */
#include "core/ZQRotatingConsoleLog.h"

#include <ctime>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Time.h"

ZQRotatingConsoleLog* ZQRotatingConsoleLog::instance = nullptr;
// Recursive because a message logged during a write re-enters Write on the same thread. A plain
// mutex would deadlock there before the writing flag could be checked.
std::recursive_mutex ZQRotatingConsoleLog::FileLock;
std::function<void()> ZQRotatingConsoleLog::duringWrite;

namespace fs = std::filesystem;

void ZQRotatingConsoleLog::Install() {
  // An instance already marked for destruction does not count, so a replacement can be installed.
  if (instance && !instance->pendingDestroy()) return;
  auto* go = eng::GameObject::Create(kObjectName);
  eng::Engine::current().DontDestroyOnLoad(go);
  auto* log = go->AddComponent<ZQRotatingConsoleLog>();
  // Players and modders look for this line to find their logs.
  if (!log->path().empty()) eng::Log::Info("[ZQ Logs] Console log: " + log->path());
}

void ZQRotatingConsoleLog::Awake() {
  // A duplicate stops here with an empty path and no listener, so it writes nothing.
  if (!eng::ClaimSingleton(instance, this)) return;
  try {
    fs::path dir = eng::Files::DataDir() / kFolder;
    std::error_code ec;
    fs::create_directories(dir, ec);
    // A linked folder would carry the log elsewhere: disabled for the process.
    if (ec || !fs::is_directory(fs::symlink_status(dir, ec))) return;
    // Write reads the path under this lock, possibly on another thread.
    std::lock_guard lk(FileLock);
    sink_->path = (dir / kFileName).string();
  } catch (...) {
    return;
  }
  // The listener shares ownership of the sink instead of capturing this, so a call still running
  // on another thread keeps a valid sink after the component is destroyed.
  auto sink = sink_;
  listener_ = eng::Log::AddThreadedListener(
      [sink](const std::string& m, const std::string& st, eng::LogType t) { Write(*sink, m, st, t); });
}

void ZQRotatingConsoleLog::OnDestroy() {
  if (listener_) eng::Log::RemoveListener(listener_);
  listener_ = 0;
  eng::ReleaseSingleton(instance, this);
}

const std::string& ZQRotatingConsoleLog::path() const { return sink_->path; }
bool ZQRotatingConsoleLog::writing() const { return sink_->writing; }

void ZQRotatingConsoleLog::OnLog(const std::string& message, const std::string& stack, eng::LogType type) {
  Write(*sink_, message, stack, type);
}

void ZQRotatingConsoleLog::Rotate() {
  std::lock_guard lk(FileLock);
  if (!sink_->path.empty()) RotateFiles(sink_->path, MaxArchives);
}

std::string ZQRotatingConsoleLog::FormatEntry(std::chrono::system_clock::time_point utc, const std::string& message,
                                              const std::string& stack, eng::LogType type) {
  using namespace std::chrono;
  auto secs = time_point_cast<seconds>(utc);
  if (secs > utc) secs -= seconds(1);  // floor for times before the epoch
  auto ms = duration_cast<milliseconds>(utc - secs).count();
  std::time_t tt = system_clock::to_time_t(secs);
  std::tm tm{};
  gmtime_r(&tt, &tm);
  char stamp[40];
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d.%03d", tm.tm_year + 1900, tm.tm_mon + 1,
                tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
  std::string text = std::string(stamp) + "Z [" + eng::LogTypeName(type) + "] " + message;
  if (type == eng::LogType::Error || type == eng::LogType::Assert || type == eng::LogType::Exception)
    text += "\n" + stack;
  // The limit counts UTF-16 units and is applied before the marker and line break are added, so a
  // cut entry can reach 16,013 units.
  if (eng::Utf16Length(text) > kMaxEntryChars) text = eng::TruncateUtf16(text, kMaxEntryChars) + " [truncated]";
  return text + "\n";
}

void ZQRotatingConsoleLog::RotateFiles(const std::string& file, int archives) {
  std::error_code ec;
  auto archive = [&](int n) { return file + "." + std::to_string(n); };
  fs::remove(archive(archives), ec);
  // Goes from the highest number down so that no archive is overwritten. With three archives, .3
  // is removed, .2 becomes .3, .1 becomes .2, and the live file becomes .1.
  for (int n = archives - 1; n >= 1; --n)
    if (fs::exists(archive(n), ec)) fs::rename(archive(n), archive(n + 1), ec);
  if (fs::exists(file, ec)) fs::rename(file, archive(1), ec);
}

bool ZQRotatingConsoleLog::AppendRotating(const std::string& file, const std::string& bytes, int64_t maxBytes,
                                          int archives) {
  std::error_code ec;
  if (fs::is_regular_file(fs::symlink_status(file, ec))) {
    auto size = fs::file_size(file, ec);
    // Reaching the limit exactly does not rotate: 1,048,500 bytes plus 76 fit in 1,048,576, while
    // 77 more rotate first. An entry larger than the limit is still written whole.
    if (!ec && static_cast<int64_t>(size) + static_cast<int64_t>(bytes.size()) > maxBytes) RotateFiles(file, archives);
  }
  // A link planted at the log's name is never followed: the entry is lost instead.
  return eng::Files::AppendNoFollow(file, bytes);
}

void ZQRotatingConsoleLog::Write(Sink& s, const std::string& message, const std::string& stack, eng::LogType type) {
  std::unique_lock lk(FileLock);
  if (s.path.empty()) return;
  if (s.writing) return;  // raised on this thread by our own write: dropped
  s.writing = true;
  try {
    std::string entry = FormatEntry(eng::Clock::Now(), message, stack, type);
    // Runs with the lock held and the flag set, so messages the hook logs on this thread are
    // dropped.
    if (duringWrite) duringWrite();
    AppendRotating(s.path, entry, MaxFileBytes, MaxArchives);
  } catch (...) {
    // The entry is lost; the sink stays enabled.
  }
  // Reached after a caught failure too; otherwise one failed write would silence the log for good.
  s.writing = false;
}
