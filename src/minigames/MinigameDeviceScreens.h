#pragma once
// Registers the screens of the limb, device and lock minigames and the parts
// they copy ("Special/AmputationMinigame" and the others).
namespace minigame_screens {
void RegisterDeviceScreens();
}
