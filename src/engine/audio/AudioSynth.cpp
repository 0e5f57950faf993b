/*
 * Turns a JSON entry into mono samples: short effects, looping drones and whole pieces of music.
 * Parameters are read with a default and clamped first, then one loop computes the sound sample by
 * sample, and drones and music are scaled to their volume at the end. Random choices come from a
 * hash of the clip's name or seed, so the same entry gives the same samples again. The length
 * helpers serve both the generators and SynthesizedFrames, so a change to a length belongs in
 * them.
 */
#include "engine/audio/AudioSynth.h"

#include "engine/audio/AudioWorker.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Random.h"

namespace eng {
namespace {

constexpr float kMaxEffectSeconds = 30;
constexpr float kMaxLoopSeconds = 30;
constexpr float kMaxMusicSeconds = 240;
constexpr double kTau = 2 * std::numbers::pi;

// A missing key, a wrong type and a number that is not finite as a float all give def, so the
// clamps in the callers never meet a NaN.
float Num(const json& e, const char* key, float def) {
  if (!e.contains(key) || !e[key].is_number()) return def;
  float v = e[key].get<float>();
  return std::isfinite(v) ? v : def;
}

std::string Str(const json& e, const char* key, const std::string& def) {
  return e.contains(key) && e[key].is_string() ? e[key].get<std::string>() : def;
}

// 32-bit FNV-1a. Unlike std::hash its result is fixed by the algorithm, so seeds made from names
// stay the same across standard libraries.
uint32_t Hash(const std::string& s) {
  uint32_t h = 2166136261u;
  for (char c : s) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h;
}

// A value in [0, 1) fixed by the piece and an index (notes, rests, bells).
float Roll(uint32_t seed, int64_t index, uint32_t salt) {
  // The salt separates decisions made for the same index: the arpeggio asks with 11 whether a step
  // rests and with 23 which tone it plays.
  uint32_t h = RandomGenerator::Mix(seed ^ RandomGenerator::Mix(static_cast<uint32_t>(index) * 2654435761u + salt));
  // The top 24 bits fit a float exactly, so the largest result is 16777215/16777216. That keeps
  // Roll * 7 below 7, and the cast to int gives 0 to 6.
  return static_cast<float>(h >> 8) / 16777216.0f;
}

// Coefficient for the one-pole low-pass y += alpha * (x - y). At 1000 Hz it is about 0.13; at the
// upper clamp of 22000 Hz about 0.96, which lets nearly everything through.
float OnePoleAlpha(float cutoff) {
  return 1.0f - std::exp(-2.0f * std::numbers::pi_v<float> * std::clamp(cutoff, 20.0f, 22000.0f) / kSynthRate);
}

// These waves take the phase in cycles, not radians. Saw climbs from -1 to 1 over one cycle; Tri
// is -1 at 0, 0 at 0.25 and 1 at 0.5.
float Saw(double phase) { return static_cast<float>(2 * (phase - std::floor(phase)) - 1); }
float Tri(double phase) { return static_cast<float>(1 - 4 * std::fabs(phase - std::floor(phase) - 0.5)); }
float Sine(double phase) { return static_cast<float>(std::sin(kTau * phase)); }

// The wave's name is read once per clip, not once per sample.
enum class WaveKind { Sine, Saw, Triangle, Square };
WaveKind WaveOf(const std::string& wave) {
  if (wave == "saw") return WaveKind::Saw;
  if (wave == "triangle") return WaveKind::Triangle;
  if (wave == "square") return WaveKind::Square;
  // An unknown wave name is not an error; it plays as a sine.
  return WaveKind::Sine;
}

float Wave(WaveKind wave, double phase) {
  switch (wave) {
    case WaveKind::Saw: return Saw(phase);
    case WaveKind::Triangle: return Tri(phase);
    case WaveKind::Square: return phase - std::floor(phase) < 0.5 ? 1.0f : -1.0f;
    case WaveKind::Sine: break;
  }
  return Sine(phase);
}

// Scales the samples so the loudest is `peak`.
void Normalize(std::vector<float>& s, float peak) {
  float m = 0;
  for (float v : s) m = std::max(m, std::fabs(v));
  // A silent clip stays as it is, since dividing by a peak near zero would blow up rounding noise
  // or give infinities.
  if (m < 1e-6f) return;
  float k = peak / m;
  for (float& v : s) v *= k;
}

// What FoldLoop leaves of `size` samples.
size_t FoldedSize(size_t size, size_t fade) { return fade == 0 || size <= 2 * fade ? size : size - fade; }

// The last `fade` samples are blended into the first ones and dropped, so the
// clip loops without a seam whatever it holds.
void FoldLoop(std::vector<float>& s, size_t fade) {
  // Head and tail must not overlap, so clips of up to twice the fade are left whole.
  if (FoldedSize(s.size(), fade) == s.size()) return;
  size_t n = s.size() - fade;
  for (size_t i = 0; i < fade; ++i) {
    float a = static_cast<float>(i) / static_cast<float>(fade);
    // At i = 0 the weight a is 0, so the new first sample is s[n], the one that used to follow s[n
    // - 1]. As s[n - 1] becomes the last sample, the jump back to the start continues the old
    // waveform.
    s[i] = s[i] * a + s[n + i] * (1 - a);
  }
  s.resize(n);
}

// Each kind's length comes from these, for the samples and for SynthesizedFrames alike.
float EffectSeconds(const json& e) { return std::clamp(Num(e, "seconds", 0.2f), 0.001f, kMaxEffectSeconds); }
// The fraction is cut off: the shortest effect, 0.001 s, is 44.1 frames and holds 44, so an effect
// is never empty.
int64_t EffectFrames(float seconds) { return static_cast<int64_t>(seconds * kSynthRate); }
float DroneSeconds(const json& e) { return std::clamp(Num(e, "seconds", 8), 1.0f, kMaxLoopSeconds); }
constexpr size_t kDroneFade = kSynthRate;  // one second folded into the head
// The extra second is what FoldLoop later drops. A drone of 8 s is made as 396900 frames and ends
// up with 352800.
size_t DroneFrames(float seconds) { return static_cast<size_t>(seconds * kSynthRate) + kDroneFade; }
float MusicSeconds(const json& e) { return std::clamp(Num(e, "seconds", 60), 4.0f, kMaxMusicSeconds); }
bool MusicLoops(const json& e) { return e.contains("loop") && e["loop"].is_boolean() && e["loop"].get<bool>(); }
size_t MusicFade(bool loop) { return loop ? static_cast<size_t>(2 * kSynthRate) : 0; }
size_t MusicFrames(float seconds, size_t fade) { return static_cast<size_t>(seconds * kSynthRate) + fade; }

std::vector<float> Effect(const std::string& name, const json& e, bool noise) {
  float seconds = EffectSeconds(e);
  float freq = std::clamp(Num(e, "frequency", 440), 1.0f, 20000.0f);
  float toFreq = std::clamp(Num(e, "toFrequency", freq), 1.0f, 20000.0f);
  float decay = std::max(0.0f, Num(e, "decay", 6));
  float amp = std::clamp(Num(e, "volume", 0.5f), 0.0f, 1.0f);
  float alpha = OnePoleAlpha(Num(e, "lowpass", 22000));
  const WaveKind wave = WaveOf(Str(e, "wave", "sine"));
  const int64_t frames = EffectFrames(seconds);
  std::vector<float> s(static_cast<size_t>(frames));
  RandomGenerator rng(Hash(name));
  double phase = 0;
  float lp = 0;
  for (int64_t i = 0; i < frames; ++i) {
    float t = static_cast<float>(i) / kSynthRate;
    // Adding one step per sample keeps the wave continuous while the pitch glides. The glide is
    // linear: from 440 to 880 Hz the step halfway through is that of 660 Hz.
    phase += (freq + (toFreq - freq) * (t / seconds)) / kSynthRate;
    // Keeping the phase within one cycle saves its precision over long effects.
    phase -= std::floor(phase);
    float v = noise ? rng.Value() * 2 - 1 : Wave(wave, phase);
    lp += alpha * (v - lp);
    // A 5 ms ramp avoids a click at the start, then the level falls exponentially. With decay 6 an
    // effect of 0.2 s ends at about 0.3 of its level.
    float env = std::min(1.0f, t / 0.005f) * std::exp(-decay * t);
    // There is no Normalize here, so volume is a plain factor and a low cutoff also makes the
    // effect quieter.
    s[static_cast<size_t>(i)] = lp * env * amp;
  }
  return s;
}

// Partials over a base frequency, each doubled a few tenths of a hertz apart so
// they beat; a slow swell; filtered noise; an optional heartbeat pulse.
std::vector<float> Drone(const std::string& name, const json& e) {
  float seconds = DroneSeconds(e);
  float base = std::clamp(Num(e, "frequency", 55), 10.0f, 4000.0f);
  float beat = std::clamp(Num(e, "beat", 0.3f), 0.0f, 20.0f);
  float noiseAmt = std::clamp(Num(e, "noise", 0), 0.0f, 1.0f);
  float swell = std::clamp(Num(e, "swell", 0.3f), 0.0f, 1.0f);
  float swellHz = std::clamp(Num(e, "swellRate", 0.125f), 0.0f, 8.0f);
  float pulseBpm = std::clamp(Num(e, "pulse", 0), 0.0f, 240.0f);
  float tremolo = std::clamp(Num(e, "tremolo", 0), 0.0f, 30.0f);
  float alpha = OnePoleAlpha(Num(e, "lowpass", 2000));
  float noiseAlpha = OnePoleAlpha(Num(e, "noiseLowpass", 600));
  float amp = std::clamp(Num(e, "volume", 0.5f), 0.0f, 1.0f);
  const WaveKind wave = WaveOf(Str(e, "wave", "sine"));
  std::vector<float> partials;
  if (e.contains("partials") && e["partials"].is_array())
    for (auto& p : e["partials"])
      if (p.is_number() && std::isfinite(p.get<float>()) && partials.size() < 12)
        partials.push_back(std::clamp(p.get<float>(), 0.1f, 32.0f));
  // Reached when the list is missing, empty or holds no finite number. Usable entries are ratios
  // to the base frequency, clamped to 0.1 to 32, and those after the twelfth are ignored.
  if (partials.empty()) partials = {1, 1.5f, 2, 3};
  const size_t fade = kDroneFade;
  const size_t frames = DroneFrames(seconds);
  std::vector<float> s(frames);
  RandomGenerator rng(Hash(name));
  float lp = 0, lp2 = 0, nlp = 0;
  const double pulseLen = pulseBpm > 0 ? 60.0 / pulseBpm : 0;
  for (size_t i = 0; i < frames; ++i) {
    double t = static_cast<double>(i) / kSynthRate;
    float v = 0;
    for (size_t k = 0; k < partials.size(); ++k) {
      double f = base * partials[k];
      float w = 1.0f / static_cast<float>(k + 1);
      // The two copies drift in and out of phase at the beat rate: 0.3 Hz gives one swell about
      // every 3.3 s. Partial k is weighted 1/(k + 1), so later entries are softer.
      v += w * (Wave(wave, f * t) + Wave(wave, (f + beat) * t)) * 0.5f;
    }
    // Two one-pole filters in a row cut twice as steeply as one.
    lp += alpha * (v - lp);
    lp2 += alpha * (lp - lp2);
    nlp += noiseAlpha * ((rng.Value() * 2 - 1) - nlp);
    // Moves between 1 and 1 - swell; a swell of 0.3 keeps the level within 0.7 to 1.
    float sw = 1 - swell * 0.5f * (1 + static_cast<float>(std::sin(kTau * swellHz * t)));
    float tr = tremolo > 0 ? 0.6f + 0.4f * static_cast<float>(std::sin(kTau * tremolo * t)) : 1.0f;
    // The low-pass takes away much of the noise's level; the factor 4 lifts it before it is
    // blended with the partials.
    float out = (lp2 * (1 - noiseAmt) + nlp * noiseAmt * 4) * sw * tr;
    if (pulseLen > 0) {
      double tb = std::fmod(t, pulseLen);
      // Two thumps per pulse, the second 0.2 s later and softer. Each is a decaying sine whose
      // time d starts at its own onset, so it begins at zero without a click.
      for (double at : {0.0, 0.2}) {
        if (tb < at) continue;
        double d = tb - at;
        out += static_cast<float>(std::sin(kTau * (55 - 20 * d) * d) * std::exp(-14 * d)) * (at == 0 ? 0.9f : 0.6f);
      }
    }
    s[i] = out;
  }
  // The fold comes before Normalize because blending changes the samples: a peak measured earlier
  // might no longer be the peak of the finished loop.
  FoldLoop(s, fade);
  Normalize(s, amp);
  return s;
}

// Semitones above the root for the seven degrees of a scale. Unknown names give minor.
const std::array<int, 7>& ScaleSteps(const std::string& scale) {
  static const std::array<int, 7> minor{0, 2, 3, 5, 7, 8, 10}, dorian{0, 2, 3, 5, 7, 9, 10},
      phrygian{0, 1, 3, 5, 7, 8, 10}, major{0, 2, 4, 5, 7, 9, 11}, lydian{0, 2, 4, 6, 7, 9, 11},
      harmonic{0, 2, 3, 5, 7, 8, 11};
  if (scale == "dorian") return dorian;
  if (scale == "phrygian") return phrygian;
  if (scale == "major") return major;
  if (scale == "lydian") return lydian;
  if (scale == "harmonic") return harmonic;
  return minor;
}

// The harmony that all parts of a piece read, with beat and chord as lengths in seconds. root and
// steps must be set before BuildTable, and progression must not be empty, because Degree takes a
// remainder by its size.
struct Piece {
  double root = 110;
  std::array<int, 7> steps{};
  std::vector<int> progression;
  double beat = 1, chord = 8;
  uint32_t seed = 0;

