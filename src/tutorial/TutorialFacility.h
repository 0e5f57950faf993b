#pragma once
// The tutorial facility's scene template ("Special/TutorialStructure"): the
// controller with its claw arm, speaker, course sign, course select screen,
// highlights, guard turrets, door, ladders and spawn point, built in code over
// the terrain that the world copies from the template's data.
namespace tutorial_facility {
// The obstacle chapter's fence, dispensed by the claw.
inline constexpr const char* kTutorialFenceTemplate = "Special/TutorialFence";
// A ladder of length n (1 to kMaxLadderLength) is the template kLadderTemplatePrefix + n.
inline constexpr const char* kLadderTemplatePrefix = "Special/TutorialLadder";
inline constexpr int kMaxLadderLength = 64;
// Registers the facility template, the turret templates and the course types.
void RegisterAll();
}  // namespace tutorial_facility

// The tutorial's installers (registration phase); the game setup calls this.
void RegisterTutorialInstallers();
