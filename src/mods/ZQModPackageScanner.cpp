/*
 * Inspects a mod ZIP and reports what it holds without unpacking it to disk. Scan walks the
 * entries once, rejecting the package at the first bad path, special or encrypted entry or
 * exceeded limit, while it collects file names, the preferred mod.json and hints taken from names.
 * After the walk it parses the manifest and settles id and name, and Classify turns the flags into
 * format, compatibility and warnings. TryScan opens the file and turns exceptions into a message;
 * the path overload of Scan turns that message back into an exception.
 */
#include "mods/ZQModPackageScanner.h"

#include <filesystem>

#include "core/Language.h"
#include "engine/core/TextUtil.h"
#include "engine/io/Zip.h"
#include "mods/ZQLanguagePackAdapter.h"
#include "mods/ZQModRuntimeRequirements.h"

namespace {

bool Contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// Describes an entry; throws on entries that are not plain files or folders.
eng::ZipEntryInfo Describe(const eng::ZipArchive& a, uint64_t i) {
  eng::ZipEntryInfo info;
  std::string err;
  if (!a.Entry(i, info, &err)) throw ZQInvalidData("ZIP entry " + std::to_string(i) + ": " + err);
  return info;
}

}  // namespace

// Turns "\Pack\mod.json" into "Pack/mod.json". Leading separators are lost here, so a check for
// them has to look at the raw path.
std::string ZQModPackageScanner::NormalizeEntry(const std::string& path) {
  if (path.empty()) return {};
  std::string p = path;
  for (char& c : p)
    if (c == '\\') c = '/';
  size_t i = 0;
  while (i < p.size() && p[i] == '/') ++i;
  return p.substr(i);
}

// A path ending in a slash gives an empty name, which is how Scan recognises folder entries.
std::string ZQModPackageScanner::FileName(const std::string& normalized) {
  auto slash = normalized.find_last_of('/');
  return slash == std::string::npos ? normalized : normalized.substr(slash + 1);
}

void ZQModPackageScanner::ValidateEntryPath(const std::string& path) {
  if (path.empty()) return;
  std::string p = NormalizeEntry(path);
  // The first character is tested on the raw path because p has already lost its leading slashes.
  // Refusing ':' also rules out drive prefixes such as "C:".
  bool unsafe = path[0] == '/' || path[0] == '\\' || p.find(':') != std::string::npos ||
                p.find('\0') != std::string::npos;
  // Component by component: no "..", and no component that is only dots and spaces
  // (which some file systems fold into ".."); a control character never names a file.
  size_t start = 0;
  while (!unsafe && start <= p.size()) {
    size_t end = p.find('/', start);
    if (end == std::string::npos) end = p.size();
    std::string c = p.substr(start, end - start);
    if (c == "..") unsafe = true;
    // "a/.. /b" splits into "a", ".. " and "b", and the middle part is refused here although it is
    // not equal to "..". Names such as ".config" pass, and so do the empty parts of "a//b".
    if (!c.empty() && c.find_first_not_of(". ") == std::string::npos) unsafe = true;
    // The bytes are read as unsigned because UTF-8 bytes above 0x7f could be negative as plain
    // char and would then count as control characters.
    for (unsigned char ch : c)
      if (ch < 0x20 || ch == 0x7f) unsafe = true;
    start = end + 1;
  }
  if (unsafe) throw ZQInvalidData("Unsafe ZIP path: " + path);
}

// Keeps the trailing slash: "Pack/mod.json" gives "Pack/", and a top-level "mod.json" gives an
// empty root.
std::string ZQModPackageScanner::RootOf(const std::string& manifestPath) {
  if (manifestPath.empty()) return {};
  std::string p = NormalizeEntry(manifestPath);
  auto slash = p.find_last_of('/');
  return slash == std::string::npos ? std::string() : p.substr(0, slash + 1);
}

