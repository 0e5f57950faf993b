#pragma once
// What the menu needs of the save file: whether one exists, its decoded text,
// deleting it, and the flag that tells the game scene to load it; all of it
// through SaveSystem and its reader's limits.
#include <string>

namespace PreRunSave {

bool HasSave();
void DeleteSave();
// The whole save decoded (gzip) into text; false with a reason when it cannot be.
bool ReadSaveText(std::string& text, std::string& error);
// Set when the next game scene continues the saved run.
void SetLoadedRun(bool on);
bool LoadedRun();

}  // namespace PreRunSave
