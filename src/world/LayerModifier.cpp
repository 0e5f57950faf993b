// The nineteen layer modifiers, the per-layer choice and the reset.
#include "world/LayerModifier.h"

#include <stdexcept>

#include "body/Body.h"
#include "core/Locale.h"
#include "core/Utils.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/physics/Physics2D.h"
#include "multiplayer/online/ZQExplorationClient.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "player/PlayerCamera.h"
#include "world/FluidManager.h"
#include "world/WorldGeneration.h"

namespace {
// The vertical pull that the turbulent modifier's Disable puts back; its Initialize draws a weaker
// one, between -45 and -30.
constexpr float kGravity = -55;

// A modifier whose switching on and off are two small functions.
class SimpleModifier : public LayerModifier {
 public:
  using Fn = void (*)(WorldGeneration&);
  // Keeps the name pointer without copying the text, so the name must outlive the table; string
  // literals do. Fn is a plain function pointer, so the lambdas passed in cannot capture anything
  // and reach their state through the world argument or globals.
  SimpleModifier(const char* name, bool hidden, Fn init, Fn disable) : name_(name), init_(init), disable_(disable) {
    hideOnFirstLayer = hidden;
  }
  const char* ClassName() const override { return name_; }
  void Initialize(WorldGeneration& w) override { init_(w); }
  void Disable(WorldGeneration& w) override { disable_(w); }

 private:
  const char* name_;
  Fn init_, disable_;
};

// The Disable of modifiers that change the layer once, by liquid, ores or strewn entities, and
// leave no setting behind to restore.
void Nothing(WorldGeneration&) {}
Body* PlayerBody(WorldGeneration& w) { return w.body(); }

void Spread(WorldGeneration& w, const char* what, float minPerChunk, float maxPerChunk, float yOffset, float rotation) {
  w.DistributeEntities(what, minPerChunk, maxPerChunk, yOffset, rotation, 0, false, false, {}, true, {0, 0}, false);
}

// A modifier's position here is its index, and the index forms its locale keys: the first entry
// reads "layermodifier0" and "layermodifier0dsc". Inserting or reordering entries therefore shifts
// the texts of those after them and the meaning of indices given to ApplySpecificModifier.
std::vector<std::unique_ptr<LayerModifier>> BuildTable() {
  std::vector<std::unique_ptr<LayerModifier>> t;
  auto add = [&](const char* name, bool hidden, SimpleModifier::Fn init, SimpleModifier::Fn disable) {
    t.push_back(std::make_unique<SimpleModifier>(name, hidden, init, disable));
  };
  add("FoggyModifier", false, [](WorldGeneration& w) { w.SetFog(1); }, [](WorldGeneration& w) { w.SetFog(0); });
  // The four temperature modifiers assign one shared offset instead of adding to it, so with two
  // applied the later one wins, and disabling either returns it to 0.
  add("WarmModifier", false, [](WorldGeneration& w) { w.temperatureOffset = 4; },
      [](WorldGeneration& w) { w.temperatureOffset = 0; });
  add("HotModifier", false, [](WorldGeneration& w) { w.temperatureOffset = 8; },
      [](WorldGeneration& w) { w.temperatureOffset = 0; });
  add("ColdModifier", false, [](WorldGeneration& w) { w.temperatureOffset = -4; },
      [](WorldGeneration& w) { w.temperatureOffset = 0; });
  add("FreezingModifier", false, [](WorldGeneration& w) { w.temperatureOffset = -10; },
      [](WorldGeneration& w) { w.temperatureOffset = 0; });
  add("FloodedModifier", false,
      [](WorldGeneration& w) {
        if (w.biomeDepth != 8) w.PlaceLiquids(25, 1, 600);
      },
      Nothing);
  add("DryModifier", false,
      [](WorldGeneration& w) {
        Body* b = PlayerBody(w);
        // Character type 2 keeps its fluids; for the others, or with no body, the grid is emptied,
        // provided that it exists.
        if (b && b->charType == 2) return;
        if (FluidManager::main && FluidManager::main->gridExists()) FluidManager::main->Clear();
      },
      Nothing);
  add("RainyModifier", true,
      [](WorldGeneration& w) {
        // Rain brings its own fog at 0.8, so Disable has to clear both the rain flag and the fog.
        w.forceRain = true;
        w.SetFog(0.8f);
      },
      [](WorldGeneration& w) {
        w.forceRain = false;
        w.SetFog(0);
      });
  add("InfestedModifier", false,
      [](WorldGeneration& w) { Spread(w, LayerModifier::kInfestedTemplate, 1.7f, 1.8f, 2, 180); }, Nothing);
  add("IonizedModifier", true,
      [](WorldGeneration& w) { Spread(w, LayerModifier::kIonizedTemplate, 1.2f, 1.3f, 1.5f, 0); }, Nothing);
  // Has its own class because it must remember the mode it found. The constructor takes no hidden
  // flag, so that is set afterwards.
  t.push_back(std::make_unique<UnchippedModifier>());
  t.back()->hideOnFirstLayer = true;
  add("TurbulentModifier", true,
      [](WorldGeneration&) { eng::Physics2D::SetGravity({0, eng::Random::Range(-45.0f, -30.0f)}); },
      [](WorldGeneration&) { eng::Physics2D::SetGravity({0, kGravity}); });
  add("ShinyModifier", false, [](WorldGeneration& w) { w.specialLightEnable = true; },
      [](WorldGeneration& w) { w.specialLightEnable = false; });
  add("OxygenatedModifier", false,
      [](WorldGeneration& w) {
        if (Body* b = PlayerBody(w)) b->staminaGainMultiplier = 2;
      },
      [](WorldGeneration& w) {
        if (Body* b = PlayerBody(w)) b->staminaGainMultiplier = 1;
      });
  add("SterileModifier", false,
      [](WorldGeneration& w) {
        if (Body* b = PlayerBody(w)) b->infectionChanceMultiplier = 0.2f;
      },
      [](WorldGeneration& w) {
        if (Body* b = PlayerBody(w)) b->infectionChanceMultiplier = 1;
      });
  add("StableModifier", false, [](WorldGeneration& w) { w.allowEarthquakes = false; },
      [](WorldGeneration& w) { w.allowEarthquakes = true; });
  add("BeautifulModifier", false,
      [](WorldGeneration& w) {
        if (Body* b = PlayerBody(w)) {
          // The immediate 15 points are a one-time gift that Disable leaves in place; only the
          // separate layer share of 10 goes back to 0. The unsightly modifier works the same way
          // with negative values.
          b->happiness += 15;
          b->layerModifierHappiness = 10;
        }
      },
      [](WorldGeneration& w) {
        if (Body* b = PlayerBody(w)) b->layerModifierHappiness = 0;
      });
  add("UnsightlyModifier", true,
      [](WorldGeneration& w) {
        if (Body* b = PlayerBody(w)) {
          b->happiness -= 7.5f;
          b->layerModifierHappiness = -10;
        }
      },
      [](WorldGeneration& w) {
        if (Body* b = PlayerBody(w)) b->layerModifierHappiness = 0;
      });
  add("RichModifier", false,
      [](WorldGeneration& w) {
        // Two extra ore passes run before a single world update, which then covers both.
        w.GenerateOres(true);
        w.GenerateOres(true);
        w.UpdateWorld();
      },
      Nothing);
  // Numbered once the table is complete, so index and position agree.
  for (size_t i = 0; i < t.size(); ++i) t[i]->modifierIndex = static_cast<int>(i);
  return t;
}

std::vector<std::unique_ptr<LayerModifier>>& Table() {
  // Built on the first call, so other static objects can use the table without depending on
  // initialization order.
  static std::vector<std::unique_ptr<LayerModifier>> table = BuildTable();
  return table;
}

struct StaticsReset {
  StaticsReset() {
    // Clears only the flags, since no world is at hand to pass to Disable. The table itself and
    // its indices stay.
    eng::Statics::RegisterReset("LayerModifier", [] {
      for (auto& m : Table()) m->active = false;
    });
  }
};
const StaticsReset staticsReset;
}  // namespace