ZQModPackageScan ZQModPackageScanner::Scan(const eng::ZipArchive* archive, const std::string& sourceZip) {
  if (!archive) throw std::invalid_argument("archive");
  ZQModPackageScan scan;
  scan.sourceZip = sourceZip;
  std::string manifestText;
  bool manifestRead = false;
  int count = 0;
  int64_t total = 0, largest = 0;
  const uint64_t n = archive->EntryCount();
  for (uint64_t i = 0; i < n; ++i) {
    eng::ZipEntryInfo info = Describe(*archive, i);
    std::string p = NormalizeEntry(info.name);
    // Folders drop out before the file count. A symlink whose name ends in a slash must not leave
    // here too, so it goes on to be refused below.
    if (FileName(p).empty() && !info.isSymlink) continue;  // a folder entry
    ValidateEntryPath(info.name);
    if (info.isSymlink || info.isOtherSpecial || info.isDirectory)
      throw ZQInvalidData("Unsafe ZIP entry (not a regular file): " + info.name);
    if (info.encrypted) throw ZQInvalidData("Encrypted ZIP entry: " + info.name);
    // Tested before the increment, so a package with exactly MaxFiles files is accepted.
    if (count >= MaxFiles)
      throw ZQInvalidData("ZIP 파일 수가 " + std::to_string(MaxFiles) + "개를 초과합니다.");
    ++count;
    // A plain cast of a huge unsigned size could turn negative and pass the limit below; clamped
    // to INT64_MAX it is refused.
    int64_t size = info.size > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(info.size);
    if (size > MaxSingleFileBytes) throw ZQInvalidData("단일 파일이 48MB 제한을 초과합니다: " + p);
    total += size;
    if (total > MaxTotalBytes) throw ZQInvalidData("ZIP 압축 해제 크기가 256MB 제한을 초과합니다.");
    largest = std::max(largest, size);
    scan.files.push_back(p);

    std::string file = FileName(p);
    std::string lowerFile = eng::ToLower(file);
    // The shortest path wins, whatever the entry order: "Pack/mod.json" (13 characters) replaces
    // "Pack/extra/mod.json" (19). On equal length the first one stays.
    if (lowerFile == "mod.json" && (!manifestRead || p.size() < scan.manifestPath.size())) {
      std::string text, err;
      if (!archive->Read(i, ZQModManifest::kMaxBytes, text, &err)) {
        // An unreadable mod.json is only a warning. It still sets the manifest path, and with it
        // the package root, but its empty text skips parsing.
        scan.warnings.push_back("mod.json을 읽지 못했습니다: " + err);
        text.clear();
      }
      manifestText = std::move(text);
      scan.manifestPath = p;
      manifestRead = true;
    }
    // The name is tested first, with its five-character ".json" ending cut off ("fr.json" gives
    // "fr"), so that only likely files are read. One that then fails to read or parse is passed
    // over without a warning.
    if (eng::EndsWith(lowerFile, ".json") && lowerFile != "mod.json" && size <= MaxLanguageFileBytes &&
        ZQLanguagePackAdapter::ValidCode(file.substr(0, file.size() - 5))) {
      std::string text;
      Language lang;
      if (archive->Read(i, MaxLanguageFileBytes, text, nullptr) && ZQLanguagePackAdapter::TryRead(text, lang)) {
        scan.isLanguagePack = true;
        ++scan.languageCount;
      }
    }
    std::string lp = eng::ToLower(p);
    if (eng::EndsWith(lp, ".dll")) {
      scan.hasManagedDll = true;
      if (Contains(lp, "steam_api") || Contains(lp, "steamworks")) scan.hasSteam = true;
      // Matched against the whole path, so a .dll inside a folder named "x64" counts as well.
      if (Contains(lp, "x86") || Contains(lp, "x64") || Contains(lp, "win32") || Contains(lp, "win64"))
        scan.hasNativeDll = true;
    }
    if (Contains(lp, "steam_api64.dll") || Contains(lp, "steam_api.dll") || Contains(lp, "steamworks.net"))
      scan.hasSteam = true;
    if (Contains(lp, "changeskin") || (Contains(lp, "resources/") && Contains(lp, "/body/"))) scan.isChangeSkin = true;
    if (Contains(lp, "bark") || Contains(lp, "recipes/") || Contains(lp, "items/")) scan.isBark = true;
    if (Contains(lp, "structure")) scan.isCustomStructures = true;
  }
  scan.fileCount = count;
  scan.totalUncompressedBytes = total;
  scan.largestFileBytes = largest;
  scan.hasModJson = manifestRead;
  scan.packageRoot = scan.rootPrefix = RootOf(scan.manifestPath);
  // Parsing waits until the walk is over because a later entry may have replaced the text. A
  // malformed manifest adds a warning and leaves scan.manifest unset, so the ZIP's file name
  // supplies id and name.
  if (!eng::Trim(manifestText).empty()) {
    try {
      scan.manifest = ZQModManifest::Parse(manifestText);
    } catch (const std::exception& e) {
      scan.warnings.push_back(std::string("mod.json을 읽지 못했습니다: ") + e.what());
    }
  }
  std::string base = "mod";
  // Only the last extension is cut: "Cool.Pack.zip" gives "Cool.Pack".
  if (!sourceZip.empty()) base = std::filesystem::path(sourceZip).stem().string();
  const ZQModManifest* m = scan.manifest ? &*scan.manifest : nullptr;
  scan.id = m && !m->id.empty() ? m->id : base;
  scan.name = m && !m->name.empty() ? m->name : base;
  scan.version = m ? m->version : std::string();
  // Runs on the final id, so it also catches a ZIP without a manifest that is named
  // "zq.builtin.x.zip". Case does not matter.
  if (eng::StartsWith(eng::ToLower(scan.id), "zq.builtin.")) throw ZQInvalidData("Reserved built-in mod ID.");
  Classify(scan);
  return scan;
}

