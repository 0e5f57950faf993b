/*
 * Builds the shared paths under the data folder and prepares the folders on first request.
 * EnsureDirectories creates them, then compares a version marker in the language folder with the
 * bundled version. Only when they differ does it check four known language files for the old
 * format and rewrite the marker.
 */
#include "core/ZQPlatformPaths.h"

#include <cctype>
#include <filesystem>

#include "engine/core/Files.h"
#include "engine/core/Statics.h"
#include "engine/core/TextUtil.h"

bool ZQPlatformPaths::ensured = false;

namespace {
const bool kRegistered = [] {
  eng::Statics::RegisterReset("ZQPlatformPaths", [] { ZQPlatformPaths::ensured = false; });
  return true;
}();

std::string Under(const char* name) { return (eng::Files::DataDir() / name).string(); }
}  // namespace

std::string ZQPlatformPaths::LanguageDirectory() { return Under(kLanguageFolder); }
std::string ZQPlatformPaths::CustomMusicDirectory() { return Under(kCustomMusicFolder); }
std::string ZQPlatformPaths::SaveFilePath() { return Under(kSaveFile); }

// Scans the text instead of parsing it: it takes the first "pauseQuotes" key, the next colon and
// the first non-space character after it. `"pauseQuotes": [` deletes the file; a value starting
// with another character, or a file without the key, is kept.
void ZQPlatformPaths::RemoveLegacyLanguage(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return;
  auto text = eng::Files::ReadText(path, 64u << 20);
  if (!text) return;
  size_t at = text->find("\"pauseQuotes\"");
  if (at == std::string::npos) return;
  size_t colon = text->find(':', at);
  if (colon == std::string::npos) return;
  size_t i = colon + 1;
  while (i < text->size() && std::isspace(static_cast<unsigned char>((*text)[i]))) ++i;
  if (i >= text->size()) return;
  if ((*text)[i] == '[') std::filesystem::remove(path, ec);
}

void ZQPlatformPaths::EnsureDirectories() {
  if (ensured) return;
  ensured = true;  // attempted once per process, even if it fails
  try {
    namespace fs = std::filesystem;
    fs::path lang = LanguageDirectory();
    fs::create_directories(lang);
    fs::create_directories(CustomMusicDirectory());
    fs::path marker = lang / kVersionMarker;
    std::string current;
    if (fs::exists(marker))
      if (auto t = eng::Files::ReadText(marker, 4096)) current = eng::Trim(*t);
    if (current == BundledLanguageVersion) return;
    for (const char* code : {"EN", "KO", "en-US", "ko-KR"}) RemoveLegacyLanguage((lang / (std::string(code) + ".json")).string());
    // Written last, so a clean-up that was interrupted is tried again in the next process.
    eng::Files::WriteAtomic(marker, BundledLanguageVersion);
  } catch (...) {
    // Missing folders show later, where they are used.
  }
}
