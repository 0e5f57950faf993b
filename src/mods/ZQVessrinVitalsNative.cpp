/*
 * Runs a small blood model beside each active Body and lets medicines push its values. Configure
 * turns it on or off; the singleton's Update puts the items into the catalogue once that has rows,
 * then steps every body through Tick at a fixed interval. Treatments, Tick and the monitor all
 * reach a body's state through Get, which creates it on first use and returns null while the
 * module is off. The component outlives scenes and stays in place when switched off, so the
 * enabledModule flag decides whether it works.
 */
#include "mods/ZQVessrinVitalsNative.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "body/Body.h"
#include "core/Locale.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Statics.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Time.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiSkin.h"
#include "engine/gui/GuiStyle.h"
#include "engine/gui/GuiSystem.h"
#include "engine/render/Screen.h"
#include "items/Item.h"
#include "items/ItemInfo.h"
#include "mods/ZQBuiltinMods.h"
#include "mods/ZQVDLibCompat.h"
#include "player/PlayerCamera.h"

ZQVessrinVitalsNative* ZQVessrinVitalsNative::instance = nullptr;
bool ZQVessrinVitalsNative::enabledModule = false;

// Columns are id, name, description, treatment and sprite. The treatment must equal one of the
// lower-case words tested in ApplyTreatment; any other word uses the item up without effect.
// Update takes the first row as the sign that the whole set is registered.
const ZQVessrinVitalsNative::ItemRow ZQVessrinVitalsNative::kItems[10] = {
    {"vv_calcium_gluconate_solution", "Calcium gluconate solution",
     "Stabilizes cardiac membranes during severe hyperkalemia and raises serum calcium.", "calcium_gluconate",
     "vv_calcium_gluconate"},
    {"vv_calcitonin_solution", "Calcitonin solution", "Lowers dangerously elevated serum calcium.", "calcitonin",
     "vv_calcitonin_solution"},
    {"vv_epinephrine", "Adrenaline auto-injector", "Stimulates heart rate and blood pressure during shock.",
     "epinephrine", "epinephrine"},
    {"vv_atropine", "Atropine auto-injector", "Treats slow rhythms, conduction block and nerve-agent poisoning.",
     "atropine", "atropine"},
    {"vv_insulin", "Insulin vial", "Moves potassium into cells; dextrose is recommended to prevent hypoglycemia.",
     "insulin", "insulin"},
    {"vv_dextrose", "Dextrose chewables", "Restores glucose and stamina after insulin treatment.", "dextrose",
     "dextrose"},
    {"vv_sodium_bicarbonate", "Sodium bicarbonate", "Treats severe acidosis and assists potassium shifting.",
     "sodium_bicarbonate", "sodium_bicarbonate"},
    {"vv_albuterol", "Albuterol inhaler", "Relieves bronchospasm and slightly lowers potassium.", "albuterol",
     "albuterol"},
    {"vv_external_pacemaker", "External pacemaker", "Maintains a paced rhythm when the heart is dangerously slow.",
     "pacemaker", "external_pacemaker"},
    {"vv_potassium_iodide", "Potassium iodide vial", "Reduces thyroid uptake during radiation exposure.",
     "potassium_iodide", "potassium_iodide"},
};

namespace {
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// Never overshoots: 40 towards 82 at rate 0.5 gives 40.5, and a gap no larger than the rate lands
// exactly on the target. Callers pass a speed per second times dt.
float MoveToward(float x, float target, float rate) {
  if (std::fabs(target - x) <= rate) return target;
  return x + (target > x ? rate : -rate);
}
// Registers the reset hook on the first call and does nothing later; the switch itself is cleared
// only when the statics are reset.
void ResetEnabled() {
  static bool once = [] {
    eng::Statics::RegisterReset("ZQVessrinVitalsNative.enabled", [] { ZQVessrinVitalsNative::enabledModule = false; });
    return true;
  }();
  (void)once;
}
// The language's own name of an item when it has one, else the given text.
std::string Localized(const std::string& key, const char* fallback) {
  if (!Locale::HasCurrent()) return fallback;
  // An answer equal to the key counts as no translation.
  std::string t = Locale::GetItem(key);
  return t.empty() || t == key ? std::string(fallback) : t;
}
}  // namespace

