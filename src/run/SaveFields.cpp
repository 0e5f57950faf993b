/*
 * Converts values to and from JSON and declares, in one table per class, which fields of a body, a
 * limb, the skills and the prosthesis record are saved. Writing walks a table and puts down every
 * entry; reading looks up an entry by its member name, and its read function decodes the value,
 * checks it and stores it. Failures travel up as false with a reason in the optional error string,
 * and a failed read leaves the caller's value as it was. The two nested records are built fresh
 * and replace the old one only when all their known members were read.
 */
#include "run/SaveFields.h"

#include "body/Body.h"
#include "body/Limb.h"
#include "body/Skills.h"

namespace savefields {

namespace {
// Returning false lets a caller set the reason and fail in one statement. With a null err the text
// is dropped and only the result tells of the failure.
bool Fail(std::string* err, const std::string& text) {
  if (err) *err = text;
  return false;
}
}  // namespace

// JSON numbers cannot express NaN or the infinities, so these become strings, which FloatFromJson
// turns back.
eng::json FloatToJson(float v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  return eng::JsonFloat(v);
}

bool FloatFromJson(const eng::json& j, float& out, std::string* err) {
  if (j.is_number()) {
    double d = j.get<double>();
    // The test is made on the double because converting a finite value beyond the float range is
    // undefined behaviour. A number such as 1e39 is refused here instead of being cast.
    if (std::isfinite(d) && std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
      return Fail(err, "number " + j.dump() + " is outside the range of a float");
    out = static_cast<float>(d);
    return true;
  }
  if (j.is_string()) {
    const auto& s = j.get_ref<const std::string&>();
    // The comma operator stores the value and then yields true. The spelling must match exactly;
    // any other string falls through to the error below. These values are accepted at this level,
    // and FloatInRange is what refuses them for a field with limits.
    if (s == "NaN") return out = std::numeric_limits<float>::quiet_NaN(), true;
    if (s == "Infinity") return out = std::numeric_limits<float>::infinity(), true;
    if (s == "-Infinity") return out = -std::numeric_limits<float>::infinity(), true;
  }
  return Fail(err, "expected a float, found " + std::string(j.type_name()));
}

bool FiniteFloat(float v, std::string* err) {
  if (std::isfinite(v)) return true;
  // The value goes through FloatToJson so that the message can name NaN or the infinity.
  return Fail(err, "value " + FloatToJson(v).dump() + " is not a finite number");
}

bool FloatInRange(float v, float lo, float hi, std::string* err) {
  // Tested first so that NaN and the infinities get their own message. The range test after it
  // includes both ends.
  if (!FiniteFloat(v, err)) return false;
  if (v >= lo && v <= hi) return true;
  return Fail(err, "value " + FloatToJson(v).dump() + " lies outside " + FloatToJson(lo).dump() + " to " +
                       FloatToJson(hi).dump());
}

bool IntFromJson(const eng::json& j, int& out, std::string* err) {
  if (j.is_number_integer()) {
    // Unsigned values are read as 64-bit unsigned before the comparison. Read as signed,
    // 18446744073709551615 would turn into -1 and pass as an int.
    if (j.is_number_unsigned()) {
      auto u = j.get<uint64_t>();
      if (u > static_cast<uint64_t>(std::numeric_limits<int>::max())) return Fail(err, "integer out of range");
      out = static_cast<int>(u);
      return true;
    }
    // Negative integers come this way, read at 64 bits so that one below the int range is seen
    // before it is narrowed.
    auto v = j.get<int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
      return Fail(err, "integer out of range");
    out = static_cast<int>(v);
    return true;
  }
  if (j.is_number_float()) {
    double d = j.get<double>();
    // Accepts a whole number written with a fraction: 3.0 gives 3, while 3.5 is refused. The
    // negated form also refuses NaN, and the range is settled before the cast, which would be
    // undefined outside it. A double holds both int limits exactly.
    if (!(d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max()) || d != std::floor(d))
      return Fail(err, "number " + j.dump() + " is not a 32-bit integer");
    out = static_cast<int>(d);
    return true;
  }
  return Fail(err, "expected an integer, found " + std::string(j.type_name()));
}

bool BoolFromJson(const eng::json& j, bool& out, std::string* err) {
  // Nothing is converted: 0, 1 and "true" are refused.
  if (!j.is_boolean()) return Fail(err, "expected a boolean, found " + std::string(j.type_name()));
  out = j.get<bool>();
  return true;
}

// Empty becomes null, and StringFromJson reads null back as empty, so the round trip loses
// nothing.
eng::json StringToJson(const std::string& v) { return v.empty() ? eng::json(nullptr) : eng::json(v); }

bool StringFromJson(const eng::json& j, std::string& out, std::string* err) {
  if (j.is_null()) return out.clear(), true;
  if (!j.is_string()) return Fail(err, "expected a string, found " + std::string(j.type_name()));
  const auto& s = j.get_ref<const std::string&>();
  // The limit counts bytes, not characters, and a string of exactly kMaxString bytes still passes.
  if (s.size() > kMaxString) return Fail(err, "string longer than " + std::to_string(kMaxString) + " bytes");
  out = s;
  return true;
}

eng::json ToJson(const std::vector<std::string>& v) {
  eng::json a = eng::json::array();
  // List entries skip StringToJson, so an empty one is written as an empty string, not as null.
  // Reading gives an empty string for either.
  for (const auto& s : v) a.push_back(s);
  return a;
}

eng::json ToJson(const std::vector<float>& v) {
  eng::json a = eng::json::array();
  // Goes through FloatToJson so that NaN and the infinities survive in a list too.
  for (float f : v) a.push_back(FloatToJson(f));
  return a;
}

eng::json ToJson(const std::vector<LiquidStack>& v) {
  eng::json a = eng::json::array();
  for (const auto& s : v) {
    eng::json o = eng::json::object();
    o["liquidId"] = StringToJson(s.liquidId);
    o["amount"] = FloatToJson(s.amount);
    a.push_back(std::move(o));
  }
  return a;
}

namespace {
// The shared list reader. The callback converts one JSON element into a fresh entry and returns
// false, with the reason set, to give up the whole list. Null reads as an empty list.
template <class V, class Each> bool ListFromJson(const eng::json& j, std::vector<V>& out, std::string* err, Each each) {
  if (j.is_null()) return out.clear(), true;
  if (!j.is_array()) return Fail(err, "expected a list, found " + std::string(j.type_name()));
  if (j.size() > kMaxList) return Fail(err, "list longer than " + std::to_string(kMaxList) + " entries");
  // Entries gather in a local list, so a bad entry halfway leaves the caller's list untouched.
  std::vector<V> v;
  v.reserve(j.size());
  for (const auto& e : j) {
    // Value-initialised, so a callback that finds no member for some part of the entry leaves a
    // defined default there.
    V x{};
    if (!each(e, x)) return false;
    v.push_back(std::move(x));
  }
  out = std::move(v);
  return true;
}
}  // namespace

bool FromJson(const eng::json& j, std::vector<std::string>& v, std::string* e) {
  return ListFromJson(j, v, e, [e](const eng::json& x, std::string& s) { return StringFromJson(x, s, e); });
}

// Sets no range on the entries. The FieldTable overload for float lists checks each against its
// limits after this returns.
bool FromJson(const eng::json& j, std::vector<float>& v, std::string* e) {
  return ListFromJson(j, v, e, [e](const eng::json& x, float& f) { return FloatFromJson(x, f, e); });
}

bool FromJson(const eng::json& j, std::vector<LiquidStack>& v, std::string* e) {
  return ListFromJson(j, v, e, [e](const eng::json& x, LiquidStack& s) {
    if (!x.is_object()) return Fail(e, "a liquid stack is not an object");
    // An absent member keeps the default of the new entry, but one that is present has to convert
    // or the list fails. Members with other names are ignored.
    if (x.contains("liquidId") && !StringFromJson(x["liquidId"], s.liquidId, e)) return false;
    if (x.contains("amount") && !FloatFromJson(x["amount"], s.amount, e)) return false;
    return true;
  });
}

// --- Skills and the prosthesis record ------------------------------------------------

namespace {
// The table is built on the first call and then shared, const, by all readers and writers. The
// strings are the member names in the file: after renaming one, values saved under the old name
// are skipped on reading and the field keeps its default.
const FieldTable<Skills>& SkillsFields() {
  static const FieldTable<Skills> t = [] {
    FieldTable<Skills> f;
    f.add("STR", &Skills::STR, 0, kCount).add("RES", &Skills::RES, 0, kCount).add("INT", &Skills::INT, 0, kCount);
    f.add("expSTR", &Skills::expSTR, -kAmount, kAmount).add("expRES", &Skills::expRES, -kAmount, kAmount).add("expINT", &Skills::expINT, -kAmount, kAmount);
    // These bounds may be negative, unlike STR, RES and INT themselves.
    f.add("minSTR", &Skills::minSTR, -kCount, kCount).add("maxSTR", &Skills::maxSTR, -kCount, kCount).add("minRES", &Skills::minRES, -kCount, kCount);
    f.add("maxRES", &Skills::maxRES, -kCount, kCount).add("minINT", &Skills::minINT, -kCount, kCount).add("maxINT", &Skills::maxINT, -kCount, kCount);
    f.add("STRGainMult", &Skills::STRGainMult, 0, kAmount).add("RESGainMult", &Skills::RESGainMult, 0, kAmount);
    f.add("INTGainMult", &Skills::INTGainMult, 0, kAmount);
    return f;
  }();
  return t;
}

const FieldTable<Limb::ProstheticInfo>& ProstheticFields() {
  using P = Limb::ProstheticInfo;
  static const FieldTable<P> t = [] {
    FieldTable<P> f;
    // Flags and texts use the add without limits. A float or int member has to give a range, since
    // that overload does not compile for them.
    f.add("hasProsthetic", &P::hasProsthetic).add("itemId", &P::itemId).add("forceChange", &P::forceChange, -kAmount, kAmount);
    f.add("armorChange", &P::armorChange, -kAmount, kAmount).add("destroyItem", &P::destroyItem);
    f.add("appearancePath", &P::appearancePath).add("maxHoles", &P::maxHoles, 0, kCount);
    f.add("r", &P::r, 0, 1).add("g", &P::g, 0, 1).add("b", &P::b, 0, 1);
    return f;
  }();
  return t;
}

// A record read whole: a fresh value, the file's members over its defaults.
// Members the record does not know are skipped, as the derived skill values are.
template <class T> bool RecordFromJson(const FieldTable<T>& table, const eng::json& j, T& out, std::string* err) {
  // Anything but an object fails, null included, although null is accepted for strings and lists.
  if (!j.is_object()) return Fail(err, "expected an object, found " + std::string(j.type_name()));
  T fresh{};
  // Walks the file's members, not the table, so a field missing from the file keeps its default.
  // An unknown name gives a null entry and is passed over, while one bad value in a known field
  // fails the whole record.
  for (const auto& [name, value] : j.items())
    if (const auto* f = table.Find(name); f && !f->read(fresh, value, err)) return false;
  out = std::move(fresh);
  return true;
}
}  // namespace

eng::json SkillsToJson(const Skills& s) {
  // The three values added below are computed by Skills and have no entry in the table. That is
  // why RecordFromJson passes over them when the object is read back.
  eng::json j = SkillsFields().Write(s);
  j["STRFrom10"] = FloatToJson(s.STRFrom10());
  j["RESFrom10"] = FloatToJson(s.RESFrom10());
  j["INTFrom10"] = FloatToJson(s.INTFrom10());
  return j;
}

bool SkillsFromJson(const eng::json& j, Skills& out, std::string* err) {
  Skills fresh;
  if (!RecordFromJson(SkillsFields(), j, fresh, err)) return false;
  // lastAlert is not in the table, so the fresh record holds only its default. It is carried over
  // from the record being replaced, which must happen before the move below overwrites it.
  fresh.lastAlert = out.lastAlert;
  out = std::move(fresh);
  return true;
}

// --- Body and limb -------------------------------------------------------------------

const FieldTable<Body>& BodyFields() {
  // An entry's read stores straight into the body it is given, so a failure at a later field does
  // not undo the earlier ones. A caller that needs all or nothing reads into a separate object
  // first, as RecordFromJson does.
  static const FieldTable<Body> t = [] {
    FieldTable<Body> f;
    f.add("maxSpeed", &Body::maxSpeed, 0, 1000).add("jumpSpeed", &Body::jumpSpeed, 0, 1000);
    f.add("temporarySlowdown", &Body::temporarySlowdown, -kTime, kTime).add("moveForce", &Body::moveForce, 0, kAmount);
    f.add("slowdownAmount", &Body::slowdownAmount, -kAmount, kAmount).add("bloodOxygen", &Body::bloodOxygen, 0, 100);
    // The vitals only within what the simulation keeps them in: a loaded value
    // outside it would kill on arrival or break the body's arithmetic.
    f.add("bloodVolume", &Body::bloodVolume, -100, 200).add("heartRate", &Body::heartRate, 0, 400);
    f.add("respiratoryRate", &Body::respiratoryRate, 0, 100).add("bloodPressure", &Body::bloodPressure, 0, 250);
    // The file's number is rounded to float before the comparison, so a saved 1.15 equals the
    // upper limit and passes. A value outside a range is refused, not clamped: 1.2 makes the read
    // fail.
    f.add("bloodVesselSize", &Body::bloodVesselSize, 0.85f, 1.15f);
    f.add("fibrillationProgress", &Body::fibrillationProgress, 0, 100);
    f.add("fibrillationForced", &Body::fibrillationForced).add("bloodViscosity", &Body::bloodViscosity, -kAmount, kAmount);
    f.add("heartRatePressureOffset", &Body::heartRatePressureOffset, -30, 80);
    f.add("adrenaline", &Body::adrenaline, 0, 100);
    f.add("curAdrenaline", &Body::curAdrenaline, -kAmount, kAmount).add("happiness", &Body::happiness, -kAmount, kAmount);
    // The ranges reach below zero and above 100 where the value may do so: a hunger of -50 or 125
    // loads, 126 does not.
    f.add("weightOffset", &Body::weightOffset, -80, 100).add("hunger", &Body::hunger, -50, 125);
    f.add("thirst", &Body::thirst, -50, 250);
    f.add("stamina", &Body::stamina, 0, 100).add("energy", &Body::energy, -50, 150);
    f.add("brainHealth", &Body::brainHealth, 0, 100);
    f.add("consciousness", &Body::consciousness, 0, 100).add("shock", &Body::shock, 0, 100);
    f.add("temperature", &Body::temperature, 20, 50).add("sicknessAmount", &Body::sicknessAmount, -kAmount, kAmount);
    f.add("desensitizedMult", &Body::desensitizedMult, -kAmount, kAmount).add("corpsesSeen", &Body::corpsesSeen, 0, kCount);
    f.add("septicShock", &Body::septicShock, 0, 100).add("disfigured", &Body::disfigured);
    f.add("eyeGone", &Body::eyeGone).add("bothEyesGone", &Body::bothEyesGone);
    f.add("radiationSickness", &Body::radiationSickness, 0, 100).add("caffeinated", &Body::caffeinated, -kTime, kTime);
    f.add("hearingLoss", &Body::hearingLoss, 0, 100).add("internalBleeding", &Body::internalBleeding, 0, 100);
    f.add("hemothorax", &Body::hemothorax, -kAmount, kAmount).add("painShock", &Body::painShock, -kAmount, kAmount);
    f.add("traumaAmount", &Body::traumaAmount, 0, 100).add("wetness", &Body::wetness, 0, 100);
    f.add("badSleepAmount", &Body::badSleepAmount, -kAmount, kAmount).add("goodSleepTime", &Body::goodSleepTime, -kTime, kTime);
    f.add("snowAmount", &Body::snowAmount, -kAmount, kAmount).add("immunity", &Body::immunity, 0, 200);
    f.add("antibioticImmunityTime", &Body::antibioticImmunityTime, -kTime, kTime);
    f.add("triedRollingLastStand", &Body::triedRollingLastStand);
    f.add("succesfullyRolledLastStand", &Body::succesfullyRolledLastStand);
    f.add("lastStandTime", &Body::lastStandTime, -kTime, kTime).add("dirtyness", &Body::dirtyness, 0, 100);
    f.add("brainGrowSickness", &Body::brainGrowSickness, -kAmount, kAmount).add("usedNeuralBooster", &Body::usedNeuralBooster);
    f.add("clawHealth", &Body::clawHealth, 0, 100).add("clawRegrowTime", &Body::clawRegrowTime, -kTime, kTime);
    // The skills are a nested object with their own table. Reading hands over the body's present
    // skills, from which SkillsFromJson keeps lastAlert.
    f.custom({"skills", [](const Body& b) { return SkillsToJson(b.skills); },
              [](Body& b, const eng::json& j, std::string* e) { return SkillsFromJson(j, b.skills, e); }});
    f.add("hasPulmonaryEmbolism", &Body::hasPulmonaryEmbolism).add("strokeAmount", &Body::strokeAmount, 0, 100);
    f.add("bloodPressureChangeFromMedicine", &Body::bloodPressureChangeFromMedicine, -kAmount, kAmount);
    f.add("venomTotal", &Body::venomTotal, 0, 100).add("venomCurrent", &Body::venomCurrent, -kAmount, kAmount);
    f.add("venomFake", &Body::venomFake, -kAmount, kAmount);
    return f;
  }();
  return t;
}

// Works as BodyFields does: a read goes directly into the limb, and a new field is saved only once
// it has an entry here.
const FieldTable<Limb>& LimbFields() {
  static const FieldTable<Limb> t = [] {
    FieldTable<Limb> f;
    f.add("skinHealth", &Limb::skinHealth, 0, 100).add("muscleHealth", &Limb::muscleHealth, 0, 100);
    f.add("dislocated", &Limb::dislocated).add("broken", &Limb::broken).add("splinted", &Limb::splinted);
    f.add("infected", &Limb::infected).add("infectionAmount", &Limb::infectionAmount, -kAmount, kAmount).add("pain", &Limb::pain, -kAmount, kAmount);
    f.add("bleedAmount", &Limb::bleedAmount, -kAmount, kAmount).add("dislocationTimer", &Limb::dislocationTimer, -kTime, kTime);
    // Timers accept either sign up to kTime, so one that has run below zero loads again.
    f.add("boneHealTimer", &Limb::boneHealTimer, -kTime, kTime).add("blockedBleeding", &Limb::blockedBleeding);
    f.add("shrapnel", &Limb::shrapnel, 0, kCount).add("furBloodAmount", &Limb::furBloodAmount, -kAmount, kAmount);
    f.add("disinfectionTime", &Limb::disinfectionTime, -kTime, kTime).add("bandageSlowAmount", &Limb::bandageSlowAmount, -kAmount, kAmount);
    f.add("skinHealAmount", &Limb::skinHealAmount, -kAmount, kAmount).add("dismembered", &Limb::dismembered);
    // A nested object as well, written and read through ProstheticFields.
    f.custom({"prostheticInfo", [](const Limb& l) { return ProstheticFields().Write(l.prostheticInfo); },
              [](Limb& l, const eng::json& j, std::string* e) {
                // The limb's record is replaced as a whole: a member absent from the file returns
                // to its default and does not keep the limb's present value. On failure the old
                // record stays.
                return RecordFromJson(ProstheticFields(), j, l.prostheticInfo, e);
              }});
    return f;
  }();
  return t;
}

}  // namespace savefields
