/*
 * Reads the body's data file into curves, character traits, limb rows and movement values, and
 * builds complete body objects from them. Get loads and checks the file once; CreateBody then
 * makes the limbs, links them, adds physics and pictures, and copies the settings onto the Body.
 * The steps depend on one another: hinges need the links, the standing body needs the limbs' rigid
 * bodies, and nothing may wake up before the last part is attached. A structural error rejects the
 * whole file, while a single odd number or flag just keeps its default. CreateBody does not apply
 * the curves; ApplyCurves is a call of its own.
 */
#include "body/BodyTemplate.h"

#include "body/FacialExpression.h"
#include "body/LimbVisuals.h"

#include "body/SelfHarmer.h"
#include "creatures/Talker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "body/BodyRig.h"
#include "body/RadiationGlow.h"
#include "body/TailScript.h"
#include "body/Body.h"
#include "body/Limb.h"
#include "body/Vomiter.h"
#include "body/ZQSevenMedicalSystem.h"
#include "body/ZQSevenVenomSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/core/Files.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/Texture.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/core/Statics.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace {

// Parse demands each of these names, and the fallback in Load fills the same list. A new curve
// needs an entry here and a line in ApplyCurves.
constexpr const char* kCurveNames[] = {"staminaStrength", "weightMovementCurve", "temperatureMovementCurve",
                                       "hungerLimbHeal", "immunityInfectionSpeed", "lastLastChanceHappiness",
                                       "heartCurveNormal", "heartCurveArrythmia", "thirstBloodPressureCurve",
                                       "depressionChanceCurve", "clawDamageCurve", "foodMovementCurve"};

bool IsFiniteNumber(const eng::json& v) { return v.is_number() && std::isfinite(v.get<double>()); }

// An absent key or a value of the wrong type leaves the field at its default without an error, so
// a misspelt key in the file goes unnoticed.
template <class T> void Read(const eng::json& o, const char* key, T& field) {
  if (auto it = o.find(key); it != o.end()) {
    if constexpr (std::is_same_v<T, bool>) {
      if (it->is_boolean()) field = it->get<bool>();
    } else {
      if (IsFiniteNumber(*it)) field = it->get<T>();
    }
  }
}

// Stricter than Read: an absent key is fine and keeps the default, but a present one that isn't
// two finite numbers returns false, and the callers then reject the file.
bool ReadVec(const eng::json& o, const char* key, eng::Vector2& v) {
  auto it = o.find(key);
  if (it == o.end()) return true;
  if (!it->is_array() || it->size() != 2 || !IsFiniteNumber((*it)[0]) || !IsFiniteNumber((*it)[1])) return false;
  v = {(*it)[0].get<float>(), (*it)[1].get<float>()};
  return true;
}

// Takes exactly "#rrggbb": "#ff8000" becomes red 1, green about 0.5, blue 0, with alpha always 1.
// Anything of another length or without the # gives the fallback colour.
eng::Color HexColor(const eng::json& v, eng::Color fallback) {
  if (!v.is_string()) return fallback;
  const std::string s = v.get<std::string>();
  unsigned r = 0, g = 0, b = 0;
  if (s.size() != 7 || s[0] != '#' || std::sscanf(s.c_str() + 1, "%2x%2x%2x", &r, &g, &b) != 3) return fallback;
  return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f, 1};
}

// Never fails outright: with a missing or bad file it logs the reason and returns a template that
// has curves but no limb rows.
BodyTemplate Load() {
  BodyTemplate t;
  std::string error = "missing";
  auto path = eng::Files::AssetsDir() / BodyTemplate::kFile;
  if (auto text = eng::Files::ReadText(path, 1u << 20)) {
    std::string parseError;
    eng::json j = eng::ParseJson(*text, &parseError);
    if (parseError.empty() && BodyTemplate::Parse(j, &t, &error)) return t;
    if (!parseError.empty()) error = parseError;
  }
  eng::Log::Error("Body template \"" + path.string() + "\" could not be read (" + error +
                  "); using neutral curves and no limb table");
  BodyTemplate fallback;
  // A constant 1 leaves a value multiplied by the curve unchanged. The three curves after this are
  // set to 0 instead, overwriting the 1 given here.
  for (const char* n : kCurveNames) fallback.curves[n] = eng::AnimationCurve::Constant(0, 1, 1);
  fallback.curves["heartCurveNormal"] = eng::AnimationCurve::Constant(0, 1, 0);
  fallback.curves["heartCurveArrythmia"] = eng::AnimationCurve::Constant(0, 1, 0);
  fallback.curves["depressionChanceCurve"] = eng::AnimationCurve::Constant(0, 1, 0);
  return fallback;
}

}  // namespace

