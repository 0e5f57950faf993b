#pragma once
// Every object template the game builds in code (world objects, items, hazards,
// the story's scenes, props and creatures), registered as the game's start-up
// does it, in the order in which a later name leaves an earlier one standing.
namespace GameTemplates {
void RegisterAll();
}
