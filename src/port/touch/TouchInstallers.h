#pragma once
// Load-time installers of the touch layer.
void RegisterTouchInstallers();
