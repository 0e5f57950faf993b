/*
 * Installs a mod ZIP into a folder of its own under the mods root. Install opens the archive once,
 * has it scanned, claims a new folder and hands all three to Unpack, which checks each entry again
 * and writes it through MakeFolders and WriteEntry. These helpers report trouble by throwing; the
 * longer Install catches it, turns it into the message and removes the folder it made.
 */
#include "mods/ZQModInstaller.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/core/Files.h"
#include "engine/core/TextUtil.h"
#include "engine/io/Zip.h"
#include "mods/ZQModManager.h"
#include "mods/ZQModPackageScanner.h"

namespace fs = std::filesystem;

namespace {

struct InstallError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Empty parts are dropped: "a//b/" gives "a" and "b". A part ".." is kept as it stands, for Unpack
// to check.
std::vector<std::string> Components(const std::string& rel) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= rel.size()) {
    size_t end = rel.find('/', start);
    if (end == std::string::npos) end = rel.size();
    if (end > start) out.push_back(rel.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

// Creates (or walks) the folders of `parts` below `base`; every existing
// component must be a real folder, never a link.
fs::path MakeFolders(const fs::path& base, const std::vector<std::string>& parts, size_t count) {
  fs::path cur = base;
  // Goes one level at a time, because a single call for the whole path would walk through a link
  // in the middle of it.
  for (size_t i = 0; i < count; ++i) {
    cur /= parts[i];
    std::error_code ec;
    auto st = fs::symlink_status(cur, ec);
    if (st.type() == fs::file_type::not_found) {
      // EEXIST is let through since something may have appeared after the check; the status is
      // then read again and must be a real folder.
      if (::mkdir(cur.c_str(), 0755) != 0 && errno != EEXIST)
        throw InstallError("cannot create folder " + cur.string() + ": " + std::strerror(errno));
      st = fs::symlink_status(cur, ec);
    }
    if (st.type() != fs::file_type::directory) throw InstallError("not a folder: " + cur.string());
  }
  return cur;
}

// Writes one entry into a new regular file; never follows a link at the target.
void WriteEntry(const eng::ZipArchive& archive, uint64_t index, uint64_t declared, const fs::path& target,
                int64_t& totalWritten) {
  std::error_code ec;
  auto st = fs::symlink_status(target, ec);
  // An archive may hold the same path twice; the later entry then replaces the earlier file.
  // Unlinking a link removes the link, not its target.
  if (st.type() == fs::file_type::regular || st.type() == fs::file_type::symlink) {
    if (::unlink(target.c_str()) != 0) throw InstallError("cannot replace " + target.string());
  } else if (st.type() != fs::file_type::not_found) {
    throw InstallError("not a file: " + target.string());
  }
  int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) throw InstallError("cannot create " + target.string() + ": " + std::strerror(errno));
  uint64_t produced = 0;
  std::string err;
  bool ok = archive.Stream(index, declared, [&](const char* d, size_t n) {
    // Counted over all entries and before writing, so the block that would pass MaxTotalBytes does
    // not reach the disk, whatever sizes the archive declares.
    totalWritten += static_cast<int64_t>(n);
    if (totalWritten > ZQModPackageScanner::MaxTotalBytes) {
      err = "ZIP 압축 해제 크기가 256MB 제한을 초과합니다.";
      return false;
    }
    // write may take only part of a block: if 3000 of 8000 bytes go out, d moves on by 3000 and
    // the loop writes the other 5000.
    while (n > 0) {
      ssize_t w = ::write(fd, d, n);
      if (w < 0) {
        if (errno == EINTR) continue;
        err = std::string("write failed: ") + std::strerror(errno);
        return false;
      }
      d += w;
      n -= static_cast<size_t>(w);
    }
    return true;
  }, &produced, &err);
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = "write failed";
  }
  if (!ok) throw InstallError(err.empty() ? "read failed" : err);
  if (produced != declared)
    throw InstallError("entry size does not match the archive: " + target.filename().string());
}

}  // namespace

std::string ZQModInstaller::Safe(const std::string& value) {
  if (value.empty()) return "mod";
  std::string out;
  // Bytes from 0x80 up are kept, so UTF-8 names survive. "a:b" becomes "a_b". A name that is blank
  // or made only of dots after trimming becomes "mod", as ".." would point outside the root.
  for (unsigned char c : value) {
    bool forbidden = c < 0x20 || c == 0x7f || std::strchr("<>:\"/\\|?*", c) != nullptr;
    out += forbidden ? '_' : static_cast<char>(c);
  }
  out = eng::Trim(out);
  if (out.empty() || out.find_first_not_of('.') == std::string::npos) return "mod";
  return out;
}

std::string ZQModInstaller::StripRoot(const std::string& path, const std::string& rootIn) {
  std::string p = ZQModPackageScanner::NormalizeEntry(path);
  std::string root = ZQModPackageScanner::NormalizeEntry(rootIn);
  if (!root.empty() && root.back() != '/') root += '/';
  // Case is ignored, and the added slash keeps a similar name from matching: root "Pack" turns
  // "pack/a.png" into "a.png" but leaves "Packs/a.png" alone.
  if (!root.empty() && p.size() >= root.size() && eng::EqualsIgnoreCase(std::string_view(p).substr(0, root.size()), root))
    return p.substr(root.size());
  return p;
}