// Writes *out only on success; on failure *error tells why. A single point is allowed and makes a
// curve with one key and no slopes.
bool BodyTemplate::LinearCurve(const eng::json& points, eng::AnimationCurve* out, std::string* error) {
  if (!points.is_array() || points.empty() || points.size() > 256) {
    *error = "points must be a non-empty array";
    return false;
  }
  std::vector<eng::Keyframe> keys;
  for (const auto& p : points) {
    if (!p.is_array() || p.size() != 2 || !IsFiniteNumber(p[0]) || !IsFiniteNumber(p[1])) {
      *error = "each point must be [input, value]";
      return false;
    }
    float t = p[0].get<float>();
    // Strictly rising inputs also keep the slope's divisor below from being 0.
    if (!keys.empty() && !(t > keys.back().time)) {
      *error = "point inputs must increase";
      return false;
    }
    keys.push_back({t, p[1].get<float>(), 0, 0});
  }
  // Tangents equal to the neighbouring segments' slopes make each segment a straight line.
  for (size_t i = 0; i + 1 < keys.size(); ++i) {
    // Points (0, 0), (10, 5), (20, 5) give slopes 0.5 and 0, so the middle key arrives with 0.5
    // and leaves with 0. The outer tangents of the first and last key stay 0.
    float slope = (keys[i + 1].value - keys[i].value) / (keys[i + 1].time - keys[i].time);
    keys[i].outTangent = slope;
    keys[i + 1].inTangent = slope;
  }
  *out = eng::AnimationCurve(std::move(keys));
  return true;
}

