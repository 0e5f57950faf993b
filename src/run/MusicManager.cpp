/*
 * Chooses and mixes the game's music: one source for songs, one looping source per drone and two
 * for critical condition. Awake reads the data file, Start creates the drone sources from it, and
 * Update then steps the cutoff, the dying and death songs, the drones, the song volume, the
 * sadness effects and the critical loops in that order. The steps share maxDroneAmount, the
 * loudness of the drones, which lowers both the song volume and the cutoff. AscentMusic and
 * EscapeMusic are routines that replace the song with stems on two special layers. Changed
 * settings reach the live manager through registered callbacks.
 */
#include "run/MusicManager.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "body/Body.h"
#include "body/BodyServices.h"
#include "body/SelfHarmer.h"
#include "core/ConsoleScript.h"
#include "core/Setting.h"
#include "core/Settings.h"
#include "core/Sound.h"
#include "core/SettingsMenu.h"
#include "core/Utils.h"
#include "creatures/EndLabScript.h"
#include "creatures/RadiationLine.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "multiplayer/session/ZQMultiplayerRuntime.h"
#include "player/PlayerCamera.h"
#include "port/frontend/ZQSevenSettingsCompatMenu.h"
#include "run/PreRunScript.h"
#include "run/ZQMusicVolumeController.h"
#include "world/WorldGeneration.h"

MusicManager* MusicManager::main = nullptr;

namespace {
// Layers are numbered 0 to 11. Layer 9 loops its song, while 10 and 11 get none from Update's
// interval timer because their songs serve as stems for AscentMusic and EscapeMusic.
constexpr int kLayerCount = 12;
constexpr int kAscentLayer = 10;
constexpr int kEndLabLayer = 11;
constexpr int kLoopingLayer = 9;

// A missing setting or a value that is not finite gives the fallback, so NaN never reaches the
// clamps, which would let it through.
float FloatSettingValue(const char* name, float fallback) {
  auto* s = Settings::Get<SettingFloat>(name);
  return s && std::isfinite(s->value) ? s->value : fallback;
}
bool SettingBoolValue(const char* name, bool fallback) {
  auto* s = Settings::Get<SettingBool>(name);
  return s ? s->value : fallback;
}
float ValueOf(const Setting& s, float fallback) {
  auto v = s.GetValue();
  const float* f = std::get_if<float>(&v);
  return f && std::isfinite(*f) ? *f : fallback;
}

int LayerIndex() { return WorldGeneration::world ? WorldGeneration::world->biomeDepth : 0; }
bool Tutorial() {
  return WorldGeneration::world && WorldGeneration::world->biomeOverride == WorldGeneration::OverrideSceneType::Tutorial;
}
bool CutsceneRuns() { return WorldGeneration::world && WorldGeneration::world->cutsceneActive; }
bool SettingsMenuOpen() { return SettingsMenu::instance || ZQSevenSettingsCompatMenu::IsOpen(); }

// Rises fast at first: a volume setting of 0.5 becomes 0.75. Only the stems use it; the song
// source takes the setting as it is.
float OutQuad(float t) { return 1 - (1 - t) * (1 - t); }

// Registers everything during static initialization, before a manager need exist. For that reason
// the callbacks look up main when they are called instead of capturing it.
struct Registration {
  Registration() {
    eng::Statics::RegisterReset("MusicManager.main", [] { MusicManager::main = nullptr; });
    MusicManager::RegisterSettingsTargets();
  }
};
const Registration registration;
}  // namespace

// Each target writes one changed setting into the running manager. Its fallbacks and ranges match
// those in ReadSettings, so a value has the same effect whether it was read at the start or
// changed during play.
void MusicManager::RegisterSettingsTargets() {
  Settings::RegisterTarget("musicvolume", [](const Setting& s) {
    const float v = std::clamp(ValueOf(s, 0.45f), 0.0f, 1.0f);
    if (main) main->origVolume = v;
    if (PreRunScript::instance) PreRunScript::instance->SetMenuMusicVolume(v);
  });
  Settings::RegisterTarget("dronevolume", [](const Setting& s) {
    if (main) main->droneVolume = std::clamp(ValueOf(s, 1), 0.0f, 1.0f);
  });
  Settings::RegisterTarget("trackinterval", [](const Setting& s) {
    if (main) main->trackInterval = std::clamp(ValueOf(s, 170), 10.0f, 1200.0f);
  });
  Settings::RegisterTarget("sadnessdistortion", [](const Setting& s) {
    auto v = s.GetValue();
    if (const bool* b = std::get_if<bool>(&v); b && main) main->sadnessDistortion = *b;
  });
}

