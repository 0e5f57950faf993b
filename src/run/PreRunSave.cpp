/*
 * Passes the menu's save operations on to SaveSystem and turns the save file into text in two
 * steps, a size-capped read and then an unzip, stopping with a reason at the first that fails.
 */
#include "run/PreRunSave.h"

#include "core/ZQPlatformPaths.h"
#include "engine/core/Files.h"
#include "run/SaveReader.h"
#include "run/SaveSystem.h"

namespace PreRunSave {

bool HasSave() { return SaveSystem::HasSave(); }

void DeleteSave() { SaveSystem::DeleteSave(); }

bool ReadSaveText(std::string& text, std::string& error) {
  auto bytes = eng::Files::ReadText(ZQPlatformPaths::SaveFilePath(), SaveReader::kMaxFileBytes);
  if (!bytes) {
    error = "the save file could not be read";
    return false;
  }
  auto decoded = SaveReader::Unzip(*bytes, &error);
  if (!decoded) return false;
  // Assigned only after both steps succeeded, so a failure leaves the caller's text untouched.
  text = std::move(*decoded);
  return true;
}

void SetLoadedRun(bool on) { SaveSystem::loadedRun = on; }
bool LoadedRun() { return SaveSystem::loadedRun; }

}  // namespace PreRunSave
