#pragma once
// One listed mod and its dependency records.
#include <string>
#include <vector>

struct ZQModDependency {
  std::string id, modId, version, minVersion, requiredVersion, minimumVersion, name;
  bool optional = false;
  bool required = true;
};

struct ZQModDependencyList : std::vector<ZQModDependency> {
  int Length() const { return static_cast<int>(size()); }
};

struct ZQInstalledMod {
  std::string id, name, version, path, installPath, format, compatibility, warning;
  bool enabled = true;
  bool builtIn = false;
  bool requiresRuntimeAdapter = false;
  // Its manifest or a language file is damaged; warning says which. Without a
  // usable manifest (format "Broken") the mod is off and cannot be switched on;
  // with a bad language file its other packs still work.
  bool broken = false;
  std::string adapter;
  ZQModDependencyList dependencies;
  int itemCount = 0, liquidCount = 0, recipeCount = 0;

  // The folder removal and the skin adapter use.
  const std::string& folder() const { return installPath.empty() ? path : installPath; }
};