void ZQVessrinVitalsNative::Install() {
  ResetEnabled();
  // The search also finds a component that exists but does not hold the instance, so repeated
  // calls do not add a second one.
  if (instance || eng::Engine::FindObjectOfType<ZQVessrinVitalsNative>(true)) return;
  auto* go = eng::GameObject::Create(kObjectName);
  eng::Engine::current().DontDestroyOnLoad(go);
  go->AddComponent<ZQVessrinVitalsNative>();
}

void ZQVessrinVitalsNative::Awake() { eng::ClaimSingleton(instance, this); }

void ZQVessrinVitalsNative::OnDestroy() {
  // A duplicate that is destroyed must not clear the pointer to the live component.
  if (instance == this) instance = nullptr;
}

// Turning on only installs the component, and registration follows in Update. Turning off drops
// all states, so a later start begins from the default values.
void ZQVessrinVitalsNative::Configure(bool value) {
  ResetEnabled();
  enabledModule = value;
  if (value) {
    Install();
    return;
  }
  if (!instance) return;
  instance->states_.clear();
  ZQVDLibCompat::UnregisterMod(kModId, false);  // items already in the world stay
  // Makes the next switch-on register the items again.
  instance->contentRegistered_ = false;
}

// The pointer leads into a map node, so adding other bodies does not move it. It ends when the
// entry is erased or the module is switched off.
ZQVessrinVitalsState* ZQVessrinVitalsNative::Get(Body* body) {
  if (!enabledModule || !body) return nullptr;
  Install();
  if (!instance) return nullptr;
  auto it = instance->states_.find(body);
  // An entry whose body is gone belongs to another body at the same address.
  if (it != instance->states_.end() && !it->second.body) instance->states_.erase(it), it = instance->states_.end();
  if (it == instance->states_.end()) it = instance->states_.emplace(body, Entry{eng::Handle<Body>(body), {}}).first;
  return &it->second.state;
}

void ZQVessrinVitalsNative::ApplyTreatment(Body* body, const std::string& treatment, float dose) {
  ZQVessrinVitalsState* s = Get(body);
  if (!s) return;
  const std::string t = eng::ToLower(treatment);
  // A negative dose counts as zero. The pacemaker ignores the dose altogether.
  const float d = std::max(0.0f, dose);
  if (t == "epinephrine") s->drugEpinephrine += d;
  else if (t == "insulin") {
    // Potassium has no limit here; the next Tick holds it between 2 and 9. One dose takes 4.2 to
    // 3.65 and stamina 50 to 32.
    s->potassium -= 0.55f * d;
    body->stamina = std::max(0.0f, body->stamina - 18 * d);
  } else if (t == "calcium_gluconate") s->calcium += 0.35f * d;
  else if (t == "dextrose") body->stamina = std::clamp(body->stamina + 35 * d, 0.0f, 100.0f);
  else if (t == "calcitonin") s->calcium = std::max(7.0f, s->calcium - 0.8f * d);
  else if (t == "pacemaker") s->paced = true;
  else if (t == "atropine") body->venomCurrent = std::max(0.0f, body->venomCurrent - 45 * d);
  else if (t == "potassium_iodide") body->radiationSickness = std::max(0.0f, body->radiationSickness - 18 * d);
  else if (t == "sodium_bicarbonate") {
    s->acidosis = std::max(0.0f, s->acidosis - 0.3f * d);
    s->potassium -= 0.2f * d;
  } else if (t == "albuterol") s->potassium -= 0.1f * d;
}

