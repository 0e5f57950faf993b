#pragma once
// Starts the multiplayer session that the command line asks for, once the
// engine has booted and the session runtime exists.
#include "app/AppOptions.h"

namespace app {
// False (with a line on stderr) when the session could not start.
bool StartMultiplayerFromOptions(const AppOptions& opts);
}  // namespace app
