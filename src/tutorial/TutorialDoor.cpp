/*
 * Turns the door from 0 to -90 degrees over kSwingSeconds; Play restarts the swing by zeroing
 * progress.
 */
#include "tutorial/TutorialDoor.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void TutorialDoor::Update() {
  if (state != kSwingState || progress >= 1) return;
  progress = std::min(1.0f, progress + eng::Time::deltaTime() / kSwingSeconds);
  transform().SetLocalRotation(-90 * progress);
}
