#pragma once
// The songs of the story (the end lab, the surface breach, the endings): one
// song at a time on the music group, looping while `specialLoop` holds. The
// layer playlists and their drones belong to the music manager, which is not
// built yet; the story plays its own songs through this player meanwhile.
#include <string>

#include "engine/core/Component.h"

namespace eng {
class AudioSource;
}

class StoryMusic : public eng::Component {
 public:
  static StoryMusic* main;
  bool specialLoop = false;
  std::string currentSong;

  // The scene's player, made when missing.
  static StoryMusic* Get();
  // Plays the song (a sound-table path such as "Sounds/music/freedom").
  void PlaySong(const std::string& path);
  void StopSong();
  bool playing() const;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  eng::AudioSource* src_ = nullptr;
};
