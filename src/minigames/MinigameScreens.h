#pragma once
// The minigames' screens ("Special/BandageMinigame" and the others): object
// templates built in code, each a rectangle with its parts as children in the
// order the minigames look them up by index.
#include "engine/core/GameObject.h"

class Limb;
namespace eng::ui {
class Image;
}

namespace minigame_screens {
void Register();

inline eng::GameObject* ChildObject(eng::GameObject* screen, int index) {
  if (!screen || index < 0 || index >= int(screen->children().size())) return nullptr;
  return screen->children()[size_t(index)].get();
}

template <class T>
T* Child(eng::GameObject* screen, int index) {
  if (!screen || index < 0 || index >= int(screen->children().size())) return nullptr;
  return screen->children()[size_t(index)]->GetComponent<T>();
}

// The limb's bleeding picture: shown while it bleeds, larger and darker the more it bleeds.
void ShowBleeding(eng::ui::Image* image, const Limb* limb);
}  // namespace minigame_screens
