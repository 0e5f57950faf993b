#pragma once
// The app's test scene: a few tiles, a box that falls and comes to rest on
// them, a line of Korean and English text and a GUI button.
namespace app {

inline constexpr const char* kTestSceneName = "TestPattern";
void RegisterTestScene();

}  // namespace app