MusicManager* MusicManager::Create() {
  auto* go = eng::GameObject::Create("MusicManager");
  // Added before the manager, so that Awake can find it and use it as the song source.
  go->AddComponent<eng::AudioSource>();
  return go->AddComponent<MusicManager>();
}

void MusicManager::Awake() {
  main = this;
  // The mind wipe silences the music.
  body_services::SetRequestHandler("stopmusic", [] {
    if (main) main->StopSong();
  });
  mixer = eng::AudioMixer::Find(kMixer);
  if (mixer) {
    songGroup_ = mixer->FindGroup(kSongGroup);
    droneGroup_ = mixer->FindGroup(kDroneGroup);
  }
  source = GetComponent<eng::AudioSource>();
  if (!source) source = gameObject()->AddComponent<eng::AudioSource>();
  source->playOnAwake = false;
  source->spatialBlend = 0;
  source->bypassReverbZones = true;
  // Silent until StepMusicVolume sets the real volume in Update.
  source->volume = 0;
  source->outputAudioMixerGroup = songGroup_;
  LoadData();
}

void MusicManager::OnDestroy() {
  if (main == this) main = nullptr;
}

namespace {
// Gives an object in every case, an empty one when the file is missing, larger than 1 MiB or
// malformed, so callers can test for keys without checking the type first.
eng::json ReadMusicData() {
  auto path = eng::Files::SafeJoin(eng::Files::AssetsDir(), MusicManager::kDataFile);
  auto text = path ? eng::Files::ReadText(*path, 1u << 20) : std::nullopt;
  std::string err;
  eng::json j = text ? eng::ParseJson(*text, &err) : eng::json();
  if (!j.is_object()) {
    eng::Log::Warning(std::string("[Music] ") + MusicManager::kDataFile + " could not be read " + err);
    return eng::json::object();
  }
  return j;
}
}  // namespace

std::vector<std::string> MusicManager::MenuSongPaths() {
  eng::json j = ReadMusicData();
  std::vector<std::string> out;
  if (j.contains("menu") && j["menu"].is_array())
    for (auto& p : j["menu"])
      if (p.is_string()) out.push_back(p.get<std::string>());
  return out;
}

// Track lists, drones, clips and curves: scene content, kept as data.
void MusicManager::LoadData() {
  biomeMusic.assign(kLayerCount, SongList{});
  eng::json j = ReadMusicData();
  auto clipAt = [&j](const char* key) {
    return j.contains(key) && j[key].is_string() ? eng::AudioClip::Load(j[key].get<std::string>()) : nullptr;
  };
  // Layer tracks load when one is chosen: only their paths are kept until then.
  if (j.contains("layers") && j["layers"].is_array()) {
    size_t layer = 0;
    for (auto& list : j["layers"]) {
      // Lists beyond the twelfth are ignored. An entry that is not an array still uses up its
      // place, so the lists after it keep their layer numbers.
      if (layer >= biomeMusic.size()) break;
      if (list.is_array())
        for (auto& p : list)
          if (p.is_string()) layerPaths_[layer].push_back(p.get<std::string>());
      ++layer;
    }
  }
  dyingClip = clipAt("dying");
  deadClip = clipAt("dead");
  critPath_ = j.value("critical", std::string());
  critUncPath_ = j.value("criticalUnconscious", std::string());
  if (j.contains("drones") && j["drones"].is_array())
    for (auto& d : j["drones"]) {
      if (!d.is_object()) continue;
      DroneTrack t;
      t.clip = d.value("clip", std::string());
      // Held at 0.01 or more because StepDrones divides by both fade times.
      if (d.contains("fadeIn") && d["fadeIn"].is_number()) t.timeToFadeIn = std::max(0.01f, d["fadeIn"].get<float>());
      if (d.contains("fadeOut") && d["fadeOut"].is_number()) t.timeToFadeOut = std::max(0.01f, d["fadeOut"].get<float>());
      droneTracks.push_back(std::move(t));
    }
  if (j.contains("sadness") && j["sadness"].is_object()) {
    const eng::json& c = j["sadness"];
    auto curve = [&c](const char* key, eng::AnimationCurve& out) {
      std::string e;
      if (c.contains(key) && !eng::AnimationCurve::FromJson(c[key], &out, &e))
        eng::Log::Warning(std::string("[Music] bad curve ") + key + ": " + e);
    };
    curve("flangeWet", sadFlangeWet);
    curve("flangeDry", sadFlangeDry);
    curve("flangeDepth", sadFlangeDepth);
    curve("echoWet", sadEchoWet);
    curve("distort", sadDistort);
  }
}