  // Frequencies by octave (-1..3) and degree (-20..43), made once: notes are asked every sample.
  static constexpr int kDegreeOffset = 20;
  std::array<std::array<double, 64>, 5> table{};

  void BuildTable() {
    for (int o = 0; o < 5; ++o)
      for (int i = 0; i < 64; ++i) {
        int degree = i - kDegreeOffset;
        // Division rounded down, so negative degrees land in the octave below: degree -1 gives
        // octave -1 and step 6, degree -7 gives octave -1 and step 0. Plain integer division would
        // leave d negative, outside steps.
        int oct = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
        int d = degree - oct * 7;
        // Row o holds octave o - 1, so row 1 is the root's own octave. With a root of 110, degree
        // 0 in row 2 is 220 Hz.
        table[static_cast<size_t>(o)][static_cast<size_t>(i)] =
            root * std::exp2((steps[static_cast<size_t>(d)] + 12.0 * (oct + o - 1)) / 12.0);
      }
  }
  double Note(int degree, int octave) const {
    // Requests outside the table get its nearest edge. The parts stay inside: a progression degree
    // is at most 14 and the arpeggio adds at most 7, giving 21.
    return table[static_cast<size_t>(std::clamp(octave + 1, 0, 4))]
                [static_cast<size_t>(std::clamp(degree + kDegreeOffset, 0, 63))];
  }
  int Degree(int64_t chordIndex) const {
    auto n = static_cast<int64_t>(progression.size());
    // The progression repeats without end; the second remainder also brings negative indices into
    // range, so with four chords -1 gives the last one.
    return progression[static_cast<size_t>(((chordIndex % n) + n) % n)];
  }
};

// Pad: the chord's triad on detuned saws, each chord swelling in while the last one fades.
float Pad(const Piece& p, double t) {
  constexpr double kAttack = 1.5, kRelease = 1.5;
  auto ci = static_cast<int64_t>(t / p.chord);
  double ct = t - static_cast<double>(ci) * p.chord;
  float v = 0;
  for (int slot = 0; slot < 2; ++slot) {
    int64_t c = ci - slot;
    // Slot 0 is the current chord rising, slot 1 the previous one fading. The check on c keeps the
    // first chord from being preceded by one that never played.
    double env = slot == 0 ? std::min(1.0, ct / kAttack) : (ct < kRelease && c >= 0 ? 1 - ct / kRelease : 0);
    if (env <= 0) continue;
    int deg = p.Degree(c);
    for (int k : {0, 2, 4}) {
      double f = p.Note(deg + k, 1);
      // The two saws sit 0.3 percent below and above the note, which makes them beat slowly
      // against each other.
      v += static_cast<float>(env) * (Saw(f * 0.997 * t) + Saw(f * 1.003 * t));
    }
  }
  return v * 0.12f;
}

float Bass(const Piece& p, double t) {
  // One note every two beats. Its phase runs from ts, the time since its start, so each note
  // begins at zero.
  double step = p.beat * 2;
  auto si = static_cast<int64_t>(t / step);
  double ts = t - static_cast<double>(si) * step;
  double f = p.Note(p.Degree(static_cast<int64_t>(t / p.chord)), -1);
  double env = std::min(1.0, ts / 0.02) * std::exp(-1.2 * ts);
  return static_cast<float>(env * (std::sin(kTau * f * ts) + 0.25 * Tri(f * ts))) * 0.45f;
}

float Arp(const Piece& p, double t) {
  double step = p.beat / 2;
  auto si = static_cast<int64_t>(t / step);
  // About a quarter of the steps rest. The choice depends on the seed and the step alone, so stems
  // that share a seed and tempo rest together.
  if (Roll(p.seed, si, 11) < 0.25f) return 0;  // a rest
  double ts = t - static_cast<double>(si) * step;
  // Scale degrees above the chord's root: root, third, fifth, and 7, which is the octave in a
  // scale of seven steps.
  static constexpr int kTones[4] = {0, 2, 4, 7};
  int tone = kTones[static_cast<int>(Roll(p.seed, si, 23) * 4) & 3];
  double f = p.Note(p.Degree(static_cast<int64_t>(t / p.chord)) + tone, 2);
  double env = std::min(1.0, ts / 0.005) * std::exp(-6 * ts);
  return static_cast<float>(env * Tri(f * ts)) * 0.22f;
}

// Sparse bells on the beat, ringing on over the next beats.
float Bells(const Piece& p, double t) {
  auto bi = static_cast<int64_t>(t / p.beat);
  float v = 0;
  // Looks back over the current beat and the three before it, which is how a bell rings past its
  // own beat without any state kept between samples.
  for (int64_t k = 0; k < 4; ++k) {
    int64_t b = bi - k;
    if (b < 0 || Roll(p.seed, b, 37) > 0.14f) continue;
    double tb = t - static_cast<double>(b) * p.beat;
    int deg = static_cast<int>(Roll(p.seed, b, 41) * 7);
    // The chord is taken at the beat that struck the bell, not at t, so a ringing bell does not
    // change pitch when the chord does.
    double f = p.Note(p.Degree(static_cast<int64_t>(static_cast<double>(b) * p.beat / p.chord)) + deg, 3);
    double env = std::min(1.0, tb / 0.003) * std::exp(-1.8 * tb);
    v += static_cast<float>(env * (std::sin(kTau * f * tb) + 0.35 * std::sin(kTau * 2.76 * f * tb)));
  }
  return v * 0.16f;
}

float Pulse(const Piece& p, double t) {
  double tb = std::fmod(t, p.beat);
  // A kick whose pitch falls from its start; the min ends the fall after one second, as a slow
  // tempo can make a beat last up to 3 s.
  return static_cast<float>(std::sin(kTau * (90 - 45 * std::min(tb, 1.0)) * tb) * std::exp(-11 * tb)) * 0.5f;
}

std::vector<float> Music(const std::string& name, const json& e) {
  float seconds = MusicSeconds(e);
  Piece p;
  // Stems naming the same seed get the same rests, tones, bells and drawn progression even though
  // their clip names differ.
  p.seed = Hash(Str(e, "seed", name));
  p.root = std::clamp(Num(e, "root", 110), 20.0f, 880.0f);
  p.steps = ScaleSteps(Str(e, "scale", "minor"));
  p.beat = 60.0 / std::clamp(Num(e, "tempo", 70), 20.0f, 240.0f);
  // Four beats to a bar: at tempo 70 a beat is about 0.857 s, and the default of two bars gives
  // about 6.86 s per chord.
  p.chord = p.beat * 4 * std::clamp(Num(e, "barsPerChord", 2), 1.0f, 8.0f);
  if (e.contains("progression") && e["progression"].is_array())
    for (auto& d : e["progression"])
      if (d.is_number_integer() && p.progression.size() < 16) p.progression.push_back(std::clamp(d.get<int>(), -14, 14));
  // Without a usable progression four chords are drawn from the seed, the first always on the
  // root.
  if (p.progression.empty())
    for (int i = 0; i < 4; ++i) p.progression.push_back(i == 0 ? 0 : static_cast<int>(Roll(p.seed, i, 3) * 7));
  p.BuildTable();
  std::vector<std::string> parts;
  if (e.contains("parts") && e["parts"].is_array())
    for (auto& s : e["parts"])
      if (s.is_string()) parts.push_back(s.get<std::string>());
  if (parts.empty()) parts = {"pad", "bass", "arp"};
  // Unknown part names are ignored. A list with none of the known names does not bring back the
  // defaults and gives silence.
  auto has = [&parts](const char* n) { return std::find(parts.begin(), parts.end(), n) != parts.end(); };
  const bool pad = has("pad"), bass = has("bass"), arp = has("arp"), bells = has("bells"), pulse = has("pulse"),
             wind = has("wind");
  const bool loop = MusicLoops(e);
  const float padAlpha = OnePoleAlpha(Num(e, "brightness", 1400));
  const float windAlpha = OnePoleAlpha(500);
  const size_t fade = MusicFade(loop);
  const size_t frames = MusicFrames(seconds, fade);
  std::vector<float> s(frames);
  RandomGenerator rng(p.seed);
  float lp1 = 0, lp2 = 0, wl = 0;
  for (size_t i = 0; i < frames; ++i) {
    // A piece of minutes takes a while: the process's end does not wait for it.
    if ((i & 8191) == 0 && AudioWorker::Stopping()) return {};
    double t = static_cast<double>(i) / kSynthRate;
    float v = 0;
    if (pad) {
      lp1 += padAlpha * (Pad(p, t) - lp1);
      lp2 += padAlpha * (lp1 - lp2);
      v += lp2;
    }
    if (bass) v += Bass(p, t);
    if (arp) v += Arp(p, t);
    if (bells) v += Bells(p, t);
    if (pulse) v += Pulse(p, t);
    if (wind) {
      wl += windAlpha * ((rng.Value() * 2 - 1) - wl);
      v += wl * 1.5f * (0.6f + 0.4f * static_cast<float>(std::sin(kTau * t / 11)));
    }
    s[i] = v;
  }
  if (loop) {
    // A looping piece gets no fades, as they would leave a dip at each repeat.
    FoldLoop(s, fade);
  } else {
    const double in = 2, out = 5;
    for (size_t i = 0; i < s.size(); ++i) {
      double t = static_cast<double>(i) / kSynthRate;
      // The smallest factor wins, so a short piece may never reach full level: in one of 4 s, at 1
      // s the fade-in gives 0.5 and the fade-out 0.6, and 0.5 is used.
      s[i] *= static_cast<float>(std::min({1.0, t / in, (seconds - t) / out}));
    }
  }
  Normalize(s, std::clamp(Num(e, "volume", 0.6f), 0.0f, 1.0f));
  return s;
}

}  // namespace

// Must follow the same kinds and length helpers as SynthesizeSamples, since callers rely on the
// count before any sample exists.
int64_t SynthesizedFrames(const json& e) {
  const std::string kind = Str(e, "synth", "tone");
  if (kind == "tone" || kind == "noise") return EffectFrames(EffectSeconds(e));
  if (kind == "drone") return static_cast<int64_t>(FoldedSize(DroneFrames(DroneSeconds(e)), kDroneFade));
  if (kind == "music") {
    const size_t fade = MusicFade(MusicLoops(e));
    return static_cast<int64_t>(FoldedSize(MusicFrames(MusicSeconds(e), fade), fade));
  }
  return -1;
}

std::vector<float> SynthesizeSamples(const std::string& name, const json& e) {
  const std::string kind = Str(e, "synth", "tone");
  if (kind == "tone") return Effect(name, e, false);
  if (kind == "noise") return Effect(name, e, true);
  if (kind == "drone") return Drone(name, e);
  if (kind == "music") return Music(name, e);
  return {};
}

std::shared_ptr<AudioClip> SynthesizeClip(const std::string& name, const json& e) {
  // Tested first because SynthesizeSamples answers an unknown kind with an empty vector, which
  // would otherwise become an empty clip.
  if (SynthesizedFrames(e) < 0) return nullptr;
  return std::make_shared<AudioClip>(name, kSynthRate, 1, SynthesizeSamples(name, e));
}

}  // namespace eng
