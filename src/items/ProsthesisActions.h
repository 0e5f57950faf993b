#pragma once
// The limb actions that fit, mend or remove limbs and that start the two
// defibrillators: three prostheses, the repair materials, the blades that
// amputate and the defibrillators, all reached from the health panel.
#include <string>

namespace prosthesis_actions {

// Required intelligence to fit a prosthesis without risk (0 for other ids).
int RequiredIntelligence(const std::string& prosthesisId);
// The charge an automated defibrillator needs before its minigame starts: one
// rhythm analysis and a shock.
constexpr float kAedMinCharge = 0.05f;

void RegisterAll();

}  // namespace prosthesis_actions