// Makes a flat, looping source without a clip. The caller gives it one and starts it, and must
// destroy it if it is not to live as long as the manager.
eng::AudioSource* MusicManager::AddLoopSource(eng::AudioMixerGroup* group, float volume) {
  auto* s = gameObject()->AddComponent<eng::AudioSource>();
  s->playOnAwake = false;
  s->bypassReverbZones = true;
  s->dopplerLevel = 0;
  s->spatialBlend = 0;
  s->loop = true;
  s->volume = volume;
  s->outputAudioMixerGroup = group;
  return s;
}

void MusicManager::ReadSettings() {
  origVolume = std::clamp(FloatSettingValue("musicvolume", 0.45f), 0.0f, 1.0f);
  droneVolume = std::clamp(FloatSettingValue("dronevolume", 1), 0.0f, 1.0f);
  trackInterval = std::clamp(FloatSettingValue("trackinterval", 170), 10.0f, 1200.0f);
  sadnessDistortion = SettingBoolValue("sadnessdistortion", true);
}

void MusicManager::Start() {
  lowCutoff = 30000;
  ReadSettings();
  // The drone sources exist from the start; each one's clip is synthesized the first time it sounds.
  for (size_t i = 0; i < droneTracks.size(); ++i) droneSources.push_back(AddLoopSource(droneGroup_, 1));
  critSource = AddLoopSource(droneGroup_, 0);
  critSourceUnc = AddLoopSource(droneGroup_, 0);
  // Must come before the first LayerSongs(0), which keeps the clips it loads and would not look at
  // the path again.
  if (Tutorial()) layerPaths_[0] = {kTutorialSong};
}

Body* MusicManager::body() const { return PlayerCamera::main ? PlayerCamera::main->body : nullptr; }

void MusicManager::PlaySong(std::shared_ptr<eng::AudioClip> clip) {
  if (!source) return;
  source->Stop();
  source->clip = std::move(clip);
  // Restarts the wait for the next layer song, which Update counts only while nothing plays.
  timeSinceFinishedPlaying = 0;
  source->Play();
}

void MusicManager::PlaySong(const std::string& resourcePath) { PlaySong(eng::AudioClip::Load(resourcePath)); }

void MusicManager::StopSong() {
  if (source) source->Stop();
}

// Loads a layer's clips at the first request and keeps them. The number is clamped, so depth 14
// uses layer 11. If no clip could be loaded, the list stays empty and the next call tries again.
const std::vector<std::shared_ptr<eng::AudioClip>>& MusicManager::LayerSongs(int layer) {
  auto i = static_cast<size_t>(std::clamp(layer, 0, kLayerCount - 1));
  SongList& list = biomeMusic[i];
  if (list.songs.empty())
    for (const std::string& p : layerPaths_[i])
      if (auto c = eng::AudioClip::Load(p)) list.songs.push_back(std::move(c));
  return list.songs;
}

void MusicManager::PlayLayerSong() {
  const auto& songs = LayerSongs(LayerIndex());
  if (songs.empty()) return;
  std::shared_ptr<eng::AudioClip> pick = Utils::PickRandom(songs);
  while (pick == lastSong && songs.size() > 1) pick = Utils::PickRandom(songs);
  PlaySong(pick);
  lastSong = pick;
}

