#pragma once
// Files under the persistent data folder. Every path that includes a name from
// outside goes through SafeJoin, which refuses "..", absolute paths, drive
// prefixes, backslashes, NULs and existing symlinks on the way.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

namespace fs = std::filesystem;

class Files {
 public:
  // The persistent data folder (set by the app or a test; created on demand).
  static const fs::path& DataDir();
  static void SetDataDir(const fs::path& dir);
  // Folder of the shipped read-only data (data/ of the source tree by default).
  static const fs::path& AssetsDir();
  static void SetAssetsDir(const fs::path& dir);

  // Joins `relative` (components separated by '/') under `base`; nullopt if any
  // component is unsafe or an existing component is a symlink.
  static std::optional<fs::path> SafeJoin(const fs::path& base, std::string_view relative);
  // True if `name` is one safe file-name component.
  static bool IsSafeComponent(std::string_view name);

  // Whole-file read; nullopt if missing, unreadable, not a regular file (a
  // FIFO or device is never waited on) or larger than maxBytes.
  static std::optional<std::string> ReadText(const fs::path& p, uint64_t maxBytes = 64u << 20);
  // Plain write (creates parent folders). Returns false on failure.
  static bool WriteText(const fs::path& p, std::string_view text);
  // Temporary file, flush to disk, rename over the target, flush the folder.
  // Temporaries of the same target left by an interrupted earlier write are
  // removed first.
  static bool WriteAtomic(const fs::path& p, std::string_view bytes);
  // Appends to a file, creating it; refuses a path whose last component is a
  // symlink, so a planted link never redirects the write, and anything that is
  // not a regular file (a FIFO there would block the game).
  static bool AppendNoFollow(const fs::path& p, std::string_view bytes);
  // Moves a file that cannot be used out of the way as "<name>.corrupt" (a
  // rename: the content is never copied, a symlink moves as the link itself).
  // Earlier copies are kept as "<name>.corrupt.1" … ".7", the oldest dropped.
  // Returns the new path, or nullopt when nothing was there or the rename failed.
  static std::optional<fs::path> SetAside(const fs::path& p);
  // Writes `bytes` as the newest set-aside copy of `p` (the parts of a file
  // that could not be used), keeping earlier copies as SetAside does.
  static std::optional<fs::path> WriteAside(const fs::path& p, std::string_view bytes);
  // Removes temporaries of atomic writes under `dir` whose process is gone (or
  // that are old); returns how many. Run once at start on the data folder.
  static int RemoveStaleTemporaries(const fs::path& dir);
  // True when something (a file, folder or link, even a dangling one) is there.
  static bool Present(const fs::path& p);
  static bool Exists(const fs::path& p);
  static bool CreateDirectories(const fs::path& p);
  // Names (not paths) of the entries of a folder, sorted; empty if missing.
  static std::vector<std::string> List(const fs::path& dir, bool filesOnly = false);

  // Test hook: when set, WriteAtomic "crashes" after writing the temporary file
  // (returns false without renaming), as a power loss would.
  static void SimulateCrashBeforeRename(bool on);
};

}  // namespace eng
