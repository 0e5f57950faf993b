#pragma once
// Process-wide state shared by the quality-of-life runtime's files.

// Set once the sight mask has been cleared for a switched-off line of sight;
// reset whenever sight is on, the mod is off or the option is written.
bool& LineOfSightMaskCleared();