// Fills a local template and moves it to *out as the very last step, so a rejected file leaves the
// caller's template untouched.
bool BodyTemplate::Parse(const eng::json& j, BodyTemplate* out, std::string* error) {
  if (!j.is_object()) {
    *error = "not an object";
    return false;
  }
  BodyTemplate t;
  const auto& curves = j.value("curves", eng::json::object());
  for (const char* n : kCurveNames) {
    auto it = curves.find(n);
    if (it == curves.end() || !it->is_object()) {
      *error = std::string("curve ") + n + " is missing";
      return false;
    }
    std::string e;
    // A curve without "points" passes a null value here, which LinearCurve refuses as not being an
    // array.
    if (!LinearCurve(it->value("points", eng::json()), &t.curves[n], &e)) {
      *error = std::string("curve ") + n + ": " + e;
      return false;
    }
  }
  const auto& chars = j.value("characters", eng::json::array());
  // The place in this list is the charType, so the order of the entries matters and exactly three
  // are needed.
  if (!chars.is_array() || chars.size() != 3) {
    *error = "characters must list three entries";
    return false;
  }
  for (size_t i = 0; i < 3; ++i) {
    const auto& c = chars[i];
    if (!c.is_object()) {
      *error = "character entries must be objects";
      return false;
    }
    CharacterTraits& tr = t.characters[i];
    Read(c, "voicePitch", tr.voicePitch);
    Read(c, "sleepCycleSpeed", tr.sleepCycleSpeed);
    Read(c, "bloodScale", tr.bloodScale);
    Read(c, "hasFur", tr.hasFur);
    Read(c, "hasGills", tr.hasGills);
    Read(c, "canSweat", tr.canSweat);
    Read(c, "heightMultiplier", tr.heightMultiplier);
    Read(c, "bodyAnimationSpeedAdd", tr.bodyAnimationSpeedAdd);
    Read(c, "weightVisualOffset", tr.weightVisualOffset);
    Read(c, "bonusLimbProtection", tr.bonusLimbProtection);
    Read(c, "staminaGainMultiplier", tr.staminaGainMultiplier);
    Read(c, "infectionChanceMultiplier", tr.infectionChanceMultiplier);
  }
  const auto& rows = j.value("limbs", eng::json::object()).value("rows", eng::json::array());
  // The row number is the limb's index throughout the body code, and the limb arrays have a fixed
  // size, so neither fewer nor more rows will do.
  if (!rows.is_array() || rows.size() != static_cast<size_t>(Body::kLimbCount)) {
    *error = "the limb table must have 15 rows";
    return false;
  }
  for (const auto& r : rows) {
    if (!r.is_object() || !r.value("name", eng::json()).is_string()) {
      *error = "each limb row needs a name";
      return false;
    }
    LimbRow row;
    row.name = r["name"].get<std::string>();
    Read(r, "mass", row.mass);
    Read(r, "distanceToHeart", row.distanceToHeart);
    Read(r, "brokenPainMultiplier", row.brokenPainMultiplier);
    Read(r, "weightVisualScaleMult", row.weightVisualScaleMult);
    Read(r, "isHead", row.isHead);
    Read(r, "isVital", row.isVital);
    Read(r, "isAbdomen", row.isAbdomen);
    Read(r, "isLegLimb", row.isLegLimb);
    Read(r, "isArm", row.isArm);
    Read(r, "limitMin", row.limitMin);
    Read(r, "limitMax", row.limitMax);
    Read(r, "jointFriction", row.jointFriction);
    if (!ReadVec(r, "pos", row.pos) || !ReadVec(r, "size", row.size) || !ReadVec(r, "anchor", row.anchor)) {
      *error = "limb " + row.name + ": pos, size and anchor are [x, y]";
      return false;
    }
    for (const auto& c : r.value("connected", eng::json::array())) {
      // The type is tested before the number is taken. Rows still to come may be named, since the
      // limit is the full limb count and not the rows read so far.
      if (!c.is_number_integer() || c.get<int>() < 0 || c.get<int>() >= Body::kLimbCount) {
        *error = "limb " + row.name + ": connections are limb indices";
        return false;
      }
      row.connected.push_back(c.get<int>());
    }
    t.limbs.push_back(std::move(row));
  }
  // Optional, and sizes or colours of the wrong kind in it keep their defaults instead of failing
  // the file.
  if (auto pics = j.find("pictures"); pics != j.end() && pics->is_object()) {
    float ppu = t.picturePixelsPerUnit;
    Read(*pics, "pixelsPerUnit", ppu);
    // Bounds the texture sizes: 200 is taken as 64, and 0 as 1.
    t.picturePixelsPerUnit = std::clamp(ppu, 1.0f, 64.0f);
    const auto& pc = pics->value("characters", eng::json::array());
    for (size_t i = 0; i < 3 && pc.is_array() && i < pc.size(); ++i) {
      CharacterTraits& tr = t.characters[i];
      tr.body = HexColor(pc[i].value("body", eng::json()), tr.body);
      tr.shade = HexColor(pc[i].value("shade", eng::json()), tr.shade);
      tr.outline = HexColor(pc[i].value("outline", eng::json()), tr.outline);
    }
  }
  // May be left out, but if present it has to be right: unlike the pictures, a bad collider size
  // or base limb rejects the file.
  if (auto mv = j.find("movement"); mv != j.end()) {
    if (!mv->is_object()) {
      *error = "movement must be an object";
      return false;
    }
    MovementRow& m = t.movement;
    // An absent colliderSize keeps the default, which then goes through the same test for being
    // positive.
    if (!ReadVec(*mv, "colliderSize", m.colliderSize) || !(m.colliderSize.x > 0) || !(m.colliderSize.y > 0)) {
      *error = "movement: colliderSize is a positive [x, y]";
      return false;
    }
    Read(*mv, "colliderEdgeRadius", m.colliderEdgeRadius);
    Read(*mv, "maxSpeed", m.maxSpeed);
    Read(*mv, "moveForce", m.moveForce);
    Read(*mv, "jumpSpeed", m.jumpSpeed);
    Read(*mv, "slowdownAmount", m.slowdownAmount);
    Read(*mv, "wallSlideSlowdown", m.wallSlideSlowdown);
    Read(*mv, "baseLimb", m.baseLimb);
    if (m.baseLimb < 0 || m.baseLimb >= Body::kLimbCount) {
      *error = "movement: baseLimb is a limb index";
      return false;
    }
    // Entries that aren't strings are skipped, and an absent list leaves the names empty.
    auto names = [&](const char* key, std::vector<std::string>& out) {
      for (const auto& n : mv->value(key, eng::json::array()))
        if (n.is_string()) out.push_back(n.get<std::string>());
    };
    names("impactSmall", m.impactSmall);
    names("impactMedium", m.impactMedium);
    names("impactLarge", m.impactLarge);
  }
  // Connections must be listed on both sides.
  for (size_t i = 0; i < t.limbs.size(); ++i)
    for (int c : t.limbs[i].connected) {
      // If limb 3 lists limb 1, then limb 1 must list limb 3. This waits until the rows are all
      // read, because a row can name a later one. BuildRagdoll looks for a limb's parent among its
      // own connections, so a one-way link could leave a limb without its hinge.
      const auto& back = t.limbs[static_cast<size_t>(c)].connected;
      if (std::find(back.begin(), back.end(), static_cast<int>(i)) == back.end()) {
        *error = "limb " + t.limbs[i].name + " is connected one way only";
        return false;
      }
    }
  *out = std::move(t);
  return true;
}