const std::vector<std::unique_ptr<LayerModifier>>& LayerModifier::availableModifiers() { return Table(); }

void UnchippedModifier::Initialize(WorldGeneration& w) {
  // Saves the mode as found so that Disable can return to it. A second Initialize without a
  // Disable between them would save true and lose the earlier value.
  initiallyChipped = w.unchippedMode;
  w.SetUnchipped(true);
}

void UnchippedModifier::Disable(WorldGeneration& w) { w.SetUnchipped(initiallyChipped); }

// Goes through the whole table because ApplySpecificModifier can leave several modifiers active at
// once. Inactive ones are skipped, so their Disable cannot overwrite settings they never changed.
void WorldGeneration::ResetLayerModifiers() {
  layerPrefix.clear();
  layerDescription.clear();
  for (auto& m : Table())
    if (m->active) {
      m->Disable(*this);
      m->active = false;
    }
}

void WorldGeneration::ApplyLayerModifiers() {
  // Shared layers roll none: the plaza, and an exploration session (its client runs in Adventure mode).
  if (ZQMultiplayerState::IsPlaza() || ZQExplorationClient::Active) {
    ResetLayerModifiers();
    return;
  }
  // The setting is a percentage: 30 passes for rolls below 0.30, and 0 never passes. A failed roll
  // returns without disabling anything, so ending the previous layer's modifier is left to
  // ResetLayerModifiers.
  if (!(eng::Random::value() < GetRunSettingFloat("layermodifierchance") * 0.01f)) return;
  const bool firstLayers = biomeDepth == 0 || biomeDepth == 1 || biomeDepth == 10;
  std::vector<LayerModifier*> candidates;
  for (auto& m : Table()) {
    if (firstLayers && m->hideOnFirstLayer) continue;
    // Mercenary runs never roll the unchipped modifier: the hidden flag already bars it on depths
    // 0, 1 and 10, and this test bars it on the rest.
    if (!firstLayers && isMercRun && dynamic_cast<UnchippedModifier*>(m.get())) continue;
    candidates.push_back(m.get());
  }
  if (candidates.empty()) return;
  LayerModifier* m = Utils::PickRandom(candidates);
  m->Initialize(*this);
  m->active = true;
  layerPrefix = Locale::GetOther(LayerModifier::NameKey(m->modifierIndex));
  layerDescription = Locale::GetOther(LayerModifier::DescriptionKey(m->modifierIndex));
}

void WorldGeneration::ApplySpecificModifier(int index) {
  const auto& t = Table();
  // With nineteen entries, 0 to 18 pass and 19 throws before any state changes.
  if (index < 0 || index >= static_cast<int>(t.size()))
    throw std::out_of_range("There are only " + std::to_string(t.size()) + " modifiers available, index " +
                            std::to_string(index) + " is invalid!");
  LayerModifier& m = *t[static_cast<size_t>(index)];
  // Applied on top of whatever is already active, without a roll, a reset or the first-layer
  // filter. The layer's prefix and description stay as they were; the player sees an alert
  // instead.
  m.Initialize(*this);
  m.active = true;
  if (PlayerCamera::main) PlayerCamera::main->DoAlert(WrapOrange(Locale::GetOther(LayerModifier::DescriptionKey(index))), true);
}
