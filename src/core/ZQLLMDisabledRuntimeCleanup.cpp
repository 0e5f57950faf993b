#include "core/ZQLLMDisabledRuntimeCleanup.h"

#include <filesystem>

#include "core/ZQPrefs.h"
#include "engine/core/Files.h"

void ZQLLMDisabledRuntimeCleanup::Cleanup() {
  ZQPrefs::SetInt(ModeKey, 0);
  ZQPrefs::Save();
  // SafeJoin refuses a planted link on the way; only plain files directly in
  // the folder are removed (a link is removed as the link).
  auto dir = eng::Files::SafeJoin(eng::Files::DataDir(), Folder);
  std::error_code ec;
  if (!dir || !std::filesystem::is_directory(std::filesystem::symlink_status(*dir, ec))) return;
  for (const auto& e : std::filesystem::directory_iterator(*dir, ec)) {
    std::error_code fe;
    if (e.is_directory(fe) && !e.is_symlink(fe)) continue;
    if (e.path().extension() != Extension) continue;
    std::filesystem::remove(e.path(), fe);  // one that cannot go is skipped
  }
}
