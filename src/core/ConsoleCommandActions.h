#pragma once
// The actions of the console's commands, shared by the command table and the
// files that hold them (utility, settings, player and world commands).
#include <string>
#include <vector>

#include "core/Command.h"

class ConsoleScript;

namespace console_actions {
using Args = std::vector<std::string>;

ConsoleScript& Console();
void Log(const std::string& text);

// Settings, custom commands and binds.
void SetConsoleHeight(const Args& a);
void SetConsoleColor(const Args& a);
void AddCustomCommandCmd(const Args& a);
void RemoveCustomCommand(const Args& a);
void Bind(const Args& a);

// Player and world.
void Heal(const Args& a);
void Coagulate(const Args& a);
void Kill(const Args& a);
void Spawn(const Args& a);
void SpawnCategory(const Args& a);
void Teleport(const Args& a);
void SkipLayer(const Args& a);
void SaveAndQuit(const Args& a);
void ResetSkills(const Args& a);
void TimeScale(const Args& a);
void AddXp(const Args& a);
void ApplyLayerModifier(const Args& a);
void NukePlayerPrefs(const Args& a);
void SetBodyField(const Args& a);
void SetLimbField(const Args& a);
void Amputate(const Args& a);
void Reattach(const Args& a);
void Unchipped(const Args& a);
void AddLiquid(const Args& a);
void Locate(const Args& a);
void Explode(const Args& a);
std::vector<Command::ArgDescription> ExplodeArguments();
void FloodFill(const Args& a);
void SpawnCharacter(const Args& a);
void StarterKit(const Args& a);
void NoClip(const Args& a);
void FullBright(const Args& a);
void Plushies(const Args& a);
void DuneModeCmd(const Args& a);

// Completion lists.
std::vector<std::string> BodyFieldNames();
std::vector<std::string> LimbFieldNames();
std::vector<std::string> LootCategories();
std::vector<std::string> SpawnableIds();
}  // namespace console_actions
