/*
 * Turns a template's JSON entry into a complete trader: it reads the settings with defaults and
 * limits, draws the body parts from letter grids, and hangs them under the object as child
 * sprites. The part pointers and sprite lists it fills in are what TraderScript poses and swaps
 * each frame, so their order and parentage matter there. Speech and the use action are added last
 * and linked to the script.
 */
#include "creatures/TraderRig.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "creatures/Talker.h"
#include "creatures/TraderScript.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "items/ItemPictures.h"
#include "items/UsableObject.h"
#include "world/LookTarget.h"

namespace {
using Rows = std::vector<std::string>;
// At this scale the 8-column head is 1 unit wide and the 16-row torso 2 units high, which the pose
// positions in TraderScript.cpp count on.
constexpr float kPixelsPerUnit = 8;
// The player looks at a trader this close (and, once it turns on them, in fear).
constexpr float kLookDistance = 10;

// Letters as the item pictures': a clothes, b skin, c accent, e hair; o outline,
// h light, d shade, w white, k black.
const Rows kHead = {
    "..eeee..", ".eeeeee.", "oebbbbeo", "obbbbbbo", "obbbbbbo", "obbbbbbo", ".obbbbo.", "..oooo..",
};
// Empty rows leave the head's rows as they are in Over; only the letters given here replace
// pixels.
const Rows kMouthShut = {"", "", "", "", "", "...dd...", "", ""};
const Rows kMouthOpen = {"", "", "", "", "", "...kk...", "...kk...", ""};
// The eyes a trader has until MeetPlayer opens them.
const Rows kEyesClosed = {"", "", "", "..d..d..", "", "", "", ""};
const Rows kEyesOpen = {"", "", "", "..w..w..", "..k..k..", "", "", ""};
const Rows kEyesHostile = {"", "", ".k....k.", "..kkkk..", "..c..c..", "", "", ""};
const Rows kEyesDead = {"", "", "", ".kk..kk.", "", "", "", ""};
const Rows kTorso = {
    "..oooo..", ".oaccao.", "oaacaaao", "oahaaado", "oahaaado", "oahaaado", "oahcaado", "oahaaado",
    "oahaaado", "oahaaado", "occccddo", "oahaaado", "oahaaado", "oahaaado", ".oaaaao.", "..oooo..",
};
const Rows kArm = {"oa", "aa", "ha", "ha", "ha", "ha", "ha", "aa", "bb", "bb"};
const Rows kThigh = {"oao", "oao", "oao", "oao", "oao", "oao", "oao", "ooo"};
const Rows kShin = {"oao", "oao", "oao", "oao", "oao", "oao", "oao", "oao", "oao", "oeo", "eee", "eee"};

// The head's picture with its mouth (the mouth rows are drawn over it).
Rows Over(const Rows& base, const Rows& top) {
  Rows out = base;
  // Both loops stop at the shorter grid, so an overlay may have fewer or shorter rows than the
  // base; a dot lets the base show through.
  for (size_t y = 0; y < out.size() && y < top.size(); ++y)
    for (size_t x = 0; x < out[y].size() && x < top[y].size(); ++x)
      if (top[y][x] != '.') out[y][x] = top[y][x];
  return out;
}

// The pivot is a fraction of the picture. Limbs have it near one end, so that a rotation swings
// them about their joint.
eng::SpritePtr Draw(const Rows& rows, const std::vector<eng::Color>& colors, eng::Vector2 pivot) {
  eng::SpritePtr s = ItemPictures::DrawRows(rows, colors, kPixelsPerUnit);
  if (s) s->pivot = pivot;
  return s;
}

// The part takes its parent's layer, so that it is drawn with the rest of the trader. The object
// belongs to its parent; the caller gets only its transform.
eng::Transform* Part(eng::GameObject* parent, const char* name, const eng::SpritePtr& sprite, int order) {
  eng::GameObject* go = eng::GameObject::Create(name, parent);
  go->SetLayer(parent->layer());
  auto* sr = go->AddComponent<eng::SpriteRenderer>();
  sr->sprite = sprite;
  sr->sortingOrder = order;
  return &go->transform();
}

// A missing key, a value of another type and a non-finite number all give the default, so bad data
// can't reach the clamps below.
float Num(const eng::json& j, const char* key, float def) {
  if (!j.contains(key) || !j[key].is_number()) return def;
  const float v = j[key].get<float>();
  return std::isfinite(v) ? v : def;
}
}  // namespace