// Needs the flags and scan.name already set. A type given in the manifest beats the guesses, which
// are tried in a fixed order because several flags can be set at once; a match in
// ZQModRuntimeRequirements then overrides both.
void ZQModPackageScanner::Classify(ZQModPackageScan& scan) {
  if (scan.manifest && !scan.manifest->type.empty()) scan.format = scan.manifest->type;
  else if (scan.isLanguagePack) scan.format = "LanguagePack";
  else if (scan.isChangeSkin) scan.format = "ChangeSkin";
  else if (scan.isBark) scan.format = "Bark/Data";
  else if (scan.isCustomStructures) scan.format = "CustomStructures";
  else if (scan.hasManagedDll) scan.format = "LegacyBepInEx";
  else scan.format = "DataPack";
  scan.dataOnly = !scan.hasManagedDll;
  // Must come before the hasManagedDll test: hasNativeDll is only set together with that flag, so
  // the other order would never reach this branch for native libraries.
  if (scan.hasSteam || scan.hasNativeDll) {
    scan.compatibility = "PC 전용/부분 호환";
    scan.warning = "Steam/Windows 네이티브 코드는 Android에서 실행하지 않습니다.";
    scan.warnings.push_back(scan.warning);
  } else if (scan.hasManagedDll) {
    scan.compatibility = "모바일 어댑터/데이터만";
    scan.warning = "관리형 PC DLL은 직접 실행하지 않고 알려진 데이터/리소스만 사용합니다.";
    scan.warnings.push_back(scan.warning);
  } else {
    scan.compatibility = "데이터 직접 호환";
    scan.warning.clear();
  }
  scan.supported = true;
  std::string name, warning;
  // Replaces the name, format, compatibility and warning chosen above but keeps the id. Earlier
  // entries in scan.warnings stay, and the new one is appended.
  if (ZQModRuntimeRequirements::TryDescribe(scan.files, name, warning)) {
    scan.isChangeSkin = false;
    scan.supported = false;
    scan.requiresRuntimeAdapter = true;
    scan.format = "RuntimeAdapterRequired";
    scan.name = name;
    scan.compatibility = "모바일 이식 필요 / Mobile port required";
    scan.warning = warning;
    scan.warnings.push_back(warning);
  }
}

bool ZQModPackageScanner::TryScan(const std::string& zipPath, std::unique_ptr<ZQModPackageScan>& scan,
                                  std::string& message) {
  scan.reset();
  message.clear();
  std::error_code ec;
  // With the error_code overload a file system error yields false instead of throwing, so it ends
  // in the same "not found" message.
  if (zipPath.empty() || !std::filesystem::is_regular_file(zipPath, ec)) {
    message = "ZIP 파일을 찾을 수 없습니다.";
    return false;
  }
  try {
    std::string err;
    auto archive = eng::ZipArchive::Open(zipPath, &err);
    if (!archive) throw ZQInvalidData(err);
    scan = std::make_unique<ZQModPackageScan>(Scan(archive.get(), zipPath));
    return true;
  } catch (const std::exception& e) {
    // Keeps the promise to callers that scan is set only when true is returned.
    scan.reset();
    message = std::string("모드 ZIP 검사 실패: ") + e.what();
    return false;
  }
}

ZQModPackageScan ZQModPackageScanner::Scan(const std::string& zipPath) {
  std::unique_ptr<ZQModPackageScan> scan;
  std::string message;
  if (!TryScan(zipPath, scan, message)) throw ZQInvalidData(message);
  return std::move(*scan);
}
