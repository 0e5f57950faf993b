/*
 * Maps component types to JSON and back through one table built on first use. Build describes each
 * type's saved fields, and Make turns such a description into a set of type-erased functions, so
 * callers can work with plain component pointers. For writing, ComponentMap walks an object's
 * components, finds each one's entry with ForComponent and stores its fields under the qualified
 * name. For reading, ForKey turns such a key back into an entry, whose get, add and set functions
 * find or create the component and fill it field by field.
 */
#include "run/Saveable.h"

#include <stdexcept>

#include "body/Antidepressants.h"
#include "body/ChilledLimb.h"
#include "body/MindwipeScript.h"
#include "body/SleepingPills.h"
#include "engine/core/GameObject.h"
#include "items/AmmoScript.h"
#include "items/BatteryItem.h"
#include "items/BlueprintScript.h"
#include "items/EPdaScript.h"
#include "items/GeigerCounterAudio.h"
#include "items/GunScript.h"
#include "items/NonDescriptCan.h"
#include "items/PlushScript.h"
#include "minigames/SplintLimb.h"
#include "minigames/TourniquetScript.h"
#include "run/SaveFields.h"
#include "substances/Painkillers.h"
#include "substances/WaterContainerItem.h"

namespace {

using savefields::FieldTable;
using savefields::kAmount;
using savefields::kCount;
using savefields::kTime;

// Binds one concrete type T to the type-erased functions of a SaveableClass. The field table is
// held by a shared pointer because both write and set need it and std::function copies its
// captures: every copy of the entry then uses the same table, which lives as long as the last of
// them.
template <class T> SaveableClass Make(const char* name, FieldTable<T> fields) {
  auto table = std::make_shared<FieldTable<T>>(std::move(fields));
  SaveableClass c;
  c.name = name;
  // dynamic_cast also accepts a type derived from T, so a derived component is saved under T's
  // name and with T's fields only.
  c.match = [](eng::Component* comp) -> eng::Component* { return dynamic_cast<T*>(comp); };
  c.get = [](eng::GameObject* go) -> eng::Component* { return go->GetComponent<T>(); };
  c.add = [](eng::GameObject* go) -> eng::Component* { return go->AddComponent<T>(); };
  // The static_cast here and in set is unchecked: the component must come from this same entry's
  // match, get or add, otherwise the cast is undefined behaviour.
  c.write = [table](const eng::Component* comp) { return table->Write(*static_cast<const T*>(comp)); };
  c.set = [table](eng::Component* comp, const std::string& field, const eng::json& v, std::string* err) {
    // An unknown field name is told apart from a value that the field's reader refuses, so the
    // caller can treat the two differently. The err text is left untouched for an unknown name.
    const auto* f = table->Find(field);
    if (!f) return SaveableClass::SetResult::NoField;
    return f->read(*static_cast<T*>(comp), v, err) ? SaveableClass::SetResult::Ok : SaveableClass::SetResult::BadValue;
  };
  return c;
}

// The order of the blocks matters: lookups take the first entry that fits, so a type deriving from
// another listed type has to come before it to be saved as itself. The strings are the names used
// in the file, and renaming one makes existing saves miss that field or class.
std::vector<SaveableClass> Build() {
  std::vector<SaveableClass> v;
  {
    FieldTable<AmmoScript> f;
    f.add("maxRounds", &AmmoScript::maxRounds, 0, kCount).add("rounds", &AmmoScript::rounds, 0, kCount);
    v.push_back(Make("AmmoScript", std::move(f)));
  }
  {
    FieldTable<Antidepressants> f;
    f.add("amount", &Antidepressants::amount, -kAmount, kAmount).add("currentAmount", &Antidepressants::currentAmount, -kAmount, kAmount);
    v.push_back(Make("Antidepressants", std::move(f)));
  }
  {
    FieldTable<BatteryItem> f;
    f.add("maxCharge", &BatteryItem::maxCharge, -kAmount, kAmount).add("batteryType", &BatteryItem::batteryType);
    v.push_back(Make("BatteryItem", std::move(f)));
  }
  {
    FieldTable<BlueprintScript> f;
    // The lower bound is -1 here, not 0 as for the round counts, so an index of -1 passes through
    // a save as well.
    f.add("recipeIndex", &BlueprintScript::recipeIndex, -1, kCount);
    v.push_back(Make("BlueprintScript", std::move(f)));
  }
  {
    FieldTable<ChilledLimb> f;
    f.add("timeLeft", &ChilledLimb::timeLeft, -kTime, kTime).add("maxTime", &ChilledLimb::maxTime, -kTime, kTime);
    v.push_back(Make("ChilledLimb", std::move(f)));
  }
  {
    FieldTable<EPdaScript> f;
    f.add("savedIndex", &EPdaScript::savedIndex, -1, kCount).add("hasBeenRead", &EPdaScript::hasBeenRead);
    v.push_back(Make("EPdaScript", std::move(f)));
  }
  {
    FieldTable<GeigerCounterAudio> f;
    f.add("active", &GeigerCounterAudio::active);
    v.push_back(Make("GeigerCounterAudio", std::move(f)));
  }
  {
    FieldTable<GunScript> f;
    f.addEnum("roundInChamber", &GunScript::roundInChamber, 3);
    f.add("roundsInMag", &GunScript::roundsInMag, 0, kCount).add("magCapacity", &GunScript::magCapacity, 0, kCount);
    f.add("hasMag", &GunScript::hasMag).add("triggerPressed", &GunScript::triggerPressed);
    f.add("firingPinStruck", &GunScript::firingPinStruck).add("safe", &GunScript::safe);
    f.add("racked", &GunScript::racked).add("lastRacked", &GunScript::lastRacked);
    v.push_back(Make("GunScript", std::move(f)));
  }
  {
    FieldTable<MindwipeScript> f;
    f.add("active", &MindwipeScript::active);
    v.push_back(Make("MindwipeScript", std::move(f)));
  }
  {
    FieldTable<NonDescriptCan> f;
    f.add("waterValue", &NonDescriptCan::waterValue, -kAmount, kAmount).add("fatValue", &NonDescriptCan::fatValue, -kAmount, kAmount);
    f.add("foodValue", &NonDescriptCan::foodValue, -kAmount, kAmount).add("happinessValue", &NonDescriptCan::happinessValue, -kAmount, kAmount);
    f.add("sicknessValue", &NonDescriptCan::sicknessValue, -kAmount, kAmount).add("liquidIds", &NonDescriptCan::liquidIds);
    f.add("liquidWeights", &NonDescriptCan::liquidWeights, -kAmount, kAmount);
    v.push_back(Make("NonDescriptCan", std::move(f)));
  }
  {
    FieldTable<Painkillers> f;
    f.add("opiateAmount", &Painkillers::opiateAmount, -kAmount, kAmount).add("opiateTolerance", &Painkillers::opiateTolerance, -kAmount, kAmount);
    f.add("opiateReception", &Painkillers::opiateReception, -kAmount, kAmount).add("antagonistAmount", &Painkillers::antagonistAmount, -kAmount, kAmount);
    f.add("actualOpiateReception", &Painkillers::actualOpiateReception, -kAmount, kAmount).add("permanent", &Painkillers::permanent);
    v.push_back(Make("Painkillers", std::move(f)));
  }
  {
    FieldTable<PlushScript> f;
    f.add("index", &PlushScript::index, -1, kCount);
    v.push_back(Make("PlushScript", std::move(f)));
  }
  {
    FieldTable<SleepingPills> f;
    f.add("amount", &SleepingPills::amount, -kAmount, kAmount);
    v.push_back(Make("SleepingPills", std::move(f)));
  }
  {
    FieldTable<SplintLimb> f;
    f.add("condition", &SplintLimb::condition, -kAmount, kAmount).add("conditionLossMinute", &SplintLimb::conditionLossMinute, -kAmount, kAmount);
    f.add("item", &SplintLimb::item);
    v.push_back(Make("SplintLimb", std::move(f)));
  }
  {
    FieldTable<TourniquetScript> f;
    f.add("condition", &TourniquetScript::condition, -kAmount, kAmount).add("timeApplied", &TourniquetScript::timeApplied, -kTime, kTime);
    v.push_back(Make("TourniquetScript", std::move(f)));
  }
  {
    FieldTable<WaterContainerItem> f;
    f.add("stack", &WaterContainerItem::stack);
    v.push_back(Make("WaterContainerItem", std::move(f)));
  }
  return v;
}

}  // namespace

