#pragma once
// Registers the load-time installers of the localization, settings and sound
// services with the engine (call once before Engine::Boot).
void RegisterLocaleInstallers();
