/*
 * Gives the player's body small periodic effects that depend on the species stored in the
 * preferences. Hook connects the module to the mod table, and Configure switches it on, creating
 * the component when needed. Update then calls TickBody once per interval; it reads the species
 * each time, so a new choice takes effect on the next tick. The jump speed a body had before the
 * first tick is remembered in baseJump_, and ResetEffects uses it to undo the change on switching
 * off, disabling or destruction.
 */
#include "mods/ZQKestrelGeneticsNative.h"

#include <algorithm>

#include "body/Body.h"
#include "core/ZQPrefs.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Statics.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Time.h"
#include "mods/ZQBuiltinMods.h"
#include "player/PlayerCamera.h"

ZQKestrelGeneticsNative* ZQKestrelGeneticsNative::instance = nullptr;
bool ZQKestrelGeneticsNative::enabledModule = false;

namespace {
// The first call also registers the resets for the unlock set and for enabledModule, which is why
// Install and Configure call it and ignore the result.
std::set<std::string>& UnlockSet() {
  static std::set<std::string>* s = [] {
    auto* p = new std::set<std::string>();
    eng::Statics::RegisterReset("ZQKestrelGeneticsNative.unlocked", [p] { p->clear(); });
    eng::Statics::RegisterReset("ZQKestrelGeneticsNative.enabled", [] { ZQKestrelGeneticsNative::enabledModule = false; });
    return p;
  }();
  return *s;
}

// Replaces the set with the stored comma-separated names, trimmed and in lower case. "
// Stoic,,Lucid" gives "stoic" and "lucid".
void LoadUnlocks() {
  auto& set = UnlockSet();
  set.clear();
  const std::string text = ZQPrefs::GetString(ZQKestrelGeneticsNative::kUnlocksKey);
  size_t from = 0;
  // With a trailing comma, from equals the size; that is still a valid start for substr and yields
  // an empty piece, which is skipped. The step past the end then stops the loop.
  while (from <= text.size()) {
    size_t comma = text.find(',', from);
    if (comma == std::string::npos) comma = text.size();
    std::string t = eng::Trim(std::string_view(text).substr(from, comma - from));
    if (!t.empty()) set.insert(eng::ToLower(t));
    from = comma + 1;
  }
}

// Position (1-based) of a name in the list, compared exactly; 0 when none.
int ExactPosition(const std::string& name) {
  const auto& list = ZQKestrelGeneticsNative::Species();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == name) return static_cast<int>(i) + 1;
  return 0;
}
int PositionIgnoringCase(const std::string& name) {
  const auto& list = ZQKestrelGeneticsNative::Species();
  for (size_t i = 0; i < list.size(); ++i)
    if (eng::EqualsIgnoreCase(list[i], name)) return static_cast<int>(i) + 1;
  return 0;
}
}  // namespace

// The order is part of the rules: BleedMultiplier and TickBody pick traits by 1-based position, so
// inserting or moving a name hands its traits to another species.
const std::vector<std::string>& ZQKestrelGeneticsNative::Species() {
  // Our own sixteen lines; the traits belong to the positions.
  static const std::vector<std::string> list = {
      "Baseline", "Drifter",  "Deepbreather", "Clotter", "Dewdrinker", "Emberblood", "Thickhide", "Springstep",
      "Thinblood", "Stoic",   "Nightglass",   "Burrower", "Tireless",  "Lucid",      "Scavenger", "Hollowbone"};
  return list;
}

const std::set<std::string>& ZQKestrelGeneticsNative::Unlocked() { return UnlockSet(); }

void ZQKestrelGeneticsNative::Install() {
  UnlockSet();
  if (instance || eng::Engine::FindObjectOfType<ZQKestrelGeneticsNative>(true)) return;
  auto* go = eng::GameObject::Create(kObjectName);
  eng::Engine::current().DontDestroyOnLoad(go);
  go->AddComponent<ZQKestrelGeneticsNative>();
}

void ZQKestrelGeneticsNative::Awake() {
  if (!eng::ClaimSingleton(instance, this)) return;
  LoadUnlocks();
}

void ZQKestrelGeneticsNative::OnDisable() {
  if (instance == this) ResetEffects();
}

void ZQKestrelGeneticsNative::OnDestroy() {
  if (instance != this) return;
  // Must come before the pointer is cleared, because ResetEffects does nothing without an
  // instance.
  ResetEffects();
  instance = nullptr;
}

// Switching off keeps the component alive but idle, and takes back its changes to jump speed and
// bleeding at once.
void ZQKestrelGeneticsNative::Configure(bool value) {
  UnlockSet();
  enabledModule = value;
  if (value) Install();
  else if (instance) ResetEffects();
}

std::string ZQKestrelGeneticsNative::SelectedSpecies() { return ZQPrefs::GetString(kSpeciesKey, Species().front()); }

