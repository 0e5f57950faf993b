#include "additions/SteamManager.h"

#include "core/ZQPrefs.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "player/PlayerCamera.h"

bool SteamManager::disableAchievements = false;

namespace {
const bool kRegistered = [] {
  eng::Statics::RegisterReset("SteamManager", [] { SteamManager::disableAchievements = false; });
  return true;
}();
}  // namespace

void SteamManager::TryUnlockAchievement(const std::string& id, bool force) { ZQAchievements::Unlock(id, force); }

bool ZQAchievements::Has(const std::string& id) { return ZQPrefs::GetInt(kPrefix + id, 0) == 1; }

bool ZQAchievements::Unlock(const std::string& id, bool force) {
  if (id.empty()) return false;
  if (SteamManager::disableAchievements && !force) return false;
  if (Has(id)) return false;
  ZQPrefs::SetInt(kPrefix + id, 1);
  ZQPrefs::Save();
  eng::Log::Info("[ZQ Achievements] Achievement Unlocked: " + id);
  if (PlayerCamera::main) PlayerCamera::main->DoAlert("Achievement Unlocked: " + id, false);
  return true;
}
