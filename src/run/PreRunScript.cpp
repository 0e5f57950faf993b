/*
 * Runs the menu scene: Awake resets the selection and the run settings, Start brings up music,
 * labels and the language subscription, and Update animates the screens when the full menu is
 * present. A new run, a continued run and the tutorial each leave their choice in state that
 * outlives the scene (the loadedRun flag, the world's run settings, a pref) and then share one
 * routine that darkens the screen and loads the game. The startedLoading flag lets only the first
 * of them through. Quitting and the credits use the same pattern of darkening, waiting and then
 * acting.
 */
#include "run/PreRunScript.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "core/ConsoleScript.h"
#include "core/Setting.h"
#include "core/Utils.h"
#include "core/Locale.h"
#include "core/Settings.h"
#include "core/ZQLanguageRuntime.h"
#include "core/ZQPlatformPaths.h"
#include "core/ZQPrefs.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Clipboard.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Time.h"
#include "engine/ui/UiText.h"
#include "player/GlobalDark.h"
#include "port/runtime/ZQAndroidDocumentPicker.h"
#include "run/MusicManager.h"
#include "run/SaveSystem.h"
#include "run/ScrollableText.h"
#include "run/StoryPictures.h"
#include "world/WorldGeneration.h"

PreRunScript* PreRunScript::instance = nullptr;
bool PreRunScript::didIntro = false;
int PreRunScript::characterSelected = 0;

namespace {
constexpr uint64_t kMaxSaveBytes = 64u << 20;
// Layers that have an icon on the Continue button.
constexpr int kLayerIcons = 12;

// Evaluated during static initialisation, so the reset is registered without anyone calling it. It
// has to restore the same values as the definitions above; a new static of this class belongs in
// both places.
const bool kReset = [] {
  eng::Statics::RegisterReset("PreRunScript", [] {
    PreRunScript::instance = nullptr;
    PreRunScript::didIntro = false;
    PreRunScript::characterSelected = 0;
  });
  return true;
}();
}  // namespace

void PreRunScript::Awake() {
  (void)kReset;
  instance = this;
  GlobalDark::CheckForDark();
  ConsoleScript::CheckForConsole();
  // The member map itself is refilled rather than replaced by another object, which matters
  // because the setting rows keep a pointer to it.
  runSettings = RunSettings::GetPreset("normal").presetValues;
  runSettingObjects.clear();
  characterSelected = 0;
}

void PreRunScript::Update() {
  // The compact menu has neither the sliding settings panel nor its rows, so there is nothing to
  // animate each frame.
  if (UsesCompactMobileMenu()) return;
  HandleRunScreen();
  HandleCharacterSelect();
}

void PreRunScript::OnDestroy() {
  // A negative number means no subscription, and Start relies on the same convention to subscribe
  // at most once.
  if (languageSubscription >= 0) ZQLanguageRuntime::RemoveLanguageChanged(languageSubscription);
  languageSubscription = -1;
  // If another menu has already taken over the static pointer, it is left alone.
  if (instance == this) instance = nullptr;
}

void PreRunScript::Start() {
  Settings::EnsureLoaded();
  // didIntro is static, so a menu opened again after the intro starts with the content warning
  // hidden.
  if (didIntro && contentWarning) contentWarning->SetActive(false);
  StartMenuMusic();
  // Time scale is global, so a value left by another scene would otherwise carry on here.
  eng::Time::SetTimeScale(1);
  RefreshLoadButton();
  UpdateCharacterText();
  if (languageSubscription < 0)
    languageSubscription = ZQLanguageRuntime::AddLanguageChanged([h = eng::Handle<PreRunScript>(this)] {
      if (h) h->UpdateCharacterText();  // a menu freed without its OnDestroy leaves a dead handle
    });
  UpdateEndImages();
  if (versionText) versionText->SetText("v" + eng::Application::version());
}

void PreRunScript::StartMenuMusic() {
  // The source and the song list are built once; a further call only picks a song again and
  // restarts playback. A list that is still empty is tried again.
  if (!menuSource) {
    menuSource = gameObject()->AddComponent<eng::AudioSource>();
    menuSource->playOnAwake = false;
    menuSource->loop = true;
    menuSource->spatialBlend = 0;
    if (eng::AudioMixer* mixer = eng::AudioMixer::Find("Main")) menuSource->outputAudioMixerGroup = mixer->FindGroup("Music");
  }
  if (menuSongs.empty())
    for (const std::string& path : MusicManager::MenuSongPaths())
      if (auto clip = eng::AudioClip::Load(path)) menuSongs.push_back(std::move(clip));
  // Clips that fail to load were skipped above. With none left there is nothing to pick from, and
  // the source stays silent.
  if (menuSongs.empty()) return;
  menuSource->clip = Utils::PickRandom(menuSongs);
  auto* volume = Settings::Get<SettingFloat>("musicvolume");
  // Without the setting the fallback gives 0.45 * 0.6666, a source volume of about 0.3.
  SetMenuMusicVolume(volume ? volume->value : 0.45f);
  menuSource->Play();
}