// Loaded at the first call and kept for the rest of the run, the fallback included; changes to the
// file take effect at the next start.
const BodyTemplate& BodyTemplate::Get() {
  static const BodyTemplate t = Load();
  return t;
}

// Each body gets its own copies, so changing a curve on one body doesn't touch the template or
// other bodies. A name that isn't found gives a constant 1.
void BodyTemplate::ApplyCurves(Body& b) const {
  auto c = [&](const char* n) {
    auto it = curves.find(n);
    return it != curves.end() ? it->second : eng::AnimationCurve::Constant(0, 1, 1);
  };
  b.staminaStrength = c("staminaStrength");
  b.weightMovementCurve = c("weightMovementCurve");
  b.temperatureMovementCurve = c("temperatureMovementCurve");
  b.hungerLimbHeal = c("hungerLimbHeal");
  b.immunityInfectionSpeed = c("immunityInfectionSpeed");
  b.lastLastChanceHappiness = c("lastLastChanceHappiness");
  b.heartCurveNormal = c("heartCurveNormal");
  b.heartCurveArrythmia = c("heartCurveArrythmia");
  b.thirstBloodPressureCurve = c("thirstBloodPressureCurve");
  b.depressionChanceCurve = c("depressionChanceCurve");
  b.clawDamageCurve = c("clawDamageCurve");
  b.foodMovementCurve = c("foodMovementCurve");
}

// Covers the plain values only. The collider's size is used in BuildStandingBody, and the base
// limb is set in CreateBody, where the made limbs are at hand.
void BodyTemplate::ApplyMovement(Body& b) const {
  b.maxSpeed = movement.maxSpeed, b.moveForce = movement.moveForce, b.jumpSpeed = movement.jumpSpeed;
  b.slowdownAmount = movement.slowdownAmount, b.wallSlideSlowdown = movement.wallSlideSlowdown;
  b.impactSmall = movement.impactSmall, b.impactMedium = movement.impactMedium, b.impactLarge = movement.impactLarge;
}

// A type outside 0 to 2 changes nothing here, while the picture code clamps it: type 5 keeps the
// body's default traits but is drawn as type 2.
void BodyTemplate::ApplyCharacter(Body& b, int charType) const {
  if (charType < 0 || charType > 2) return;
  const CharacterTraits& t = characters[static_cast<size_t>(charType)];
  b.voicePitch = t.voicePitch, b.sleepCycleSpeed = t.sleepCycleSpeed, b.bloodScale = t.bloodScale;
  b.hasFur = t.hasFur, b.hasGills = t.hasGills, b.canSweat = t.canSweat;
  b.heightMultiplier = t.heightMultiplier, b.bodyAnimationSpeedAdd = t.bodyAnimationSpeedAdd;
  b.weightVisualOffset = t.weightVisualOffset, b.bonusLimbProtection = t.bonusLimbProtection;
  b.staminaGainMultiplier = t.staminaGainMultiplier, b.infectionChanceMultiplier = t.infectionChanceMultiplier;
}

namespace {
// Counts from 1 because Body::SetUpMovement takes group 0 as having no group. The first call
// registers the reset, which starts the count at 1 again.
int& NextRagdollGroup() {
  static int next = [] {
    eng::Statics::RegisterReset("BodyTemplate.ragdollGroup", [] { NextRagdollGroup() = 1; });
    return 1;
  }();
  return next;
}
}  // namespace

