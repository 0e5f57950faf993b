#pragma once
// Every load of the game scene gets its end screens and its pause canvas.
// Called by the executable's setup (a registration left to a static object
// would be dropped by the linker with its otherwise unreferenced file).
void RegisterPlayerScreens();
