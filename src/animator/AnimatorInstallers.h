#pragma once
// The animator studio's load-time installers.
void RegisterAnimatorInstallers();
