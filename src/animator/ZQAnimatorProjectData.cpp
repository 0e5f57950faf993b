/*
 * Turns an animator project into JSON text and back. Reading goes from FromText through the parser
 * to FromJson, whose small readers fill a default project field by field: a missing or null field
 * keeps its default, while one of the wrong type throws through Bad with its path in the message.
 * FromText catches that and reports it as a false result. The key names in ToJson and FromJson
 * must stay the same on both sides, or a saved value is silently replaced by its default on
 * loading.
 */
#include "animator/ZQAnimatorProjectData.h"

#include <cmath>
#include <limits>
#include <stdexcept>

using eng::json;

namespace {
json Vec(const eng::Vector3& v) {
  json o = json::object();
  o["x"] = eng::JsonFloat(v.x);
  o["y"] = eng::JsonFloat(v.y);
  o["z"] = eng::JsonFloat(v.z);
  return o;
}

// Throws, and never returns, so the readers need no else after a failed check. A bad time in the
// fourth limb key reads "Animator project: limbs[3].time is not a number".
[[noreturn]] void Bad(const std::string& where, const std::string& what) {
  throw std::runtime_error("Animator project: " + where + " " + what);
}

void ReadFloat(const json& o, const char* key, float& out, const std::string& where) {
  auto it = o.find(key);
  if (it == o.end() || it->is_null()) return;
  if (!it->is_number()) Bad(where + "." + key, "is not a number");
  // Read as a double so that the range can be checked before narrowing: 1e39 is a valid double but
  // too big for a float, and is refused.
  const double d = it->get<double>();
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
    Bad(where + "." + key, "is not a finite number");
  out = static_cast<float>(d);
}

void ReadInt(const json& o, const char* key, int& out, const std::string& where) {
  auto it = o.find(key);
  if (it == o.end() || it->is_null()) return;
  if (!it->is_number()) Bad(where + "." + key, "is not a number");
  const double d = it->get<double>();
  // A whole number written as 30.0 passes, while 29.5 and 3000000000 are refused. The range has to
  // be checked before the cast, because converting an out-of-range double to int is undefined
  // behaviour.
  if (!std::isfinite(d) || d != std::floor(d) || d < std::numeric_limits<int>::min() ||
      d > std::numeric_limits<int>::max())
    Bad(where + "." + key, "is not a 32-bit integer");
  out = static_cast<int>(d);
}

void ReadBool(const json& o, const char* key, bool& out, const std::string& where) {
  auto it = o.find(key);
  if (it == o.end() || it->is_null()) return;
  // Strict: the numbers 0 and 1 are not taken for false and true.
  if (!it->is_boolean()) Bad(where + "." + key, "is not true or false");
  out = it->get<bool>();
}

void ReadString(const json& o, const char* key, std::string& out, const std::string& where) {
  auto it = o.find(key);
  if (it == o.end() || it->is_null()) return;
  if (!it->is_string()) Bad(where + "." + key, "is not a text");
  out = it->get<std::string>();
}

// The components are read one by one into the existing vector, so an object with only "x" changes
// x and leaves y and z at their defaults.
void ReadVec(const json& o, const char* key, eng::Vector3& out, const std::string& where) {
  auto it = o.find(key);
  if (it == o.end() || it->is_null()) return;
  if (!it->is_object()) Bad(where + "." + key, "is not a vector");
  const std::string w = where + "." + key;
  ReadFloat(*it, "x", out.x, w);
  ReadFloat(*it, "y", out.y, w);
  ReadFloat(*it, "z", out.z, w);
}

// Reads a list of objects, handing each one to readOne with a default-made entry and its path for
// messages. An absent or null list leaves out as it was; a present one replaces it whole, even
// when empty.
template <class T, class F>
void ReadList(const json& o, const char* key, std::vector<T>& out, F&& readOne) {
  auto it = o.find(key);
  if (it == o.end() || it->is_null()) return;
  if (!it->is_array()) Bad(key, "is not a list");
  // Checked before the reserve, so an oversized list is refused before memory is set aside for it.
  if (it->size() > ZQAnimatorProjectData::kMaxListEntries) Bad(key, "has too many entries");
  out.clear();
  out.reserve(it->size());
  size_t i = 0;
  for (const json& e : *it) {
    const std::string where = std::string(key) + "[" + std::to_string(i++) + "]";
    if (!e.is_object()) Bad(where, "is not an object");
    // Value-initialised for each entry, so a field missing from one entry gets the default and not
    // the value of the entry before.
    T v{};
    readOne(e, v, where);
    out.push_back(std::move(v));
  }
}
}  // namespace

