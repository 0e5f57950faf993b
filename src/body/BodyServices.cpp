/*
 * Passes sounds, achievements, haptic cues, remarks, reactions and requests on to whoever is
 * installed to receive them, and keeps a short log of each kind. Sounds, achievements and haptics
 * fall back to the game's own subsystem when no sink is set; the other three are then just logged.
 * Sinks, handlers and logs share one State object, so a setter affects the calls that come after
 * it, and setting an empty function brings the fallback back.
 */
#include "body/BodyServices.h"

#include <charconv>
#include <cmath>
#include <map>

#include "additions/SteamManager.h"
#include "core/CoUtils.h"
#include "core/Locale.h"
#include "core/Sound.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "player/PlayerCamera.h"
#include "port/touch/ZQHapticCueRequests.h"

namespace body_services {
namespace {

constexpr size_t kKeep = 64;

struct State {
  std::vector<SoundRequest> sounds;
  std::vector<std::string> achievements;
  std::vector<std::string> haptics;
  std::vector<Remark> remarks;
  std::vector<std::string> reactions;
  std::vector<std::string> requests;
  std::map<std::string, std::function<void()>> requestHandlers;
  std::function<float(const std::string&)> timedOps;
  std::function<void(const SoundRequest&)> soundSink;
  std::function<void(const std::string&)> achievementSink;
  std::function<void(const std::string&)> hapticSink;
  std::function<void(const Remark&)> remarkSink;
  std::function<void(const std::string&)> reactionSink;
};

// Created on first use and never freed. The reset assigns a new State in place, so the address
// stays good, but it drops sinks and handlers as well as logs; their owners have to install them
// again.
State& S() {
  static State* s = [] {
    auto* st = new State();
    eng::Statics::RegisterReset("body_services", [st] { *st = State(); });
    return st;
  }();
  return *s;
}

// Drops the oldest entry once 64 are held, so the vector stays at 64 with the newest last.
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
  // The clip argument wins over whatever clip the request carried, so sink and log see the name
  // that is played.
  req.clip = clip;
  if (S().soundSink) S().soundSink(req);
  else Sound::Play(clip, req.pos, req.twoDimensional, req.pitchShift, nullptr, req.volume, req.pitch, req.noReverb,
                   req.ignoreMixer);
  // Has to come last: the request is moved into the log and is used up afterwards.
  Keep(S().sounds, std::move(req));
}

void Achievement(const std::string& id) {
  if (S().achievementSink) S().achievementSink(id);
  else SteamManager::TryUnlockAchievement(id, false);
  Keep(S().achievements, id);
}

void Haptic(const std::string& cue) {
  if (S().hapticSink) S().hapticSink(cue);
  else ZQHapticCueRequests::Handle(cue);
  Keep(S().haptics, cue);
}

// Arguments 0.5 and 2 turn "cue" into "cue:0.5:2". The joined text goes through the plain Haptic,
// so sink and log get one string.
void Haptic(const std::string& cue, std::initializer_list<float> args) {
  std::string request = cue;
  for (float a : args) {
    char buf[32];
    // to_chars ignores the locale, so the decimal sign is a point everywhere. It writes no
    // terminator, hence the append up to r.ptr. Infinite and NaN arguments become 0.
    auto r = std::to_chars(buf, buf + sizeof buf, std::isfinite(a) ? a : 0.0f);
    request += ':';
    request.append(buf, r.ptr);
  }
  Haptic(request);
}

void Say(const std::string& text, bool characterLine) {
  Remark r{text, characterLine};
  if (S().remarkSink) S().remarkSink(r);
  Keep(S().remarks, std::move(r));
}

void TalkerReaction(const std::string& method) {
  if (S().reactionSink) S().reactionSink(method);
  Keep(S().reactions, method);
}

namespace {
void Request(const std::string& what) {
  // The second test matters because calling an empty std::function throws. A request without a
  // handler is still logged.
  if (auto it = S().requestHandlers.find(what); it != S().requestHandlers.end() && it->second) it->second();
  Keep(S().requests, what);
}
}  // namespace

void ForgetRecipes() { Request("forgetrecipes"); }
void StopMusic() { Request("stopmusic"); }
void SetRequestHandler(const std::string& what, std::function<void()> handler) {
  S().requestHandlers[what] = std::move(handler);
}

// An installed source replaces CoUtils entirely; its answer is used even when it is 0.
float TimedOpDuration(const std::string& id) { return S().timedOps ? S().timedOps(id) : CoUtils::DurationOf(id); }

void CancelTimedOps() { CoUtils::CancelAll(); }

void SetTimedOpDurationSource(std::function<float(const std::string&)> source) { S().timedOps = std::move(source); }
void SetSoundSink(std::function<void(const SoundRequest&)> sink) { S().soundSink = std::move(sink); }
void SetAchievementSink(std::function<void(const std::string&)> sink) { S().achievementSink = std::move(sink); }
void SetHapticSink(std::function<void(const std::string&)> sink) { S().hapticSink = std::move(sink); }
void SetRemarkSink(std::function<void(const Remark&)> sink) { S().remarkSink = std::move(sink); }
void SetTalkerReactionSink(std::function<void(const std::string&)> sink) { S().reactionSink = std::move(sink); }

// These are references to the live logs, so later calls change what the caller sees; copy a log to
// keep it.
const std::vector<SoundRequest>& RecentSounds() { return S().sounds; }
const std::vector<std::string>& RecentAchievements() { return S().achievements; }
const std::vector<std::string>& RecentHaptics() { return S().haptics; }
const std::vector<Remark>& RecentRemarks() { return S().remarks; }
const std::vector<std::string>& RecentTalkerReactions() { return S().reactions; }
const std::vector<std::string>& RecentRequests() { return S().requests; }
// Empties the logs only. Sinks and handlers stay, unlike with the reset in S().
void ClearRecent() {
  S().sounds.clear();
  S().achievements.clear();
  S().haptics.clear();
  S().remarks.clear();
  S().reactions.clear();
  S().requests.clear();
}

}  // namespace body_services
