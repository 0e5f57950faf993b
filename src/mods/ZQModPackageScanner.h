#pragma once
// Walks a mod package before anything is written: enforces the entry-count,
// entry-size, total-size and entry-path rules, finds the manifest, recognises
// language files and known PC-mod layouts, and classifies the package.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "mods/ZQModPackageScan.h"

namespace eng {
class ZipArchive;
}

// A package that breaks a rule.
struct ZQInvalidData : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class ZQModPackageScanner {
 public:
  static constexpr int MaxFiles = 5000;
  static constexpr int64_t MaxSingleFileBytes = 50331648;
  static constexpr int64_t MaxTotalBytes = 268435456;
  static constexpr int64_t MaxLanguageFileBytes = 4194304;

  static bool TryScan(const std::string& zipPath, std::unique_ptr<ZQModPackageScan>& scan, std::string& message);
  static ZQModPackageScan Scan(const std::string& zipPath);
  // Throws std::invalid_argument for a null archive, ZQInvalidData for every rule.
  static ZQModPackageScan Scan(const eng::ZipArchive* archive, const std::string& sourceZip);
  static std::string NormalizeEntry(const std::string& path);
  // Throws ZQInvalidData("Unsafe ZIP path: " + path) for a path that could leave its folder.
  static void ValidateEntryPath(const std::string& path);
  static std::string RootOf(const std::string& manifestPath);
  static void Classify(ZQModPackageScan& scan);
  // File name of a normalised entry path ("" for a folder entry).
  static std::string FileName(const std::string& normalized);
};
