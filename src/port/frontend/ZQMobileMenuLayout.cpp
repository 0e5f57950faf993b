/*
 * Destroys, in the active scene, each object whose name equals an entry of kLegacyFrames.
 */
#include "port/frontend/ZQMobileMenuLayout.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

void ZQMobileMenuLayout::RemoveLegacyFrames() {
  auto& e = eng::Engine::current();
  eng::Scene* active = e.activeScene();
  if (!active) return;
  std::vector<eng::GameObject*> found;
  e.ForEachObject([&](eng::GameObject* g) {
    if (g->scene() != active) return;
    for (const char* n : kLegacyFrames)
      if (g->name() == n) found.push_back(g);
  });
  // Destroying waits until the walk over the objects has ended.
  for (auto* g : found) eng::Engine::Destroy(g);
}
