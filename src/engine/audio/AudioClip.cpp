#include "engine/audio/AudioClip.h"

#include <cmath>
#include <map>
#include <set>
#include <mutex>
#include <numbers>

#include "engine/audio/AudioDevice.h"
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

constexpr int kSynthRate = 44100;
constexpr float kMaxSynthSeconds = 30;

struct ClipRegistry {
  bool loaded = false;
  std::map<std::string, json> table;                        // lower-case path → entry
  std::map<std::string, std::shared_ptr<AudioClip>> cache;  // null: known missing
  std::set<std::string> registered;                         // made in code: never unloaded
};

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

float Num(const json& e, const char* key, float def) {
  if (!e.contains(key) || !e[key].is_number()) return def;
  float v = e[key].get<float>();
  return std::isfinite(v) ? v : def;
}

// A short sound made from a few parameters, deterministic per name.
std::shared_ptr<AudioClip> Synthesize(const std::string& name, const json& e) {
  std::string kind = e.value("synth", std::string("tone"));
  float seconds = std::clamp(Num(e, "seconds", 0.2f), 0.001f, kMaxSynthSeconds);
  float freq = std::clamp(Num(e, "frequency", 440), 1.0f, 20000.0f);
  float toFreq = std::clamp(Num(e, "toFrequency", freq), 1.0f, 20000.0f);
  float decay = std::max(0.0f, Num(e, "decay", 6));
  float amp = std::clamp(Num(e, "volume", 0.5f), 0.0f, 1.0f);
  float lowpass = std::clamp(Num(e, "lowpass", 22000), 20.0f, 22000.0f);
  std::string wave = e.value("wave", std::string("sine"));
  auto frames = static_cast<int64_t>(seconds * kSynthRate);
  std::vector<float> s(static_cast<size_t>(frames));
  uint32_t seed = 2166136261u;
  for (char c : name) seed = (seed ^ static_cast<unsigned char>(c)) * 16777619u;
  RandomGenerator rng(seed);
  double phase = 0;
  float lp = 0;
  float alpha = 1.0f - std::exp(-2.0f * std::numbers::pi_v<float> * lowpass / kSynthRate);
  for (int64_t i = 0; i < frames; ++i) {
    float t = static_cast<float>(i) / kSynthRate;
    float f = freq + (toFreq - freq) * (t / seconds);
    phase += f / kSynthRate;
    phase -= std::floor(phase);
    float v;
    if (kind == "noise") v = rng.Value() * 2 - 1;
    else if (wave == "square") v = phase < 0.5 ? 1.0f : -1.0f;
    else if (wave == "saw") v = static_cast<float>(2 * phase - 1);
    else if (wave == "triangle") v = static_cast<float>(1 - 4 * std::fabs(phase - 0.5));
    else v = static_cast<float>(std::sin(2 * std::numbers::pi * phase));
    lp += alpha * (v - lp);
    float env = std::min(1.0f, t / 0.005f) * std::exp(-decay * t);
    s[static_cast<size_t>(i)] = lp * env * amp;
  }
  return std::make_shared<AudioClip>(name, kSynthRate, 1, std::move(s));
}

std::shared_ptr<AudioClip> Build(const std::string& path, const json& e) {
  std::string name = path.substr(path.find_last_of('/') + 1);
  if (e.contains("file") && e["file"].is_string()) {
    auto file = Files::SafeJoin(Files::AssetsDir(), e["file"].get<std::string>());
    if (!file || !Files::Exists(*file)) return nullptr;  // no asset: silent
    auto* eng = Engine::currentOrNull();
    if (!AudioDeviceOpen(!eng || eng->headless())) return nullptr;
    return AudioDecodeFile(file->string(), name);
  }
  if (e.contains("synth")) return Synthesize(name, e);
  return nullptr;
}

std::mutex& Mu() {
  static std::mutex m;
  return m;
}

}  // namespace

AudioClip::AudioClip(std::string name, int frequency, int channels, std::vector<float> samples)
    : name_(std::move(name)),
      frequency_(frequency > 0 ? frequency : 44100),
      channels_(channels == 2 ? 2 : 1),
      frames_(static_cast<int64_t>(samples.size()) / (channels == 2 ? 2 : 1)),
      data_(std::move(samples)) {}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view resourcePath) {
  std::lock_guard lk(Mu());
  auto& r = Reg();
  std::string key = ToLower(resourcePath);
  if (auto it = r.cache.find(key); it != r.cache.end()) return it->second;
  if (!r.loaded) LoadTable(r);
  std::shared_ptr<AudioClip> clip;
  if (auto it = r.table.find(key); it != r.table.end()) clip = Build(key, it->second);
  r.cache[key] = clip;
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, float seconds, int frequency, int channels) {
  if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
  frequency = frequency > 0 ? frequency : 44100;
  channels = channels == 2 ? 2 : 1;
  std::vector<float> s(static_cast<size_t>(seconds * frequency) * static_cast<size_t>(channels), 0.0f);
  return std::make_shared<AudioClip>(std::move(name), frequency, channels, std::move(s));
}

void AudioClip::Register(std::string_view resourcePath, std::shared_ptr<AudioClip> clip) {
  std::lock_guard lk(Mu());
  Reg().cache[ToLower(resourcePath)] = std::move(clip);
  Reg().registered.insert(ToLower(resourcePath));
}

bool AudioClip::Exists(std::string_view resourcePath) { return Load(resourcePath) != nullptr; }

std::vector<std::string> AudioClip::List(std::string_view folder) {
  std::lock_guard lk(Mu());
  if (!Reg().loaded) LoadTable(Reg());
  std::string prefix = ToLower(folder);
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
    if (it->second && it->second.use_count() == 1 && !Reg().registered.count(it->first)) {
      it = cache.erase(it);
      ++n;
    } else {
      ++it;
    }
  }
  return n;
}

void AudioClip::ReloadTable() {
  std::lock_guard lk(Mu());
  Reg() = ClipRegistry{};
}

}  // namespace eng
