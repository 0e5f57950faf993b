#pragma once
// Engine-internal: the sounds of the sound table that are made from a few
// parameters instead of a file. Every kind is deterministic per clip name (or
// per "seed" where stems of one piece must agree). data/README.md describes the
// parameters of each kind.
//   tone, noise: a short sweep or burst with a decay (effects, interface);
//   drone: a seamless loop of partials, beating, filtered noise and an
//          optional pulse (the drone bank, breathing, ambience);
//   music: a piece from a scale, a chord progression and a tempo, with pad,
//          bass, arpeggio, bells, pulse and wind parts; stems of one piece
//          share "seed" and differ in "parts".
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Json.h"

namespace eng {

class AudioClip;

inline constexpr int kSynthRate = 44100;

// Null when the entry names no known kind.
std::shared_ptr<AudioClip> SynthesizeClip(const std::string& name, const json& entry);
// How many frames the entry's clip holds, known without making them; -1 for no known kind.
int64_t SynthesizedFrames(const json& entry);
// The entry's samples (mono, kSynthRate): SynthesizedFrames of them. Safe on any thread.
std::vector<float> SynthesizeSamples(const std::string& name, const json& entry);

}  // namespace eng