void PreRunScript::SetMenuMusicVolume(float musicVolume) {
  // The finite test must come before the clamp, because clamping NaN gives NaN back. A volume of
  // 1.5 is cut to 1 and ends as 0.6666.
  if (menuSource) menuSource->volume = std::clamp(std::isfinite(musicVolume) ? musicVolume : 0.0f, 0.0f, 1.0f) * kMenuMusicShare;
}

std::string PreRunScript::FormatRunTime(double seconds) {
  // Converting NaN or infinity to an integer is undefined, so those and negative times count as
  // zero. As an example, 90061 seconds is 25 h 1 min 1 s and prints as 01:01:01.
  if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
  long long total = static_cast<long long>(seconds);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", (total / 3600) % 24, (total / 60) % 60, total % 60);
  return buf;
}

void PreRunScript::RefreshLoadButton() {
  loadButtonInteractable = SaveSystem::HasSave();
  loadButtonBiome = -1;
  if (!loadButtonInteractable) {
    saveTimeText = Locale::GetOther("savecontinuemenu");
    return;
  }
  // Every failure below, from an unreadable file to a missing field, ends in the one handler that
  // shows the corrupt-save label and logs the reason.
  try {
    auto bytes = eng::Files::ReadText(ZQPlatformPaths::SaveFilePath(), kMaxSaveBytes);
    if (!bytes) throw std::runtime_error("the save file could not be read");
    std::string text = SaveSystem::Unzip(*bytes);
    std::string perr;
    eng::json j = eng::ParseJson(text, &perr);
    if (!j.is_object()) throw std::runtime_error(perr.empty() ? "the save is not a JSON object" : perr);
    // All three fields are read before any member changes, and a missing key or wrong type throws,
    // so savedCharacter keeps its old value on a bad save. Icon numbers start at 1: biome 0 gives
    // 1, biome 11 gives 12, and biome 12 gives -1.
    int biome = j.at("biome").get<int>();
    double runTime = j.at("runTime").get<double>();
    int character = j.at("character").get<int>();
    // A layer the game does not have shows no icon (the load refuses it too).
    loadButtonBiome = biome >= 0 && biome < kLayerIcons ? biome + 1 : -1;
    saveTimeText = Locale::GetOther("savecontinuemenu") + " (" + FormatRunTime(runTime) + ")";
    savedCharacter = character;
  } catch (const std::exception& e) {
    loadButtonBiome = -1;
    saveTimeText = kCorruptSaveText;
    ConsoleScript::ExecuteCommand("log A save file exists at \"" + eng::Files::DataDir().string() +
                                  "\\save.sv\", but it could not be parsed. The save is invalid or corrupted.\n" +
                                  e.what() + "\n");
  }
}

void PreRunScript::StartRun() {
  if (startedLoading) return;
  // This check stands before the save is deleted, so a player sent to the warning still has the
  // old run. When the scene has no warning panel, the run starts regardless.
  if (ZQPrefs::GetInt("didbasiccourse") == 0 && tutorialWarning) {
    tutorialWarning->SetActive(true);
    if (runSettingsScreen) runSettingsScreen->SetActive(false);
    return;
  }
  SaveSystem::loadedRun = false;
  SaveSystem::DeleteSave();
  // The menu's map goes away with the scene, so the settings are handed over in the static lookup.
  WorldGeneration::runSettings = RunSettings::ToLookup(runSettings);
  // Set before the routine starts, so a second press while the screen darkens returns at the top.
  startedLoading = true;
  StartRoutine(WaitLoad());
}

void PreRunScript::LoadRun() {
  if (startedLoading) return;
  if (ZQPrefs::GetInt("didbasiccourse") == 0 && tutorialWarning) {
    tutorialWarning->SetActive(true);
    if (runSettingsScreen) runSettingsScreen->SetActive(false);
    return;
  }
  // The character comes from the last RefreshLoadButton that parsed the save; the selection made
  // in the menu is overridden.
  characterSelected = savedCharacter;
  SaveSystem::loadedRun = true;
  startedLoading = true;
  StartRoutine(WaitLoad());
}

void PreRunScript::StartTutorial() {
  if (startedLoading) return;
  // Unlike StartRun this leaves the save file in place, and it does not ask for the basic course.
  SaveSystem::loadedRun = false;
  ZQPrefs::SetInt("tutorial", 1);
  WorldGeneration::runSettings.clear();
  startedLoading = true;
  StartRoutine(WaitLoad());
}

void PreRunScript::MarkTutorialCompleted() {
  ZQPrefs::SetInt("didbasiccourse", 1);
  if (tutorialWarning) tutorialWarning->SetActive(false);
}

eng::Routine PreRunScript::WaitLoad() {
  // CheckForDark has to come first, as main is dereferenced on the next line. The wait also ends
  // when main becomes null, so losing the overlay cannot hold up the scene load.
  GlobalDark::CheckForDark();
  GlobalDark::main->Darken();
  co_await eng::WaitWhile([] { return GlobalDark::main && GlobalDark::main->IsDarkening(); });
  eng::Engine::current().LoadScene(kGameScene);
}

