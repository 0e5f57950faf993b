/*
 * Copies the shipped language texts into the language folder, writes one normalized code to the
 * selection preferences, and later checks that a language could be loaded. EnsureInstalled does
 * the first two steps and may be called repeatedly. The guard is a component on an object that
 * survives scene changes; Start sets its deadline and Update runs Repair once after it. When
 * Repair has to switch to English, it goes through LanguageSelection::NotifyChanged, which calls
 * EnsureInstalled again unless a handler takes over.
 */
#include "core/LanguageBootstrap.h"

#include <filesystem>

#include "core/LanguageSelection.h"
#include "core/Locale.h"
#include "core/ZQPrefs.h"
#include "core/LocaleResources.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"

bool ZQSevenLocalizationBootstrap::installedThisProcess = false;

namespace {
// Clears the flag on a reset, so the next EnsureInstalled does its full work again.
const bool kResetRegistered = [] {
  eng::Statics::RegisterReset("ZQSevenLocalizationBootstrap",
                              [] { ZQSevenLocalizationBootstrap::installedThisProcess = false; });
  return true;
}();

// Built-in texts copied into the folder, and the file names each goes to.
struct Seed {
  const char* resource;
  std::vector<const char*> files;
};
const std::vector<Seed>& Seeds() {
  // Several names per text because readers spell the code differently: Repair looks for "KO.json",
  // built from the stored code, while Locale::TryLoad looks for "ko-KR.json".
  static const std::vector<Seed> s = {
      {"ZQ7/Lang/EN", {"EN.json", "en-US.json", "en.json"}},
      {"ZQ7/Lang/KO", {"KO.json", "ko-KR.json"}},
      {"ZQLanguages/es-ES", {"es-ES.json"}},
  };
  return s;
}
}  // namespace

bool ZQSevenLocalizationBootstrap::WriteIfMissing(const std::string& path, const std::string& text) {
  std::error_code ec;
  // Looks at the link itself, so a symbolic link with a missing target still counts as present and
  // is not replaced.
  if (std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return true;
  return eng::Files::WriteAtomic(path, text);
}

void ZQSevenLocalizationBootstrap::EnsureInstalled() {
  (void)kResetRegistered;
  std::error_code ec;
  // The flag alone is not enough: if the folder is removed while the game runs, the copies are
  // made again.
  if (installedThisProcess && std::filesystem::is_directory(LocaleFolder::Path(), ec)) return;
  try {
    LocaleFolder::Ensure();
    std::filesystem::create_directories(LocaleFolder::Path());
    for (const auto& seed : Seeds()) {
      auto text = LocaleResources::Text(seed.resource);
      if (!text) continue;
      for (const char* f : seed.files) {
        auto p = eng::Files::SafeJoin(LocaleFolder::Path(), f);
        if (p) WriteIfMissing(p->string(), *text);
      }
    }
    std::string code = LanguageSelection::Normalize(LanguageSelection::CurrentCode());
    for (const char* k : LanguageSelection::kPrefKeys) ZQPrefs::SetString(k, code);
    ZQPrefs::Save();
    installedThisProcess = true;
  } catch (...) {
  }
}

void ZQEnglishFallbackGuard::Bootstrap() {
  if (eng::Engine::FindObjectOfType<ZQEnglishFallbackGuard>(true)) return;
  auto* go = eng::GameObject::Create(kObjectName);
  eng::Engine::current().DontDestroyOnLoad(go);
  go->AddComponent<ZQEnglishFallbackGuard>();
}

void ZQEnglishFallbackGuard::Start() { checkAt = eng::Time::unscaledTime() + 2.0f; }

void ZQEnglishFallbackGuard::Update() {
  if (checkedOnce || eng::Time::unscaledTime() < checkAt) return;
  // Set before Repair, so a failed repair is not tried again on every frame.
  checkedOnce = true;
  Repair();
}

void ZQEnglishFallbackGuard::Repair() {
  try {
    try {
      Locale::LoadLanguage();
    } catch (...) {
    }
    // LoadLanguage leaves some language set whenever it returns normally, so the steps below run
    // only after it threw.
    if (Locale::HasCurrent()) return;
    std::string code = ZQPrefs::GetString("zq.locale.selected");
    if (code.empty()) code = ZQPrefs::GetString("locale");
    if (code.empty()) code = "EN";
    auto p = eng::Files::SafeJoin(LocaleFolder::Path(), code + ".json");
    if (!p || !eng::Files::Exists(*p)) {
      LanguageSelection::NotifyChanged("EN");
      Locale::LoadLanguage();
    }
  } catch (...) {
  }
}