bool ZQKestrelGeneticsNative::SelectSpecies(const std::string& species) {
  // Refused while the module is off or when the name is not in the list. Case is ignored here, and
  // the name is stored as it was given.
  if (!enabledModule || PositionIgnoringCase(species) == 0) return false;
  ZQPrefs::SetString(kSpeciesKey, species);
  ZQPrefs::Save();
  return true;
}

std::string ZQKestrelGeneticsNative::SelectNext() {
  const auto& list = Species();
  int pos = PositionIgnoringCase(SelectedSpecies());  // 0 when unknown: "before the first"
  // A 1-based position is also the 0-based index of the next entry. "Drifter" is 2 and leads to
  // list[2], "Deepbreather"; the last, 16, gives 16 % 16 = 0, the first.
  std::string next = list[static_cast<size_t>(pos % static_cast<int>(list.size()))];
  SelectSpecies(next);
  return next;
}

// Ignores case and treats an empty name as the first species. "CLOTTER" is position 4 and gives
// 0.65; species without an entry give 1.
float ZQKestrelGeneticsNative::BleedMultiplier(const std::string& species) {
  const std::string lower = eng::ToLower(species.empty() ? Species().front() : species);
  const auto& list = Species();
  auto is = [&](int position) { return lower == eng::ToLower(list[static_cast<size_t>(position - 1)]); };
  if (is(4)) return 0.65f;
  if (is(7)) return 0.72f;
  if (is(8)) return 0.82f;
  if (is(9)) return 1.12f;
  return 1;
}

// Jump speed returns to the remembered value and the bleeding multiplier to 1. Gains in oxygen,
// thirst, stamina and the like are not rolled back.
void ZQKestrelGeneticsNative::ResetEffects() {
  if (!instance) return;
  for (auto& [h, base] : instance->baseJump_)
    if (Body* b = h.get()) {
      b->jumpSpeed = base;
      b->bleedingSpeedMultiplier = 1;
    }
  instance->baseJump_.clear();
}

void ZQKestrelGeneticsNative::Update() {
  if (instance != this || !enabledModule) return;
  const float now = eng::Time::unscaledTime();
  if (now < nextTick_) return;
  nextTick_ = now + kTickSeconds;
  if (PlayerCamera::main && PlayerCamera::main->body) TickBody(PlayerCamera::main->body);
}

void ZQKestrelGeneticsNative::TickBody(Body* b) {
  float base = b->jumpSpeed;
  bool known = false;
  // The remembered speed is used and not the current one, which may already hold the bonus. From
  // 10, position 8 gives 12.2 on every tick; building on the current value would reach 14.884 on
  // the second.
  for (auto& [h, remembered] : baseJump_)
    if (h.get() == b) {
      base = remembered;
      known = true;
    }
  if (!known) baseJump_.emplace_back(eng::Handle<Body>(b), base);
  const std::string species = SelectedSpecies();
  b->bleedingSpeedMultiplier = BleedMultiplier(species);
  // Set back before the switch, so the jump bonus ends on the first tick after another species is
  // chosen.
  b->jumpSpeed = base;
  // Matches the exact spelling, unlike BleedMultiplier above. The steps below are amounts per
  // tick, so changing kTickSeconds changes how fast they work.
  switch (ExactPosition(species)) {
    case 3: b->bloodOxygen = std::min(100.0f, b->bloodOxygen + 0.08f); break;
    // Overrides the 0.65 from BleedMultiplier, so a ticked body bleeds at 0.62.
    case 4: b->bleedingSpeedMultiplier = 0.62f; break;
    case 5: b->thirst = std::min(100.0f, b->thirst + 0.025f); break;
    case 6:
      // Warms only below 35, and the last step may pass it slightly: 34.995 becomes 35.007 and
      // then stays.
      if (b->temperature < 35) b->temperature += 0.012f;
      break;
    case 8:
      b->jumpSpeed = base * 1.22f;
      // The stamina gain needs hunger above 20; the jump bonus does not.
      if (b->hunger > 20) b->stamina = std::min(100.0f, b->stamina + 0.35f);
      break;
    case 10: b->painShock = std::max(0.0f, b->painShock - 0.08f); break;
    case 13: b->stamina = std::min(100.0f, b->stamina + 0.18f); break;
    case 14: b->consciousness = std::min(100.0f, b->consciousness + 0.04f); break;
    default: break;
  }
}

// Until this has run, the genetics entries are unset and the mod table cannot reach this module.
void ZQKestrelGeneticsNative::Hook() {
  auto& a = ZQModAdapters::Get();
  a.geneticsConfigure = [](bool v) { Configure(v); };
  a.geneticsSelectedSpecies = [] { return SelectedSpecies(); };
  a.geneticsSelectNext = [] { SelectNext(); };
}
