#pragma once
// Load-time installers of the port's front-end and localization services.
void RegisterFrontendInstallers();