std::unique_ptr<ItemInfo> ZQVessrinVitalsNative::CreateInfo(const ItemRow& row) {
  auto info = std::make_unique<ItemInfo>();
  info->fullName = Localized(row.id, row.name);
  info->description = Localized(std::string(row.id) + "dsc", row.description);
  info->weight = 0.08f;
  info->value = 8;
  info->category = "medical";
  info->usable = true;
  info->destroyAtZeroCondition = true;
  info->combineable = false;
  info->tags = "medical,medicine";
  info->SetTags();
  // The action keeps its own copy of the word, so it does not depend on the row.
  const std::string treatment = row.treatment;
  // One use gives a dose of 1 and destroys the object, whatever its condition.
  info->useAction = [treatment](Body* body, Item* item) {
    ApplyTreatment(body, treatment, 1);
    if (item) eng::Engine::Destroy(item->gameObject());
  };
  return info;
}

void ZQVessrinVitalsNative::RegisterContent() {
  for (const ItemRow& row : kItems) {
    auto def = std::make_unique<ZQCustomItemDefinition>();
    def->originPrefab = "bandage";
    def->resourcePath = std::string("ZQNativeMods/VessrinVitals/") + row.sprite;
    def->spriteScale = 1;
    // Registering again replaces the rows and leaves the mod's id list without duplicates, so this
    // can run once per catalogue.
    ZQVDLibCompat::RegisterItem(kModId, row.id, CreateInfo(row), std::move(def));
  }
}

// The order matters: carbon dioxide feeds acidosis, acidosis feeds pH and potassium, and the
// rhythm is chosen last from the finished values.
void ZQVessrinVitalsNative::Tick(Body* body, ZQVessrinVitalsState& s, float dt) {
  if (!body) return;
  const float oxygen = Clamp01(body->bloodOxygen * 0.01f);
  // Full oxygen gives 102 and 50 % gives about 51, since the exponent makes the fall steeper at
  // the top.
  s.paO2 = 28 + 74 * std::pow(oxygen, 1.7f);
  // Without breath the value climbs from 40 to 82 in 8.4 s; with breath the way back takes 28 s.
  s.paCO2 = body->breathing ? MoveToward(s.paCO2, 40, 1.5f * dt) : MoveToward(s.paCO2, 82, 5 * dt);
  const float heartRate = body->heartRate;
  // The rate's share is capped at 1, so a fast heart cannot make up for lost blood. Volume 80 % at
  // 36 beats gives 1 - 0.8 * 0.5 = 0.6.
  const float deficit = 1 - Clamp01(body->bloodVolume * 0.01f) * Clamp01(heartRate / 72);
  // Carbon dioxide counts only above 45: at 82 with no deficit the target is 37 / 55, about 0.67,
  // reached from zero in some 19 s. The pH then reads about 6.96.
  s.acidosis = MoveToward(s.acidosis, Clamp01(std::max(0.0f, s.paCO2 - 45) / 55 + 0.8f * deficit), 0.035f * dt);
  s.bloodPh = std::clamp(7.4f - 0.65f * s.acidosis, 6.65f, 7.55f);
  // One unit wears off in 55 s.
  s.drugEpinephrine = std::max(0.0f, s.drugEpinephrine - dt / 55);
  // With 50 % oxygen and a deficit of 0.6 the target is 0.45 + 0.39 = 0.84, and the 0.72 that
  // shows as STEMI is passed after about 29 s.
  s.ischemia = MoveToward(s.ischemia, Clamp01(0.9f * (1 - oxygen) + 0.65f * deficit), 0.025f * dt);
  // The pull back to 4.2 and the push from acidosis balance at acidosis 0.5; above that potassium
  // keeps rising, at 0.004 per second when acidosis is 1.
  s.potassium = std::clamp(MoveToward(s.potassium, 4.2f, 0.004f * dt) + 0.008f * s.acidosis * dt, 2.0f, 9.0f);
  s.calcium = std::clamp(MoveToward(s.calcium, 9.5f, 0.003f * dt), 6.0f, 16.0f);
  if (s.drugEpinephrine > 0) {
    // Strength is capped at one unit, so a larger amount only lasts longer: 2.5 units act at full
    // strength for about 82 s before fading. Taking the maximum keeps sweeps from stacking and
    // leaves a stronger offset alone.
    const float u = std::min(s.drugEpinephrine, 1.0f);
    body->heartRatePressureOffset = std::max(body->heartRatePressureOffset, 28 * u);
    body->bloodPressureChangeFromMedicine = std::max(body->bloodPressureChangeFromMedicine, 18 * u);
  }
  // Pacing only lifts the rate, by 2.5 per sweep.
  if (heartRate < 74 && s.paced) body->heartRate = MoveToward(body->heartRate, 74, 25 * dt);
  // The first match wins, so potassium 8 hides an ischemia of 0.8. Asystole reads the rate after
  // pacing.
  if (body->fibrillationProgress >= 99) s.rhythm = "Ventricular fibrillation";
  else if (body->heartRate <= 1) s.rhythm = "Asystole";
  else if (s.potassium > 7.5f) s.rhythm = "Hyperkalemic sine wave";
  else if (s.ischemia > 0.72f) s.rhythm = "STEMI";
  else s.rhythm = "Sinus";
}

