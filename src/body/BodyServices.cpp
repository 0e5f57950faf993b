#include "body/BodyServices.h"

#include "core/CoUtils.h"
#include "core/Locale.h"
#include "core/Sound.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "player/PlayerCamera.h"

namespace body_services {
namespace {

constexpr size_t kKeep = 64;

struct State {
  std::vector<SoundRequest> sounds;
  std::vector<std::string> achievements;
  std::vector<std::string> haptics;
  std::function<float(const std::string&)> timedOps;
  std::function<void(const SoundRequest&)> soundSink;
  std::function<void(const std::string&)> achievementSink;
  std::function<void(const std::string&)> hapticSink;
};

State& S() {
  static State* s = [] {
    auto* st = new State();
    eng::Statics::RegisterReset("body_services", [st] { *st = State(); });
    return st;
  }();
  return *s;
}

template <class T> void Keep(std::vector<T>& v, T x) {
  if (v.size() >= kKeep) v.erase(v.begin());
  v.push_back(std::move(x));
}

}  // namespace

SoundRequest SoundFlat(float volume) {
  SoundRequest r;
  r.twoDimensional = true;
  r.volume = volume;
  r.noReverb = true;
  r.ignoreMixer = true;
  return r;
}

std::string LocaleOther(const std::string& key) { return Locale::GetOther(key); }

void Alert(const std::string& text, bool important) {
  if (PlayerCamera::main) PlayerCamera::main->DoAlert(text, important);
  else eng::Log::Info(text);
}

void PlaySound(const std::string& clip, SoundRequest req) {
  req.clip = clip;
  if (S().soundSink) S().soundSink(req);
  else Sound::Play(clip, req.pos, req.twoDimensional, req.pitchShift, nullptr, req.volume, req.pitch, req.noReverb,
                   req.ignoreMixer);
  Keep(S().sounds, std::move(req));
}

void Achievement(const std::string& id) {
  if (S().achievementSink) S().achievementSink(id);
  Keep(S().achievements, id);
}

void Haptic(const std::string& cue) {
  if (S().hapticSink) S().hapticSink(cue);
  Keep(S().haptics, cue);
}

float TimedOpDuration(const std::string& id) { return S().timedOps ? S().timedOps(id) : CoUtils::DurationOf(id); }

void CancelTimedOps() { CoUtils::CancelAll(); }

void SetTimedOpDurationSource(std::function<float(const std::string&)> source) { S().timedOps = std::move(source); }
void SetSoundSink(std::function<void(const SoundRequest&)> sink) { S().soundSink = std::move(sink); }
void SetAchievementSink(std::function<void(const std::string&)> sink) { S().achievementSink = std::move(sink); }
void SetHapticSink(std::function<void(const std::string&)> sink) { S().hapticSink = std::move(sink); }

const std::vector<SoundRequest>& RecentSounds() { return S().sounds; }
const std::vector<std::string>& RecentAchievements() { return S().achievements; }
const std::vector<std::string>& RecentHaptics() { return S().haptics; }
void ClearRecent() {
  S().sounds.clear();
  S().achievements.clear();
  S().haptics.clear();
}

}  // namespace body_services
