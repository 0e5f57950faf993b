/*
 * Builds the song menu from UI parts, fills its drop-down and hands the chosen track to
 * MusicManager. Build wires the two buttons to Play and Exit; Start registers the pointer panel
 * and calls UpdateList, which lists the built-in songs and starts LoadAllMusic for the player's
 * folder. The track table, the labels and the loading flag are static, so later openings reuse
 * them without reading the folder again. The drop-down's value indexes the track table directly,
 * so tracks and labels must be added in the same order. While the flag is set, Play and Exit
 * return at once.
 */
#include "run/MP3Menu.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>

#include "core/Locale.h"
#include "core/ScreenLayers.h"
#include "core/ZQPlatformPaths.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/Templates.h"
#include "engine/core/TextUtil.h"
#include "engine/gui/Stacking.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiDropdown.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRectTransform.h"
#include "engine/ui/UiText.h"
#include "player/PanelKit.h"
#include "player/PlayerCamera.h"
#include "run/MusicManager.h"

std::vector<MP3Menu::Track> MP3Menu::clips;
std::optional<std::vector<std::string>> MP3Menu::dropdownList;
bool MP3Menu::loadingMusic = false;

namespace {
using panel_kit::Make;
using panel_kit::Place;

// Clears the tracks, labels and loading flag together: labels left without their tracks would give
// the drop-down indices that match nothing, and UpdateList would not rebuild them.
const bool kReset = [] {
  eng::Statics::RegisterReset("MP3Menu", [] {
    MP3Menu::clips.clear();
    MP3Menu::dropdownList.reset();
    MP3Menu::loadingMusic = false;
  });
  return true;
}();

const eng::Color kPanel{0.07f, 0.07f, 0.09f, 0.94f};
const eng::Color kField{0.16f, 0.16f, 0.2f, 1};
const eng::Color kPlay{0.2f, 0.45f, 0.3f, 1};
const eng::Color kClose{0.35f, 0.16f, 0.16f, 1};

// The size test comes first because the subtraction would wrap round for a name shorter than the
// ending. Letter case counts: song.mp3 matches .mp3, song.MP3 does not.
bool EndsWith(const std::string& s, const char* end) {
  const std::string e(end);
  return s.size() >= e.size() && s.compare(s.size() - e.size(), e.size(), e) == 0;
}

eng::GameObject* Build(const eng::TemplateContext& ctx) {
  // With a parent the menu stretches over it; without one it gets a canvas of its own.
  eng::GameObject* root = ctx.parent ? Make("MP3SongSelect", ctx.parent) : panel_kit::MakeCanvas("MP3SongSelect", 320);
  if (ctx.parent) root->AddComponent<eng::ui::RectTransform>()->Stretch();
  eng::GameObject* panel = Make("Panel", root);
  Place(panel, {0, 0}, {640, 320});
  panel_kit::Box(panel, kPanel, nullptr, true);
  eng::GameObject* title = Make("Title", panel);
  Place(title, {0, 115}, {600, 50});
  panel_kit::Label(title, 34, eng::TextAnchor::MiddleCenter)->SetText(Locale::GetItem("mp3player"));

  eng::GameObject* field = Make("Dropdown", panel);
  // The buttons sit above the track field, so its list opens downward over nothing of the menu.
  Place(field, {0, -90}, {560, 60});
  panel_kit::Box(field, kField, nullptr, true);
  auto* dropdown = field->AddComponent<eng::ui::Dropdown>();
  dropdown->itemHeight = 44;
  eng::GameObject* caption = Make("Label", field);
  caption->AddComponent<eng::ui::RectTransform>()->Stretch();
  dropdown->captionText = panel_kit::Label(caption, 26, eng::TextAnchor::MiddleCenter);

  eng::GameObject* status = Make("Status", panel);
  Place(status, {0, 65}, {600, 40});
  auto* statusText = panel_kit::Label(status, 22, eng::TextAnchor::MiddleCenter);

  auto* play = panel_kit::MakeButton(panel, "Play", {-120, 0}, {200, 60}, kPlay);
  panel_kit::ButtonText(play, Locale::GetOther("musicmenuplay"), 28);
  auto* close = panel_kit::MakeButton(panel, "Exit", {120, 0}, {200, 60}, kClose);
  panel_kit::ButtonText(close, Locale::GetOther("musicmenuclose"), 28);

  dropdown->keepClear = {eng::Handle<eng::ui::RectTransform>(play->GetComponent<eng::ui::RectTransform>()),
                         eng::Handle<eng::ui::RectTransform>(close->GetComponent<eng::ui::RectTransform>())};
  auto* menu = root->AddComponent<MP3Menu>();
  menu->dropdown = dropdown;
  menu->status = statusText;
  // Both listeners hold a handle and test it, so a press that comes after the menu is gone does
  // nothing.
  play->onClick.AddListener([h = eng::Handle<MP3Menu>(menu)] {
    if (h) h->Play();
  });
  close->onClick.AddListener([h = eng::Handle<MP3Menu>(menu)] {
    if (h) h->Exit();
  });
  return root;
}
}  // namespace

