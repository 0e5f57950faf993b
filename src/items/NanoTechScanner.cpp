/*
 * Each frame the scanner checks whether it sits in an inventory slot and whether the layer has a
 * chip height, then speaks up to two lines through its Talker. The two flags keep each line to
 * once per layer. The held state is passed to the player camera every frame, chip or no chip.
 */
#include "items/NanoTechScanner.h"

#include <string>

#include "core/Locale.h"
#include "core/Units.h"
#include "creatures/Talker.h"
#include "engine/core/GameObject.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Transform.h"
#include "items/InventorySlot.h"
#include "player/PlayerCamera.h"
#include "world/WorldGeneration.h"

void NanoTechScanner::Start() { talker = GetComponent<Talker>(); }

void NanoTechScanner::Update() {
  PlayerCamera* pc = PlayerCamera::main;
  WorldGeneration* w = WorldGeneration::world;
  const eng::Transform* parent = transform().parent();
  const bool held = parent && parent->gameObject()->GetComponent<InventorySlot>();
  const bool generating = w && w->generatingWorld;
  // Clearing both flags while a world is generated lets the lines be spoken again on the next
  // layer.
  if (generating) didChipLine = didInitialLine = false;
  if (pc && held && pc->chipHeight && !generating && w) {
    const eng::Vector2 chip = *pc->chipHeight;
    if (!didInitialLine) {
      // With a halfHeight of 100, a chip.y of -50 and 200 already travelled, this gives 150 x 0.3
      // + 200 = 245 metres.
      const float metres = (static_cast<float>(w->halfHeight()) - chip.y) * 0.3f + static_cast<float>(w->totalTraveled);
      std::string text = Locale::GetOther(std::string("nanotechdepthinitial") + (chip.x > 0 ? "right" : "left"));
      const std::string depth =
          std::to_string(static_cast<long long>(eng::RoundHalfEvenF(Units::ConvertDistance(metres)))) +
          Units::DistanceUnit(false);
      if (size_t at = text.find("<>"); at != std::string::npos) text.replace(at, 2, depth);
      if (talker) talker->Talk(text, nullptr, false, false);
      didInitialLine = true;
    }
    // Holds from 3 units above the chip and anywhere below it.
    if (!didChipLine && transform().position().y < chip.y + 3) {
      if (talker) talker->Talk(Locale::GetOther("nanotechdepth"), nullptr, false, false);
      didChipLine = true;
    }
  }
  if (pc) pc->techScannerHeld = held;
}

// Update no longer runs after this, so the camera's flag has to be cleared here.
void NanoTechScanner::OnDestroy() {
  if (PlayerCamera::main) PlayerCamera::main->techScannerHeld = false;
}
