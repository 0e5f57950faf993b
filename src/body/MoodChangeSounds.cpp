/*
 * Compares the player's hunger, thirst and happiness with the values of the previous frame and
 * plays a cue when one step is large enough. The second component here toggles the marker that
 * MoodleManager adds after the main icons.
 */
#include "body/MoodChangeSounds.h"

#include "body/Body.h"
#include "body/MoodleManager.h"
#include "core/Sound.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "player/PlayerCamera.h"
#include "world/WorldGeneration.h"

Body* MoodChangeSounds::body() { return PlayerCamera::main ? PlayerCamera::main->body : nullptr; }

void MoodChangeSounds::Play(int i) {
  if (i < 0 || i >= int(sounds.size())) return;
  if (WorldGeneration::world && WorldGeneration::world->generatingWorld) return;
  Body* b = body();
  if (!b || !b->alive()) return;
  Sound::Play(sounds[size_t(i)], {0, 0}, true, false, nullptr, 0.5f, 1, false, true);
}

void MoodChangeSounds::Update() {
  Body* b = body();
  if (!b) return;
  const float hunger = b->hunger, thirst = b->thirst, mood = b->happiness;
  if (hunger - lastHunger >= 1) Play(0);
  if (hunger - lastHunger <= -1) Play(1);
  if (thirst - lastThirst >= 1) Play(2);
  if (thirst - lastThirst <= -1) Play(3);
  if (mood - lastMood >= 0.5f) Play(4);
  if (mood - lastMood <= -0.5f) Play(5);
  // Stored even when Play stayed silent, so a jump during world generation is not announced later.
  // Slow drift does not add up either: three frames of 0.4 hunger each give no cue.
  lastHunger = hunger, lastThirst = thirst, lastMood = mood;
}

void BonusMoodleShowScript::Apply() {
  const bool show = !MoodleManager::showSideMoodles();
  if (auto* img = GetComponent<eng::ui::Image>()) img->SetEnabled(show);
  // The marker's number is the Text on its first child, so it has to be switched along with the
  // background.
  const auto& kids = gameObject()->children();
  if (!kids.empty())
    if (auto* t = kids.front()->GetComponent<eng::ui::Text>()) t->SetEnabled(show);
}