void PreRunScript::Quit() {
  if (quitting) return;
  quitting = true;
  StartRoutine(QuitSequence());
}

eng::Routine PreRunScript::QuitSequence() {
  GlobalDark::CheckForDark();
  GlobalDark::main->Darken();
  co_await eng::WaitWhile([] { return GlobalDark::main && GlobalDark::main->IsDarkening(); });
  eng::Application::Quit();
}

eng::Routine PreRunScript::SwitchToCredits() {
  GlobalDark::CheckForDark();
  GlobalDark::main->Darken();
  co_await eng::WaitWhile([] { return GlobalDark::main && GlobalDark::main->IsDarkening(); });
  if (creditsScreen) creditsScreen->SetActive(true);
}

eng::Routine PreRunScript::SwitchOffCredits() {
  GlobalDark::CheckForDark();
  GlobalDark::main->Darken();
  co_await eng::WaitWhile([] { return GlobalDark::main && GlobalDark::main->IsDarkening(); });
  if (creditsScreen) creditsScreen->SetActive(false);
}

void PreRunScript::BackFromCredits() { StartRoutine(SwitchOffCredits()); }

void PreRunScript::TryLore() {
  if (didIntro) return;
  // didIntro stays false when the intro is skipped by setting, so turning the setting off later
  // lets it show.
  if (auto* s = Settings::Get<SettingBool>("skipintro"); s && s->value) return;
  didIntro = true;
  const std::vector<eng::SpritePtr> introImages = story_pictures::Intro();
  ScrollableText::CreateText(Locale::GetOther("startlorenote"), true, &introImages, nullptr);
}

void PreRunScript::OpenURL(const std::string& url) { eng::Application::OpenURL(url); }

void PreRunScript::Alert(const std::string& text) {
  // Recorded even when there is no console. The counter lets a reader notice the same text being
  // raised twice.
  lastAlert = text;
  ++alertCount;
  if (ConsoleScript::instance) ConsoleScript::Alert(text);
}

bool PreRunScript::OpenCustomMusicFolder() {
  // The picker answers later, perhaps after this menu is gone; the handle then yields null and the
  // answer is dropped. The true returned below says only that the picker was asked, not that
  // anything was imported.
  eng::Handle<PreRunScript> self(this);
  ZQAndroidDocumentPicker::PickAudio(
      [self](const std::string& path) {
        if (PreRunScript* m = self.get()) m->ImportCustomMusicFromPicker(path);
      },
      [self](const std::string& reason) {
        if (PreRunScript* m = self.get()) m->OnCustomMusicPickerFailed(reason);
      });
  return true;
}

void PreRunScript::ImportCustomMusicFromPicker(const std::string& pickedPath) {
  namespace fs = std::filesystem;
  try {
    std::error_code ec;
    // With an error code the query returns false instead of throwing, so an unreadable path gets
    // the message below. The later calls without one throw into the handler.
    if (pickedPath.empty() || !fs::is_regular_file(pickedPath, ec))
      throw std::runtime_error("Selected music file was not copied by the Android picker.");
    fs::path dir = ZQPlatformPaths::CustomMusicDirectory();
    fs::create_directories(dir);
    std::string name = fs::path(pickedPath).filename().string();
    if (name.empty()) name = "custom_music.ogg";
    fs::path target = dir / name;
    // A file picked from inside the music folder is already in place and is not copied onto itself
    // or duplicated.
    if (!eng::EqualsIgnoreCase(fs::absolute(pickedPath).lexically_normal().string(),
                               fs::absolute(target).lexically_normal().string())) {
      std::string stem = fs::path(name).stem().string(), ext = fs::path(name).extension().string();
      // Finds a free name: with song.ogg and song_1.ogg taken, the copy becomes song_2.ogg.
      // symlink_status does not follow links, so a broken link also counts as taken.
      for (int n = 1; fs::exists(fs::symlink_status(target, ec)); ++n) target = dir / (stem + "_" + std::to_string(n) + ext);
      // Without an overwrite option the copy fails if the target has appeared since the search,
      // rather than replacing it.
      fs::copy_file(pickedPath, target, fs::copy_options::none);
    }
    Alert("Custom music imported:\n" + target.filename().string());
  } catch (const std::exception& e) {
    Alert(std::string("Custom music import failed: ") + e.what());
  }
}

void PreRunScript::OnCustomMusicPickerFailed(const std::string& reason) {
  // Backing out of the picker is not an error, so it raises no alert.
  if (eng::EqualsIgnoreCase(reason, "CANCEL")) return;
  Alert("Could not open the Android file picker:\n" + reason);
}

void PreRunScript::OpenLocaleFolder() { OpenInFileBrowser(ZQPlatformPaths::LanguageDirectory()); }

void PreRunScript::OpenInFileBrowser(const std::string& folder) {
  eng::Clipboard::SetText(folder);
  Alert("Folder access differs on this platform. The path was copied to the clipboard:\n" + folder);
}

