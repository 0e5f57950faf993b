#pragma once
// Registers the core services' load-time installers with the engine: the
// data folders, the log sinks and the input driver (before the first scene).
void RegisterCoreInstallers();