std::string MP3Menu::GetPostfix(int index) {
  static const char* const kEndings[8] = {".mp3", ".ogg", ".wav", ".flac", ".aac", ".webm", ".3gp", ".m4a"};
  return index >= 0 && index < 8 ? kEndings[index] : "";
}

void MP3Menu::AppendBundledTrack(const std::string& resourcePath) {
  // Compared without regard to case, so a track that the music folder's listing already gave is
  // not added twice.
  const bool listed = std::any_of(clips.begin(), clips.end(), [&](const Track& t) {
    return eng::EqualsIgnoreCase(t.path, resourcePath);
  });
  if (listed || !eng::AudioClip::Exists(resourcePath)) return;
  // Without a slash find_last_of gives npos, and npos + 1 is 0, so the whole path becomes the
  // name.
  clips.push_back({resourcePath, nullptr, resourcePath.substr(resourcePath.find_last_of('/') + 1)});
}

void MP3Menu::RegisterTemplate() {
  if (!eng::Templates::Exists(kTemplate)) eng::Templates::Register(kTemplate, Build);
}

MP3Menu* MP3Menu::Open(eng::GameObject* parent) {
  RegisterTemplate();
  eng::GameObject* go = eng::Templates::Instantiate(kTemplate, {}, 0, parent);
  return go ? go->GetComponent<MP3Menu>() : nullptr;
}

void MP3Menu::Start() {
  // The menu takes the world's pointer where it lies, and everywhere while its list is open
  // (the list's blocker covers the screen: a press anywhere closes it).
  eng::Stacking::AddPanel({kPanelName, ScreenLayers::kGamePanels, [h = eng::Handle<eng::GameObject>(gameObject()),
                                                                    d = eng::Handle<eng::ui::Dropdown>(dropdown)](eng::Vector2 p) {
                             if (auto* list = d ? d->listObject() : nullptr)
                               if (list->activeInHierarchy()) return true;
                             return panel_kit::HitsUnder(h.get(), p);
                           }});
  if (!dropdown) return;
  dropdown->ClearOptions();
  UpdateList();
  dropdown->AddOptions(*dropdownList);
}

// A filled list marks the work as done. A reset one, as OnDestroy leaves it after a broken-off
// load, makes the next opening start again from an empty track table.
void MP3Menu::UpdateList() {
  if (dropdownList) return;
  dropdownList.emplace();
  clips.clear();
  // The game's songs by their table paths: each is synthesized only when it is played.
  for (const std::string& path : eng::AudioClip::List(kMusicFolder))
    clips.push_back({path, nullptr, path.substr(path.find_last_of('/') + 1)});
  for (const char* track : kPortTracks) AppendBundledTrack(track);
  for (size_t i = 0; i < clips.size(); ++i) {
    const std::string& name = clips[i].name;
    // The ending is only part of the label, since Play loads by path. Endings go round by
    // position: track 2 gets .wav, and track 9 gives 9 % 8 = 1, so .ogg.
    const bool port = name == "Seven" || name == "Free";
    dropdownList->push_back(name + (port ? ".ogg" : GetPostfix(static_cast<int>(i % 8))));
  }
  const std::string folder = ZQPlatformPaths::CustomMusicDirectory();
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  StartRoutine(LoadAllMusic(folder));
}

