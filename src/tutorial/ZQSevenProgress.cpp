/*
 * Keeps two facts in the preferences: the deepest layer reached, polled from the running world
 * each frame, and whether course 0 was finished, stored when that is reported.
 */
#include "tutorial/ZQSevenProgress.h"

#include <algorithm>

#include "core/ZQPrefs.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "world/WorldGeneration.h"

namespace {
template <class T>
void InstallOnce(const char* name) {
  // An existing instance ends the call, so repeated installs add no second component.
  if (eng::Engine::FindObjectOfType<T>(true)) return;
  eng::GameObject::Create(name)->AddComponent<T>();
}
}  // namespace

void ZQSevenProgressTracker::Install() { InstallOnce<ZQSevenProgressTracker>(kObjectName); }

void ZQSevenProgressTracker::Awake() { eng::Engine::current().DontDestroyOnLoad(gameObject()); }

void ZQSevenProgressTracker::Update() {
  const WorldGeneration* w = WorldGeneration::world;
  if (!w || !w->worldExists() || w->biomeOverride != WorldGeneration::OverrideSceneType::None) return;
  const int reached = std::max(w->biomeDepth + 1, 1);
  // Depth 0 counts as layer 1, which is also the default, so nothing is written until layer 2;
  // equal or lower values skip the save.
  if (ZQPrefs::GetInt(kMaxLayerKey, 1) >= reached) return;
  ZQPrefs::SetInt(kMaxLayerKey, reached);
  ZQPrefs::Save();
}

void ZQSevenTutorialRuntime::Install() { InstallOnce<ZQSevenTutorialRuntime>(kObjectName); }

void ZQSevenTutorialRuntime::Awake() { eng::Engine::current().DontDestroyOnLoad(gameObject()); }

void ZQSevenTutorialRuntime::CourseFinished(int index) {
  if (index != 0) return;
  ZQPrefs::SetInt(kBasicDoneKey, 1);
  ZQPrefs::Save();
}
