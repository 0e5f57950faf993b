#pragma once
// Saved fields declared one by one: a table per class of (name, how to write
// the field, how to read it back). Only what a table lists is in the save
// file, and the member names there are these names.
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Json.h"
#include "substances/LiquidStack.h"

class Body;
class Limb;
class Skills;

namespace savefields {

// Bounds of what a field read from a file may hold.
constexpr size_t kMaxString = 4096;
constexpr size_t kMaxList = 1024;
// Every saved number is read back only within a range. Where the simulation
// keeps a value in no tighter one, these wide bounds still keep a hostile file
// from handing it -3e38, whose sums and products overflow.
constexpr float kTime = 1e7f;       // timers and clocks in seconds, either sign
constexpr float kAmount = 1e6f;     // amounts, forces and multipliers
constexpr int kCount = 1000000;     // counts and indices

// --- Value codecs: one per field type of the file -----------------------------
// A float is a JSON number with a fractional part, or "NaN", "Infinity", "-Infinity".
eng::json FloatToJson(float v);
bool FloatFromJson(const eng::json& j, float& out, std::string* err);
bool IntFromJson(const eng::json& j, int& out, std::string* err);
bool BoolFromJson(const eng::json& j, bool& out, std::string* err);
// False (with the reason) for NaN, an infinity, or a value outside [lo, hi].
bool FiniteFloat(float v, std::string* err);
bool FloatInRange(float v, float lo, float hi, std::string* err);
// A missing string is null; null reads back as empty.
eng::json StringToJson(const std::string& v);
bool StringFromJson(const eng::json& j, std::string& out, std::string* err);

inline eng::json ToJson(float v) { return FloatToJson(v); }
inline eng::json ToJson(int v) { return v; }
inline eng::json ToJson(bool v) { return v; }
inline eng::json ToJson(const std::string& v) { return StringToJson(v); }
eng::json ToJson(const std::vector<std::string>& v);
eng::json ToJson(const std::vector<float>& v);
eng::json ToJson(const std::vector<LiquidStack>& v);

inline bool FromJson(const eng::json& j, float& v, std::string* e) { return FloatFromJson(j, v, e); }
inline bool FromJson(const eng::json& j, int& v, std::string* e) { return IntFromJson(j, v, e); }
inline bool FromJson(const eng::json& j, bool& v, std::string* e) { return BoolFromJson(j, v, e); }
inline bool FromJson(const eng::json& j, std::string& v, std::string* e) { return StringFromJson(j, v, e); }
bool FromJson(const eng::json& j, std::vector<std::string>& v, std::string* e);
bool FromJson(const eng::json& j, std::vector<float>& v, std::string* e);
bool FromJson(const eng::json& j, std::vector<LiquidStack>& v, std::string* e);

// --- Field tables ------------------------------------------------------------------
template <class T> struct Field {
  std::string name;
  std::function<eng::json(const T&)> write;
  // Converts and stores; false (with the reason) when the value does not convert.
  std::function<bool(T&, const eng::json&, std::string*)> read;
};

template <class T> class FieldTable {
 public:
  // A member that is no single number (flags, texts, lists); a number needs its range.
  template <class V> FieldTable& add(const char* name, V T::*member) {
    static_assert(!std::is_same_v<V, float> && !std::is_same_v<V, int>, "a saved number is read within a range");
    fields_.push_back({name, [member](const T& o) { return ToJson(o.*member); },
                       [member](T& o, const eng::json& j, std::string* e) {
                         V v{};
                         if (!FromJson(j, v, e)) return false;
                         o.*member = std::move(v);
                         return true;
                       }});
    return *this;
  }
  // An integer member stored only within [lo, hi].
  FieldTable& add(const char* name, int T::*member, int lo, int hi) {
    fields_.push_back({name, [member](const T& o) { return ToJson(o.*member); },
                       [member, lo, hi](T& o, const eng::json& j, std::string* e) {
                         int v = 0;
                         if (!IntFromJson(j, v, e)) return false;
                         if (v < lo || v > hi) {
                           if (e) *e = "value " + std::to_string(v) + " lies outside " + std::to_string(lo) + " to " +
                                       std::to_string(hi);
                           return false;
                         }
                         o.*member = v;
                         return true;
                       }});
    return *this;
  }
  // A list of floats, each within [lo, hi].
  FieldTable& add(const char* name, std::vector<float> T::*member, float lo, float hi) {
    fields_.push_back({name, [member](const T& o) { return ToJson(o.*member); },
                       [member, lo, hi](T& o, const eng::json& j, std::string* e) {
                         std::vector<float> v;
                         if (!FromJson(j, v, e)) return false;
                         for (float x : v)
                           if (!FloatInRange(x, lo, hi, e)) return false;
                         o.*member = std::move(v);
                         return true;
                       }});
    return *this;
  }
  // A float member stored only within [lo, hi] (what the simulation itself keeps it in).
  FieldTable& add(const char* name, float T::*member, float lo, float hi) {
    fields_.push_back({name, [member](const T& o) { return ToJson(o.*member); },
                       [member, lo, hi](T& o, const eng::json& j, std::string* e) {
                         float v = 0;
                         if (!FloatFromJson(j, v, e) || !FloatInRange(v, lo, hi, e)) return false;
                         o.*member = v;
                         return true;
                       }});
    return *this;
  }
  // An enumeration member read back only within [0, count).
  template <class E> FieldTable& addEnum(const char* name, E T::*member, int count) {
    fields_.push_back({name, [member](const T& o) { return eng::json(static_cast<int>(o.*member)); },
                       [member, count](T& o, const eng::json& j, std::string* e) {
                         int v = 0;
                         if (!IntFromJson(j, v, e)) return false;
                         if (v < 0 || v >= count) {
                           if (e) *e = "value " + std::to_string(v) + " is not one of the enumeration";
                           return false;
                         }
                         o.*member = static_cast<E>(v);
                         return true;
                       }});
    return *this;
  }
  FieldTable& custom(Field<T> f) {
    fields_.push_back(std::move(f));
    return *this;
  }

  eng::json Write(const T& o) const {
    eng::json j = eng::json::object();
    for (const auto& f : fields_) j[f.name] = f.write(o);
    return j;
  }
  const Field<T>* Find(const std::string& name) const {
    for (const auto& f : fields_)
      if (f.name == name) return &f;
    return nullptr;
  }
  const std::vector<Field<T>>& fields() const { return fields_; }

 private:
  std::vector<Field<T>> fields_;
};

// The saved fields of the body (62, the skills record among them) and of a limb (19).
const FieldTable<Body>& BodyFields();
const FieldTable<Limb>& LimbFields();
// The skills record as a whole object: its fields, then the three derived values.
eng::json SkillsToJson(const Skills& s);
// A new record from the file's members (absent ones keep the defaults; the
// derived values are ignored).
bool SkillsFromJson(const eng::json& j, Skills& out, std::string* err);

}  // namespace savefields
