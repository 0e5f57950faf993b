#pragma once
// Load-time work of the localization, settings and key-bind services.

// Registers the installers below with the engine (call once before Engine::Boot).
void RegisterLocaleInstallers();
// Before the first scene: the language folder and its built-in copies.
void LocaleInstallBeforeFirstScene();
// After the first scene: the English fallback guard, the settings and the key binds.
void LocaleInstallAfterFirstScene();
