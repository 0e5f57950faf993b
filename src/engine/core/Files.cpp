/*
 * Reads, writes, replaces and sets aside files, and keeps the process-wide data and asset folders.
 * An atomic write goes through a temporary whose name carries the process id and a counter, and
 * registers it in a shared set while it runs. The sweeps that delete leftovers parse that name and
 * consult the set, so a write still running in this process keeps its temporary. The folder paths
 * and the in-flight set have separate mutexes, and no function here holds both at once.
 */
#include "engine/core/Files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <fstream>
#include <mutex>
#include <set>
#include <signal.h>
#include <sstream>
#include <unistd.h>

namespace eng {

namespace {
std::mutex g_mu;
fs::path g_dataDir;
fs::path g_assetsDir;
std::atomic<bool> g_crashBeforeRename{false};
std::atomic<uint64_t> g_tmpCounter{0};
std::mutex g_tmpMu;
std::set<std::string> g_tmpInFlight;  // temporaries this process is writing now

// Age after which a temporary is stale even when its process id is in use again.
constexpr auto kStaleTempAge = std::chrono::minutes(10);
// Folders below the data folder searched for temporaries at start.
constexpr int kTempSweepDepth = 4;

// "<target>.tmp<pid>-<n>": the process id, or -1 for another name.
long TempOwner(const std::string& name, const std::string& target) {
  // For target "save.json", the name "save.json.tmp412-7" gives 412, while "save.json.tmp412" (no
  // dash) and "save.json.tmp-7" (no id) give -1.
  std::string prefix = target + ".tmp";
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return -1;
  std::string_view rest(name.c_str() + prefix.size());
  size_t dash = rest.find('-');
  if (dash == 0 || dash == std::string_view::npos || dash + 1 == rest.size()) return -1;
  // Skipping only the first dash means a second one fails the digit test, so "412-7-1" is refused.
  for (size_t i = 0; i < rest.size(); ++i)
    if (i != dash && (rest[i] < '0' || rest[i] > '9')) return -1;
  // Ten digits fit a 64-bit long, so stol cannot overflow there. They can still exceed a process
  // id, which StaleTemp checks.
  if (dash > 10) return -1;
  return std::stol(std::string(rest.substr(0, dash)));
}

// True when the temporary `path` (owned by process `owner`) belongs to no
// running write: one of this process that is not in flight, one of a process
// that is gone, or an old one.
bool StaleTemp(const fs::path& path, long owner, fs::file_time_type now = fs::file_time_type::clock::now()) {
  // This process is plainly alive, so the set decides instead of a process check. A leftover from
  // an earlier process that had the same id is not in the set and counts as stale.
  if (owner == static_cast<long>(getpid())) {
    std::lock_guard<std::mutex> lk(g_tmpMu);
    return !g_tmpInFlight.count(path.string());
  }
  // Signal 0 delivers nothing and only tests for the process. The range test comes first so that
  // the cast cannot wrap to another id. Errors other than ESRCH, such as EPERM, mean the process
  // may exist, and then the file's age decides.
  if (owner > INT32_MAX || (::kill(static_cast<pid_t>(owner), 0) != 0 && errno == ESRCH)) return true;
  std::error_code ec;
  auto t = fs::last_write_time(path, ec);
  // When the time cannot be read the temporary is kept.
  return !ec && now - t > kStaleTempAge;
}

// Removes temporaries of `p` that no running write owns.
void RemoveStaleTemps(const fs::path& p) {
  std::error_code ec;
  fs::path dir = p.has_parent_path() ? p.parent_path() : fs::path(".");
  std::string target = p.filename().string();
  for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    long owner = TempOwner(it->path().filename().string(), target);
    std::error_code rec;
    if (owner >= 0 && StaleTemp(it->path(), owner)) fs::remove(it->path(), rec);  // a link is removed as the link
  }
}

// Opens `p` for reading or appending without waiting on it (a FIFO or device at
// the name would block forever) and keeps it only when it is a regular file.
int OpenRegular(const fs::path& p, int flags) {
  int fd = ::open(p.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) return -1;
  struct stat st {};
  // Checking the open descriptor rather than the path means the file tested is the very file that
  // will be used.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    // Set after close, which may change errno itself.
    errno = EINVAL;
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

// Loops because write may accept only part of the bytes. An interrupted call is retried from the
// same offset, and a zero result counts as failure so the loop cannot spin.
bool WriteAll(int fd, std::string_view bytes) {
  size_t off = 0;
  while (off < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + off, bytes.size() - off);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    off += static_cast<size_t>(n);
  }
  return true;
}

// Flushes a folder's entries, so a rename inside it survives a power loss.
void SyncFolder(const fs::path& dir) {
  // A bare file name has an empty parent path, which stands for the current folder. Failure is not
  // reported to the caller.
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// "<p>.corrupt" holds the newest copy set aside; older ones move on to
// "<p>.corrupt.1" … "<p>.corrupt.<kKeptAside - 1>", and the oldest beyond goes.
constexpr int kKeptAside = 8;

fs::path AsideName(const fs::path& p, int n) {
  fs::path a = p;
  a += ".corrupt";
  if (n > 0) a += "." + std::to_string(n);
  return a;
}

// Works from the highest number down so each rename lands on a freed name: ".corrupt.6" becomes
// ".corrupt.7", and at the end ".corrupt" becomes ".corrupt.1". Going upwards would overwrite each
// older copy with the newer one.
void ShiftAsideCopies(const fs::path& p) {
  std::error_code ec;
  fs::remove(AsideName(p, kKeptAside - 1), ec);
  for (int n = kKeptAside - 2; n >= 0; --n)
    if (Files::Present(AsideName(p, n))) fs::rename(AsideName(p, n), AsideName(p, n + 1), ec);
}

// Keeps a temporary registered for the lifetime of a scope, so every return path of the write
// unregisters it. Construct it before the file is created, or a sweep on another thread could see
// the file unregistered and delete it.
struct InFlight {
  std::string path;
  explicit InFlight(std::string p) : path(std::move(p)) {
    std::lock_guard<std::mutex> lk(g_tmpMu);
    g_tmpInFlight.insert(path);
  }
  ~InFlight() {
    std::lock_guard<std::mutex> lk(g_tmpMu);
    g_tmpInFlight.erase(path);
  }
};

// A variable that is set but empty is treated as unset.
fs::path DefaultDataDir() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return fs::path(x) / "vessrin-drift";
  if (const char* h = std::getenv("HOME"); h && *h) return fs::path(h) / ".local/share/vessrin-drift";
  return fs::temp_directory_path() / "vessrin-drift";
}
}  // namespace

