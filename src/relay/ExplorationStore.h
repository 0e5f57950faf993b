#pragma once
// The exploration runs the relay keeps, one file per player id under its data
// folder, so that a restart loses none. An id belongs to the owner whose run was
// stored under it first: the owner is known by the hash of the secret its game
// holds (the secret itself is never kept). Uploads stream into a temporary file
// beside the run and replace it by a rename once whole, so that a crash or a
// full disk leaves the stored run as it was. Bounds: bytes of one run, ids of
// one owner, runs and bytes in all (uploads under way count against the bytes).
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

struct ExplorationLimits {
  uint64_t maxRunBytes = 1u << 20;      // one stored run
  size_t maxRunsPerOwner = 4;           // ids one owner may hold
  size_t maxRuns = 1024;                // runs in all
  uint64_t maxStoreBytes = 256u << 20;  // bytes of runs in all, uploads under way included
};

class ExplorationStore {
 public:
  using OwnerHash = std::array<uint8_t, 32>;
  enum class Refusal { None, NotOwner, RunTooLarge, OwnerFull, StoreFull, NoStore, WriteFailed, BadUpload };
  // The word the relay sends with a refusal ("EXPSAVEREFUSED").
  static const char* Code(Refusal r);
  static const char* Describe(Refusal r);
  // A player id that may name a file: 1 to 64 of A-Z, a-z, 0-9, '-' and '_'.
  static bool ValidId(std::string_view id);
  // Ids differ in more than case only: a folder on a case-folding disk keeps them apart.
  static std::string Key(std::string_view id);
  // The owner of a secret (SHA-256 of it).
  static OwnerHash HashOwner(std::string_view secret);

  // An empty folder keeps nothing: every upload is refused with NoStore.
  ExplorationStore(std::filesystem::path folder, ExplorationLimits limits,
                   std::function<void(const std::string&)> log = {});
  ~ExplorationStore();
  ExplorationStore(const ExplorationStore&) = delete;
  ExplorationStore& operator=(const ExplorationStore&) = delete;

  // Makes the folder and reads the runs in it; false (with a reason) when it cannot be used.
  bool Open(std::string* error = nullptr);
  bool Usable() const { return usable_; }

  // NotOwner when another owner's run is stored under the id.
  Refusal CheckOwner(std::string_view id, const OwnerHash& owner) const;
  // An upload of `leastBytes` to `mostBytes` for `id` (what its chunk count
  // allows), under the caller's `key` (one at a time per key; a new one drops
  // the earlier). Up to `mostBytes` (at most a run's bound) are reserved against
  // the bounds until it is committed or dropped.
  Refusal BeginUpload(uint64_t key, std::string_view id, const OwnerHash& owner, uint64_t leastBytes,
                      uint64_t mostBytes, float x, float y);
  Refusal AppendUpload(uint64_t key, std::string_view bytes);
  // Replaces the stored run with the upload, or keeps the stored run when that fails.
  Refusal CommitUpload(uint64_t key);
  void DropUpload(uint64_t key);

  // The stored run of an id: false when there is none (or it was cleared) or its file cannot be read whole.
  bool Load(std::string_view id, std::string& blob, float& x, float& y) const;
  // Forgets the run; the id stays its owner's. Only the owner may.
  bool Clear(std::string_view id, const OwnerHash& owner);

  size_t Runs() const { return runs_.size(); }
  uint64_t StoredBytes() const { return stored_; }
  uint64_t ReservedBytes() const { return reserved_; }
  const std::filesystem::path& Folder() const { return folder_; }

 private:
  struct Run {
    OwnerHash owner{};
    uint64_t bytes = 0;  // the blob's
  };
  struct Upload {
    std::string id;  // the key form
    OwnerHash owner{};
    uint64_t reserved = 0, written = 0;
    float x = 0, y = 0;
    int fd = -1;
    std::filesystem::path temp;
  };
  std::filesystem::path RunPath(const std::string& key) const;
  size_t OwnedBy(const OwnerHash& owner, const std::string& besides) const;
  void Note(const std::string& line) const;

  std::filesystem::path folder_;
  ExplorationLimits limits_;
  std::function<void(const std::string&)> log_;
  bool usable_ = false;
  std::map<std::string, Run> runs_;  // by key
  std::map<uint64_t, Upload> uploads_;
  uint64_t stored_ = 0, reserved_ = 0;
};
