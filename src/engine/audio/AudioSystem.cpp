/*
 * Plays sources as voices, which are summed through optional effect buses into one stereo float
 * stream. StartVoice adds a voice, EndFrame copies the scene's current values into each live voice
 * and removes finished ones, and Mix reads just those copies, so mixing never touches sources or
 * groups. With a device, its callback drives Mix; without one, BeginFrame moves the voices by the
 * clock or mixes them into the capture. The lock mu_ guards the voices between the game and the
 * callback, and ending a voice just marks it until EndFrame deletes it.
 */
#include "engine/audio/AudioSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Files.h"
#include "engine/core/Time.h"

namespace eng {

// One playing sound. UpdateVoice writes gain, pan, pitch, cutoff and the effect values; mixing
// advances pos and the filter memory. pos counts frames at the clip's own rate, not the device's.
struct AudioSystem::Voice {
  uint64_t id = 0;
  Handle<AudioSource> source;
  const AudioSource* sourceKey = nullptr;  // identity for lookups, never dereferenced
  std::shared_ptr<AudioClip> clip;
  double pos = 0;  // frames into the clip
  bool loop = false, oneShot = false, paused = false, finished = false;
  float volumeScale = 1;
  float gain = 0, pan = 0, pitch = 1, cutoff = 22000;
  float lpL = 0, lpR = 0;
  // The group whose effects the voice goes through (identity only), and their values this frame.
  const AudioMixerGroup* fxGroup = nullptr;
  float distort = 0, flangeDepth = 0, flangeWet = 0, flangeDry = 1, echoWet = 0;
};

// The running state of one group's effects, kept between calls of Mix so delays carry over from
// block to block. The ring positions count floats, two per frame, and so stay even.
struct AudioSystem::EffectBus {
  const AudioMixerGroup* key = nullptr;
  float distort = 0, flangeDepth = 0, flangeWet = 0, flangeDry = 1, echoWet = 0;
  bool used = false;
  std::vector<float> mix;               // this callback's sum, stereo
  std::vector<float> flangeLine, echoLine;  // stereo rings
  size_t flangePos = 0, echoPos = 0;
  double lfo = 0;
};

namespace {

float Attenuation(const AudioSource& s, float d) {
  // The lower bound on the minimum distance keeps the divisions below away from zero.
  float mn = std::max(0.0001f, s.minDistance), mx = std::max(mn, s.maxDistance);
  if (d <= mn) return 1;
  if (s.rolloffMode == AudioRolloffMode::Linear) return mx <= mn ? 0.0f : std::clamp(1 - (d - mn) / (mx - mn), 0.0f, 1.0f);
  // With a minimum of 1 a source at distance 10 plays at 0.1. Past the maximum the level stops
  // falling but does not reach zero: at 500 it stays 0.002. The linear mode does reach zero there.
  return mn / std::min(d, mx);
}

void DeviceCallback(void* user, Uint8* stream, int len) {
  auto* sys = static_cast<AudioSystem*>(user);
  // A frame is two floats, 8 bytes, so 4096 bytes are 512 frames. This relies on the device being
  // open as stereo float at kDeviceRate.
  int frames = len / static_cast<int>(2 * sizeof(float));
  sys->Mix(reinterpret_cast<float*>(stream), frames, AudioSystem::kDeviceRate);
}

}  // namespace

AudioSystem::AudioSystem(Output out) : output_(out) {
  if (output_ == Output::Device) {
    if (AudioDeviceOpen(false)) {
      Mix_HookMusic(DeviceCallback, this);
      deviceOpen_ = true;
    } else {
      // Without a working device the voices still advance, in BeginFrame, so clips end on time and
      // isPlaying keeps its meaning.
      output_ = Output::Null;
    }
  }
}

AudioSystem::~AudioSystem() {
  // The callback holds a raw pointer to this object, so it is unhooked before the members go away.
  if (deviceOpen_) Mix_HookMusic(nullptr, nullptr);
}

AudioSystem* AudioSystem::currentOrNull() {
  auto* e = Engine::currentOrNull();
  return e ? e->GetSystem<AudioSystem>() : nullptr;
}

// Adds the system on first use, silent when the engine is headless. Code that must not create one
// uses currentOrNull.
AudioSystem& AudioSystem::current() {
  auto& e = Engine::current();
  if (auto* s = e.GetSystem<AudioSystem>()) return *s;
  return *e.AddOwnedSystem<AudioSystem>(e.headless() ? Output::Null : Output::Device);
}

void AudioSystem::BeginFrame() {
  // With a device the callback advances the voices; doing it here too would move them twice.
  if (output_ != Output::Null) return;
  double dt = Time::unscaledDeltaTime();
  if (capturing_) {
    double n = dt * kDeviceRate + captureCarry_;
    auto frames = static_cast<int>(std::floor(n));
    // The fraction of a frame is carried over so the capture does not drift from game time. At a
    // rate of 44100, 10.1 ms are 445.41 frames: 445 are mixed and 0.41 is added next time.
    captureCarry_ = n - frames;
    if (frames <= 0) return;
    size_t at = captured_.size();
    captured_.resize(at + static_cast<size_t>(frames) * 2);
    Mix(captured_.data() + at, frames, kDeviceRate);  // advances the voices as it mixes
    return;
  }
  // Taken after the capture branch because Mix locks mu_ itself.
  std::lock_guard lk(mu_);
  for (auto& v : voices_) {
    if (v->finished || v->paused || !v->clip) continue;
    double frames = static_cast<double>(v->clip->samples());
    v->pos += dt * v->clip->frequency() * v->pitch;
    if (v->pos >= frames) {
      // The remainder is kept rather than starting at 0, so a loop stays in time however long the
      // frame was.
      if (v->loop && frames > 0) v->pos = std::fmod(v->pos, frames);
      else v->finished = true;
    }
  }
}

// Copies everything the mixer needs from the source, its group and the listener. The voice must
// either be guarded by mu_, as in EndFrame, or not be in voices_ yet, as in StartVoice.
void AudioSystem::UpdateVoice(Voice& v, Vector3 lp) {
  AudioSource* s = v.source.get();
  if (!s || s->pendingDestroy()) {
    v.finished = true;
    return;
  }
  Vector3 sp = s->transform().position();
  float blend = std::clamp(std::isfinite(s->spatialBlend) ? s->spatialBlend : 0.0f, 0.0f, 1.0f);
  float dist = Vector3::Distance(lp, sp);
  // Blends between no attenuation and the full one: an attenuation of 0.1 at a blend of 0.5 gives
  // 0.55. A distance that is not finite counts as very far away.
  float att = 1 + (Attenuation(*s, std::isfinite(dist) ? dist : 1e9f) - 1) * blend;
  float vol = std::isfinite(s->volume) ? std::clamp(s->volume, 0.0f, 1.0f) : 0.0f;
  float g = s->mute ? 0.0f : vol * v.volumeScale * att * AudioListener::volume();
  float pitch = std::isfinite(s->pitch) ? std::clamp(s->pitch, 0.0f, 8.0f) : 1.0f;
  float cutoff = 22000;
  if (auto* grp = s->outputAudioMixerGroup) {
    g *= grp->EffectiveGain();
    pitch *= grp->EffectivePitch();
    cutoff = grp->EffectiveCutoff();
  }
  v.fxGroup = nullptr;
  if (auto* grp = s->outputAudioMixerGroup; grp && (v.fxGroup = grp->EffectGroup())) {
    v.distort = v.fxGroup->distort;
    v.flangeDepth = v.fxGroup->flangeDepth;
    v.flangeWet = v.fxGroup->flangeWet;
    v.flangeDry = v.fxGroup->flangeDry;
    v.echoWet = v.fxGroup->echoWet;
  }
  v.gain = g;
  // Clamped again, since the group's pitch was multiplied in after the first clamp.
  v.pitch = std::min(pitch, 8.0f);
  v.cutoff = cutoff;
  float dx = sp.x - lp.x;
  // Panning follows the world's x axis alone, not the listener's facing, and is full at 15 units
  // to either side. A plain 2D source has blend 0 and stays centred.
  v.pan = blend * std::clamp(std::isfinite(dx) ? dx / 15.0f : 0.0f, -1.0f, 1.0f);
  bool listenerPaused = AudioListener::pause() && !s->ignoreListenerPause;
  // Worked out anew every frame from the source's flag, so a lasting pause must set paused_ and
  // not just call SetPaused. One-shots ignore their source's pause but obey the listener's.
  v.paused = (!v.oneShot && s->paused_) || listenerPaused;
}

void AudioSystem::EndFrame() {
  Vector3 listener = AudioListener::Position();
  std::lock_guard lk(mu_);
  for (auto& v : voices_)
    if (!v->finished) UpdateVoice(*v, listener);
  // bySource_ holds raw pointers into voices_, so they must be removed before the voices are freed
  // below.
  for (auto& v : voices_) {
    if (!v->finished) continue;
    auto it = bySource_.find(v->sourceKey);
    // Normal after StopSource, which has already dropped the source's whole entry.
    if (it == bySource_.end()) continue;
    std::erase(it->second, v.get());
    if (it->second.empty()) bySource_.erase(it);
  }
  std::erase_if(voices_, [](const std::unique_ptr<Voice>& v) { return v->finished; });
}

uint64_t AudioSystem::StartVoice(AudioSource* src, std::shared_ptr<AudioClip> clip, bool oneShot, float volumeScale,
                                 double startSeconds) {
  if (!clip || !src) return 0;
  if (!clip->ready()) clip->Hurry();
  auto v = std::make_unique<Voice>();
  v->id = nextId_++;
  v->source = src;
  v->sourceKey = src;
  v->clip = clip;
  v->oneShot = oneShot;
  v->loop = !oneShot && src->loop;
  v->volumeScale = std::isfinite(volumeScale) ? std::max(0.0f, volumeScale) : 1.0f;
  double len = static_cast<double>(clip->samples());
  // Clamped to the last frame, so a start time at or past the end still gives a valid position.
  v->pos = std::clamp(startSeconds * clip->frequency(), 0.0, std::max(0.0, len - 1));
  // Without this the voice would keep its gain of 0 until the next EndFrame. No lock is needed, as
  // nothing else can see the voice yet.
  UpdateVoice(*v, AudioListener::Position());
  AudioPlayRecord rec;
  rec.clip = clip->name();
  rec.object = src->gameObject() ? src->gameObject()->name() : std::string();
  rec.oneShot = oneShot;
  rec.loop = v->loop;
  rec.volume = src->volume * v->volumeScale;
  rec.pitch = src->pitch;
  rec.spatialBlend = src->spatialBlend;
  rec.position = src->transform().position();
  rec.group = src->outputAudioMixerGroup ? src->outputAudioMixerGroup->name() : std::string();
  rec.frame = Time::frameCount();
  // Read before the voice is moved into voices_, after which v is empty.
  uint64_t id = v->id;
  std::lock_guard lk(mu_);
  played_.push_back(std::move(rec));
  // Dropping the oldest 1024 at once, from 4097 to 3073, avoids shifting the whole vector on every
  // later play.
  if (played_.size() > 4096) played_.erase(played_.begin(), played_.begin() + 1024);  // bounded record
  bySource_[src].push_back(v.get());
  voices_.push_back(std::move(v));
  return id;
}

void AudioSystem::StopVoice(uint64_t id) {
  std::lock_guard lk(mu_);
  for (auto& v : voices_)
    if (v->id == id) v->finished = true;
}

void AudioSystem::StopSource(const AudioSource* src) {
  std::lock_guard lk(mu_);
  auto it = bySource_.find(src);
  if (it == bySource_.end()) return;
  // Marked, not deleted: voices_ owns them, and EndFrame removes them.
  for (Voice* v : it->second) v->finished = true;
  bySource_.erase(it);
}

void AudioSystem::SetPaused(uint64_t id, bool paused) {
  std::lock_guard lk(mu_);
  for (auto& v : voices_)
    if (v->id == id) v->paused = paused;
}

bool AudioSystem::IsPlaying(uint64_t id) const {
  std::lock_guard lk(mu_);
  for (auto& v : voices_)
    if (v->id == id) return !v->finished && !v->paused;
  return false;
}

// Counts one-shots as well as the clip. A voice paused by its source or the listener does not
// count as playing.
bool AudioSystem::SourcePlaying(const AudioSource* src) const {
  std::lock_guard lk(mu_);
  for (auto& v : voices_)
    if (v->sourceKey == src && !v->finished && !v->paused) return true;
  return false;
}

double AudioSystem::VoiceTime(uint64_t id) const {
  std::lock_guard lk(mu_);
  for (auto& v : voices_)
    if (v->id == id && !v->finished && v->clip) return v->pos / v->clip->frequency();
  return 0;
}

void AudioSystem::Seek(uint64_t id, double seconds) {
  std::lock_guard lk(mu_);
  for (auto& v : voices_)
    if (v->id == id && v->clip) {
      double len = static_cast<double>(v->clip->samples());
      v->pos = std::clamp(seconds * v->clip->frequency(), 0.0, std::max(0.0, len - 1));
    }
}

std::vector<AudioVoiceInfo> AudioSystem::voices() const {
  std::lock_guard lk(mu_);
  std::vector<AudioVoiceInfo> out;
  for (auto& v : voices_) {
    if (v->finished) continue;
    out.push_back({v->id, v->clip ? v->clip->name() : "", v->clip ? v->pos / v->clip->frequency() : 0, v->gain,
                   v->pan, v->pitch, v->cutoff, v->loop, v->paused, v->oneShot});
  }
  return out;
}

void AudioSystem::MixVoice(Voice& v, float* dst, int frames, int deviceRate) {
  const auto& d = v.clip->data();
  const int ch = v.clip->channels();
  const double len = static_cast<double>(v.clip->samples());
  // The clip announces its length before its samples exist, and making them can stop early with
  // nothing. Reading on would run past the data.
  if (d.size() < static_cast<size_t>(v.clip->samples()) * static_cast<size_t>(ch)) {
    v.finished = true;  // its samples could not be made
    return;
  }
  // Clip frames per device frame: a 22050 Hz clip on a 44100 Hz device at pitch 2 moves by exactly
  // 1.
  const double stepFrames = static_cast<double>(v.clip->frequency()) / deviceRate * v.pitch;
  // A balance, not a constant-power pan: the centre plays both sides in full, and a pan of 0.5
  // halves the left and leaves the right.
  const float gl = v.gain * std::min(1.0f, 1 - v.pan), gr = v.gain * std::min(1.0f, 1 + v.pan);
  const bool filter = v.cutoff < 21999;
  const float alpha = 1.0f - std::exp(-2.0f * std::numbers::pi_v<float> * v.cutoff / deviceRate);
  for (int i = 0; i < frames; ++i) {
    auto i0 = static_cast<int64_t>(v.pos);
    // The neighbour for interpolation: past the last frame a loop takes frame 0, which keeps its
    // seam smooth, and other clips repeat the last frame.
    auto i1 = i0 + 1 < static_cast<int64_t>(len) ? i0 + 1 : (v.loop ? 0 : i0);
    float t = static_cast<float>(v.pos - static_cast<double>(i0));
    float l, r;
    if (ch == 2) {
      l = d[i0 * 2] + (d[i1 * 2] - d[i0 * 2]) * t;
      r = d[i0 * 2 + 1] + (d[i1 * 2 + 1] - d[i0 * 2 + 1]) * t;
    } else {
      l = r = d[i0] + (d[i1] - d[i0]) * t;
    }
    if (filter) {
      // The filter memory lives in the voice, so it carries on across blocks without a click.
      v.lpL += alpha * (l - v.lpL);
      v.lpR += alpha * (r - v.lpR);
      l = v.lpL;
      r = v.lpR;
    }
    dst[i * 2] += l * gl;
    dst[i * 2 + 1] += r * gr;
    v.pos += stepFrames;
    if (v.pos >= len) {
      if (v.loop) {
        // fmod rather than one subtraction, as a high pitch can step over a very short clip more
        // than once.
        v.pos = std::fmod(v.pos, len);
      } else {
        v.finished = true;
        break;
      }
    }
  }
}

// Distortion, then the flanger, then the echo, on one bus.
void AudioSystem::RunEffects(EffectBus& b, int frames, int deviceRate) {
  const size_t flangeLen = static_cast<size_t>(deviceRate / 100) * 2;          // 10 ms
  const size_t echoLen = static_cast<size_t>(deviceRate * 35 / 100) * 2;       // 0.35 s
  // Allocated and zeroed on first use, and again if the rate changes, because the lengths are
  // times converted to frames.
  if (b.flangeLine.size() != flangeLen) b.flangeLine.assign(flangeLen, 0.0f);
  if (b.echoLine.size() != echoLen) b.echoLine.assign(echoLen, 0.0f);
  // One sweep takes 5 s.
  const double lfoStep = 0.2 / deviceRate;
  for (int i = 0; i < frames; ++i) {
    for (int c = 0; c < 2; ++c) {
      float x = b.mix[static_cast<size_t>(i * 2 + c)];
      // Crossfades from the input to a saturated copy: at full distortion 0.5 becomes 0.7 *
      // tanh(2), about 0.67.
      if (b.distort > 0) x = (1 - b.distort) * x + b.distort * 0.7f * std::tanh(4 * x);
      // Flanger: a copy 1..6 ms late, the delay swept by a slow sine.
      b.flangeLine[b.flangePos + static_cast<size_t>(c)] = x;
      // A depth of 0 keeps the delay at 1 ms. The longest, 6 ms, is shorter than the 10 ms ring,
      // so the read position never laps the write position.
      double delay = (0.001 + 0.005 * b.flangeDepth * (0.5 + 0.5 * std::sin(2 * std::numbers::pi * b.lfo))) * deviceRate;
      double readAt = static_cast<double>(b.flangePos / 2) - delay;
      const double frames2 = static_cast<double>(flangeLen / 2);
      if (readAt < 0) readAt += frames2;
      auto r0 = static_cast<size_t>(readAt);
      size_t r1 = (r0 + 1) % (flangeLen / 2);
      // The delay is rarely a whole number of frames; reading between two neighbours keeps the
      // sweep from stepping audibly.
      float ft = static_cast<float>(readAt - static_cast<double>(r0));
      float late = b.flangeLine[r0 * 2 + static_cast<size_t>(c)] * (1 - ft) + b.flangeLine[r1 * 2 + static_cast<size_t>(c)] * ft;
      x = b.flangeDry * x + b.flangeWet * late;
      // Echo with feedback.
      float& slot = b.echoLine[b.echoPos + static_cast<size_t>(c)];
      float echo = slot;
      // The ring is fed the input plus 0.4 of what came out, so repeats fall to 0.4, then 0.16.
      // echoWet sets just how loud they are heard, not how long they last.
      slot = x + 0.4f * echo;
      x += b.echoWet * echo;
      b.mix[static_cast<size_t>(i * 2 + c)] = x;
    }
    // Advanced once both channels are done, since they share a position and differ by the offset
    // c.
    b.flangePos = (b.flangePos + 2) % flangeLen;
    b.echoPos = (b.echoPos + 2) % echoLen;
    b.lfo += lfoStep;
    if (b.lfo >= 1) b.lfo -= 1;
  }
}

// Overwrites out with frames stereo frames and advances the voices by the same amount. Voices
// without effects add straight into out; the others go through their group's bus.
void AudioSystem::Mix(float* out, int frames, int deviceRate) {
  std::fill(out, out + static_cast<size_t>(frames) * 2, 0.0f);
  std::lock_guard lk(mu_);
  for (auto& b : buses_) b->used = false;
  for (auto& vp : voices_) {
    Voice& v = *vp;
    if (v.finished || v.paused || !v.clip || v.clip->samples() == 0) continue;
    // The device's callback never waits for samples being made: the voice starts once they
    // are there. A capture waits for them, so what it keeps is the same on every run.
    if (output_ == Output::Device && !v.clip->ready()) continue;
    float* dst = out;
    if (v.fxGroup) {
      auto it = std::find_if(buses_.begin(), buses_.end(), [&v](auto& b) { return b->key == v.fxGroup; });
      if (it == buses_.end()) {
        buses_.push_back(std::make_unique<EffectBus>());
        it = buses_.end() - 1;
        (*it)->key = v.fxGroup;
      }
      EffectBus& b = **it;
      // The first voice on a bus in this block clears the sum and sets the effect values; later
      // voices of the same group just add to it.
      if (!b.used) {
        b.used = true;
        b.mix.assign(static_cast<size_t>(frames) * 2, 0.0f);
        b.distort = v.distort;
        b.flangeDepth = v.flangeDepth;
        b.flangeWet = v.flangeWet;
        b.flangeDry = v.flangeDry;
        b.echoWet = v.echoWet;
      }
      dst = b.mix.data();
    }
    MixVoice(v, dst, frames, deviceRate);
  }
  for (auto& b : buses_) {
    if (!b->used) continue;
    RunEffects(*b, frames, deviceRate);
    for (int i = 0; i < frames * 2; ++i) out[i] += b->mix[static_cast<size_t>(i)];
  }
  // A bus lives as long as some voice feeds it. Its delay lines go with it, so an echo ends with
  // the group's last voice.
  std::erase_if(buses_, [](auto& b) { return !b->used; });
  // Clamped after everything is summed, since several loud voices can exceed full scale together.
  for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

// Starts an empty recording. BeginFrame fills it, and only when the output is Null.
void AudioSystem::StartCapture() {
  capturing_ = true;
  captureCarry_ = 0;
  captured_.clear();
}

bool AudioSystem::SaveCaptureWav(const std::string& path) const {
  std::string bytes;
  auto put32 = [&bytes](uint32_t v) { for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xff)); };
  auto put16 = [&bytes](uint16_t v) { bytes.push_back(static_cast<char>(v & 0xff)); bytes.push_back(static_cast<char>(v >> 8)); };
  // Each captured float becomes a 16-bit sample of two bytes.
  const auto dataBytes = static_cast<uint32_t>(captured_.size() * 2);
  bytes += "RIFF";
  // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for
  // the data header make 36.
  put32(36 + dataBytes);
  bytes += "WAVEfmt ";
  put32(16);
  put16(1);  // PCM
  put16(2);
  put32(kDeviceRate);
  // Bytes per second: a stereo frame of 16-bit samples takes 4 bytes.
  put32(kDeviceRate * 4);
  put16(4);
  put16(16);
  bytes += "data";
  put32(dataBytes);
  // Scaling by 32767 keeps both ends in range: 1 gives 32767 and -1 gives -32767. The cast to
  // unsigned keeps the bits for put16.
  for (float f : captured_) put16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(f, -1.0f, 1.0f) * 32767))));
  return Files::WriteAtomic(path, bytes);
}

}  // namespace eng