// The folder is created again on each call, so one deleted during the run comes back. A creation
// error is dropped here and shows up when a file in it is opened.
const fs::path& Files::DataDir() {
  std::lock_guard<std::mutex> lk(g_mu);
  if (g_dataDir.empty()) g_dataDir = DefaultDataDir();
  std::error_code ec;
  fs::create_directories(g_dataDir, ec);
  return g_dataDir;
}

// Setting an empty path makes the next DataDir call choose the default again.
void Files::SetDataDir(const fs::path& dir) {
  std::lock_guard<std::mutex> lk(g_mu);
  g_dataDir = dir;
}

const fs::path& Files::AssetsDir() {
  std::lock_guard<std::mutex> lk(g_mu);
  if (g_assetsDir.empty()) {
    if (const char* x = std::getenv("VESSRIN_ASSETS"); x && *x) g_assetsDir = x;
    else g_assetsDir = VESSRIN_SOURCE_DATA_DIR;
  }
  return g_assetsDir;
}

void Files::SetAssetsDir(const fs::path& dir) {
  std::lock_guard<std::mutex> lk(g_mu);
  g_assetsDir = dir;
}

bool Files::IsSafeComponent(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name)
    if (c == '/' || c == '\\' || c == '\0' || c == ':') return false;
  return true;
}

