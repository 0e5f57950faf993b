#pragma once
// The folders and the save file that several subsystems share under the
// persistent data folder, created once per process (with a one-time
// clean-up of language files of an older format).
#include <string>

class ZQPlatformPaths {
 public:
  static constexpr const char* BundledLanguageVersion = "zq-1.0.1-lang101-v1";
  static constexpr const char* kLanguageFolder = "Lang";
  static constexpr const char* kCustomMusicFolder = "custommusic";
  static constexpr const char* kSaveFile = "save.sv";
  static constexpr const char* kVersionMarker = ".zq_locale_version";

  static std::string LanguageDirectory();
  static std::string CustomMusicDirectory();
  static std::string SaveFilePath();

  // Once per process; every file error is swallowed.
  static void EnsureDirectories();
  // Deletes one language file whose "pauseQuotes" value is an array.
  static void RemoveLegacyLanguage(const std::string& path);

  static bool ensured;
};
