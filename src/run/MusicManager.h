#pragma once
// The game scene's music player: one layer track at a time with silence
// between tracks, a bank of looping drones whose levels follow the player's
// state (they duck and muffle the music), low-mood distortion through the
// music mixer's effects, the dying and death clips, the critical-state loops
// and the stem routines of the ascent and end-lab layers. Its track lists,
// drone bank and effect curves are data/music/music.json; every clip is our
// own synthesized sound (data/sounds/sounds.json).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Curve.h"
#include "engine/core/Routine.h"

namespace eng {
class AudioClip;
class AudioMixer;
class AudioMixerGroup;
class AudioSource;
}  // namespace eng
class Body;

struct SongList {
  std::vector<std::shared_ptr<eng::AudioClip>> songs;
};

struct DroneTrack {
  std::string clip;  // sound-table path, loaded when the drone first sounds
  float timeToFadeIn = 14;
  float timeToFadeOut = 10;
};

class MusicManager : public eng::Component {
 public:
  static constexpr const char* kDataFile = "music/music.json";
  static constexpr const char* kMixer = "Music";
  static constexpr const char* kSongGroup = "Song";
  static constexpr const char* kDroneGroup = "Drones";
  static constexpr const char* kTutorialSong = "Sounds/music/THETUTORIAL";
  static constexpr int kTradeDrone = 16;
  static constexpr int kEarthquakeDrone = 13;

  std::vector<SongList> biomeMusic;  // by layer index 0..11
  std::shared_ptr<eng::AudioClip> dyingClip, deadClip;
  eng::AudioSource* source = nullptr;
  float timeSinceFinishedPlaying = 0;
  eng::AudioMixer* mixer = nullptr;
  float lowCutoff = 30000;
  float origVolume = 0.45f;
  float droneVolume = 1;
  static MusicManager* main;
  float trackInterval = 170;
  bool sadnessDistortion = true;
  std::vector<eng::AudioSource*> droneSources;
  std::vector<DroneTrack> droneTracks;
  float maxDroneAmount = 0;
  bool playedDead = false;
  std::shared_ptr<eng::AudioClip> lastSong;
  eng::AnimationCurve sadFlangeWet, sadFlangeDry, sadFlangeDepth, sadEchoWet, sadDistort;
  eng::AudioSource* critSource = nullptr;
  eng::AudioSource* critSourceUnc = nullptr;
  float cutsceneVolMult = 1;
  bool specialLoop = false;

  // The game scene's music object with its sources (the scene builder calls it).
  static MusicManager* Create();
  // The settings' apply actions (registered once by the game's installers).
  static void RegisterSettingsTargets();
  // The menu scene's songs (the same data file).
  static std::vector<std::string> MenuSongPaths();

  void PlaySong(std::shared_ptr<eng::AudioClip> clip);
  void PlaySong(const std::string& resourcePath);
  void StopSong();
  void PlayLayerSong();
  void StartDrone(int index);
  void StopDrone(int index);
  // Throws std::runtime_error when no track plays.
  void SkipTime(float seconds);
  eng::Routine AscentMusic();
  eng::Routine EscapeMusic();
  Body* body() const;

  // The level each drone asks for this frame (index = drone number); exposed
  // for the music console and tests.
  std::vector<float> DroneLevels() const;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void ReadSettings();
  void LoadData();
  eng::AudioSource* AddLoopSource(eng::AudioMixerGroup* group, float volume);
  void StepCutoff(Body* b, float dt);
  void StepDyingAndDeath(Body* b, bool multiplayerDeath);
  void StepDrones(Body* b, float dt);
  void StepMusicVolume(const Body* b);
  void StepSadness(Body* b);
  void StepCritical(Body* b);
  void EnsureDroneClip(size_t i);
  // The layer's clips, loaded (synthesized) the first time the layer needs them.
  const std::vector<std::shared_ptr<eng::AudioClip>>& LayerSongs(int layer);
  std::vector<std::string> layerPaths_[12];
  std::string critPath_, critUncPath_;
  eng::AudioMixerGroup* songGroup_ = nullptr;
  eng::AudioMixerGroup* droneGroup_ = nullptr;
};
