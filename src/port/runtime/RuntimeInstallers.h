#pragma once
// Load-time installers of the port's graphics services (modes, low-spec mode)
// and of the camera zoom.
void RegisterRuntimeInstallers();
