/*
 * Keeps the audio mixers, each a tree of groups with named parameters that drive group settings.
 * The mixer table is read on the first Find or Add. SetFloat and ClearFloat write through
 * ApplyParam into a group's fields, and the Effective methods combine those fields along the
 * parent chain when asked, so a change on a parent reaches its children without being copied down.
 * Mixers own their groups, and the registry owns the mixers.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>

#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"

namespace eng {
namespace {

std::atomic<uint32_t> nextMixerId{1};

struct MixerRegistry {
  bool loaded = false;
  std::vector<std::unique_ptr<AudioMixer>> mixers;
};
MixerRegistry& Reg() {
  static MixerRegistry r;
  static bool registered = [] {
    Statics::RegisterReset("eng::AudioMixer", [] { r = MixerRegistry{}; });
    return true;
  }();
  (void)registered;
  return r;
}

// 0 dB gives 1, -20 gives 0.1 and 20 or more gives 10. At -80 and below, or for a value that is
// not finite, the gain is exactly 0.
float DbToGain(float db) {
  if (!std::isfinite(db) || db <= -80.0f) return 0.0f;
  return std::pow(10.0f, std::min(db, 20.0f) / 20.0f);
}

void LoadMixers(MixerRegistry& r) {
  // Set first, so a missing or unreadable table is not read again on every Find.
  r.loaded = true;
  auto path = Files::SafeJoin(Files::AssetsDir(), "sounds/mixers.json");
  if (!path || !Files::Exists(*path)) return;
  auto text = Files::ReadText(*path, 1u << 20);
  std::string err;
  json doc = text ? ParseJson(*text, &err) : json();
  if (!doc.is_object() || !doc.contains("mixers") || !doc["mixers"].is_array()) {
    Log::Warning("Mixer table unreadable: " + path->string());
    return;
  }
  for (auto& m : doc["mixers"]) {
    if (!m.is_object() || !m.contains("name") || !m["name"].is_string()) continue;
    auto mixer = std::make_unique<AudioMixer>(m["name"].get<std::string>());
    for (auto& g : m.value("groups", json::array())) {
      if (!g.is_object() || !g.contains("name") || !g["name"].is_string()) continue;
      AudioMixerGroup* parent = nullptr;
      // Only groups already added are found, so a parent must be listed before its children;
      // otherwise the group goes under the master.
      if (g.contains("parent") && g["parent"].is_string()) parent = mixer->FindGroup(g["parent"].get<std::string>());
      auto* grp = mixer->AddGroup(g["name"].get<std::string>(), parent);
      if (g.contains("volume") && g["volume"].is_number()) grp->volumeDb = g["volume"].get<float>();
    }
    // Parameters come after the groups because they look them up by name and take the volumes just
    // read as their initial values.
    for (auto& p : m.value("parameters", json::array())) {
      if (!p.is_object() || !p.contains("name") || !p.contains("group")) continue;
      if (!p["name"].is_string() || !p["group"].is_string()) continue;
      auto* grp = mixer->FindGroup(p["group"].get<std::string>());
      if (!grp) continue;
      std::string kind = p.value("kind", std::string("volume"));
      static const std::map<std::string, MixerParameterKind> kKinds{
          {"volume", MixerParameterKind::Volume},           {"pitch", MixerParameterKind::Pitch},
          {"lowpass", MixerParameterKind::LowpassCutoff},    {"value", MixerParameterKind::Value},
          {"distort", MixerParameterKind::Distort},         {"flangedepth", MixerParameterKind::FlangeDepth},
          {"flangewet", MixerParameterKind::FlangeWet},     {"flangedry", MixerParameterKind::FlangeDry},
          {"echowet", MixerParameterKind::EchoWet}};
      auto found = kKinds.find(kind);
      // An unknown kind is treated as a volume.
      MixerParameterKind k = found != kKinds.end() ? found->second : MixerParameterKind::Volume;
      mixer->ExposeParameter(p["name"].get<std::string>(), grp, k);
    }
    r.mixers.push_back(std::move(mixer));
  }
}

}  // namespace

// Gains multiply up to the root: -20 dB inside a -20 dB parent gives 0.1 * 0.1 = 0.01. One silent
// ancestor silences the group.
float AudioMixerGroup::EffectiveGain() const {
  float g = 1;
  for (auto* p = this; p; p = p->parent_) g *= DbToGain(p->volumeDb);
  return g;
}
float AudioMixerGroup::EffectivePitch() const {
  float v = 1;
  // A negative pitch counts as 0, which makes the whole product 0; one that is not finite is
  // passed over as 1.
  for (auto* p = this; p; p = p->parent_) v *= std::isfinite(p->pitch) ? std::max(0.0f, p->pitch) : 1.0f;
  return v;
}
// The lowest cutoff on the chain wins: 5000 under a parent of 800 gives 800. The result stays
// between 10 and 22000.
float AudioMixerGroup::EffectiveCutoff() const {
  float c = 22000;
  for (auto* p = this; p; p = p->parent_)
    if (std::isfinite(p->lowpassCutoff)) c = std::min(c, std::max(10.0f, p->lowpassCutoff));
  return c;
}

// A flanger needs both wet level and depth to count, but a dry level away from 1 counts by itself,
// since it changes the sound's level.
bool AudioMixerGroup::HasEffects() const {
  return distort > 0.001f || echoWet > 0.001f || (flangeWet > 0.001f && flangeDepth > 0.001f) ||
         std::fabs(flangeDry - 1) > 0.001f;
}

// The nearest group with effects is chosen, this one included. Effects further up the chain are
// not combined with it.
const AudioMixerGroup* AudioMixerGroup::EffectGroup() const {
  for (auto* p = this; p; p = p->parent_)
    if (p->HasEffects()) return p;
  return nullptr;
}

AudioMixer::AudioMixer(std::string name) : name_(std::move(name)), id_(nextMixerId++) {}

AudioMixerGroup* AudioMixer::AddGroup(const std::string& name, AudioMixerGroup* parent) {
  auto g = std::make_unique<AudioMixerGroup>();
  g->name_ = name;
  g->mixer_ = this;
  g->parent_ = parent ? parent : master();
  // Groups are held by pointer, so the returned address and the children's parent links survive
  // the vector growing.
  groups_.push_back(std::move(g));
  return groups_.back().get();
}

// Names match exactly, case included, and the first of two equal names is returned.
AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) const {
  for (auto& g : groups_)
    if (g->name() == name) return g.get();
  return nullptr;
}

std::vector<AudioMixerGroup*> AudioMixer::groups() const {
  std::vector<AudioMixerGroup*> out;
  for (auto& g : groups_) out.push_back(g.get());
  return out;
}

// The group's present setting becomes both the current value and the one ClearFloat returns to, so
// settings should be in place before this call. Exposing a name again replaces its entry. A Value
// parameter starts at 0.
void AudioMixer::ExposeParameter(const std::string& name, AudioMixerGroup* group, MixerParameterKind kind) {
  if (!group) return;
  float v = 0;
  switch (kind) {
    case MixerParameterKind::Volume: v = group->volumeDb; break;
    case MixerParameterKind::Pitch: v = group->pitch; break;
    case MixerParameterKind::LowpassCutoff: v = group->lowpassCutoff; break;
    case MixerParameterKind::Distort: v = group->distort; break;
    case MixerParameterKind::FlangeDepth: v = group->flangeDepth; break;
    case MixerParameterKind::FlangeWet: v = group->flangeWet; break;
    case MixerParameterKind::FlangeDry: v = group->flangeDry; break;
    case MixerParameterKind::EchoWet: v = group->echoWet; break;
    case MixerParameterKind::Value: break;
  }
  params_[name] = Param{group, kind, v, v};
}

bool AudioMixer::HasParameter(std::string_view name) const { return params_.find(name) != params_.end(); }

namespace {
// Limits are applied here, on the way into the group. A Value parameter touches no group field and
// only stores its number for GetFloat.
void ApplyParam(AudioMixerGroup* g, MixerParameterKind k, float v) {
  switch (k) {
    case MixerParameterKind::Volume: g->volumeDb = std::clamp(v, -80.0f, 20.0f); break;
    case MixerParameterKind::Pitch: g->pitch = std::clamp(v, 0.0f, 10.0f); break;
    case MixerParameterKind::LowpassCutoff: g->lowpassCutoff = std::clamp(v, 10.0f, 22000.0f); break;
    case MixerParameterKind::Distort: g->distort = std::clamp(v, 0.0f, 1.0f); break;
    case MixerParameterKind::FlangeDepth: g->flangeDepth = std::clamp(v, 0.0f, 1.0f); break;
    case MixerParameterKind::FlangeWet: g->flangeWet = std::clamp(v, 0.0f, 1.0f); break;
    case MixerParameterKind::FlangeDry: g->flangeDry = std::clamp(v, 0.0f, 1.0f); break;
    case MixerParameterKind::EchoWet: g->echoWet = std::clamp(v, 0.0f, 1.0f); break;
    case MixerParameterKind::Value: break;
  }
}
}  // namespace

bool AudioMixer::SetFloat(std::string_view name, float value) {
  auto it = params_.find(name);
  if (it == params_.end() || !std::isfinite(value)) return false;
  // The value is kept as given while the group gets the clamped one: setting a volume to 50 makes
  // GetFloat return 50 and volumeDb 20.
  it->second.value = value;
  ApplyParam(it->second.group, it->second.kind, value);
  return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& out) const {
  // Counts failed lookups too. On failure, out keeps what the caller had in it.
  ++getCalls_;
  auto it = params_.find(name);
  if (it == params_.end()) return false;
  out = it->second.value;
  return true;
}

// Goes back to the value captured by ExposeParameter, not to a fixed default.
bool AudioMixer::ClearFloat(std::string_view name) {
  auto it = params_.find(name);
  if (it == params_.end()) return false;
  it->second.value = it->second.initial;
  ApplyParam(it->second.group, it->second.kind, it->second.initial);
  return true;
}

AudioMixer* AudioMixer::Find(std::string_view name) {
  auto& r = Reg();
  if (!r.loaded) LoadMixers(r);
  for (auto& m : r.mixers)
    if (m->name() == name) return m.get();
  return nullptr;
}

AudioMixer* AudioMixer::Add(std::unique_ptr<AudioMixer> m) {
  auto& r = Reg();
  // The table is loaded first, so its mixers come earlier in the list and Find prefers them over
  // an added one of the same name.
  if (!r.loaded) LoadMixers(r);
  r.mixers.push_back(std::move(m));
  return r.mixers.back().get();
}

// Destroys the mixers and their groups, so pointers from Find, Add or FindGroup must be fetched
// again. Mixers put in through Add do not come back with the table.
void AudioMixer::ReloadAll() { Reg() = MixerRegistry{}; }

}  // namespace eng