// Sets the volume at once, without a fade and without starting playback. StepDrones still moves it
// from there towards the level DroneLevels gives.
void MusicManager::StartDrone(int index) {
  if (index < 0 || static_cast<size_t>(index) >= droneSources.size()) return;
  EnsureDroneClip(static_cast<size_t>(index));
  droneSources[static_cast<size_t>(index)]->volume = 1;
}

void MusicManager::StopDrone(int index) {
  if (index < 0 || static_cast<size_t>(index) >= droneSources.size()) return;
  droneSources[static_cast<size_t>(index)]->volume = 0;
}

void MusicManager::EnsureDroneClip(size_t i) {
  eng::AudioSource* s = droneSources[i];
  if (!s->clip && !droneTracks[i].clip.empty()) s->clip = eng::AudioClip::Load(droneTracks[i].clip);
}

void MusicManager::SkipTime(float seconds) {
  if (!source || !source->clip || !source->isPlaying())
    throw std::runtime_error("Can't skip time when no music track is playing!");
  const float len = source->clip->length();
  float to = source->time() + seconds;
  // Stops 1 s before the end: at 190 s of a 200 s song, a skip of 30 s gives 220 and lands at 199.
  // The max below catches skips back past the start and clips shorter than 1 s.
  if (to >= len) to = len - 1;
  source->SetTime(std::max(0.0f, to));
}

// Turns the state of body, camera and world into one wanted level per drone, before the volume
// setting and fades. Without a body all are 0. Where two conditions set the same index, the later
// one wins, and an index without a source is ignored.
std::vector<float> MusicManager::DroneLevels() const {
  std::vector<float> level(droneSources.size(), 0.0f);
  Body* b = body();
  if (!b) return level;
  auto set = [&level](int i, float v) {
    if (i >= 0 && static_cast<size_t>(i) < level.size()) level[static_cast<size_t>(i)] = v;
  };
  PlayerCamera* cam = PlayerCamera::main;
  const int layer = LayerIndex();
  // Pain just above 60 starts at 0.2 and reaches 1 at 85; 72.5 gives 0.6.
  if (b->averagePain > 60) set(0, std::clamp(Utils::Remap(b->averagePain, 60, 85, 0.2f, 1), 0.0f, 1.0f));
  // Deep unhappiness takes the place of the dying drone, so those two are not requested together.
  if (b->totalHappiness() <= -81.5f) set(6, 1);
  else if (b->isDying() && !(cam && cam->lastStandPanel && cam->lastStandPanel->activeSelf()) && !Tutorial())
    set(1, 1);
  // Below half stamina the drone grows as stamina falls: 20 gives 1 - 0.4 = 0.6. Energy works the
  // same way from 25 down, where 10 gives 0.6.
  if (b->stamina < 50) set(2, 1 - 0.02f * b->stamina);
  if (b->energy < 25) set(3, 1 - 0.04f * b->energy);
  if (cam && cam->irradiateIntensity > 0 && !WorldGeneration::unchipped())
    set(4, std::clamp(cam->irradiateIntensity * 3.5f, 0.0f, 1.0f));
  // Left out on layer 11, where EscapeMusic answers the same threat time by switching stems.
  if (cam && cam->threatMusicTime > 0 && layer != kEndLabLayer) set(cam->currentThreatTheme, 1);
  // Oxygen 40 gives 0.5. Below 20 the level exceeds 1, which StepDrones caps after applying the
  // volume setting.
  if (b->inWater && b->bloodOxygen < 60 && !b->hasScubaGear) set(8, (60 - b->bloodOxygen) / 40);
  if (WorldGeneration::world && WorldGeneration::world->earthquakeIntensity > 0 && layer != kLoopingLayer)
    set(kEarthquakeDrone, WorldGeneration::world->earthquakeIntensity);
  if (RadiationLine::line && RadiationLine::line->active && b->gameObject()) {
    const float gap = RadiationLine::line->transform().position().y - b->transform().position().y;
    // The level grows as the line comes near: a gap of 30 gives 0.6, and a line below the body
    // gives more than 1.
    if (gap < 75) set(14, 1 - gap / 75);
  }
  if (cam && cam->tradeMenu && cam->tradeMenu->activeSelf()) set(kTradeDrone, 1);
  return level;
}

