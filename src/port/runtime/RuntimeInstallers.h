#pragma once
// Load-time installers of the port's graphics services (modes, low-spec mode).
void RegisterRuntimeInstallers();