namespace {
// Shared by the decode callback and the waiting routine, so it lives until both let go, even when
// the menu is destroyed first.
struct PendingDecode {
  std::atomic<bool> done{false};
  std::shared_ptr<eng::AudioClip> clip;
  std::string error;
};

std::shared_ptr<PendingDecode> StartDecode(const std::string& path, const std::string& name) {
  auto result = std::make_shared<PendingDecode>();
  eng::AudioClip::DecodeFileAsync(path, name, [result](std::shared_ptr<eng::AudioClip> c, std::string e) {
    result->clip = std::move(c);
    result->error = std::move(e);
    // Stored last with release order and read with acquire order in DecodeDone: once the flag
    // reads true, clip and error are fully written.
    result->done.store(true, std::memory_order_release);
  });
  return result;
}

std::function<bool()> DecodeDone(std::shared_ptr<PendingDecode> result) {
  return [result] { return result->done.load(std::memory_order_acquire); };
}
}  // namespace

// Decodes the folder's files one after another. The folder is taken by value because the routine
// runs on after the caller's string is gone.
eng::Routine MP3Menu::LoadAllMusic(std::string folder) {
  loadingMusic = true;
  loader_ = true;
  std::vector<std::string> options;
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  // Paths are gathered before the first wait, so no directory iterator is held across frames. With
  // the error code, a folder that cannot be read ends the loop with an empty or shorter list.
  for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec))
    files.push_back(it->path());
  for (const auto& file : files) {
    const std::string path = file.string();
    if (!EndsWith(path, ".mp3") && !EndsWith(path, ".wav") && !EndsWith(path, ".ogg")) continue;
    // This wait also lets Start put the built-in labels into the drop-down before any file's label
    // follows.
    co_await eng::NextFrame();
    const std::string name = file.filename().string();
    // Decoded on the audio worker while the game keeps drawing; the frames only wait.
    std::shared_ptr<PendingDecode> result = StartDecode(path, file.stem().string());
    co_await eng::WaitUntil(DecodeDone(result));
    if (result->clip) {
      // Track and label are added as a pair; a file that fails adds neither, so the indices stay
      // matched.
      clips.push_back({path, std::move(result->clip), name});
      options.push_back(name);
    } else {
      if (!result->error.empty()) eng::Log::Warning("[Music] " + result->error);
      eng::Log::Warning("[Music] " + name + " could not be played and is left out");
    }
  }
  if (dropdown) dropdown->AddOptions(options);
  dropdownList->insert(dropdownList->end(), options.begin(), options.end());
  loadingMusic = false;
  loader_ = false;
}

void MP3Menu::OnDestroy() {
  eng::Stacking::Remove(kPanelName);
  // Gone while loading (its scene unloaded): the next opening reads the folder again
  // instead of finding the menu locked for the rest of the process.
  if (!loader_) return;
  loadingMusic = false;
  dropdownList.reset();
}

void MP3Menu::Update() {
  if (status) status->SetText(loadingMusic ? Locale::GetOther("musicmenuloading") : std::string());
}

void MP3Menu::Play() {
  if (loadingMusic || !dropdown) return;
  const int i = dropdown->value();
  if (i >= 0 && static_cast<size_t>(i) < clips.size() && MusicManager::main) {
    Track& t = clips[static_cast<size_t>(i)];
    // Built-in tracks hold no clip and are loaded here by path; the player's files were decoded
    // while the menu was loading.
    MusicManager::main->PlaySong(t.clip ? t.clip : eng::AudioClip::Load(t.path));
  }
  Exit();
}

// Play ends here too, so the closing sound belongs to both buttons.
void MP3Menu::Exit() {
  if (loadingMusic) return;
  if (PlayerCamera::main) PlayerCamera::main->PlayUISound(PlayerCamera::UISoundType::Close, 1);
  eng::Engine::Destroy(gameObject());
}
