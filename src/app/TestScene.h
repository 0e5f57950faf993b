#pragma once
// The app's test scene: an empty world showing the engine's test pattern.
namespace app {

inline constexpr const char* kTestSceneName = "TestPattern";
void RegisterTestScene();

}  // namespace app
