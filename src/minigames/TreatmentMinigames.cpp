#include "minigames/TreatmentMinigames.h"

#include "engine/core/Log.h"
#include "minigames/MinigameBase.h"

// Makers are registered once by the minigame classes and stay for the process,
// like the other registries of templates.
TreatmentMinigames::LimbMaker TreatmentMinigames::amputation, TreatmentMinigames::aed,
    TreatmentMinigames::manualDefib;
std::function<std::unique_ptr<Minigame>(Limb*, int)> TreatmentMinigames::prosthesisRepair;
std::function<std::unique_ptr<Minigame>(int, bool)> TreatmentMinigames::selfHarm;

bool TreatmentMinigames::Start(std::unique_ptr<Minigame> minigame, Item* item) {
  if (!minigame) {
    eng::Log::Warning("[Minigames] This treatment is not available yet.");
    return false;
  }
  if (!MinigameBase::main) return false;
  MinigameBase::main->StartMinigame(std::move(minigame), item);
  return true;
}

bool TreatmentMinigames::Running() { return MinigameBase::main && MinigameBase::main->running(); }

void TreatmentMinigames::EndRunning() {
  if (Running()) MinigameBase::main->EndMinigame();
}
