#include "run/PreRunSave.h"

#include <filesystem>

#include "body/Body.h"
#include "core/ZQPlatformPaths.h"
#include "engine/core/Files.h"
#include "engine/io/Gzip.h"

namespace PreRunSave {

namespace {
constexpr size_t kMaxSaveBytes = 64u << 20;
}

bool HasSave() {
  std::error_code ec;
  return std::filesystem::is_regular_file(ZQPlatformPaths::SaveFilePath(), ec);
}

void DeleteSave() {
  std::error_code ec;
  std::filesystem::remove(ZQPlatformPaths::SaveFilePath(), ec);
}

bool ReadSaveText(std::string& text, std::string& error) {
  auto bytes = eng::Files::ReadText(ZQPlatformPaths::SaveFilePath(), kMaxSaveBytes);
  if (!bytes) {
    error = "the save file could not be read";
    return false;
  }
  return eng::GzipDecompress(*bytes, text, &error, kMaxSaveBytes);
}

void SetLoadedRun(bool on) { Body::loadedRun = on; }
bool LoadedRun() { return Body::loadedRun; }

}  // namespace PreRunSave
