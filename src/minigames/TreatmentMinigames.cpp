/*
 * Keeps a table of factory functions for minigames and a thin layer over the scene's host.
 * Register fills the table, a caller makes a minigame through one of the entries, and Start hands
 * it to the host. Running and EndRunning query and stop whatever the host is playing, whether or
 * not it came from here.
 */
#include "minigames/TreatmentMinigames.h"

#include "minigames/AEDMinigame.h"
#include "minigames/AmputationMinigame.h"
#include "minigames/HandCrankMinigame.h"
#include "minigames/ManualDefibMinigame.h"
#include "minigames/MinigameBase.h"
#include "minigames/ProsthesisRepairMinigame.h"
#include "minigames/SelfHarmMinigame.h"

// Makers are registered by Register with the host's screens and stay for the process,
// like the other registries of templates.
TreatmentMinigames::LimbMaker TreatmentMinigames::amputation, TreatmentMinigames::aed,
    TreatmentMinigames::manualDefib;
std::function<std::unique_ptr<Minigame>(Limb*, int)> TreatmentMinigames::prosthesisRepair;
std::function<std::unique_ptr<Minigame>(int, bool)> TreatmentMinigames::selfHarm;
std::function<std::unique_ptr<Minigame>()> TreatmentMinigames::handCrank;

// Must run before a maker is called, since calling an empty std::function throws. Running it again
// just replaces the entries.
void TreatmentMinigames::Register() {
  amputation = [](Limb* l) { return std::make_unique<AmputationMinigame>(l); };
  aed = [](Limb* l) { return std::make_unique<AEDMinigame>(l); };
  manualDefib = [](Limb* l) { return std::make_unique<ManualDefibMinigame>(l); };
  prosthesisRepair = [](Limb* l, int patches) { return std::make_unique<ProsthesisRepairMinigame>(l, patches); };
  selfHarm = [](int cuts, bool eye) { return std::make_unique<SelfHarmMinigame>(cuts, eye); };
  handCrank = [] { return std::make_unique<HandCrankMinigame>(); };
}

bool TreatmentMinigames::Start(std::unique_ptr<Minigame> minigame, Item* item) {
  // The minigame is owned by this call, so on false it is destroyed and the caller cannot try
  // again with it.
  if (!minigame || !MinigameBase::main) return false;
  MinigameBase::main->StartMinigame(std::move(minigame), item);
  return true;
}

bool TreatmentMinigames::Running() { return MinigameBase::main && MinigameBase::main->running(); }

void TreatmentMinigames::EndRunning() {
  // Does nothing when no minigame is running, so callers need not check first.
  if (Running()) MinigameBase::main->EndMinigame();
}
