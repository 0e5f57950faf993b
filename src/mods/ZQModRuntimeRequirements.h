#pragma once
// The mobile-port test: a package or folder holding a PC program library
// (other than the skin loader's) cannot run here and stays off.
#include <string>
#include <vector>

class ZQModRuntimeRequirements {
 public:
  static constexpr const char* kName = "PC runtime mod";
  static const std::string& PortWarning();
  static bool TryDescribe(const std::vector<std::string>& files, std::string& name, std::string& warning);
  static bool TryDescribeDirectory(const std::string& folder, std::string& name, std::string& warning);
  // Every file below the folder, all levels (symlinks are not followed).
  static std::vector<std::string> FilesBelow(const std::string& folder);
};