void ZQVessrinVitalsNative::Update() {
  if (instance != this || !enabledModule) return;
  // The catalogue is built anew for every game scene: the items join each one.
  if (!Item::GlobalItems.empty() && (!contentRegistered_ || !Item::GlobalItems.contains(kItems[0].id))) {
    RegisterContent();
    contentRegistered_ = true;
  }
  const float now = eng::Time::unscaledTime();
  if (now < nextSweep_) return;
  // Tick gets the fixed interval and not the time really passed, so a half-second frame still
  // advances the model by 0.1 s.
  nextSweep_ = now + kSweepSeconds;
  for (Body* b : eng::Engine::FindObjectsOfType<Body>(false))
    if (ZQVessrinVitalsState* s = Get(b)) Tick(b, *s, kSweepSeconds);
}

std::string ZQVessrinVitalsNative::MonitorText(const ZQVessrinVitalsState& s) {
  return "VV  " + s.rhythm + "\nK  " + eng::FormatNumber(s.potassium, "0.0") + " mmol/L   Ca  " +
         eng::FormatNumber(s.calcium, "0.0") + " mg/dL\npH " + eng::FormatNumber(s.bloodPh, "0.00") + "   PaO\u2082 " +
         eng::FormatNumber(s.paO2, "0") + "   PaCO\u2082 " + eng::FormatNumber(s.paCO2, "0");
}

ZQVessrinVitalsNative::MonitorLayout ZQVessrinVitalsNative::Layout(float screenHeight) {
  // A height of 1080 gives 1.5, held to 1.35: font 19, box 486 by 108, top at 955.8, which leaves
  // 16.2 below it.
  const float a = std::clamp(screenHeight / 720, 0.75f, 1.35f);
  MonitorLayout l{};
  l.fontSize = static_cast<int>(std::nearbyint(14 * a));  // halves to even
  l.x = 12;
  l.y = screenHeight - 92 * a;
  l.width = 360 * a;
  l.height = 80 * a;
  return l;
}

void ZQVessrinVitalsNative::OnGUI() {
  if (instance != this || !enabledModule || !PlayerCamera::main || !PlayerCamera::main->body) return;
  ZQVessrinVitalsState* s = Get(PlayerCamera::main->body);
  if (!s) return;
  auto* gui = eng::GuiSystem::active();
  // The box is placed in GUI pixels, so the GUI's own size is preferred over the screen's.
  const eng::Vector2 screen = gui ? gui->screenSize() : eng::Screen::size();
  const MonitorLayout l = Layout(screen.y);
  // A copy, so that the font size and alignment do not change the shared skin.
  eng::GUIStyle style = eng::GUI::skin()->box;
  style.fontSize = l.fontSize;
  style.alignment = eng::TextAnchor::UpperLeft;
  eng::GUI::Box({l.x, l.y, l.width, l.height}, MonitorText(*s), style);
}

void ZQVessrinVitalsNative::Hook() {
  ZQModAdapters::Get().vitalsConfigure = [](bool v) { Configure(v); };
}
