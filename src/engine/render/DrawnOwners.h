#pragma once
// Who drew each text of the last frame: the object whose renderer, GUI pass or
// UI element was drawing when the text reached the screen. Layout checks name
// what they find by it.
#include <vector>

#include "engine/core/Handle.h"

namespace eng {

class GameObject;

namespace drawn_owner {
// Set by the drawing loops around each drawer (nullptr between them).
void Set(GameObject* go);
GameObject* Current();
}  // namespace drawn_owner

// Draw calls it with each text it notes for RenderSystem::drawnTexts().
void NoteDrawnTextOwner();

// One for each of RenderSystem::drawnTexts(), in the same order.
const std::vector<Handle<GameObject>>& DrawnTextOwners();

}  // namespace eng