// Works in separate passes, since a hinge needs its parent's rigid body and the parent may come
// later in the table. The limbs' distanceToHeart and connectedLimbs must already be filled in.
void BodyTemplate::BuildRagdoll(const BodyTemplate& t, const std::array<Limb*, 15>& made) {
  // One collision group per body: its own limbs never collide with each other.
  const int group = NextRagdollGroup()++;
  for (size_t i = 0; i < t.limbs.size() && i < made.size(); ++i) {
    eng::GameObject* go = made[i]->gameObject();
    auto* rb = go->AddComponent<eng::Rigidbody2D>();
    rb->SetMass(t.limbs[i].mass);
    rb->SetGroup(group);
    rb->SetCollisionDetectionMode(eng::CollisionDetectionMode2D::Continuous);
    go->AddComponent<eng::BoxCollider2D>()->SetSize(t.limbs[i].size);
    made[i]->rb = rb;
  }
  // Each limb hangs on a hinge from the connected limb nearer the heart.
  for (size_t i = 0; i < t.limbs.size() && i < made.size(); ++i) {
    // Picks the connected limb with the smallest distance, provided it is smaller than the limb's
    // own: a limb at 2 joined to limbs at 1 and 3 hangs on the one at 1. Equal distances don't
    // count, so two limbs can't hang on each other, and the limb nearest the heart gets no hinge.
    Limb* parent = nullptr;
    for (Limb* c : made[i]->connectedLimbs)
      if (c->distanceToHeart < made[i]->distanceToHeart && (!parent || c->distanceToHeart < parent->distanceToHeart))
        parent = c;
    if (!parent) continue;
    auto* hinge = made[i]->gameObject()->AddComponent<eng::HingeJoint2D>();
    hinge->SetAnchor(t.limbs[i].anchor);
    hinge->SetConnectedBody(parent->rb);
    const LimbRow& row = t.limbs[i];
    // Equal or reversed limits leave the hinge free to turn all the way.
    if (row.limitMin < row.limitMax) {
      hinge->SetLimits({row.limitMin, row.limitMax});
      hinge->SetUseLimits(true);
    }
    // A motor with a target speed of 0 acts as friction: it holds against turning up to the
    // strength given by jointFriction.
    if (row.jointFriction > 0) {
      hinge->SetMotor({0, row.jointFriction});
      hinge->SetUseMotor(true);
    }
    made[i]->joint = hinge;
  }
  // The limbs lie still until the body goes limp.
  for (size_t i = 0; i < t.limbs.size() && i < made.size(); ++i)
    if (made[i]->rb) made[i]->rb->SetSimulated(false);
}

// Clamps the type, so -1 is named like type 0 and 7 like type 2. BuildPictures adds the limb's
// name to form the sprite's name.
std::string BodyTemplate::SpriteNamePrefix(int charType) {
  static const char* const kPrefixes[] = {"experiment", "zazav", "dune"};
  return kPrefixes[std::clamp(charType, 0, 2)];
}

