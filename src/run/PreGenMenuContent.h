#pragma once
// The game's own menu in "PreGen": the layered background with the blinking
// character, and the main buttons. The port's front-end hides all of it and
// draws its own menu.
namespace eng {
class GameObject;
}
class PreRunScript;

namespace pregen {
void BuildGameMenu(eng::GameObject* canvas, PreRunScript* menu);
}
