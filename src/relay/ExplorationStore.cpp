#include "relay/ExplorationStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>

#include "engine/core/Sha256.h"

namespace fs = std::filesystem;
using Refusal = ExplorationStore::Refusal;

namespace {

// A run file: this header, then the run's bytes.
//   magic (8) | owner hash (32) | x, y (32-bit floats) | run bytes (u64), little-endian
constexpr char kMagic[8] = {'V', 'X', 'R', 'U', 'N', '0', '0', '1'};
constexpr size_t kHeaderBytes = 8 + 32 + 4 + 4 + 8;
constexpr const char* kRunSuffix = ".run";
constexpr const char* kUploadInfix = ".upload-";

void PutU32(uint8_t* at, uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}
void PutU64(uint8_t* at, uint64_t v) {
  for (int i = 0; i < 8; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}
uint32_t GetU32(const uint8_t* at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= uint32_t(at[i]) << (8 * i);
  return v;
}
uint64_t GetU64(const uint8_t* at) {
  uint64_t v = 0;
  for (int i = 0; i < 8; ++i) v |= uint64_t(at[i]) << (8 * i);
  return v;
}

std::array<uint8_t, kHeaderBytes> Header(const ExplorationStore::OwnerHash& owner, float x, float y,
                                         uint64_t bytes) {
  std::array<uint8_t, kHeaderBytes> h{};
  std::memcpy(h.data(), kMagic, 8);
  std::memcpy(h.data() + 8, owner.data(), 32);
  uint32_t bx = 0, by = 0;
  std::memcpy(&bx, &x, 4);
  std::memcpy(&by, &y, 4);
  PutU32(h.data() + 40, bx);
  PutU32(h.data() + 44, by);
  PutU64(h.data() + 48, bytes);
  return h;
}

struct ParsedHeader {
  ExplorationStore::OwnerHash owner{};
  float x = 0, y = 0;
  uint64_t bytes = 0;
};

bool ParseHeader(const uint8_t* h, ParsedHeader& out) {
  if (std::memcmp(h, kMagic, 8) != 0) return false;
  std::memcpy(out.owner.data(), h + 8, 32);
  const uint32_t bx = GetU32(h + 40), by = GetU32(h + 44);
  std::memcpy(&out.x, &bx, 4);
  std::memcpy(&out.y, &by, 4);
  out.bytes = GetU64(h + 48);
  return std::isfinite(out.x) && std::isfinite(out.y);
}

bool WriteAll(int fd, const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool PWriteAll(int fd, const void* data, size_t size, off_t at) {
  const auto* p = static_cast<const uint8_t*>(data);
  while (size > 0) {
    const ssize_t n = ::pwrite(fd, p, size, at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    at += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Hashes are compared in full whatever they hold, so that timing tells nothing of them.
bool SameOwner(const ExplorationStore::OwnerHash& a, const ExplorationStore::OwnerHash& b) {
  uint8_t diff = 0;
  for (size_t i = 0; i < a.size(); ++i) diff |= static_cast<uint8_t>(a[i] ^ b[i]);
  return diff == 0;
}

}  // namespace

const char* ExplorationStore::Code(Refusal r) {
  switch (r) {
    case Refusal::None: return "ok";
    case Refusal::NotOwner: return "owner";
    case Refusal::RunTooLarge: return "size";
    case Refusal::OwnerFull: return "player";
    case Refusal::StoreFull: return "full";
    case Refusal::NoStore: return "store";
    case Refusal::WriteFailed: return "disk";
    case Refusal::BadUpload: return "broken";
  }
  return "store";
}

const char* ExplorationStore::Describe(Refusal r) {
  switch (r) {
    case Refusal::None: return "stored";
    case Refusal::NotOwner: return "the id belongs to another player";
    case Refusal::RunTooLarge: return "the run is larger than one run may be";
    case Refusal::OwnerFull: return "the player holds as many runs as one player may";
    case Refusal::StoreFull: return "the store is full";
    case Refusal::NoStore: return "no store is open";
    case Refusal::WriteFailed: return "the run could not be written";
    case Refusal::BadUpload: return "the upload was broken";
  }
  return "refused";
}

bool ExplorationStore::ValidId(std::string_view id) {
  if (id.empty() || id.size() > 64) return false;
  for (char ch : id)
    if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '-' && ch != '_') return false;
  return true;
}

std::string ExplorationStore::Key(std::string_view id) {
  std::string k(id);
  for (char& ch : k) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return k;
}

ExplorationStore::OwnerHash ExplorationStore::HashOwner(std::string_view secret) { return eng::Sha256(secret); }

ExplorationStore::ExplorationStore(fs::path folder, ExplorationLimits limits,
                                   std::function<void(const std::string&)> log)
    : folder_(std::move(folder)), limits_(limits), log_(std::move(log)) {}

ExplorationStore::~ExplorationStore() {
  while (!uploads_.empty()) DropUpload(uploads_.begin()->first);
}

void ExplorationStore::Note(const std::string& line) const {
  if (log_) log_("exploration store: " + line);
}

fs::path ExplorationStore::RunPath(const std::string& key) const { return folder_ / (key + kRunSuffix); }

bool ExplorationStore::Open(std::string* error) {
  usable_ = false;
  runs_.clear();
  stored_ = 0;
  if (folder_.empty()) {
    if (error) *error = "no data folder";
    return false;
  }
  std::error_code ec;
  fs::create_directories(folder_, ec);
  if (!fs::is_directory(folder_, ec)) {
    if (error) *error = "cannot make the folder " + folder_.string();
    return false;
  }
  // A file in the folder that is not a run whole is left where it is, unread.
  size_t skipped = 0;
  for (const auto& entry : fs::directory_iterator(folder_, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.find(kUploadInfix) != std::string::npos) {
      fs::remove(entry.path(), ec);  // an upload the relay did not finish
      continue;
    }
    if (!EndsWith(name, kRunSuffix)) continue;
    const std::string id = name.substr(0, name.size() - std::strlen(kRunSuffix));
    if (!ValidId(id) || id != Key(id) || !entry.is_regular_file(ec) || entry.is_symlink(ec)) {
      ++skipped;
      continue;
    }
    std::ifstream in(entry.path(), std::ios::binary);
    uint8_t h[kHeaderBytes];
    ParsedHeader ph;
    const uint64_t size = entry.file_size(ec);
    if (!in.read(reinterpret_cast<char*>(h), kHeaderBytes) || !ParseHeader(h, ph) ||
        size != kHeaderBytes + ph.bytes) {
      ++skipped;
      continue;
    }
    runs_[id] = Run{ph.owner, ph.bytes};
    stored_ += ph.bytes;
  }
  if (ec) {
    if (error) *error = "cannot read the folder " + folder_.string() + ": " + ec.message();
    return false;
  }
  if (skipped) Note(std::to_string(skipped) + " file(s) that are not whole runs left unread");
  Note(std::to_string(runs_.size()) + " run(s), " + std::to_string(stored_) + " bytes, in " + folder_.string());
  usable_ = true;
  return true;
}

Refusal ExplorationStore::CheckOwner(std::string_view id, const OwnerHash& owner) const {
  auto it = runs_.find(Key(id));
  return it != runs_.end() && !SameOwner(it->second.owner, owner) ? Refusal::NotOwner : Refusal::None;
}

size_t ExplorationStore::OwnedBy(const OwnerHash& owner, const std::string& besides) const {
  size_t n = 0;
  for (const auto& [key, run] : runs_)
    if (key != besides && SameOwner(run.owner, owner)) ++n;
  return n;
}

Refusal ExplorationStore::BeginUpload(uint64_t key, std::string_view id, const OwnerHash& owner,
                                      uint64_t leastBytes, uint64_t mostBytes, float x, float y) {
  DropUpload(key);
  if (!usable_) return Refusal::NoStore;
  if (!ValidId(id) || !std::isfinite(x) || !std::isfinite(y) || leastBytes == 0 || mostBytes < leastBytes)
    return Refusal::BadUpload;
  if (leastBytes > limits_.maxRunBytes) return Refusal::RunTooLarge;
  const uint64_t maxBytes = std::min(mostBytes, limits_.maxRunBytes);
  const std::string k = Key(id);
  if (CheckOwner(k, owner) != Refusal::None) return Refusal::NotOwner;
  const bool isNew = !runs_.count(k);
  if (isNew) {
    // Ids on their way in count as held: two uploads at once cannot pass a bound together.
    size_t owned = OwnedBy(owner, k), incoming = 0;
    for (const auto& [other, u] : uploads_)
      if (!runs_.count(u.id) && u.id != k) {
        ++incoming;
        if (SameOwner(u.owner, owner)) ++owned;
      }
    if (owned >= limits_.maxRunsPerOwner) return Refusal::OwnerFull;
    if (runs_.size() + incoming >= limits_.maxRuns) return Refusal::StoreFull;
  }
  if (stored_ + reserved_ + maxBytes > limits_.maxStoreBytes) return Refusal::StoreFull;
  Upload u;
  u.id = k;
  u.owner = owner;
  u.reserved = maxBytes;
  u.x = x;
  u.y = y;
  u.temp = folder_ / (k + kUploadInfix + std::to_string(key));
  ::unlink(u.temp.c_str());
  u.fd = ::open(u.temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (u.fd < 0) {
    Note("cannot start an upload: " + std::string(std::strerror(errno)));
    return Refusal::WriteFailed;
  }
  const auto h = Header(owner, x, y, 0);
  if (!WriteAll(u.fd, h.data(), h.size())) {
    ::close(u.fd);
    ::unlink(u.temp.c_str());
    return Refusal::WriteFailed;
  }
  reserved_ += u.reserved;
  uploads_[key] = std::move(u);
  return Refusal::None;
}

Refusal ExplorationStore::AppendUpload(uint64_t key, std::string_view bytes) {
  auto it = uploads_.find(key);
  if (it == uploads_.end()) return Refusal::BadUpload;
  Upload& u = it->second;
  if (u.written + bytes.size() > u.reserved) {
    DropUpload(key);
    return Refusal::RunTooLarge;
  }
  if (!WriteAll(u.fd, bytes.data(), bytes.size())) {
    Note("an upload could not be written: " + std::string(std::strerror(errno)));
    DropUpload(key);
    return Refusal::WriteFailed;
  }
  u.written += bytes.size();
  return Refusal::None;
}

Refusal ExplorationStore::CommitUpload(uint64_t key) {
  auto it = uploads_.find(key);
  if (it == uploads_.end()) return Refusal::BadUpload;
  Upload& u = it->second;
  if (u.written == 0) {
    DropUpload(key);
    return Refusal::BadUpload;
  }
  // The owner is asked again: another may have stored a run under the id meanwhile.
  if (CheckOwner(u.id, u.owner) != Refusal::None) {
    DropUpload(key);
    return Refusal::NotOwner;
  }
  const auto h = Header(u.owner, u.x, u.y, u.written);
  const bool whole = PWriteAll(u.fd, h.data(), h.size(), 0) && ::fsync(u.fd) == 0;
  const bool closed = ::close(u.fd) == 0;
  u.fd = -1;
  const fs::path target = RunPath(u.id);
  if (!whole || !closed || ::rename(u.temp.c_str(), target.c_str()) != 0) {
    Note("a run could not be written: " + std::string(std::strerror(errno)));
    DropUpload(key);
    return Refusal::WriteFailed;
  }
  SyncFolder(folder_);
  Run& run = runs_[u.id];
  stored_ = stored_ - run.bytes + u.written;
  run.owner = u.owner;
  run.bytes = u.written;
  reserved_ -= u.reserved;
  uploads_.erase(it);
  return Refusal::None;
}

void ExplorationStore::DropUpload(uint64_t key) {
  auto it = uploads_.find(key);
  if (it == uploads_.end()) return;
  if (it->second.fd >= 0) ::close(it->second.fd);
  ::unlink(it->second.temp.c_str());
  reserved_ -= it->second.reserved;
  uploads_.erase(it);
}

bool ExplorationStore::Load(std::string_view id, std::string& blob, float& x, float& y) const {
  const std::string k = Key(id);
  auto it = runs_.find(k);
  if (it == runs_.end() || it->second.bytes == 0) return false;
  const int fd = ::open(RunPath(k).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  uint8_t h[kHeaderBytes];
  ParsedHeader ph;
  std::string out;
  bool ok = ::read(fd, h, kHeaderBytes) == static_cast<ssize_t>(kHeaderBytes) && ParseHeader(h, ph) &&
            ph.bytes == it->second.bytes && SameOwner(ph.owner, it->second.owner);
  if (ok) {
    out.resize(ph.bytes);
    size_t got = 0;
    while (got < out.size()) {
      const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    ok = got == out.size();
  }
  ::close(fd);
  if (!ok) {
    Note("a stored run could not be read whole");
    return false;
  }
  blob = std::move(out);
  x = ph.x;
  y = ph.y;
  return true;
}

bool ExplorationStore::Clear(std::string_view id, const OwnerHash& owner) {
  const std::string k = Key(id);
  auto it = runs_.find(k);
  if (it == runs_.end() || !SameOwner(it->second.owner, owner)) return false;
  // A header without a run: the id stays its owner's.
  const fs::path temp = folder_ / (k + kUploadInfix + "clear");
  const auto h = Header(owner, 0, 0, 0);
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  bool ok = fd >= 0 && WriteAll(fd, h.data(), h.size()) && ::fsync(fd) == 0;
  if (fd >= 0) ok = ::close(fd) == 0 && ok;
  if (!ok || ::rename(temp.c_str(), RunPath(k).c_str()) != 0) {
    Note("a run could not be cleared: " + std::string(std::strerror(errno)));
    ::unlink(temp.c_str());
    return false;
  }
  SyncFolder(folder_);
  stored_ -= it->second.bytes;
  it->second.bytes = 0;
  return true;
}
