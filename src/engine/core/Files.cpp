#include "engine/core/Files.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <sstream>
#include <unistd.h>

namespace eng {

namespace {
std::mutex g_mu;
fs::path g_dataDir;
fs::path g_assetsDir;
std::atomic<bool> g_crashBeforeRename{false};
std::atomic<uint64_t> g_tmpCounter{0};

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
  fs::path tmp = p;
  tmp += ".tmp" + std::to_string(getpid()) + "-" + std::to_string(g_tmpCounter++);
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