// Draws each limb pixel by pixel from its row's size and the character's three colours, so no
// image files are needed. The same type and template give the same pictures each time.
void BodyTemplate::BuildPictures(const BodyTemplate& t, int charType, const std::array<Limb*, 15>& made) {
  const CharacterTraits& c = t.characters[static_cast<size_t>(std::clamp(charType, 0, 2))];
  const float ppu = t.picturePixelsPerUnit;
  for (size_t i = 0; i < t.limbs.size() && i < made.size(); ++i) {
    const LimbRow& row = t.limbs[i];
    // At least 3 pixels each way, so that there is room for something between the two outlines:
    // 0.2 units at 8 pixels per unit round to 2 and are raised to 3.
    const int w = std::max(3, static_cast<int>(std::lround(row.size.x * ppu)));
    const int h = std::max(3, static_cast<int>(std::lround(row.size.y * ppu)));
    // Back limbs (the second arm and leg) are darker and drawn behind the trunk.
    const bool back = i >= 6 && i <= 8 ? true : i >= 12;
    // Back limbs are those with index 6 to 8 and 12 to 14, so this rests on the row order of the
    // table, not on a flag in the row.
    const float dim = back ? 0.8f : 1.0f;
    // The cap is needed for the lit side: 0.95 times 1.08 would be 1.026.
    auto tone = [dim](eng::Color col, float k = 1) {
      return eng::Color{std::min(1.0f, col.r * dim * k), std::min(1.0f, col.g * dim * k), std::min(1.0f, col.b * dim * k), 1};
    };
    // Starts out clear, so pixels skipped in the loop stay see-through.
    eng::TexturePtr tex = eng::Texture::Create(w, h, eng::Color::clear());
    tex->filterMode = eng::FilterMode::Point;
    // A rounded limb: outline, the body colour lit from the front and above,
    // shaded at the back and below, with a little fur grain on furred characters.
    for (int x = 0; x < w; ++x)
      for (int y = 0; y < h; ++y) {  // y from the top row
        const bool corner = (x == 0 || x == w - 1) && (y == 0 || y == h - 1);
        // Leaving out the corners rounds the limb. Pictures only 3 pixels wide or high keep
        // theirs, as too little would remain.
        if (corner && w > 3 && h > 3) continue;
        const bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
        eng::Color col = tone(c.body);
        // The first match wins: outline, then shade, then the lit column, then fur. The fur test
        // is a fixed pattern hitting about one pixel in 11; for limb 0 the pixel (3, 6) gives 21 +
        // 78 = 99, which divides by 11. The limb index shifts the pattern, so neighbouring limbs
        // don't look alike.
        if (edge) col = tone(c.outline);
        else if (x == 1 || y == h - 2) col = tone(c.shade);
        else if (x == w - 2 && w > 4) col = tone(c.body, 1.08f);
        else if (c.hasFur && ((x * 7 + y * 13 + static_cast<int>(i) * 5) % 11 == 0)) col = tone(c.shade);
        tex->SetPixel(x, y, col);
      }
    // Hands show a thumb line, feet a toe line, the lower trunk a belt of shade.
    if (row.isArm && row.distanceToHeart == 3 && w > 2 && h > 3) tex->SetPixel(w - 2, h / 2, tone(c.outline));
    if (row.isLegLimb && row.distanceToHeart == 4 && w > 4) tex->SetPixel(w - 3, 1, tone(c.outline));
    if (row.isAbdomen && w > 4)
      for (int x = 1; x < w - 1; ++x) tex->SetPixel(x, 1, tone(c.shade));
    tex->name = "limb " + row.name;
    auto* sr = made[i]->gameObject()->AddComponent<eng::SpriteRenderer>();
    // The same pixels per unit as in the size above bring the picture back to the limb's size, 4
    // pixels at 8 being 0.5 units, and the pivot in the middle centres it on the limb.
    sr->sprite = eng::Sprite::Create(tex, eng::Rect(0, 0, static_cast<float>(w), static_cast<float>(h)), {0.5f, 0.5f}, ppu);
    sr->sprite->name = SpriteNamePrefix(charType) + row.name;
    // From back to front: back arm 1101, back leg 1102, head and trunk 1105, front leg 1108, front
    // arm 1110.
    const int order = back ? (row.isArm ? 1101 : 1102) : (row.isArm ? 1110 : row.isLegLimb ? 1108 : 1105);
    sr->sortingOrder = order;
  }
}

// Must run after BuildRagdoll, which sets the base limb's rigid body that the hinge below connects
// to.
void BodyTemplate::BuildStandingBody(const BodyTemplate& t, eng::GameObject* root, const std::array<Limb*, 15>& made) {
  auto* rb = root->AddComponent<eng::Rigidbody2D>();
  float mass = 0;
  for (const LimbRow& r : t.limbs) mass += r.mass;
  // The standing body weighs as much as its limbs together. With an empty limb table the sum is 0
  // and 1 is used instead.
  rb->SetMass(mass > 0 ? mass : 1);
  // Keeps the collider upright; otherwise a push at its edge would tip the standing body over.
  rb->SetConstraints(eng::RigidbodyConstraints2D::FreezeRotation);
  rb->SetCollisionDetectionMode(eng::CollisionDetectionMode2D::Continuous);
  auto* box = root->AddComponent<eng::BoxCollider2D>();
  box->SetSize(t.movement.colliderSize);
  box->SetEdgeRadius(t.movement.colliderEdgeRadius);
  // The movement applies its own ground friction; the contact adds none.
  box->SetMaterial({0, 0});
  // While limp the nearly massless body hangs on the base limb, so its
  // position and velocity are the ragdoll's.
  Limb* base = made[static_cast<size_t>(std::clamp(t.movement.baseLimb, 0, Body::kLimbCount - 1))];
  // The hinge is there from the start, but it joins a base limb that isn't simulated until
  // Body::Ragdoll switches the limbs on.
  if (base && base->rb) {
    auto* follow = root->AddComponent<eng::HingeJoint2D>();
    follow->SetAnchor({0, 0});
    follow->SetConnectedBody(base->rb);
  }
}