// The comma placed right after the name is where ForKey cuts, so a class name must not contain one
// itself.
std::string SaveableClass::QualifiedName() const { return name + ", " + Saveable::kQualifiers; }

const std::vector<SaveableClass>& Saveable::Classes() {
  // Built on the first call and never changed afterwards, so the entry pointers handed out by
  // ForComponent and ForKey stay valid until the program's statics are destroyed.
  static const std::vector<SaveableClass> classes = Build();
  return classes;
}

const SaveableClass* Saveable::ForComponent(eng::Component* c) {
  for (const auto& k : Classes())
    if (k.match(c)) return &k;
  return nullptr;
}

const SaveableClass* Saveable::ForKey(const std::string& key) {
  // Without a comma, find gives npos and substr keeps the whole key, so both "GunScript" and
  // "GunScript, Vessrin, ..." lead to the same entry. Spaces are not trimmed and case counts.
  std::string name = key.substr(0, key.find(','));
  for (const auto& k : Classes())
    if (k.name == name) return &k;
  return nullptr;
}

eng::json Saveable::ComponentMap(const eng::GameObject* go) {
  eng::json map = eng::json::object();
  // No object gives an empty map, not a null value.
  if (!go) return map;
  for (const auto& comp : go->components()) {
    // A component already marked for destruction is not saved, and it does not count as a
    // duplicate of its replacement.
    if (!comp || comp->pendingDestroy()) continue;
    const SaveableClass* k = ForComponent(comp.get());
    if (!k) continue;
    std::string key = k->QualifiedName();
    // Assigning to an existing key would silently drop the first component's data, so the whole
    // call fails instead and no partial map is returned. A component of a listed type and one
    // derived from it share a key when both match the same entry, and they collide here too.
    if (map.contains(key))
      throw std::runtime_error("Two components of class " + k->name + " sit on \"" + go->name() +
                               "\"; a save holds one per class.");
    map[key] = k->write(comp.get());
  }
  return map;
}
