#include "engine/core/Files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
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

// "<target>.tmp<pid>-<n>": the process id, or -1 for another name.
long TempOwner(const std::string& name, const std::string& target) {
  std::string prefix = target + ".tmp";
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return -1;
  std::string_view rest(name.c_str() + prefix.size());
  size_t dash = rest.find('-');
  if (dash == 0 || dash == std::string_view::npos || dash + 1 == rest.size()) return -1;
  for (size_t i = 0; i < rest.size(); ++i)
    if (i != dash && (rest[i] < '0' || rest[i] > '9')) return -1;
  if (dash > 10) return -1;
  return std::stol(std::string(rest.substr(0, dash)));
}

// Removes temporaries of `p` that no running write owns: those of this process
// that are not in flight, those of processes that are gone, and old ones.
void RemoveStaleTemps(const fs::path& p) {
  std::error_code ec;
  fs::path dir = p.has_parent_path() ? p.parent_path() : fs::path(".");
  std::string target = p.filename().string();
  const long self = static_cast<long>(getpid());
  auto now = fs::file_time_type::clock::now();
  for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::string name = it->path().filename().string();
    long owner = TempOwner(name, target);
    if (owner < 0) continue;
    bool stale;
    if (owner == self) {
      std::lock_guard<std::mutex> lk(g_tmpMu);
      stale = !g_tmpInFlight.count(it->path().string());
    } else {
      stale = owner > INT32_MAX || (::kill(static_cast<pid_t>(owner), 0) != 0 && errno == ESRCH);
      std::error_code tec;
      auto t = fs::last_write_time(it->path(), tec);
      if (!tec && now - t > kStaleTempAge) stale = true;
    }
    std::error_code rec;
    if (stale) fs::remove(it->path(), rec);  // a link is removed as the link
  }
}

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

fs::path DefaultDataDir() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return fs::path(x) / "vessrin-drift";
  if (const char* h = std::getenv("HOME"); h && *h) return fs::path(h) / ".local/share/vessrin-drift";
  return fs::temp_directory_path() / "vessrin-drift";
}
}  // namespace

const fs::path& Files::DataDir() {
  std::lock_guard<std::mutex> lk(g_mu);
  if (g_dataDir.empty()) g_dataDir = DefaultDataDir();
  std::error_code ec;
  fs::create_directories(g_dataDir, ec);
  return g_dataDir;
}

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
  while (start <= relative.size()) {
    size_t slash = relative.find('/', start);
    std::string_view part = relative.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (!part.empty()) {  // tolerate "a//b"
      if (!IsSafeComponent(part)) return std::nullopt;
      out /= fs::path(std::string(part));
      std::error_code ec;
      auto st = fs::symlink_status(out, ec);
      if (!ec && fs::is_symlink(st)) return std::nullopt;
    }
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return out;
}

std::optional<std::string> Files::ReadText(const fs::path& p, uint64_t maxBytes) {
  std::error_code ec;
  if (!fs::is_regular_file(p, ec)) return std::nullopt;
  auto size = fs::file_size(p, ec);
  if (ec || size > maxBytes) return std::nullopt;
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  std::string data;
  data.resize(size);
  in.read(data.data(), static_cast<std::streamsize>(size));
  data.resize(static_cast<size_t>(in.gcount()));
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

bool Files::WriteAtomic(const fs::path& p, std::string_view bytes) {
  std::error_code ec;
  if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
  RemoveStaleTemps(p);
  fs::path tmp = p;
  tmp += ".tmp" + std::to_string(getpid()) + "-" + std::to_string(g_tmpCounter++);
  InFlight guard(tmp.string());
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  size_t off = 0;
  while (off < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + off, bytes.size() - off);
    if (n <= 0) {
      ::close(fd);
      fs::remove(tmp, ec);
      return false;
    }
    off += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0) {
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
  return true;
}

bool Files::AppendNoFollow(const fs::path& p, std::string_view bytes) {
  int fd = ::open(p.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  size_t off = 0;
  bool ok = true;
  while (off < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + off, bytes.size() - off);
    if (n <= 0) {
      ok = false;
      break;
    }
    off += static_cast<size_t>(n);
  }
  ::close(fd);
  return ok;
}

std::optional<fs::path> Files::SetAside(const fs::path& p) {
  if (!Present(p)) return std::nullopt;
  fs::path aside = p;
  aside += ".corrupt";
  std::error_code ec;
  fs::rename(p, aside, ec);
  if (ec) return std::nullopt;
  return aside;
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
