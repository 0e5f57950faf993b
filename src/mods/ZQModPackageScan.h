/*
 * Plain record that ZQModPackageScanner::Scan fills while walking a ZIP's entries and Classify
 * completes with the format, compatibility and warning texts.
 */
#pragma once
// The result of scanning one mod package.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "mods/ZQModManifest.h"

struct ZQModPackageScan {
  std::string sourceZip;
  std::string packageRoot;
  std::string rootPrefix;
  std::string manifestPath;
  std::optional<ZQModManifest> manifest;
  std::string id, name, version, format, compatibility, warning;
  bool supported = true;
  bool requiresRuntimeAdapter = false;
  bool dataOnly = false;
  // Set for every entry whose name ends in .dll, native libraries included, since only the name is
  // examined.
  bool hasManagedDll = false;
  bool hasNativeDll = false;
  bool hasSteam = false;
  bool hasModJson = false;
  bool isLanguagePack = false;
  int languageCount = 0;
  bool isChangeSkin = false;
  bool isBark = false;
  bool isCustomStructures = false;
  int fileCount = 0;
  int64_t totalUncompressedBytes = 0;
  int64_t largestFileBytes = 0;
  std::vector<std::string> files;
  std::vector<std::string> warnings;
};