// Returns a body that is already active, so its creation steps have run by then. The limb array is
// passed from step to step in table order, and the Body receives that same order.
Body* BodyTemplate::CreateBody(int charType, eng::Vector2 position, eng::GameObject* parent) {
  const BodyTemplate& t = Get();
  eng::GameObject* root = eng::GameObject::Create("Body", parent);
  root->SetActive(false);  // every part is in place before any creation step runs
  root->transform().SetPosition(position);
  // Starts with null pointers, so places without a limb row can be told apart by the checks
  // further down.
  std::array<Limb*, Body::kLimbCount> made{};
  for (size_t i = 0; i < t.limbs.size() && i < made.size(); ++i) {
    const LimbRow& r = t.limbs[i];
    eng::GameObject* go = eng::GameObject::Create(r.name, root);
    go->transform().SetLocalPosition(r.pos);
    Limb* l = go->AddComponent<Limb>();
    l->baseMass = r.mass;
    l->distanceToHeart = r.distanceToHeart;
    l->brokenPainMultiplier = r.brokenPainMultiplier;
    l->weightVisualScaleMult = r.weightVisualScaleMult;
    l->isHead = r.isHead, l->isVital = r.isVital, l->isAbdomen = r.isAbdomen;
    l->isLegLimb = r.isLegLimb, l->isArm = r.isArm;
    made[i] = l;
  }
  // A second pass, because a limb may be connected to one with a higher index. Parse has checked
  // the indices, so each one names a limb made above.
  for (size_t i = 0; i < t.limbs.size() && i < made.size(); ++i)
    for (int c : t.limbs[i].connected) made[i]->connectedLimbs.push_back(made[static_cast<size_t>(c)]);
  BuildRagdoll(t, made);
  BuildStandingBody(t, root, made);
  BuildPictures(t, charType, made);
  // Furred characters wear a tail on the lower trunk.
  if (const CharacterTraits& traits = t.characters[static_cast<size_t>(std::clamp(charType, 0, 2))]; traits.hasFur)
    TailScript::AddTo(made[2], traits, t.picturePixelsPerUnit);
  root->AddComponent<Vomiter>();
  // Added before the rig, since body_rig::Build stores both animators on the body.
  Body* body = root->AddComponent<Body>();
  // The animated rig the standing pose follows; its footstep events reach the body.
  body_rig::Build(*body, root, made);
  root->AddComponent<Talker>();  // the body's speech; it sets body->talker
  root->AddComponent<SelfHarmer>();  // it sets body->harmer
  // The port's medical items, heal and death report reach the circulation
  // through these; binding them here covers every body from its first frame.
  ZQSevenMedicalSystem::For(body);
  ZQSevenVenomSystem::For(body);
  // The same clamped index as in BuildStandingBody, so the limb whose velocity Body::Stand takes
  // over is the one the hinge holds.
  body->baseLimb = made[static_cast<size_t>(std::clamp(t.movement.baseLimb, 0, Body::kLimbCount - 1))];
  t.ApplyMovement(*body);
  // Must be set before the object wakes up: Body::SetUpMovement walks the limbs to find their
  // collision group. Other body code relies on fixed places, such as limbs[2] for the lower trunk.
  body->limbs = made;
  body->charType = charType;
  // Comes after the template's movement values and, given a type of 0 to 2, sets traits such as
  // voice pitch and fur that later parts read from the body.
  t.ApplyCharacter(*body, charType);
  for (Limb* l : made)
    if (l && l->isLegLimb) body->legLimbs.push_back(l);
  if (made[0]) body->face = FacialExpression::AddTo(body, made[0]->gameObject(), charType);
  RadiationGlow::AddTo(body, made[1]);  // the sickness glow's light, dark until it glows
  // Each limb shows its state over its picture (the head's is the face's).
  for (size_t i = 0; i < made.size(); ++i) LimbVisuals::AddTo(made[i], static_cast<int>(i));
  // Waking the root starts the creation steps of the parts attached above, so new parts and
  // settings belong before this line.
  root->SetActive(true);
  return body;
}
