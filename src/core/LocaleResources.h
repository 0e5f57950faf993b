#pragma once
// The shipped text resources of the localization store, under data/lang/ of
// the assets folder: a resource path "Lang101/EN" is the file
// data/lang/Lang101/EN.json. A few resource names the start-up code asks for
// are aliases of the same files, so each text is written once.
#include <optional>
#include <string>
#include <vector>

class LocaleResources {
 public:
  // Text of a resource, or nothing when it does not exist.
  static std::optional<std::string> Text(const std::string& resourcePath);
  static bool Exists(const std::string& resourcePath);
  // Resource names (without extension) directly in a resource folder, sorted.
  static std::vector<std::string> List(const std::string& folder);
};

// The language folder "Lang" under the data folder, and making sure it exists
// (with the data paths' one-time clean-up of legacy language files).
class LocaleFolder {
 public:
  static std::string Path();
  static void Ensure();
};
