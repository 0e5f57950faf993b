#pragma once
// Load-time work of the minigames: every load of the game scene gets the host.
void RegisterMinigameInstallers();
