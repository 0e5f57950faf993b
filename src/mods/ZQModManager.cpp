/*
 * Keeps the list of mods and applies their switches. Refresh rebuilds Mods from scratch, the
 * built-in ones first and then the folders under Root through ReadInstalled, and passes the result
 * on to the native adapters, the skin adapter and the language packs. SetEnabled, Remove and
 * InstallZip change a preference or a folder and then run all or part of that again. Since Refresh
 * clears Mods, a ZQInstalledMod pointer taken from the list is dead after it.
 * RegisterModInstallers sets the hooks and queues the creation of the manager.
 */
#include "mods/ZQModManager.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "core/ZQPrefs.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/TextUtil.h"
#include "mods/ZQ701OptionalModCompatibility.h"
#include "mods/ZQBuiltinMods.h"
#include "mods/ZQChangeSkinAdapter.h"
#include "mods/ZQKestrelGeneticsNative.h"
#include "mods/ZQLanguagePackAdapter.h"
#include "mods/ZQModInstaller.h"
#include "mods/ZQModManagerMenuEntry.h"
#include "mods/ZQModManifest.h"
#include "mods/ZQModRuntimeRequirements.h"
#include "mods/ZQQoLMobileRuntime.h"
#include "mods/ZQVDLibCompat.h"
#include "mods/ZQVessrinVitalsNative.h"

namespace fs = std::filesystem;

ZQModManager* ZQModManager::Instance = nullptr;

std::string ZQModManager::Root() { return (eng::Files::DataDir() / "ZQMods").string(); }

void ZQModManager::Install() {
  if (Instance || eng::Engine::FindObjectOfType<ZQModManager>(true)) return;
  auto* go = eng::GameObject::Create(kObjectName);
  eng::Engine::current().DontDestroyOnLoad(go);
  go->AddComponent<ZQModManager>();
}

void ZQModManager::Awake() {
  // Only the instance that wins the claim refreshes; the tests in Update and OnDestroy keep a
  // duplicate from ticking the adapters or switching them off.
  if (!eng::ClaimSingleton(Instance, this)) return;
  Refresh();
}

void ZQModManager::Update() {
  if (Instance != this) return;
  ZQChangeSkinAdapter::Tick();
  ZQQoLMobileAdapter::Tick();
}

void ZQModManager::OnDestroy() {
  if (Instance != this) return;
  auto& a = ZQModAdapters::Get();
  ZQQoLMobileAdapter::Configure(false);
  if (a.vitalsConfigure) a.vitalsConfigure(false);
  if (a.geneticsConfigure) a.geneticsConfigure(false);
  ZQChangeSkinAdapter::Configure(nullptr, false);
  ZQBuiltinMods::DisableLegacyAdapters();
  Instance = nullptr;
}

namespace {

constexpr const char* kBrokenFormat = "Broken";
constexpr const char* kBrokenCompatibility = "손상됨 / Broken";

// Each broken mod is reported once per reason, not at every refresh.
std::set<std::string>& Reported() {
  static std::set<std::string>* s = [] {
    auto* p = new std::set<std::string>();
    eng::Statics::RegisterReset("ZQModManager.Reported", [p] { p->clear(); });
    return p;
  }();
  return *s;
}

void ReportBroken(const std::string& folderName, const std::string& why) {
  // The line break keeps folder and reason apart in the key; the same mod with a new reason is
  // logged again.
  if (Reported().insert(folderName + "\n" + why).second)
    eng::Log::Warning("[Mods] Mod \"" + folderName + "\" is broken: " + why);
}

// A folder whose manifest cannot be used: listed under its folder name, off.
std::optional<ZQInstalledMod> BrokenRecord(const std::string& folder, const std::string& folderName,
                                           const std::string& why) {
  if (eng::StartsWith(eng::ToLower(folderName), "zq.builtin.")) return std::nullopt;  // reserved, as ever
  ReportBroken(folderName, why);
  ZQInstalledMod m;
  m.id = m.name = folderName;
  m.path = m.installPath = folder;
  m.format = kBrokenFormat;
  m.compatibility = kBrokenCompatibility;
  m.warning = why;
  m.broken = true;
  m.enabled = false;
  return m;
}

}  // namespace