void MusicManager::Update() {
  ZQMusicVolumeController::PrepareMusicSources(this);
  // With a settings menu open the fades run on real time, so a changed volume can be heard even if
  // game time stands still.
  const float dt = SettingsMenuOpen() ? eng::Time::unscaledDeltaTime() : eng::Time::deltaTime();
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  const bool multiplayerDeath = rt && rt->LocalPlayerDead() && !rt->MatchEnded();
  Body* b = body();
  if (!source->isPlaying()) timeSinceFinishedPlaying += eng::Time::unscaledDeltaTime();
  const bool alive = b && b->alive();
  const int layer = LayerIndex();
  // Looping ends with the body's life, so the death song plays through once even on the looping
  // layer.
  source->loop = (layer == kLoopingLayer || specialLoop) && alive;
  if (alive && timeSinceFinishedPlaying > trackInterval && !b->mindWipe && !Tutorial() && layer != kAscentLayer &&
      layer != kEndLabLayer)
    PlayLayerSong();
  StepCutoff(b, dt);
  if (b) StepDyingAndDeath(b, multiplayerDeath);
  // Worked out before StepDrones, so it uses the last frame's drone loudness. The cave is louder
  // when no song plays and the drones are low; the change from 0.07 to 0.38 takes about 3 s.
  const float caveTarget = !source->isPlaying() && maxDroneAmount < 0.5f ? 0.38f : 0.07f;
  StepDrones(b, dt);
  if (WorldGeneration::world && WorldGeneration::world->caveAudio) {
    eng::AudioSource* cave = WorldGeneration::world->caveAudio;
    cave->volume = eng::mathf::MoveTowards(cave->volume, caveTarget, 0.1f * dt);
  }
  StepMusicVolume(b);
  StepSadness(b);
  ZQMixerSafe::SetFloat(mixer, "Volume", PlayerCamera::main ? PlayerCamera::main->muteTimeVolume() : 0.0f);
  StepCritical(b);
}

void MusicManager::StepCutoff(Body* b, float dt) {
  const float m = std::clamp(maxDroneAmount, 0.0f, 1.0f);
  // Fainting or being under water muffles the sound, but a dying brain or death opens it again, so
  // those songs are heard clearly.
  const bool open = !b || (b->conscious() && !b->inWater) || b->brainDying() || !b->alive();
  // Drones close the filter too: an amount of 0.4 aims at 18100 and 1 at 250. Closing in the other
  // branch runs twice as fast, from 30000 to 300 in about 3.7 s.
  if (open) lowCutoff = eng::mathf::MoveTowards(lowCutoff, 30000 - 29750 * m, 4000 * dt);
  else lowCutoff = eng::mathf::MoveTowards(lowCutoff, 300 - 50 * m, 8000 * dt);
  if (mixer) mixer->SetFloat("LowCutoff", lowCutoff);
}

// The dying song is started again whenever it ends or another song replaces it. Recovery or a
// death in a running match stops it, and playedDead lets the death song start once per death until
// the body lives again.
void MusicManager::StepDyingAndDeath(Body* b, bool multiplayerDeath) {
  if (b->alive() && b->brainDying()) {
    if (dyingClip && (source->clip != dyingClip || !source->isPlaying())) PlaySong(dyingClip);
  } else if (b->alive() || multiplayerDeath || playedDead) {
    if (source->clip && source->clip == dyingClip) source->Stop();
  } else {
    playedDead = true;
    PlaySong(deadClip);
  }
  if (playedDead && b->alive()) playedDead = false;
}