std::optional<fs::path> Files::SafeJoin(const fs::path& base, std::string_view relative) {
  if (relative.empty()) return base;
  if (relative.front() == '/') return std::nullopt;
  fs::path out = base;
  size_t start = 0;
  // The bound includes the end so that a trailing slash yields one last empty part, which is
  // skipped: "a/" joins the same as "a".
  while (start <= relative.size()) {
    size_t slash = relative.find('/', start);
    std::string_view part = relative.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (!part.empty()) {  // tolerate "a//b"
      if (!IsSafeComponent(part)) return std::nullopt;
      out /= fs::path(std::string(part));
      std::error_code ec;
      // Tested after each part is added, so a link in the middle is caught before anything below
      // it is looked at. Parts that do not exist yet pass, which lets callers build paths for new
      // files. The base itself is not tested.
      auto st = fs::symlink_status(out, ec);
      if (!ec && fs::is_symlink(st)) return std::nullopt;
    }
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return out;
}

std::optional<std::string> Files::ReadText(const fs::path& p, uint64_t maxBytes) {
  int fd = OpenRegular(p, O_RDONLY);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  // The size is checked before the buffer is allocated, so an oversized file costs no memory.
  if (::fstat(fd, &st) != 0 || static_cast<uint64_t>(st.st_size) > maxBytes) {
    ::close(fd);
    return std::nullopt;
  }
  std::string data;
  data.resize(static_cast<size_t>(st.st_size));
  size_t got = 0;
  while (got < data.size()) {
    ssize_t n = ::read(fd, data.data() + got, data.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    // The file shrank after its size was taken; the final resize trims the buffer to what was
    // read.
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  data.resize(got);
  return data;
}

bool Files::WriteText(const fs::path& p, std::string_view text) {
  std::error_code ec;
  if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  return static_cast<bool>(out);
}

// The order matters: the bytes are flushed before the rename, so the target name does not come to
// stand for unwritten data. The temporary sits beside the target because a rename cannot cross
// file systems. The counter keeps simultaneous writes to one target apart.
bool Files::WriteAtomic(const fs::path& p, std::string_view bytes) {
  std::error_code ec;
  if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
  RemoveStaleTemps(p);
  fs::path tmp = p;
  tmp += ".tmp" + std::to_string(getpid()) + "-" + std::to_string(g_tmpCounter++);
  InFlight guard(tmp.string());
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) {
    ::close(fd);
    fs::remove(tmp, ec);
    return false;
  }
  ::close(fd);
  if (g_crashBeforeRename) return false;  // the temporary stays, as after a power loss
  fs::rename(tmp, p, ec);
  if (ec) {
    fs::remove(tmp, ec);
    return false;
  }
  SyncFolder(p.parent_path());
  return true;
}

bool Files::AppendNoFollow(const fs::path& p, std::string_view bytes) {
  int fd = OpenRegular(p, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, bytes);
  ::close(fd);
  return ok;
}

// The shift happens before the rename, so if the rename fails the older copies have already moved
// up one number.
std::optional<fs::path> Files::SetAside(const fs::path& p) {
  if (!Present(p)) return std::nullopt;
  ShiftAsideCopies(p);
  fs::path aside = AsideName(p, 0);
  std::error_code ec;
  fs::rename(p, aside, ec);
  if (ec) return std::nullopt;
  SyncFolder(p.parent_path());
  return aside;
}

// Leaves `p` itself untouched.
std::optional<fs::path> Files::WriteAside(const fs::path& p, std::string_view bytes) {
  ShiftAsideCopies(p);
  fs::path aside = AsideName(p, 0);
  if (!WriteAtomic(aside, bytes)) return std::nullopt;
  return aside;
}

int Files::RemoveStaleTemporaries(const fs::path& dir) {
  int removed = 0;
  std::error_code ec;
  const auto now = fs::file_time_type::clock::now();
  auto it = fs::recursive_directory_iterator(dir, fs::directory_options::none, ec);
  for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    // Direct entries have depth 0, so names down to depth 4 are examined but folders at that depth
    // are not entered.
    if (it.depth() >= kTempSweepDepth) it.disable_recursion_pending();
    const std::string name = it->path().filename().string();
    // The target is unknown here, so the last ".tmp" splits the name: "a.tmp.tmp12-0" gives target
    // "a.tmp" and owner 12.
    size_t at = name.rfind(".tmp");
    if (at == std::string::npos || at == 0) continue;
    long owner = TempOwner(name, name.substr(0, at));
    std::error_code rec;
    if (owner >= 0 && StaleTemp(it->path(), owner, now) && fs::remove(it->path(), rec)) ++removed;
  }
  return removed;
}

bool Files::Present(const fs::path& p) {
  std::error_code ec;
  auto st = fs::symlink_status(p, ec);
  return !ec && st.type() != fs::file_type::not_found;
}

bool Files::Exists(const fs::path& p) {
  std::error_code ec;
  return fs::exists(p, ec);
}

bool Files::CreateDirectories(const fs::path& p) {
  std::error_code ec;
  fs::create_directories(p, ec);
  // create_directories returns false for a folder that already exists, so the result comes from a
  // separate test.
  return fs::is_directory(p, ec);
}

std::vector<std::string> Files::List(const fs::path& dir, bool filesOnly) {
  std::vector<std::string> out;
  std::error_code ec;
  for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    if (filesOnly && !it->is_regular_file(ec)) continue;
    out.push_back(it->path().filename().string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

void Files::SimulateCrashBeforeRename(bool on) { g_crashBeforeRename = on; }

}  // namespace eng