// nullopt means that the folder is not listed at all, which happens only for ids or folder names
// with the reserved built-in prefix. Other failures, thrown ones included, come back as a broken
// record, so one bad folder does not stop Refresh.
std::optional<ZQInstalledMod> ZQModManager::ReadInstalled(const std::string& folder) {
  fs::path dir(folder);
  std::string folderName = dir.filename().string();
  try {
    std::optional<ZQModManifest> manifest;
    fs::path mf = dir / "mod.json";
    std::error_code ec;
    // Only a regular file counts. A missing mod.json, or one that is a link, is no error: the
    // folder is then listed under its own name.
    if (fs::is_regular_file(fs::symlink_status(mf, ec))) {
      auto text = eng::Files::ReadText(mf, ZQModManifest::kMaxBytes);
      if (!text) return BrokenRecord(folder, folderName, "mod.json cannot be read or is too large");
      try {
        manifest = ZQModManifest::Parse(*text);
      } catch (const std::exception& e) {
        return BrokenRecord(folder, folderName, std::string("mod.json is invalid (") + e.what() + ")");
      }
    }
    ZQInstalledMod m;
    m.name = manifest && !manifest->name.empty() ? manifest->name : folderName;
    m.id = manifest && !manifest->id.empty() ? manifest->id : folderName;
    if (eng::StartsWith(eng::ToLower(m.id), "zq.builtin.")) return std::nullopt;
    auto files = ZQModRuntimeRequirements::FilesBelow(folder);
    ZQLanguagePackAdapter::FindReport languageReport;
    // Searched without a budget, for the count and the report only; the packs in use are the ones
    // Rebuild reads.
    int languageCount = static_cast<int>(ZQLanguagePackAdapter::FindLanguages(folder, &languageReport).size());
    if (languageReport.capped)
      ReportBroken(folderName, "more than " + std::to_string(ZQLanguagePackAdapter::MaxLanguageFiles) +
                                   " language files; the rest are not read");
    int dllCount = 0;
    bool steam = false;
    for (const auto& f : files) {
      std::string lf = eng::ToLower(f);
      if (eng::EndsWith(lf, ".dll")) ++dllCount;
      if (eng::ToLower(fs::path(f).filename().string()) == "steam_api64.dll" ||
          lf.find("steamworks.net") != std::string::npos)
        steam = true;
    }
    bool skin = !ZQChangeSkinAdapter::ResolveSkinPath(folder).empty();
    bool language = languageCount >= 1;
    std::string base = manifest && !manifest->type.empty() ? manifest->type
                       : dllCount == 0                     ? "DataPack"
                                                           : "LegacyBepInEx";
    // What was found in the folder outranks the type named in the manifest: a mod of type
    // "DataPack" with one good pack and no skin is listed as "LanguagePack".
    m.format = skin && language ? "ChangeSkin + LanguagePack"
               : language       ? "LanguagePack"
               : skin           ? "ChangeSkin"
                                : base;
    // The order matters: a mod with a usable skin or pack is described by that even if it also
    // holds Steam files, and the plain DLL case comes after them.
    if (steam && !skin && !language) {
      m.compatibility = "PC 전용";
      m.warning = "Steam/Windows 네이티브 DLL은 Android에서 실행하지 않습니다.";
    } else if (skin && !language) {
      m.compatibility = "스킨 리소스 호환";
      m.warning = "PNG 스킨 리소스를 적용합니다. PC DLL은 실행하지 않습니다.";
    } else if (language) {
      m.compatibility = "언어 파일 호환";
      m.warning = "활성화하면 설정의 언어 목록에 추가됩니다. 끄면 원래 언어 파일을 사용합니다.";
    } else if (dllCount > 0) {
      m.compatibility = "모바일 어댑터/데이터만";
      m.warning = "관리형 DLL은 직접 실행하지 않고 알려진 데이터/리소스만 사용합니다.";
    } else {
      m.compatibility = "데이터 직접 호환";
    }
    m.version = manifest ? manifest->version : std::string();
    m.path = m.installPath = folder;
    // A mod without a stored preference starts enabled, so a freshly installed one can take effect
    // at the next Refresh.
    m.enabled = ZQPrefs::GetInt(EnabledKey(m.id), 1) != 0;
    std::string n, w;
    // Overrides the name, format and texts worked out above and forces the mod off, whatever the
    // preference says; requiresRuntimeAdapter then makes SetEnabled refuse to turn it on.
    if (ZQModRuntimeRequirements::TryDescribe(files, n, w)) {
      m.name = n;
      m.format = "RuntimeAdapterRequired";
      m.compatibility = "모바일 이식 필요 / Mobile port required";
      m.warning = w;
      m.requiresRuntimeAdapter = true;
      m.enabled = false;
    }
    // Comes after the runtime check, so the damage is what the warning shows. format and enabled
    // are left alone, which is how SetEnabled tells this case from a mod with no usable manifest.
    if (!languageReport.broken.empty()) {
      std::string why = "language file " + languageReport.broken.front();
      if (languageReport.broken.size() > 1) why += " (and " + std::to_string(languageReport.broken.size() - 1) + " more)";
      ReportBroken(folderName, why);
      // The good packs still work; the listing shows what is damaged.
      m.compatibility = kBrokenCompatibility;
      m.warning = why;
      m.broken = true;
    }
    if (manifest) {
      for (const auto& raw : manifest->dependencies) {
        std::string d = eng::Trim(raw);
        if (d.empty()) continue;
        ZQModDependency dep;
        auto at = d.find('@');
        if (at != std::string::npos && at > 0) {
          dep.id = eng::Trim(d.substr(0, at));
          dep.version = eng::Trim(d.substr(at + 1));
        } else {
          dep.id = d;
        }
        dep.modId = dep.id;
        dep.minVersion = dep.requiredVersion = dep.version;
        m.dependencies.push_back(dep);
      }
    }
    return m;
  } catch (const std::exception& e) {
    return BrokenRecord(folder, folderName, std::string("cannot be read (") + e.what() + ")");
  } catch (...) {
    return BrokenRecord(folder, folderName, "cannot be read");
  }
}