void MusicManager::StepDrones(Body* b, float dt) {
  const std::vector<float> level = DroneLevels();
  PlayerCamera* cam = PlayerCamera::main;
  // When any of these fails, every drone fades out whatever its level.
  const bool free = b && !b->brainDying() && b->alive() && !b->mindWipe && !(cam && cam->globalMuteTime > 2) &&
                    !CutsceneRuns();
  float loudest = 0;
  for (size_t i = 0; i < droneSources.size(); ++i) {
    eng::AudioSource* s = droneSources[i];
    float target, step;
    if (level[i] > 0 && free) {
      EnsureDroneClip(i);
      // A faded-out drone was paused: it resumes where it stopped.
      if (!s->isPlaying()) s->UnPause();
      if (!s->isPlaying()) s->Play();
      target = level[i] * droneVolume;
      // The step is a share of the full range: with a fade of 2 s, a frame of 0.02 s moves the
      // volume by 0.01.
      step = dt / droneTracks[i].timeToFadeIn;
    } else {
      // Tests the volume left by the previous frame, so a drone is paused only after it has
      // reached silence.
      if (s->volume <= 0 && s->isPlaying()) s->Pause();
      target = 0;
      step = dt / droneTracks[i].timeToFadeOut;
    }
    // A source takes volumes above 1 as 1.
    s->volume = std::min(1.0f, eng::mathf::MoveTowards(s->volume, target, step));
    loudest = std::max(loudest, s->volume);
  }
  // Dividing by the setting makes the amount independent of it: a loudest drone of 0.3 at setting
  // 0.6 counts as 0.5. With drones turned off the huge divisor gives nearly 0, so unheard drones
  // don't lower the music.
  maxDroneAmount = loudest / (droneVolume <= 0.01f ? 9999999.0f : droneVolume);
}

void MusicManager::StepMusicVolume(const Body* b) {
  // A body that has sat still in low mood for over 20 s hears the music fade out by 30 s.
  float g = 1;
  const float still = b && b->harmer ? b->harmer->timeWasStill : 0.0f;
  if (still > 20) g = std::clamp((30 - still) * 0.1f, 0.0f, 1.0f);
  // Full drones leave 15 percent of the song: 0.45 becomes 0.0675 when the other factors are 1.
  source->volume = cutsceneVolMult * origVolume * g * (1 - 0.85f * maxDroneAmount);
}

void MusicManager::StepSadness(Body* b) {
  float s = 0;
  // Happiness of -40 gives 0.4, and anything above 0 gives 0. With the option off, 0 is still
  // written below, which takes the effects back to the start of their curves.
  if (sadnessDistortion && b) s = std::clamp(-b->totalHappiness() * 0.01f, 0.0f, 1.0f);
  if (!mixer) return;
  mixer->SetFloat("EchoWet", sadEchoWet.Evaluate(s));
  mixer->SetFloat("Distort", sadDistort.Evaluate(s));
  mixer->SetFloat("FlangeDepth", sadFlangeDepth.Evaluate(s));
  mixer->SetFloat("FlangeWet", sadFlangeWet.Evaluate(s));
  mixer->SetFloat("FlangeDry", sadFlangeDry.Evaluate(s));
}

// Both loops play together while the condition lasts, and only their volumes cross over when
// consciousness changes. At 0.5 per second a full fade takes 2 s.
void MusicManager::StepCritical(Body* b) {
  const float step = 0.5f * eng::Time::unscaledDeltaTime();
  auto start = [](eng::AudioSource* s, const std::string& path) {
    if (!s->clip && !path.empty()) s->clip = eng::AudioClip::Load(path);
    if (!s->isPlaying()) s->Play();
  };
  if (b && b->isCriticallyDying() && !b->brainDying() && b->heartRate > 5) {
    start(critSource, critPath_);
    start(critSourceUnc, critUncPath_);
    const bool awake = b->conscious();
    critSource->volume = eng::mathf::MoveTowards(critSource->volume, awake ? droneVolume : 0.0f, step);
    critSourceUnc->volume = eng::mathf::MoveTowards(critSourceUnc->volume, awake ? 0.0f : droneVolume, step);
    return;
  }
  for (eng::AudioSource* s : {critSource, critSourceUnc}) {
    s->volume = eng::mathf::MoveTowards(s->volume, 0, step);
    // MoveTowards lands exactly on 0, so the comparison holds. A stopped loop starts from its
    // beginning the next time.
    if (s->volume == 0 && s->isPlaying()) s->Stop();
  }
}

