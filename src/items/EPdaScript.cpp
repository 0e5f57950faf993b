/*
 * Hands a PDA its note, opens it for reading and keeps the screen matched to the item's condition.
 * Use shows the text from GetText in slow motion and starts the routine that restores the speed.
 * GetText draws a note once, stores it in savedIndex and moves the shared position in the
 * preferences on.
 */
#include "items/EPdaScript.h"

#include <numeric>
#include <vector>

#include "body/Body.h"
#include "body/BodyServices.h"
#include "core/Locale.h"
#include "creatures/SurvivorNote.h"
#include "core/Utils.h"
#include "core/ZQPrefs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/render/SpriteRenderer.h"
#include "items/Item.h"
#include "player/PlayerCamera.h"
#include "run/ScrollableText.h"

namespace {

int NewSeed() { return eng::Random::Range(1, 100000); }

}  // namespace

void EPdaScript::Awake() {
  item = GetComponent<Item>();
  mySprite = GetComponent<eng::SpriteRenderer>();
}

void EPdaScript::Update() {
  const bool on = item && item->condition > 0;
  if (light) light->SetEnabled(on);
  // A missing picture for the current state leaves the old one in place.
  if (mySprite && (on ? onSprite : offSprite)) mySprite->sprite = on ? onSprite : offSprite;
}

std::string EPdaScript::GetText() {
  if (savedIndex >= 0) return Locale::GetPdaNote(savedIndex).Item1;
  const int n = Locale::PdaNoteCount();
  // With no notes the order would never hand one out.
  if (n <= 0) return "";
  for (;;) {
    if (ZQPrefs::GetInt(kSeedPref) == 0) ZQPrefs::SetInt(kSeedPref, NewSeed());
    std::vector<int> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    // The same seed rebuilds the same order, so seed and position are enough to store. At position
    // 2 the third entry is given out and 3 is saved.
    Utils::Shuffle(order, ZQPrefs::GetInt(kSeedPref));
    const int idx = ZQPrefs::GetInt(kIndexPref, 0);
    if (idx >= 0 && idx < n) {
      savedIndex = order[static_cast<size_t>(idx)];
      ZQPrefs::SetInt(kIndexPref, idx + 1);
      ZQPrefs::Save();
      return Locale::GetPdaNote(savedIndex).Item1;
    }
    // The order is used up, or the position no longer fits the number of notes; a new order starts
    // at 0 and the next pass returns from it.
    ZQPrefs::SetInt(kSeedPref, NewSeed());
    ZQPrefs::SetInt(kIndexPref, 0);
    ZQPrefs::Save();
  }
}

void EPdaScript::Use() {
  PlayerCamera* pc = PlayerCamera::main;
  Body* body = pc ? pc->body : nullptr;
  if (!body || !body->canRead()) return;
  const bool first = !hasBeenRead;
  if (first) {
    hasBeenRead = true;
    body->skills.AddExp(2, kReadExp);
  }
  pc->SetTimeScale(PlayerCamera::SpeedType::Slowmo, false, false);
  ScrollableText::CreateText(GetText(), false);
  body_services::Achievement("READINGCOMPREHENSION");
  // Back to normal speed once the note is closed; the first reading teaches.
  pc->StartRoutine(SurvivorNote::ChangeTimeScaleWhenFinishedReading(first ? "epdalearn" : ""));
}
