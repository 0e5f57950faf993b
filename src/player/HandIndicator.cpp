#include "player/HandIndicator.h"

#include "body/Body.h"
#include "engine/ui/UiImage.h"
#include "player/PlayerCamera.h"

void HandIndicator::Update() {
  // Follows the body, so a hand made active any other way shows too.
  PlayerCamera* pc = PlayerCamera::main;
  if (!handSwapImage || !pc || !pc->body) return;
  const auto& s = handSwapSprites[pc->body->handSlot == 1 ? 1 : 0];
  if (handSwapImage->sprite != s) handSwapImage->sprite = s;
}