// Plays four stems at once and fades between them by the body's height in the world. It runs until
// the layer changes, then destroys the sources it made.
eng::Routine MusicManager::AscentMusic() {
  source->Stop();
  const auto& songs = LayerSongs(kAscentLayer);
  std::vector<eng::AudioSource*> stems;
  for (size_t i = 0; i < 4; ++i) {
    eng::AudioSource* s = AddLoopSource(songGroup_, 0);
    if (i < songs.size()) s->clip = songs[i];
    stems.push_back(s);
  }
  float fade[4] = {0, 0, 0, 0};
  // All are started in the same frame, silent ones included, so that the stems stay in step when
  // one fades into another.
  for (eng::AudioSource* s : stems) s->Play();
  while (true) {
    Body* b = body();
    const float dt = eng::Time::unscaledDeltaTime();
    int band = -1;
    bool on = false;
    if (LayerIndex() == kAscentLayer && b && b->conscious() && WorldGeneration::world && b->gameObject()) {
      const float half = static_cast<float>(WorldGeneration::world->halfHeight());
      // Maps the world's height to 0 to 1: with a half height of 200, y = 60 gives 0.65, which is
      // band 2. An unconscious body leaves the band at -1, and every stem fades out.
      const float h = Utils::Remap(b->transform().position().y, -half, half, 0, 1);
      band = h > 0.9f ? 3 : h > 0.6f ? 2 : h > 0.3f ? 1 : 0;
      on = !CutsceneRuns() && b->alive() && !b->brainDying();
    }
    for (int i = 0; i < 4; ++i) {
      const float target = i == band && on ? 1.0f : 0.0f;
      // A full fade takes about 3 s.
      fade[i] = eng::mathf::MoveTowards(fade[i], target, 0.33f * dt);
      stems[static_cast<size_t>(i)]->volume =
          fade[i] * OutQuad(origVolume) * cutsceneVolMult * (1 - 0.85f * maxDroneAmount);
    }
    if (LayerIndex() != kAscentLayer) break;
    co_await eng::NextFrame();
  }
  for (eng::AudioSource* s : stems) eng::Engine::Destroy(s);
}

// Plays two stems, a calm one and one for threat, until the layer changes or the lab's timer flag
// is set.
eng::Routine MusicManager::EscapeMusic() {
  source->Stop();
  const auto& songs = LayerSongs(kEndLabLayer);
  eng::AudioSource* stems[2] = {AddLoopSource(songGroup_, 0), AddLoopSource(songGroup_, 0)};
  for (size_t i = 0; i < 2; ++i)
    if (i + 1 < songs.size()) stems[i]->clip = songs[i + 1];
  // The first stem begins at full strength, without a fade in.
  float fade[2] = {1, 0};
  for (eng::AudioSource* s : stems) s->Play();
  while (true) {
    EndLabScript* lab = EndLabScript::instance;
    if (LayerIndex() != kEndLabLayer || (lab && lab->doTimer)) break;
    Body* b = body();
    const float dt = eng::Time::unscaledDeltaTime();
    if (b && b->conscious()) {
      const int active = PlayerCamera::main && PlayerCamera::main->threatMusicTime > 0 ? 1 : 0;
      const bool on = !CutsceneRuns() && b->alive() && !b->brainDying();
      for (int i = 0; i < 2; ++i) fade[i] = eng::mathf::MoveTowards(fade[i], i == active && on ? 1.0f : 0.0f, 0.5f * dt);
    } else {
      // Without a conscious body both stems fade, in about 3 s instead of the 2 s of a normal
      // change.
      for (float& f : fade) f = eng::mathf::MoveTowards(f, 0, 0.33f * dt);
    }
    for (int i = 0; i < 2; ++i) stems[i]->volume = fade[i] * OutQuad(origVolume) * cutsceneVolMult;
    co_await eng::NextFrame();
  }
  for (eng::AudioSource* s : stems) eng::Engine::Destroy(s);
}
