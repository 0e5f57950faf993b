#pragma once
// How the fluid grid's liquids look: one colour per kind and the particle
// templates "Liquids/LiquidParticle1".."7" that draw the liquid cells.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {
class GameObject;
class ParticleSystem;
}  // namespace eng

namespace liquid_look {
// The colour of kind 0..7 (clear for 0 and out of range).
eng::Color Colour(int kind);
// A system that draws the cells of `kind`, emitting nothing itself.
eng::ParticleSystem* MakeSystem(eng::GameObject* parent, int kind);
// Registers the seven templates that have none yet; returns their paths.
std::vector<std::string> RegisterTemplates();
}  // namespace liquid_look