void TraderRig::Install(eng::GameObject* go, const eng::json& d) {
  // Anything but an object counts as empty settings, which gives a default trader.
  const eng::json cfg = d.is_object() ? d : eng::json::object();
  // Strings that don't parse are dropped and the list is then filled up to four with brown, so the
  // four colour letters always have a colour.
  std::vector<eng::Color> colors;
  if (cfg.contains("colors") && cfg["colors"].is_array())
    for (const auto& c : cfg["colors"])
      if (auto col = c.is_string() ? ItemPictures::HexColor(c.get<std::string>()) : std::nullopt) colors.push_back(*col);
  while (colors.size() < 4) colors.push_back(eng::Color{0.55f, 0.45f, 0.35f, 1});

  // The template's own picture stays as the drawn box the render callbacks
  // need, but clear: the parts show the trader.
  auto* self = go->GetComponent<eng::SpriteRenderer>();
  // Parts are stacked from the template's own order: feet at the base, then thighs, torso, arms,
  // head and eyes, each one higher.
  const int base = self ? self->sortingOrder : 0;
  if (self) self->color = eng::Color{1, 1, 1, 0};

  auto* trader = go->AddComponent<TraderScript>();
  // A fraction is cut off before the clamp, so 2.9 gives character 2.
  trader->character = std::clamp(static_cast<int>(Num(cfg, "character", 0)), 0, 3);
  trader->heightMult = std::clamp(Num(cfg, "heightMult", 1), 0.5f, 2.0f);
  trader->shiftface = cfg.contains("shiftface") && cfg["shiftface"].is_boolean() && cfg["shiftface"].get<bool>();
  trader->minHugReputation = Num(cfg, "minHugReputation", 100);
  trader->hurtPitch = std::clamp(Num(cfg, "hurtPitch", 1), 0.25f, 4.0f);
  // Without this key the curve isn't set here; ValueMultiplier treats an empty curve as a factor
  // of 1.
  if (cfg.contains("valueMultiplier")) eng::AnimationCurve::FromJson(cfg["valueMultiplier"], &trader->valueMultiplierCurve);
  trader->attackAnimation = "Special/TraderSwing";
  trader->painSounds = {"traderhurt1", "traderhurt2", "traderhurt3"};

  trader->lThigh = Part(go, "LThigh", Draw(kThigh, colors, {0.5f, 0.94f}), base + 1);
  trader->rThigh = Part(go, "RThigh", Draw(kThigh, colors, {0.5f, 0.94f}), base + 1);
  trader->lFoot = Part(go, "LFoot", Draw(kShin, colors, {0.5f, 0.49f}), base);
  trader->rFoot = Part(go, "RFoot", Draw(kShin, colors, {0.5f, 0.49f}), base);
  trader->torso = Part(go, "Torso", Draw(kTorso, colors, {0.5f, 0.5f}), base + 2);
  // The arms hang on the torso, not on the root, so they follow its lean; their pose positions are
  // relative to it.
  trader->lArm = Part(trader->torso->gameObject(), "LArm", Draw(kArm, colors, {0.5f, 0.95f}), base + 3);
  trader->rArm = Part(trader->torso->gameObject(), "RArm", Draw(kArm, colors, {0.5f, 0.95f}), base + 3);
  // Index 0 is the shut mouth and 1 the open one; FrameLife picks by talkTime.
  trader->headSprites = {Draw(Over(kHead, kMouthShut), colors, {0.5f, 0.5f}),
                         Draw(Over(kHead, kMouthOpen), colors, {0.5f, 0.5f})};
  trader->head = Part(go, "Head", trader->headSprites[0], base + 4);
  trader->headRender = trader->head->gameObject()->GetComponent<eng::SpriteRenderer>();
  trader->lookTarget = trader->head->gameObject()->AddComponent<LookTarget>();
  trader->lookTarget->distance = kLookDistance;
  // TraderScript uses fixed indices: 0 dead, 1 open, 2 hostile. The closed eyes are not in the
  // list, so once replaced they don't return.
  trader->eyeSprites = {Draw(kEyesDead, colors, {0.5f, 0.5f}), Draw(kEyesOpen, colors, {0.5f, 0.5f}),
                        Draw(kEyesHostile, colors, {0.5f, 0.5f})};
  eng::Transform* eyes = Part(trader->head->gameObject(), "Eyes", Draw(kEyesClosed, colors, {0.5f, 0.5f}), base + 5);
  trader->eyes = eyes->gameObject()->GetComponent<eng::SpriteRenderer>();
  // Seated at first; the per-frame pose takes over once it is drawn.
  trader->head->SetLocalPosition({0, 2.312f, 0});
  // Head and torso heights equal the seated poses in TraderScript.cpp, so the first pose causes no
  // jump.
  trader->torso->SetLocalPosition({0, 1.034f, 0});

  auto* talker = go->AddComponent<Talker>();
  // The link goes both ways: the talker needs its trader, and the trader speaks through the
  // talker.
  talker->trader = trader;
  talker->talkSoundCustom = eng::AudioClip::Load(TraderScript::kTalkSound);
  trader->talker = talker;

  // HandleDeath destroys this component when the trader dies.
  auto* use = go->AddComponent<UsableObject>();
  use->langToggleString = "tradertoggle";
}
