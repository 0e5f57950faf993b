#pragma once
// The hit effects' object templates: "DamageText" (a floating number) and
// "Special/HitFlash" (a short flash of a sprite).
#include <string>
#include <vector>

namespace world_hit_effects {
// Registers both templates and returns their paths.
std::vector<std::string> RegisterTemplates();
}  // namespace world_hit_effects
