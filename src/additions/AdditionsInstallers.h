#pragma once
// Load-time installers of the port's gameplay additions (the self-destruct
// controller, the one-time notification permission question).
void RegisterAdditionsInstallers();