void ZQModManager::Refresh() {
  Mods.clear();
  std::error_code ec;
  fs::create_directories(Root(), ec);
  ZQBuiltinMods::DisableLegacyAdapters();
  auto& a = ZQModAdapters::Get();
  Mods.push_back(ZQBuiltinMods::CreateQoL());
  ZQQoLMobileAdapter::Configure(Mods.back().enabled);
  Mods.push_back(ZQBuiltinMods::CreateVessrinVitals());
  if (a.vitalsConfigure) a.vitalsConfigure(Mods.back().enabled);
  Mods.push_back(ZQBuiltinMods::CreateKestrelGenetics());
  if (a.geneticsConfigure) a.geneticsConfigure(Mods.back().enabled);
  std::vector<std::string> folders;
  for (auto& d : fs::directory_iterator(Root(), ec))
    if (d.is_directory(ec) && !d.is_symlink(ec)) folders.push_back(d.path().string());
  // Sorted so that the list order, the fallback skin and the winning language pack do not depend
  // on the file system.
  std::sort(folders.begin(), folders.end());
  for (const auto& f : folders)
    if (auto m = ReadInstalled(f)) Mods.push_back(std::move(*m));
  ApplySkinMods();
  ZQLanguagePackAdapter::Rebuild(Mods);
}

void ZQModManager::ApplySkinMods() {
  std::string active = ZQPrefs::GetString("ZQMod.ActiveSkin");
  const ZQInstalledMod* chosen = nullptr;
  for (const auto& m : Mods) {
    if (!m.enabled || ZQChangeSkinAdapter::ResolveSkinPath(m.folder()).empty()) continue;
    // The first usable skin is the fallback for when the remembered one is off, gone or was never
    // chosen. With A and B enabled and B remembered, chosen is first A and then B.
    if (!chosen) chosen = &m;
    if (m.id == active) {
      chosen = &m;
      break;
    }
  }
  ZQChangeSkinAdapter::Configure(chosen, chosen != nullptr);
}

bool ZQModManager::InstallZip(const std::string& zipPath, std::string& message) {
  std::string installed;
  bool ok = ZQModInstaller::Install(zipPath, installed, message);
  if (!ok) return false;
  Refresh();
  std::string n, w;
  // The ZIP was installed either way, so the result stays true and only the message changes.
  if (ZQModRuntimeRequirements::TryDescribeDirectory(installed, n, w))
    message = "ZIP을 보관했지만 실행되지는 않습니다. / Stored, not activated. " + w;
  return true;
}

