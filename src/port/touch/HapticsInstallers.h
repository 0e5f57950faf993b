#pragma once
// Load-time installers of the haptic cues: the driver before the first scene, the gameplay
// monitor after it.
void RegisterHapticsInstallers();
