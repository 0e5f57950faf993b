/*
 * Turns sideways hand speed into cut depth and charges the limb for it. PhysicsUpdate holds the
 * hand at the limit from maxHandPos and adds to cutProgress, which lowers that limit, so the blade
 * follows its own cut down. Update reads the same progress and speed for the sound, the blood
 * picture, pain and tissue damage, and at a progress of 1 takes the limb off and ends the game.
 */
#include "minigames/AmputationMinigame.h"

#include <algorithm>
#include <cmath>

#include "body/Body.h"
#include "body/BodyServices.h"
#include "body/Limb.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/UiImage.h"
#include "minigames/MinigameBase.h"
#include "minigames/MinigameScreens.h"

float AmputationMinigame::maxHandPos() const { return 120 - 500 * std::clamp(cutProgress, 0.0f, 1.0f); }

// The margin of 10 keeps the blade counted as cutting while the limit drops away beneath it: at
// speed 100 one physics step deepens the cut by 0.007 and lowers the limit by 3.5.
bool AmputationMinigame::cutting() const { return MinigameBase::main && MinigameBase::main->handPos.y <= maxHandPos() + 10; }

void AmputationMinigame::Start() {
  eng::GameObject* screen = game().CreateScreen(kScreen);
  if (!screen) return;
  if (auto* limbPicture = minigame_screens::ChildObject(screen, 0))
    bloodImage = minigame_screens::Child<eng::ui::Image>(limbPicture, 0);
  cutSource = screen->GetComponent<eng::AudioSource>();
}

void AmputationMinigame::PhysicsUpdate(float) {
  MinigameBase& g = game();
  if (g.handPos.y <= maxHandPos()) g.handPos.y = maxHandPos();  // the blade rests on the cut
  // Added per physics step without dt, so a steady speed of 100 needs about 143 steps.
  if (cutting()) cutProgress += std::abs(g.handVelocity.x) * 0.00007f;
}

void AmputationMinigame::Update(const UiCasts&) {
  MinigameBase& g = game();
  const float v = std::abs(g.handVelocity.x);
  const float dt = eng::Time::deltaTime();
  if (cutSource) cutSource->volume = cutting() ? std::min(0.1f * v, 1.0f) : 0.0f;
  if (bloodImage) bloodImage->SetFillAmount(cutProgress);
  if (cutProgress >= 1 && limb) {
    body_services::Haptic("AmputationComplete");
    limb->Dismember();
    // What is left is dressed as after surgery.
    for (Limb* c : limb->connectedLimbs) {
      if (!c || c->dismembered) continue;
      c->infected = false;
      c->infectionAmount = 0;
      c->SetDisinfect(300);
      c->skinHealth = 66;
      c->muscleHealth = 100;
      c->bleedAmount *= 0.3f;
    }
    if (limb->body) limb->body->traumaAmount -= 30;  // takes back the rise of the dismemberment
    g.EndMinigame();
  }
  if (cutting() && limb) {
    if (Body* b = limb->body) b->adrenaline = std::max(b->adrenaline, 60.0f);
    body_services::Haptic("AmputationCut");
    limb->pain += v * dt * 0.4f;
    limb->skinHealth -= v * dt;
    limb->muscleHealth -= v * dt;
    limb->bleedAmount += v * dt * 0.3f;
  }
}