void ZQModManager::SetEnabled(ZQInstalledMod* mod, bool value) {
  if (!mod) return;
  // Both fields are needed: broken alone is also set for a mod with a damaged language file, which
  // can still be switched.
  if (mod->broken && mod->format == kBrokenFormat) {
    mod->enabled = false;  // no usable manifest; its preference stays for when it is mended
    return;
  }
  if (mod->requiresRuntimeAdapter) {
    mod->enabled = false;
    ZQPrefs::SetInt(EnabledKey(mod->id), 0);
    ZQPrefs::Save();
    return;
  }
  mod->enabled = value;
  // A built-in mod is told through its own Configure call. The language packs are not rebuilt, as
  // Rebuild skips built-in mods.
  if (mod->builtIn) {
    ZQPrefs::SetInt(EnabledKey(mod->id), value ? 1 : 0);
    ZQPrefs::Save();
    auto& a = ZQModAdapters::Get();
    if (mod->id == ZQBuiltinMods::QoLId) ZQQoLMobileAdapter::Configure(value);
    if (mod->id == ZQBuiltinMods::VessrinVitalsId && a.vitalsConfigure) a.vitalsConfigure(value);
    if (mod->id == ZQBuiltinMods::KestrelGeneticsId && a.geneticsConfigure) a.geneticsConfigure(value);
    ZQBuiltinMods::DisableLegacyAdapters();
    return;
  }
  ZQPrefs::SetInt(EnabledKey(mod->id), value ? 1 : 0);
  // Folders with the same id share this preference, so they share the state too
  // (otherwise a twin would keep its texts or skin after the switch went off).
  for (auto& twin : Mods)
    if (&twin != mod && !twin.builtIn && twin.id == mod->id && !twin.requiresRuntimeAdapter &&
        !(twin.broken && twin.format == kBrokenFormat))
      twin.enabled = value;
  // Enabling a skin makes it the remembered one, so it wins in ApplySkinMods over others still
  // enabled. Switching it off leaves this preference in place.
  if (value && !ZQChangeSkinAdapter::ResolveSkinPath(mod->folder()).empty())
    ZQPrefs::SetString("ZQMod.ActiveSkin", mod->id);
  ZQPrefs::Save();
  // This and Rebuild read the enabled flags, so they must follow the changes to the mod and its
  // twins.
  ApplySkinMods();
  ZQLanguagePackAdapter::Rebuild(Mods);
}

void ZQModManager::Remove(ZQInstalledMod* mod) {
  if (!mod) return;
  if (mod->builtIn) {
    SetEnabled(mod, false);
    return;
  }
  std::string folder = mod->folder();
  std::error_code ec;
  // Only folders directly under the mods root are ever removed.
  fs::path p(folder);
  // With root "/d/ZQMods", "/d/ZQMods/Foo" may go but "/d/ZQMods/Foo/sub" may not, and a link in
  // place of the folder is left alone. The enabled preference stays, so a mod installed again
  // under the same id keeps its state.
  if (!folder.empty() && p.parent_path() == fs::path(Root()) && fs::is_directory(fs::symlink_status(p, ec)))
    fs::remove_all(p, ec);
  // Destroys the element `mod` points to when it came from Mods, so neither this function nor its
  // caller may use the pointer afterwards.
  Refresh();
}

void RegisterModInstallers() {
  // The hooks go first because the manager refreshes in Awake, and an adapter switch that is not
  // set by then is skipped.
  ZQLanguagePackAdapter::Hook();
  ZQVDLibCompat::Hook();
  ZQKestrelGeneticsNative::Hook();
  ZQVessrinVitalsNative::Hook();
  eng::Engine::AddInstaller(eng::InstallerPhase::BeforeFirstScene, "ZQModManager.Install",
                            [] { ZQModManager::Install(); });
  eng::Engine::AddInstaller(eng::InstallerPhase::AfterFirstScene, "ZQQoLMobileRuntime.Install",
                            [] { ZQQoLMobileRuntime::Install(); });
  eng::Engine::AddInstaller(eng::InstallerPhase::AfterFirstScene, "ZQModManagerMenuEntry.Install",
                            [] { ZQModManagerMenuEntry::Install(); });
  eng::Engine::AddInstaller(eng::InstallerPhase::AfterFirstScene, "ZQ701OptionalModCompatibility.Boot",
                            [] { ZQ701OptionalModCompatibility::Boot(); });
  eng::Engine::AddInstaller(eng::InstallerPhase::AfterFirstScene, "ZQVessrinVitalsNative.Install",
                            [] { ZQVessrinVitalsNative::Install(); });
  eng::Engine::AddInstaller(eng::InstallerPhase::AfterFirstScene, "ZQKestrelGeneticsNative.Install",
                            [] { ZQKestrelGeneticsNative::Install(); });
}