void ZQModInstaller::Unpack(const eng::ZipArchive& archive, const ZQModPackageScan& scan,
                            const std::string& destination) {
  int64_t totalWritten = 0;
  int written = 0;
  const uint64_t n = archive.EntryCount();
  for (uint64_t i = 0; i < n; ++i) {
    eng::ZipEntryInfo info;
    std::string err;
    if (!archive.Entry(i, info, &err)) throw InstallError(err);
    std::string p = ZQModPackageScanner::NormalizeEntry(info.name);
    // Folder entries are skipped; folders are made only as files need them, so an empty folder in
    // the archive is not created.
    if (ZQModPackageScanner::FileName(p).empty() && !info.isSymlink) continue;
    ZQModPackageScanner::ValidateEntryPath(info.name);
    if (info.isSymlink || info.isOtherSpecial || info.isDirectory)
      throw InstallError("Unsafe ZIP entry (not a regular file): " + info.name);
    if (++written > ZQModPackageScanner::MaxFiles)
      throw InstallError("ZIP 파일 수가 " + std::to_string(ZQModPackageScanner::MaxFiles) + "개를 초과합니다.");
    if (info.size > static_cast<uint64_t>(ZQModPackageScanner::MaxSingleFileBytes))
      throw InstallError("단일 파일이 48MB 제한을 초과합니다: " + p);
    std::string rel = StripRoot(p, scan.rootPrefix);
    if (rel.empty()) continue;
    auto parts = Components(rel);
    for (const auto& c : parts)
      if (!eng::Files::IsSafeComponent(c)) throw InstallError("Unsafe ZIP path: " + p);
    if (parts.empty()) continue;
    fs::path folder = MakeFolders(destination, parts, parts.size() - 1);
    fs::path target = folder / parts.back();
    std::string full = fs::absolute(target).lexically_normal().string();
    std::string root = fs::absolute(destination).lexically_normal().string();
    // The slash makes this a test for being below the folder: without it "/m/Foo2/x" would count
    // as inside "/m/Foo".
    if (root.back() != '/') root += '/';
    if (full.size() <= root.size() || !eng::EqualsIgnoreCase(std::string_view(full).substr(0, root.size()), root))
      throw InstallError("Unsafe ZIP path: " + p);
    WriteEntry(archive, i, info.size, target, totalWritten);
  }
  fs::path manifestPath = fs::path(destination) / "mod.json";
  std::error_code ec;
  // A package without a mod.json at its root gets one written from the scan, with empty fields
  // filled from the scan's own values, so ReadInstalled can take the id and name from it.
  if (!fs::exists(fs::symlink_status(manifestPath, ec))) {
    ZQModManifest m = scan.manifest ? *scan.manifest : ZQModManifest();
    if (m.id.empty()) m.id = scan.id;
    if (m.name.empty()) m.name = scan.name;
    if (m.version.empty()) m.version = scan.version;
    if (m.type.empty()) m.type = scan.format;
    if (!eng::Files::WriteAtomic(manifestPath, m.ToJson())) throw InstallError("cannot write mod.json");
  }
}

bool ZQModInstaller::Install(const std::string& zipPath, std::string& installedPath, std::string& message) {
  return Install(zipPath, nullptr, installedPath, message);
}

bool ZQModInstaller::Install(const std::string& zipPath, const ZQModPackageScan* given, std::string& installedPath,
                             std::string& message) {
  installedPath.clear();
  message.clear();
  std::error_code ec;
  if (zipPath.empty() || !fs::is_regular_file(zipPath, ec)) {
    message = "ZIP 파일을 찾을 수 없습니다.";
    return false;
  }
  std::string err;
  auto archive = eng::ZipArchive::Open(zipPath, &err);
  if (!archive) {
    message = "모드 ZIP 검사 실패: " + err;
    return false;
  }
  ZQModPackageScan scan;
  try {
    scan = ZQModPackageScanner::Scan(archive.get(), zipPath);
  } catch (const std::exception& e) {
    message = std::string("모드 ZIP 검사 실패: ") + e.what();
    return false;
  }
  std::string created;
  try {
    // Only the id and the root prefix are compared with the earlier scan; the new scan is the one
    // used for unpacking.
    if (given && (given->id != scan.id || given->rootPrefix != scan.rootPrefix))
      throw InstallError("the package changed since it was scanned");
    fs::path root = ZQModManager::Root();
    auto rootStatus = fs::symlink_status(root, ec);
    if (rootStatus.type() == fs::file_type::not_found) fs::create_directories(root);
    else if (rootStatus.type() != fs::file_type::directory) throw InstallError("the mods folder is not a folder");
    std::string base = Safe(scan.id.empty() ? fs::path(zipPath).stem().string() : scan.id);
    fs::path dest = root / base;
    // mkdir both tests and claims the name, so an existing folder is not reused: with "Foo" taken,
    // the next tries are "Foo_2" and "Foo_3".
    for (int n = 2;; ++n) {
      if (::mkdir(dest.c_str(), 0755) == 0) break;
      if (errno != EEXIST) throw InstallError("cannot create " + dest.string() + ": " + std::strerror(errno));
      dest = root / (base + "_" + std::to_string(n));
    }
    // Set only after mkdir succeeded, so the cleanup below removes a folder made by this call and
    // not an older mod.
    created = dest.string();
    installedPath = created;
    Unpack(*archive, scan, created);
    message = "모드 ZIP을 설치했습니다: " + scan.name;
    return true;
  } catch (const std::exception& e) {
    message = std::string("모드 설치 실패: ") + e.what();
    if (!created.empty()) fs::remove_all(created, ec);
    installedPath.clear();
    return false;
  }
}