// Writes every list even when it is empty, in the order the vectors hold; nothing is sorted here.
json ZQAnimatorProjectData::ToJson() const {
  json j = json::object();
  j["projectName"] = projectName;
  j["duration"] = eng::JsonFloat(duration);
  j["fps"] = fps;
  j["aspectWidth"] = aspectWidth;
  j["aspectHeight"] = aspectHeight;
  json a = json::array();
  for (const auto& e : animations)
    a.push_back({{"time", eng::JsonFloat(e.time)},
                 {"clipName", e.clipName},
                 {"duration", eng::JsonFloat(e.duration)},
                 {"arms", e.arms}});
  j["animations"] = std::move(a);
  json t = json::array();
  for (const auto& k : transforms)
    t.push_back({{"time", eng::JsonFloat(k.time)},
                 {"position", Vec(k.position)},
                 {"rotation", eng::JsonFloat(k.rotation)},
                 {"scale", Vec(k.scale)}});
  j["transforms"] = std::move(t);
  json l = json::array();
  for (const auto& k : limbs)
    l.push_back({{"time", eng::JsonFloat(k.time)}, {"limb", k.limb}, {"rotation", eng::JsonFloat(k.rotation)}});
  j["limbs"] = std::move(l);
  json c = json::array();
  for (const auto& k : camera)
    c.push_back({{"time", eng::JsonFloat(k.time)},
                 {"position", Vec(k.position)},
                 {"orthographicSize", eng::JsonFloat(k.orthographicSize)}});
  j["camera"] = std::move(c);
  json m = json::array();
  for (const auto& r : media)
    m.push_back({{"kind", r.kind},
                 {"path", r.path},
                 {"time", eng::JsonFloat(r.time)},
                 {"background", r.background},
                 {"duration", eng::JsonFloat(r.duration)}});
  j["media"] = std::move(m);
  json p = json::array();
  for (const auto& r : particles)
    p.push_back({{"preset", r.preset}, {"time", eng::JsonFloat(r.time)}, {"position", Vec(r.position)}});
  j["particles"] = std::move(p);
  return j;
}

std::string ZQAnimatorProjectData::ToText() const { return eng::DumpJson(ToJson(), 4); }

// Throws on the first bad field. Keys it does not know are ignored, and so are lost when the
// project is saved again.
ZQAnimatorProjectData ZQAnimatorProjectData::FromJson(const json& j) {
  if (!j.is_object()) Bad("file", "is not a JSON object");
  ZQAnimatorProjectData d;
  const std::string top = "project";
  ReadString(j, "projectName", d.projectName, top);
  ReadFloat(j, "duration", d.duration, top);
  ReadInt(j, "fps", d.fps, top);
  ReadInt(j, "aspectWidth", d.aspectWidth, top);
  ReadInt(j, "aspectHeight", d.aspectHeight, top);
  // Entry paths start at the list's name, as in "animations[0].time", while the single fields
  // above start with "project".
  ReadList(j, "animations", d.animations, [](const json& e, ZQAnimatorAnimationEvent& v, const std::string& w) {
    ReadFloat(e, "time", v.time, w);
    ReadString(e, "clipName", v.clipName, w);
    ReadFloat(e, "duration", v.duration, w);
    ReadBool(e, "arms", v.arms, w);
  });
  ReadList(j, "transforms", d.transforms, [](const json& e, ZQAnimatorTransformKey& v, const std::string& w) {
    ReadFloat(e, "time", v.time, w);
    ReadVec(e, "position", v.position, w);
    ReadFloat(e, "rotation", v.rotation, w);
    ReadVec(e, "scale", v.scale, w);
  });
  ReadList(j, "limbs", d.limbs, [](const json& e, ZQAnimatorLimbKey& v, const std::string& w) {
    ReadFloat(e, "time", v.time, w);
    ReadString(e, "limb", v.limb, w);
    ReadFloat(e, "rotation", v.rotation, w);
  });
  ReadList(j, "camera", d.camera, [](const json& e, ZQAnimatorCameraKey& v, const std::string& w) {
    ReadFloat(e, "time", v.time, w);
    ReadVec(e, "position", v.position, w);
    ReadFloat(e, "orthographicSize", v.orthographicSize, w);
  });
  ReadList(j, "media", d.media, [](const json& e, ZQAnimatorMediaRecord& v, const std::string& w) {
    ReadString(e, "kind", v.kind, w);
    ReadString(e, "path", v.path, w);
    ReadFloat(e, "time", v.time, w);
    ReadBool(e, "background", v.background, w);
    ReadFloat(e, "duration", v.duration, w);
  });
  ReadList(j, "particles", d.particles, [](const json& e, ZQAnimatorParticleRecord& v, const std::string& w) {
    ReadString(e, "preset", v.preset, w);
    ReadFloat(e, "time", v.time, w);
    ReadVec(e, "position", v.position, w);
  });
  return d;
}

// Returns true with out replaced, or false with out untouched and the reason in error, which may
// be null. On success error is not written, so a caller should go by the result and not by the
// text.
bool ZQAnimatorProjectData::FromText(const std::string& text, ZQAnimatorProjectData& out, std::string* error) {
  // Blank text, such as an empty file, counts as a new project with default values and not as an
  // error.
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
    out = ZQAnimatorProjectData{};
    return true;
  }
  std::string perr;
  json j = eng::ParseJson(text, &perr);
  if (!perr.empty() || j.is_discarded()) {
    if (error) *error = "Animator project is not valid JSON: " + perr;
    return false;
  }
  // A file holding just the word null is treated like blank text; without this FromJson would
  // refuse it as not being an object.
  if (j.is_null()) {
    out = ZQAnimatorProjectData{};
    return true;
  }
  try {
    // FromJson builds a project of its own and the assignment happens only after it returns, so a
    // throw halfway leaves the caller's project whole.
    out = FromJson(j);
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return false;
  }
  return true;
}
