#pragma once
// The in-game music player's menu: a drop-down of tracks (the game's own
// songs, the port's two tracks and the player's files in the "custommusic"
// folder) and a play button that hands the chosen track to the music player.
// The list is built once per process; the player's files are read at the
// first opening, one a frame, and while they load the menu cannot be used.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace eng {
class AudioClip;
class GameObject;
namespace ui {
class Dropdown;
class Text;
}  // namespace ui
}  // namespace eng

class MP3Menu : public eng::Component {
 public:
  static constexpr const char* kTemplate = "Special/MP3SongSelect";
  static constexpr const char* kMusicFolder = "Sounds/music";
  static constexpr const char* kPanelName = "Music menu";
  static constexpr const char* kPortTracks[2] = {"ZQPlaza/Seven", "ZQMusicExtras/Free"};

  // A track of the list: a sound-table path (synthesized when played) or a decoded file.
  struct Track {
    std::string path;
    std::shared_ptr<eng::AudioClip> clip;
    std::string name;
  };

  eng::ui::Dropdown* dropdown = nullptr;
  eng::ui::Text* status = nullptr;
  static std::vector<Track> clips;
  static std::optional<std::vector<std::string>> dropdownList;
  static bool loadingMusic;

  static std::string GetPostfix(int index);
  static void AppendBundledTrack(const std::string& resourcePath);
  static void RegisterTemplate();
  // The menu under `parent` (the player controller's main canvas).
  static MP3Menu* Open(eng::GameObject* parent);

  void Play();
  void Exit();
  eng::Routine LoadAllMusic(std::string folder);

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void UpdateList();
  bool loader_ = false;  // this menu's routine is reading the folder
};
