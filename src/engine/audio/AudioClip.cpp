/*
 * Loads, makes and caches sound clips. Load looks a lower-cased path up in the cache, then in the
 * sound table, and Build turns the entry into a decoded file or a deferred synthesized clip. A
 * deferred clip is filled by Settle, run by the audio worker or by the first thread that calls
 * data(), whichever comes first. The registry is shared, and the static methods that use it hold
 * Mu() while they do; the decoding methods bypass it and leave their clips uncached.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <set>
#include <mutex>
#include <numbers>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSynth.h"
#include "engine/audio/AudioWorker.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/core/TextUtil.h"

namespace eng {
namespace {

struct ClipRegistry {
  bool loaded = false;
  std::map<std::string, json> table;                        // lower-case path → entry
  std::map<std::string, std::shared_ptr<AudioClip>> cache;  // null: known missing
  std::set<std::string> registered;                         // made in code: never unloaded
};

// The inner static registers the reset and unload hooks once, on first use. A reset assigns into r
// instead of replacing it, so references to the registry stay valid.
ClipRegistry& Reg() {
  static ClipRegistry r;
  static bool registered = [] {
    Statics::RegisterReset("eng::AudioClip", [] { r = ClipRegistry{}; });
    Application::AddAssetUnloader([] { return AudioClip::UnloadUnused(); });
    return true;
  }();
  (void)registered;
  return r;
}

void LoadTable(ClipRegistry& r) {
  // Set before reading, so a missing or broken table is not tried again on every load; ReloadTable
  // clears it.
  r.loaded = true;
  auto path = Files::SafeJoin(Files::AssetsDir(), "sounds/sounds.json");
  if (!path || !Files::Exists(*path)) return;
  auto text = Files::ReadText(*path, 4u << 20);
  std::string err;
  json doc = text ? ParseJson(*text, &err) : json();
  if (!doc.is_object() || !doc.contains("clips") || !doc["clips"].is_object()) {
    Log::Warning("Sound table unreadable: " + path->string() + (err.empty() ? "" : " (" + err + ")"));
    return;
  }
  for (auto& [k, v] : doc["clips"].items())
    if (v.is_object()) r.table[ToLower(k)] = v;
}

std::shared_ptr<AudioClip> Build(const std::string& path, const json& e) {
  // "sounds/ui/beep" gives "beep". Without a slash, npos + 1 wraps to 0 and the whole path is the
  // name.
  std::string name = path.substr(path.find_last_of('/') + 1);
  if (e.contains("file") && e["file"].is_string()) {
    auto file = Files::SafeJoin(Files::AssetsDir(), e["file"].get<std::string>());
    if (!file || !Files::Exists(*file)) return nullptr;  // no asset: silent
    auto* eng = Engine::currentOrNull();
    // With no engine running, the device is opened as if headless.
    if (!AudioDeviceOpen(!eng || eng->headless())) return nullptr;
    return AudioDecodeFile(file->string(), name);
  }
  if (e.contains("synth")) {
    const int64_t frames = SynthesizedFrames(e);
    if (frames < 0) return nullptr;
    // Made off the frame: a scene's first frame loads a dozen loops at once.
    return AudioClip::Deferred(name, kSynthRate, 1, frames, [name, e] { return SynthesizeSamples(name, e); });
  }
  return nullptr;
}

std::mutex& Mu() {
  static std::mutex m;
  return m;
}

}  // namespace

// What threads share while a deferred clip is made. The mutex guards claimed and make; claimed is
// set by the one thread that runs make, and the others wait on the condition until ready_ is true.
struct AudioClip::Pending {
  std::mutex mu;
  std::condition_variable made;
  bool claimed = false;
  std::function<std::vector<float>()> make;
};

// frames_ must be declared before data_: members initialise in declaration order, and the size has
// to be read before samples is moved away. 882 stereo floats make 441 frames.
AudioClip::AudioClip(std::string name, int frequency, int channels, std::vector<float> samples)
    : name_(std::move(name)),
      frequency_(frequency > 0 ? frequency : 44100),
      channels_(channels == 2 ? 2 : 1),
      frames_(static_cast<int64_t>(samples.size()) / (channels == 2 ? 2 : 1)),
      data_(std::move(samples)) {}

AudioClip::AudioClip(std::string name, int frequency, int channels, int64_t frames, std::unique_ptr<Pending> pending)
    : name_(std::move(name)),
      frequency_(frequency > 0 ? frequency : 44100),
      channels_(channels == 2 ? 2 : 1),
      frames_(std::max<int64_t>(frames, 0)),
      pending_(std::move(pending)),
      ready_(false) {}

AudioClip::~AudioClip() = default;

std::shared_ptr<AudioClip> AudioClip::Deferred(std::string name, int frequency, int channels, int64_t frames,
                                               std::function<std::vector<float>()> make) {
  auto pending = std::make_unique<Pending>();
  pending->make = std::move(make);
  std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name), frequency, channels, frames, std::move(pending)));
  // The job holds only a weak pointer, so a queued clip can still be freed by its last owner.
  AudioWorker::Post([weak = std::weak_ptr<const AudioClip>(clip)] {
    if (auto c = weak.lock()) c->Settle();  // a clip dropped meanwhile is not made
  });
  return clip;
}

// This posts a second job for the same clip. Whichever job comes later finds the clip ready in
// Settle and returns.
void AudioClip::Hurry() const {
  if (ready()) return;
  AudioWorker::Post([weak = weak_from_this()] {
    if (auto c = weak.lock()) c->Settle();
  }, true);
}

// Runs make once, whichever threads ask. It needs pending_, which a clip built from samples lacks;
// such a clip starts ready, so data() and Hurry() do not come here.
void AudioClip::Settle() const {
  std::unique_lock lk(pending_->mu);
  // Another thread may have finished between the caller's check and this lock.
  if (ready_.load(std::memory_order_acquire)) return;
  if (pending_->claimed) {
    pending_->made.wait(lk, [this] { return ready_.load(std::memory_order_acquire); });
    return;
  }
  pending_->claimed = true;
  std::function<std::vector<float>()> make = std::move(pending_->make);
  // make runs unlocked, so that others can enter, see the claim and wait on the condition.
  lk.unlock();
  std::vector<float> s;
  bool failed = false;
  try {
    s = make();
  } catch (...) {
    failed = true;
  }
  // The length given at load stands: the mixer reads that many frames.
  const size_t want = static_cast<size_t>(frames_) * static_cast<size_t>(channels_);
  if ((failed || s.size() != want) && !AudioWorker::Stopping()) {
    Log::Warning("Sound clip " + name_ + (failed ? " could not be made" : " came out of the wrong length"));
    try {
      if (failed) s.assign(want, 0.0f);
      else s.resize(want, 0.0f);
    } catch (...) {
      s.clear();  // the mixer skips a clip short of its length
    }
  }
  lk.lock();
  data_ = std::move(s);
  // The samples must be in place before this store. Its release pairs with the acquire in data(),
  // so a thread that sees true also sees them.
  ready_.store(true, std::memory_order_release);
  pending_->made.notify_all();
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view resourcePath) {
  // Held through Build as well, so two threads asking for the same path cannot build it twice.
  std::lock_guard lk(Mu());
  auto& r = Reg();
  std::string key = ToLower(resourcePath);
  if (auto it = r.cache.find(key); it != r.cache.end()) return it->second;
  if (!r.loaded) LoadTable(r);
  std::shared_ptr<AudioClip> clip;
  if (auto it = r.table.find(key); it != r.table.end()) clip = Build(key, it->second);
  // Known missing from now on (the cache keeps the null), so this is said once per name.
  if (!clip) Log::Warning("Sound clip missing: " + std::string(resourcePath));
  r.cache[key] = clip;
  return clip;
}

namespace {
// The checks of a file from outside that need no decoding: a plain file, not too large.
bool PlainSoundFile(const std::string& path, std::string* error) {
  std::error_code ec;
  const auto st = std::filesystem::symlink_status(path, ec);
  if (ec || !std::filesystem::is_regular_file(st)) {
    *error = "Sound file is not a plain file: " + path;
    return false;
  }
  const auto size = std::filesystem::file_size(path, ec);
  if (ec || size > AudioClip::kMaxDecodeFileBytes) {
    *error = "Sound file too large: " + path;
    return false;
  }
  return true;
}
}  // namespace

// Unlike a table file, the file must pass the plain-file and size checks, and its decoded size is
// bounded.
std::shared_ptr<AudioClip> AudioClip::DecodeFile(const std::string& path, const std::string& name) {
  std::string why;
  if (!PlainSoundFile(path, &why)) {
    Log::Warning(why);
    return nullptr;
  }
  auto* eng = Engine::currentOrNull();
  if (!AudioDeviceOpen(!eng || eng->headless())) return nullptr;
  return AudioDecodeFile(path, name, kMaxDecodedBytes);
}

void AudioClip::DecodeFileAsync(std::string path, std::string name, Decoded done) {
  // The device is opened here, on the caller's thread; only the decoding moves.
  std::string why;
  auto* eng = Engine::currentOrNull();
  // These early failures call done on the caller's thread, before this method returns; later
  // results arrive on the worker.
  if (!PlainSoundFile(path, &why)) return done(nullptr, why);
  if (!AudioDeviceOpen(!eng || eng->headless())) return done(nullptr, "Audio unavailable");
  AudioWorker::Post([path = std::move(path), name = std::move(name), done = std::move(done)] {
    std::string error;
    auto clip = AudioDecodeFile(path, name, kMaxDecodedBytes, &error);
    done(std::move(clip), std::move(error));
  });
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, float seconds, int frequency, int channels) {
  // A negative, infinite or NaN length becomes an empty clip, as converting it to size_t would be
  // undefined.
  if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
  frequency = frequency > 0 ? frequency : 44100;
  channels = channels == 2 ? 2 : 1;
  // The frame count is cut to a whole number before the channels multiply it: 0.5 seconds at 44100
  // is 22050 frames, or 44100 floats in stereo.
  std::vector<float> s(static_cast<size_t>(seconds * frequency) * static_cast<size_t>(channels), 0.0f);
  return std::make_shared<AudioClip>(std::move(name), frequency, channels, std::move(s));
}

// Load reads the cache before the table, so this entry wins. The registered set keeps UnloadUnused
// from dropping a clip that the table could not bring back.
void AudioClip::Register(std::string_view resourcePath, std::shared_ptr<AudioClip> clip) {
  std::lock_guard lk(Mu());
  Reg().cache[ToLower(resourcePath)] = std::move(clip);
  Reg().registered.insert(ToLower(resourcePath));
}

// Not a plain lookup: it loads and caches the clip, and warns when there is none.
bool AudioClip::Exists(std::string_view resourcePath) { return Load(resourcePath) != nullptr; }

std::vector<std::string> AudioClip::List(std::string_view folder) {
  std::lock_guard lk(Mu());
  if (!Reg().loaded) LoadTable(Reg());
  std::string prefix = ToLower(folder);
  // The slash keeps "sounds" from matching "soundscape/wind". Clips added only through Register
  // are not listed.
  if (!prefix.empty() && prefix.back() != '/') prefix += '/';
  std::vector<std::string> out;
  for (auto& [path, entry] : Reg().table)
    if (StartsWith(path, prefix)) out.push_back(path);
  return out;
}

int AudioClip::UnloadUnused() {
  std::lock_guard lk(Mu());
  int n = 0;
  auto& cache = Reg().cache;
  for (auto it = cache.begin(); it != cache.end();) {
    // A count of 1 means only the cache holds the clip, and the lock keeps Load from handing it
    // out meanwhile. Null entries stay, so missing paths remain known.
    if (it->second && it->second.use_count() == 1 && !Reg().registered.count(it->first)) {
      it = cache.erase(it);
      ++n;
    } else {
      ++it;
    }
  }
  return n;
}

// Registered clips are forgotten too and must be registered again. Clips still held elsewhere live
// on through their owners.
void AudioClip::ReloadTable() {
  std::lock_guard lk(Mu());
  Reg() = ClipRegistry{};
}

}  // namespace eng
