#pragma once
// The body's one doorway to the services of other subsystems (texts, sounds,
// alerts, achievements, haptic cues, timed operations). Keeping them here
// lets the physiology run headless, and tests read what it asked for.
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace body_services {

struct SoundRequest {
  std::string clip;
  eng::Vector2 pos{};
  bool twoDimensional = false;
  bool pitchShift = false;
  float volume = 1;
  float pitch = 1;
  bool noReverb = false;
  bool ignoreMixer = false;
};
// A flat sound at the origin, no pitch variation, no reverb, bypassing the mixer.
SoundRequest SoundFlat(float volume = 1);

std::string LocaleOther(const std::string& key);
void Alert(const std::string& text, bool important);
void PlaySound(const std::string& clip, SoundRequest req);
void Achievement(const std::string& id);
void Haptic(const std::string& cue);
// A cue with its arguments: "cue:a:b" (numbers in the shortest form that reads back).
void Haptic(const std::string& cue, std::initializer_list<float> args);
// A spoken remark of the body's talker, without force: a character line key
// (its lines come from Locale::GetCharacter) or a literal text ("..!").
struct Remark {
  std::string text;
  bool characterLine = false;
};
void Say(const std::string& text, bool characterLine);
// A named reaction of the body's talker ("Vomit", "VomitBlood").
void TalkerReaction(const std::string& method);
// Requests to subsystems that install their handler when they exist: every
// recipe marked as never made (the crafting table), the music stopped.
void ForgetRecipes();
void StopMusic();
void SetRequestHandler(const std::string& what, std::function<void()> handler);
// Remaining seconds of a named timed operation (0 when none runs).
float TimedOpDuration(const std::string& id);
// Stops and forgets every timed operation.
void CancelTimedOps();
void SetTimedOpDurationSource(std::function<float(const std::string&)> source);
// Sounds play through the game's one-shot sounds and achievements reach the
// local achievement store unless a sink replaces them; haptic requests go to the
// port's haptic cues (ZQHapticCueRequests) unless a sink replaces them.
void SetSoundSink(std::function<void(const SoundRequest&)> sink);
void SetAchievementSink(std::function<void(const std::string&)> sink);
void SetHapticSink(std::function<void(const std::string&)> sink);
// The speech component installs these when it exists.
void SetRemarkSink(std::function<void(const Remark&)> sink);
void SetTalkerReactionSink(std::function<void(const std::string&)> sink);

// What was asked for since the last reset (newest last, at most 64 of each).
const std::vector<SoundRequest>& RecentSounds();
const std::vector<std::string>& RecentAchievements();
const std::vector<std::string>& RecentHaptics();
const std::vector<Remark>& RecentRemarks();
const std::vector<std::string>& RecentRequests();
const std::vector<std::string>& RecentTalkerReactions();
void ClearRecent();

}  // namespace body_services
